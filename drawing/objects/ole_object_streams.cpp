/*
 * Converts OLE objects between three forms: streams of OLE 1 records, compound files on disk, and
 * sites in a document's container. ReadOleObject and WriteOle1ObjectData first try the installed
 * hooks for direct conversion and otherwise go through a temporary compound file.
 * ReadOleCompoundFile turns such a file into records, and WriteOleCompoundFile does the reverse.
 * The presentation in those records is a Windows metafile, so the last functions convert enhanced
 * metafiles and bitmaps to that form. Lengths read from a stream are checked before they are used,
 * and temporary files are removed by the function that asked for them.
 */
#include "drawing/objects/ole_object_streams.h"
#include "base/hook_registry.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/compound_storage.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "base/time_values.h"
#include "base/byte_order.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "graphics/device_context.h"
#include "pictures/metafile.h"
#include "pictures/metafile_codec.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_record.h"

namespace {

// With kCompoundSignature2 this is the start of a compound file, the bytes D0 CF 11 E0 A1 B1 1A
// E1, read as two little-endian words.
constexpr uint32_t kCompoundSignature1 = 0xE011CFD0;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kCompoundSignature2 = 0xE11AB1A1;
// Long data is moved in blocks of this size, so the buffers can live on the stack whatever length
// a record gives.
constexpr int32_t kPiece = 4096;
constexpr uint32_t kModeReadExclusive = 16;
constexpr uint32_t kModeReadDenyWrite = 32;
constexpr uint32_t kModeWriteExclusive = 17;
constexpr uint32_t kModeReadWriteExclusive = 18;
// The modes are STGM flags in decimal: 4113 is 0x1011, that is create (0x1000), share exclusive
// (0x10) and write (1).
constexpr uint32_t kModeCreateWriteExclusive = 4113;
constexpr int32_t kPoolContentsSize = 512;
// Enough for the longest name made from a 32-bit time, which has 12 characters, and far short of
// the 512 zeroed bytes, so a zero always follows the name.
constexpr int32_t kPoolNameBytes = 15;

// Starts with null slots; each use tests its slot first, and a missing one leads to the file route
// or to failure.
OleStreamHooks gHooks = {};

// Puts the value together byte by byte, so the host's byte order does not matter. On failure the
// target is not written, so callers must test the result before they use it.
int ReadU32(InputStream* in, uint32_t* v) {
    uint8_t b[4];
    if (!in->Read(b, 4)) return 0;
    *v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return 1;
}

int WriteU32(OutputStream* out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return out->Write(b, 4);
}

// Whether n more bytes can be there: a memory reader knows; other streams
// say so when the read fails.
bool Fits(InputStream* in, uint32_t n) {
    if (auto* m = dynamic_cast<MemoryReader*>(in)) return n <= uint32_t(m->Remaining());
    // Read takes a signed 32-bit count, so larger lengths are refused for every kind of stream.
    return n <= 0x7FFFFFFF;
}

int Skip(InputStream* in, uint32_t n) {
    if (!Fits(in, n)) return 0;
    while (n) {
        const int32_t k = n > uint32_t(kPiece) ? kPiece : int32_t(n);
        // A null buffer moves the reader on without storing anything.
        if (!in->Read(nullptr, k)) return 0;
        n -= uint32_t(k);
    }
    return 1;
}

// A length-prefixed 8-bit name: into the buffer (terminated) when it fits
// there, else skipped; 0 when the stream ends first.
int ReadName(InputStream* in, char* buffer, uint32_t capacity, uint32_t* length = nullptr) {
    uint32_t n;
    if (!ReadU32(in, &n) || !Fits(in, n)) return 0;
    if (length) *length = n;
    // Strictly less, so that one byte stays free for the terminator: a buffer of 10 takes at most
    // 9 bytes.
    if (buffer && n < capacity) {
        if (n && !in->Read(buffer, int32_t(n))) return 0;
        buffer[n] = 0;
        return 1;
    }
    if (buffer && capacity) buffer[0] = 0;
    return Skip(in, n);
}

// Copies n bytes of the input into the file, in pieces; the first bytes
// may already have been read into `head`.
int CopyToFile(InputStream* in, const uint8_t* head, uint32_t headCount, uint32_t n, FileObject* file) {
    if (!Fits(in, n - headCount)) return 0;
    if (headCount && FileWrite(head, 1, int32_t(headCount), file) != int32_t(headCount)) return 0;
    uint8_t piece[kPiece];
    uint32_t left = n - headCount;
    while (left) {
        const int32_t k = left > uint32_t(kPiece) ? kPiece : int32_t(left);
        if (!in->Read(piece, k) || FileWrite(piece, 1, k, file) != k) return 0;
        left -= uint32_t(k);
    }
    return 1;
}

// Reads an embedded object record's header up to its native data; 1 with
// the native size when the data begin with the compound signature (its 8
// bytes already read into `signature`).
int ReadEmbeddedHeader(InputStream* in, uint32_t* nativeSize, uint8_t signature[8]) {
    uint32_t version, format, topic, item;
    if (!ReadU32(in, &version) || version != kOle1Version || !ReadU32(in, &format) || format != kOle1FormatEmbedded)
        return 0;
    // Topic and item are read as bare lengths, without any text after them; this suits embedded
    // records, whose topic and item are empty, as ReadOleCompoundFile writes them.
    if (!ReadName(in, nullptr, 0) || !ReadU32(in, &topic) || !ReadU32(in, &item) || !ReadU32(in, nativeSize))
        return 0;
    if (*nativeSize < 8 || !in->Read(signature, 8)) return 0;
    uint32_t s1, s2;
    memcpy(&s1, signature, 4);
    memcpy(&s2, signature + 4, 4);
    return s1 == kCompoundSignature1 && s2 == kCompoundSignature2 ? 1 : 0;
}

// A temporary file name with the prefix; the file exists, empty.
bool TempName(const wchar_t* prefix, wchar_t out[MAX_PATH]) { return MakeTempFileName(prefix, out) != 0; }

// Releases the storage on every way out. Members of one block are released in reverse order of
// declaration, so parents are declared before the storages and streams opened from them.
struct StorageHolder {
    StorageRef* p = nullptr;
    ~StorageHolder() {
        if (p) p->Release();
    }
};
struct StreamHolder {
    StreamRef* p = nullptr;
    ~StreamHolder() {
        if (p) p->Release();
    }
};

// A write that succeeds but stores fewer bytes than asked is turned into a failure, so callers
// need only one test.
HRESULT StreamWrite(StreamRef* s, const void* bytes, uint32_t n) {
    uint32_t written = 0;
    const HRESULT hr = s->Write(bytes, n, &written);
    return SUCCEEDED(hr) && written != n ? STG_E_WRITEFAULT : hr;
}

}  // namespace

void SetOleStreamHooks(const OleStreamHooks& hooks) { gHooks = hooks; }

// ---- kinds and compound native data -------------------------------------------

int GetCompoundOle1Kind(const wchar_t* path) {
    // The \1Ole stream tells links from embedded objects. Bit 0 of its second word marks a link,
    // and bit 1 of the third word one updated on request: 3 is on request, 1 automatic.
    StorageHolder root;
    if (FAILED(OpenCompoundStorage(path, nullptr, kModeReadDenyWrite, nullptr, 0, &root.p)) || !root.p) return 0;
    StreamHolder ole;
    if (FAILED(root.p->OpenStream(L"\x01Ole", nullptr, kModeReadExclusive, 0, &ole.p)) || !ole.p) return 0;
    uint32_t words[3] = {}, read = 0;
    if (FAILED(ole.p->Read(words, 8, &read)) || read != 8) return 0;
    if (!(words[1] & 1)) return kOleEmbedded;
    // A link whose stream ends before the update option still counts as a link, an automatic one.
    if (FAILED(ole.p->Read(&words[2], 4, &read)) || read != 4) return kOleLinkAutomatic;
    return (words[2] & 2) ? kOleLinkOnRequest : kOleLinkAutomatic;
}

// Restores the position on every way out, so a caller can ask for the kind and then read the same
// record from its start. A record it cannot make out counts as embedded.
int GetOle1ObjectKind(InputStream* in) {
    const int32_t start = in->QueryPosition();
    int kind = kOleEmbedded;
    uint32_t version = 0, format = 0;
    if (ReadU32(in, &version) && version == kOle1Version && ReadU32(in, &format)) {
        if (format == kOle1FormatEmbedded) {
            // ReadEmbeddedHeader reads version and format itself, so it has to begin at the
            // record's first byte.
            in->ChangePosition(start);
            uint32_t size;
            uint8_t signature[8];
            wchar_t path[MAX_PATH];
            // Storages are opened by path, so the native data has to become a file before its
            // \1Ole stream can be looked at.
            if (ReadEmbeddedHeader(in, &size, signature) && TempName(L"stg", path)) {
                FileObject* file = FileOpen(path, L"wb");
                const int copied = file && CopyToFile(in, signature, 8, size, file);
                // The file must be closed first, both to write out its bytes and to let the
                // storage be opened with others denied writing.
                if (file) FileClose(file);
                if (copied) kind = GetCompoundOle1Kind(path);
                RemoveFile(path);
            }
        } else {
            uint32_t v[4];
            // In a link record the fourth word after the two names gives the update option: 2
            // means on request, any other value automatic. A record that ends early is still a
            // link and is taken as automatic.
            if (ReadName(in, nullptr, 0) && ReadName(in, nullptr, 0) && ReadU32(in, &v[0]) && ReadU32(in, &v[1]) &&
                ReadU32(in, &v[2]) && ReadU32(in, &v[3]))
                kind = v[3] == 2 ? kOleLinkOnRequest : kOleLinkAutomatic;
            else
                kind = kOleLinkAutomatic;
        }
    }
    in->ChangePosition(start);
    return kind;
}

// The stream must stand at the start of the record and is not put back. A failed copy leaves a
// partial file at the path, which the caller has to remove.
int ExtractEmbeddedCompoundFile(InputStream* in, const wchar_t* path) {
    uint32_t size;
    uint8_t signature[8];
    if (!ReadEmbeddedHeader(in, &size, signature)) return 0;
    FileObject* file = FileOpen(path, L"wb");
    if (!file) return 0;
    const int copied = CopyToFile(in, signature, 8, size, file);
    FileClose(file);
    return copied;
}

// Rebuilds the file as a new one with the old root copied to ObjectPool\<name> and the name
// written in a CONTENTS stream. path and name change only on success, so the caller recognises
// failure by a name that is still empty.
void WrapStorageInObjectPool(wchar_t path[MAX_PATH], wchar_t name[32]) {
    int32_t now = 0;
    GetCurrentTime(&now);
    wchar_t storageName[32];
    // The name comes from the current time: 1234567 gives "_1234567".
    swprintf(storageName, 32, L"_%d", int(now));
    StorageHolder old;
    if (FAILED(OpenCompoundStorage(path, nullptr, kModeReadExclusive, nullptr, 0, &old.p)) || !old.p) return;
    wchar_t fresh[MAX_PATH];
    if (!TempName(L"stg", fresh)) return;
    bool ok = false;
    {
        StorageHolder root, pool, object;
        StreamHolder contents;
        // Each step runs only if the ones before succeeded, so no call is made on a storage that
        // was not created.
        ok = SUCCEEDED(CreateCompoundStorage(fresh, kModeCreateWriteExclusive, 0, &root.p)) && root.p &&
             SUCCEEDED(root.p->CreateStorage(L"ObjectPool", kModeCreateWriteExclusive, 0, 0, &pool.p)) && pool.p &&
             SUCCEEDED(pool.p->CreateStorage(storageName, kModeCreateWriteExclusive, 0, 0, &object.p)) &&
             object.p && SUCCEEDED(old.p->CopyTo(0, nullptr, nullptr, object.p)) &&
             SUCCEEDED(root.p->CreateStream(L"CONTENTS", kModeCreateWriteExclusive, 0, 0, &contents.p)) &&
             contents.p;
        if (ok) {
            char bytes[kPoolContentsSize] = {};
            for (int i = 0; i < kPoolNameBytes && storageName[i]; ++i) bytes[i] = char(storageName[i]);
            ok = SUCCEEDED(StreamWrite(contents.p, bytes, kPoolContentsSize));
        }
        // Commits go from the inside out, so the root's commit comes last and covers what the
        // inner storages have passed up.
        if (ok && object.p) ok = SUCCEEDED(object.p->Commit(0));
        if (ok && pool.p) ok = SUCCEEDED(pool.p->Commit(0));
        if (ok) ok = SUCCEEDED(root.p->Commit(0));
    }
    // The old file is held open exclusively and must be let go before it can be deleted below. The
    // new storages were already released at the end of the block above.
    if (old.p) old.p->Release(), old.p = nullptr;
    if (!ok) {
        RemoveFile(fresh);
        return;
    }
    // Only now, with the new file complete, is the old one given up; from here on the caller's
    // path names the new file.
    RemoveFile(path);
    wcscpy(path, fresh);
    wcscpy(name, storageName);
}

// The reverse of WrapStorageInObjectPool: CONTENTS names the storage that holds the object, and
// that storage becomes the root of a new file. If the file has no such stream or a step fails,
// path and file stay as they were, and the caller goes on with the whole file.
void ExtractObjectStorage(wchar_t path[MAX_PATH]) {
    StorageHolder root;
    if (FAILED(OpenCompoundStorage(path, nullptr, kModeReadExclusive, nullptr, 0, &root.p)) || !root.p) return;
    wchar_t name[100] = {};
    {
        StreamHolder contents;
        if (FAILED(root.p->OpenStream(L"CONTENTS", nullptr, kModeReadExclusive, 0, &contents.p)) || !contents.p)
            return;
        // Stops at a zero byte, at the end of the stream or after 99 characters, so the zeroed
        // array always keeps its terminator.
        for (int i = 0; i < 99; ++i) {
            uint8_t c = 0;
            uint32_t read = 0;
            if (FAILED(contents.p->Read(&c, 1, &read)) || read != 1 || !c) break;
            name[i] = wchar_t(c);
        }
    }
    if (!name[0]) return;
    wchar_t fresh[MAX_PATH];
    if (!TempName(L"ole", fresh)) return;
    bool ok = false;
    {
        StorageHolder object, target;
        ok = SUCCEEDED(root.p->OpenStorage(name, nullptr, kModeReadExclusive, nullptr, 0, &object.p)) && object.p &&
             SUCCEEDED(CreateCompoundStorage(fresh, kModeCreateWriteExclusive, 0, &target.p)) && target.p &&
             SUCCEEDED(object.p->CopyTo(0, nullptr, nullptr, target.p)) && SUCCEEDED(target.p->Commit(0));
    }
    // Released by hand, because the holder would keep the file open until the function returns,
    // and the RemoveFile below needs it closed.
    root.p->Release();
    root.p = nullptr;
    if (!ok) {
        RemoveFile(fresh);
        return;
    }
    RemoveFile(path);
    wcscpy(path, fresh);
}

// ---- objects through the container ----------------------------------------------

namespace {

// A program's class name is a few dozen letters; the system's conversion
// of an object record copies its class name into a buffer of a path's
// length without looking at the length the record gives.
constexpr uint32_t kOle1ClassNameMost = MAX_PATH;

// Whether the object record's class name fits what the system's
// conversion reads it into; the position is restored.
bool Ole1ClassNameFits(InputStream* in) {
    const int32_t start = in->QueryPosition();
    uint32_t version = 0, format = 0, length = 0;
    // A record that ends before its length is also let through; the reads that follow find out
    // that it is cut short.
    const bool fits = !ReadU32(in, &version) || !ReadU32(in, &format) || !ReadU32(in, &length) ||
                      length <= kOle1ClassNameMost;
    in->ChangePosition(start);
    return fits;
}

}  // namespace

// Tries the import hook first, then unpacks the native compound file, wraps it in an object pool
// and has a site made from that. Gives null when neither way works, for example for a link that
// the hook did not take.
OleObjectSite* ReadOleObject(InputStream* in, OleContainer* container) {
    const int32_t start = in->QueryPosition();
    // Must come before the hook, since the hook may hand the record to the conversion that this
    // limit protects.
    if (!Ole1ClassNameFits(in)) return nullptr;
    int kind = GetOle1ObjectKind(in);
    if (gHooks.importOle1)
        if (OleObjectSite* site = gHooks.importOle1(container, in, kind)) return site;
    // The hook may have read part of the record before giving up, so the second way starts again
    // from the beginning.
    in->ChangePosition(start);
    wchar_t path[MAX_PATH];
    if (!TempName(L"stg", path)) return nullptr;
    OleObjectSite* site = nullptr;
    if (ExtractEmbeddedCompoundFile(in, path)) {
        wchar_t name[32] = {};
        WrapStorageInObjectPool(path, name);
        // An empty name means that the wrapping failed and there is no pool to make a site from.
        if (name[0] && gHooks.createSiteFromPool) {
            in->ChangePosition(start);
            kind = GetOle1ObjectKind(in);
            site = gHooks.createSiteFromPool(container, path, name, kind);
        }
    }
    // path names either the extracted file or the wrapped one that replaced it; both are
    // temporary. createSiteFromPool therefore has to take all it needs before it returns.
    RemoveFile(path);
    return site;
}

namespace {

// Whether a METAFILEPICT presentation's data (its 8-byte header, then the
// metafile) hold a Windows metafile no longer than they are.
bool SoundMetafilePicture(const uint8_t* data, uint32_t size) {
    // 8 bytes of METAFILEPICT and the 18-byte header of a Windows metafile are the least that can
    // be examined.
    if (size < 8 + 18) return false;
    const uint8_t* m = data + 8;
    const uint16_t type = LoadU16(m), headerWords = LoadU16(m + 2);
    const uint32_t words = LoadU32(m + 6);
    // The metafile gives its length in 16-bit words, and 9 of them are its header. With a size of
    // 108 there are 100 bytes for it, so at most 50 words pass. The product is taken in 64 bits
    // because a damaged length could overflow 32.
    return (type == 1 || type == 2) && headerWords == 9 && words >= 9 && uint64_t(words) * 2 <= size - 8;
}

// The records the system's conversion gave, passed on where they are
// sound: the object record must fit the bytes, a metafile presentation
// that is not one is left out, and the first record that does not fit
// ends the copy. 0 when the object record itself does not fit.
int CopySoundRecords(const uint8_t* bytes, int32_t count, OutputStream* out) {
    MemoryReader in(bytes, count);
    uint32_t version = 0, format = 0, size = 0, skipped;
    if (!in.ReadU32(&version) || version != kOle1Version || !in.ReadU32(&format)) return 0;
    if (format == kOle1FormatEmbedded) {
        // The three names are class, topic and item; the native data follows with its own length.
        if (!ReadName(&in, nullptr, 0) || !ReadName(&in, nullptr, 0) || !ReadName(&in, nullptr, 0) ||
            !in.ReadU32(&size) || !Skip(&in, size))
            return 0;
    } else if (format == kOle1FormatLink) {
        if (!ReadName(&in, nullptr, 0) || !ReadName(&in, nullptr, 0) || !ReadName(&in, nullptr, 0) ||
            !ReadName(&in, nullptr, 0) || !in.ReadU32(&skipped) || !in.ReadU32(&skipped))
            return 0;
    } else {
        return 0;
    }
    // From here on `end` is the end of the last record dealt with, and so the start of the next.
    // Every way that continues the loop must move it on.
    int32_t end = in.QueryPosition();
    if (!out->Write(bytes, end)) return 0;
    char name[kOle1ClassNameLimit + 1];
    while (in.ReadU32(&version) && version == kOle1Version && in.ReadU32(&format)) {
        const int32_t start = end;
        // A record of format 0 has no body, so just its version and format, 8 bytes, are copied.
        if (format != 0) {
            uint32_t length = 0, width, height;
            if (!ReadName(&in, name, sizeof name, &length) || length > kOle1ClassNameLimit || !in.ReadU32(&width) ||
                !in.ReadU32(&height) || !in.ReadU32(&size) || !Fits(&in, size))
                break;
            const int32_t data = in.QueryPosition();
            if (!Skip(&in, size)) break;
            // Only metafile presentations are examined inside; records of other formats or names
            // are copied as long as their lengths fit.
            if (format == kOle1FormatPresentation && _stricmp(name, "METAFILEPICT") == 0 &&
                !SoundMetafilePicture(bytes + data, size)) {
                // Moving `end` without writing leaves this record out while the ones after it are
                // still copied.
                end = in.QueryPosition();
                continue;
            }
        }
        end = in.QueryPosition();
        if (!out->Write(bytes + start, end - start)) return 0;
    }
    // Reaching this point means the object record went out whole, even if later records were
    // dropped.
    return 1;
}

}  // namespace

// The direct export is taken only if its records prove sound; otherwise the object is saved to a
// temporary compound file, and the records are made from that.
int WriteOle1ObjectData(OutputStream* out, OleContainer* container, OleObjectSite* site, int skipSaving) {
    if (gHooks.exportOle1) {
        // Through memory first: what the system wrote is checked before any
        // of it is passed on.
        MemoryWriter exported;
        if (gHooks.exportOle1(container, site, &exported, skipSaving)) {
            const uint8_t* bytes = nullptr;
            const int32_t n = exported.GetData(&bytes, 0);
            if (n > 0 && CopySoundRecords(bytes, n, out)) return 1;
        }
    }
    if (!gHooks.writeObjectToFile) return 0;
    wchar_t path[MAX_PATH];
    if (!TempName(L"ole", path)) return 0;
    int result = 0;
    if (gHooks.writeObjectToFile(container, site, path) == 1) {
        // The saved file may hold the object inside a pool; this takes it out and may put another
        // file's name in `path`. The RemoveFile below then deletes that one.
        ExtractObjectStorage(path);
        result = ReadOleCompoundFile(path, nullptr, out);
    }
    RemoveFile(path);
    return result;
}

// Answers the metafile's full length even when the buffer is smaller or null, so a caller can ask
// for the size first. No more than `capacity` bytes are stored. 0 means there is no usable
// metafile.
int32_t FindOle1PresentationMetafile(const uint8_t* bytes, int32_t count, uint8_t* buffer, int32_t capacity) {
    MemoryReader in(bytes, count);
    uint32_t version;
    char name[kOle1ClassNameLimit + 1];
    while (in.ReadU32(&version) && version == kOle1Version) {
        uint32_t format, size;
        if (!in.ReadU32(&format)) return 0;
        uint32_t length = 0;
        if (!ReadName(&in, name, sizeof name, &length) || length > kOle1ClassNameLimit) return 0;
        // The 8 bytes are width and height in a presentation, and the empty topic and item lengths
        // in an embedded record. That is why one layout serves to step over both kinds.
        if (!in.Read(nullptr, 8) || !in.ReadU32(&size)) return 0;
        if (format == kOle1FormatPresentation) {
            if (_stricmp(name, "METAFILEPICT") != 0) return 0;
            // The METAFILEPICT header is left off, so data of 1008 bytes gives a metafile of 1000.
            if (size < 8 || !in.Read(nullptr, 8)) return 0;
            // A size that passes the bytes there are is damage, not a picture.
            const uint32_t n = size - 8;
            if (n > uint32_t(in.Remaining())) return 0;
            if (buffer && capacity > 0) in.Read(buffer, int32_t(n < uint32_t(capacity) ? n : uint32_t(capacity)));
            return int32_t(n);
        }
        if (format == kOle1FormatLink) return 0;  // a link record has no size of data to skip
        if (!Skip(&in, size)) return 0;
    }
    return 0;
}

int32_t ReadOle1PresentationMetafile(OleContainer* container, OleObjectSite* site, uint8_t* buffer,
                                     int32_t capacity) {
    MemoryWriter out;
    // The whole object is exported for every call, even one that only asks for the length, so
    // calls are costly and two of them need not agree.
    if (!WriteOle1ObjectData(&out, container, site, 1)) return 0;
    const uint8_t* bytes = nullptr;
    const int32_t n = out.GetData(&bytes, 0);
    return FindOle1PresentationMetafile(bytes, n, buffer, capacity);
}

// ---- records from compound object files ----------------------------------------------

namespace {

// A whole stream's bytes, at most `limit`; false when it cannot be read.
bool ReadWholeStream(StorageRef* root, const wchar_t* name, std::vector<uint8_t>* out, uint32_t limit) {
    StreamHolder s;
    if (FAILED(root->OpenStream(name, nullptr, kModeReadExclusive, 0, &s.p)) || !s.p) return false;
    uint64_t size = 0;
    // Seeking to the end gives the size, which is held against the limit before any memory is
    // taken; the second seek goes back for the read.
    if (FAILED(s.p->Seek(0, 0, 2, &size)) || size > limit || FAILED(s.p->Seek(0, 0, 0, nullptr))) return false;
    out->resize(size_t(size));
    uint32_t read = 0;
    // An empty stream counts as read and leaves an empty vector, so a true result does not promise
    // any bytes.
    return size == 0 || (SUCCEEDED(s.p->Read(out->data(), uint32_t(size), &read)) && read == size);
}

// The last text of the "\1CompObj" strings from offset 28: the ProgID
// when there is one, else the user type; "Unknown" without any.
void ClassNameOf(const std::vector<uint8_t>& compObj, char name[kOle1ClassNameLimit]) {
    strcpy(name, "Unknown");
    // The first 28 bytes are a fixed head, which WriteOleCompoundFile writes as 12 bytes followed
    // by a 16-byte class id.
    size_t at = 28;
    while (at + 4 <= compObj.size()) {
        const uint32_t n = LoadU32(&compObj[at]);
        at += 4;
        // 0x71B239F4 is the marker that ends the 8-bit strings. WriteOleCompoundFile puts the same
        // value, as the bytes F4 39 B2 71, after the ones it writes.
        if (n == 0 || n == 0x71B239F4) break;
        if (n > compObj.size() - at) break;
        // A longer string is passed over and the name found earlier stays. The terminator can land
        // at index 1020, so the buffer needs at least 1021 bytes.
        if (n <= 1020) {
            memcpy(name, &compObj[at], n);
            name[n] = 0;
        }
        at += n;
    }
    if (!name[0]) strcpy(name, "Unknown");
}

}  // namespace

// Writes an object record, then a presentation if one is found, then the class id for native data
// taken from a stream. `picture` is used only when the file has no presentation stream of its own,
// and it may be null.
int ReadOleCompoundFile(const wchar_t* path, const PictureRecord* picture, OutputStream* out) {
    if (!path || !path[0] || !out) return 0;
    constexpr uint32_t kLimit = 0x7FFFFFF0;
    std::vector<uint8_t> file;
    // The file's own bytes: a plain "rb" would give a compound file's
    // "CONTENTS" stream instead.
    if (FileObject* f = FileOpen(path, L"rbF")) {
        const int32_t size = GetFileObjectSize(f);
        if (size > 0 && uint32_t(size) <= kLimit) {
            file.resize(size_t(size));
            // A short read counts as no file at all, so a damaged copy is never written as native
            // data.
            if (FileRead(file.data(), 1, size, f) != size) file.clear();
        }
        // Closed before the storage is opened, since that open asks for exclusive use of the same
        // file.
        FileClose(f);
    }
    StorageHolder root;
    if (FAILED(OpenCompoundStorage(path, nullptr, kModeReadExclusive, nullptr, 0, &root.p)) || !root.p) return 0;
    char name[kOle1ClassNameLimit] = "Unknown";
    std::vector<uint8_t> compObj, native, presentation;
    if (ReadWholeStream(root.p, L"\x01" L"CompObj", &compObj, 1 << 20)) ClassNameOf(compObj, name);
    const bool haveNative = ReadWholeStream(root.p, L"\x01Ole10Native", &native, kLimit);
    int kind = 0;
    // The first stream found wins, in this order. The kind is kept because \2OlePres000 has a
    // header of 40 bytes and the other two one of 8.
    if (ReadWholeStream(root.p, L"\x03PRINT", &presentation, kLimit)) kind = 1;
    else if (ReadWholeStream(root.p, L"\x02OlePres000", &presentation, kLimit)) kind = 2;
    else if (ReadWholeStream(root.p, L"\x03META", &presentation, kLimit)) kind = 3;

    // The object record.
    const uint32_t nameLength = uint32_t(strlen(name)) + 1;
    int ok = WriteU32(out, kOle1Version) && WriteU32(out, kOle1FormatEmbedded) && WriteU32(out, nameLength) &&
             out->Write(name, int32_t(nameLength)) && WriteU32(out, 0) && WriteU32(out, 0);
    if (haveNative) {
        // The \1Ole10Native stream already begins with its length, so it goes out as it is. In the
        // other case the whole file is the native data, and its length must be written first.
        ok = ok && (native.empty() || out->Write(native.data(), int32_t(native.size())));
    } else {
        ok = ok && WriteU32(out, uint32_t(file.size())) && (file.empty() || out->Write(file.data(), int32_t(file.size())));
    }
    // The presentation, 5000 x 5000 unless it says otherwise.
    uint32_t width = 5000, height = 5000;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    PictureRecord* placeable = kind == 0 ? ToPlaceableMetafile(const_cast<PictureRecord*>(picture)) : nullptr;
    // The presentation holds a plain metafile, so the 22-byte placeable header has to be there and
    // is then stepped over.
    if (placeable && placeable->bytes && placeable->byteCount > 22 && LoadU32(placeable->bytes) == kPlaceableKey) {
        data = placeable->bytes + 22;  // past the placeable header
        size = uint32_t(placeable->byteCount - 22);
        if (picture->decoded && picture->width > 0 && picture->height > 0) {
            DCPair dpi = GetScreenResolution();
            // Pixels become HIMETRIC by the screen's resolution: 96 pixels at 96 per inch give
            // 2540.
            width = uint32_t(MulDivRound(picture->width, 2540, dpi.x > 0 ? dpi.x : 96));
            height = uint32_t(MulDivRound(picture->height, 2540, dpi.y > 0 ? dpi.y : 96));
        }
    } else if (kind == 2 && presentation.size() >= 40) {
        width = LoadU32(&presentation[28]);
        height = LoadU32(&presentation[32]);
        size = LoadU32(&presentation[36]);
        // A length beyond the bytes present drops the presentation, and the object record is still
        // written.
        if (size <= presentation.size() - 40) data = &presentation[40];
        else size = 0;
    } else if ((kind == 1 || kind == 3) && presentation.size() > 8) {
        size = uint32_t(presentation.size() - 8);
        // These are the 16-bit extents of a METAFILEPICT, which follow its mapping mode.
        width = LoadU16(&presentation[2]);
        height = LoadU16(&presentation[4]);
        data = &presentation[8];
    }
    if (ok && data && size) {
        static const char kMetafilePict[] = "METAFILEPICT";
        const uint16_t header[4] = {8, uint16_t(width), uint16_t(height), 0};
        // The height is written negated, so 5000 goes out as 0xFFFFEC78; the 64-bit step keeps the
        // negation from overflowing. The data length includes the 8-byte header, hence size + 8.
        ok = WriteU32(out, kOle1Version) && WriteU32(out, kOle1FormatPresentation) &&
             WriteU32(out, sizeof kMetafilePict) && out->Write(kMetafilePict, sizeof kMetafilePict) &&
             WriteU32(out, width) && WriteU32(out, uint32_t(-int64_t(height))) && WriteU32(out, size + 8) &&
             out->Write(header, 8) && out->Write(data, int32_t(size));
    }
    // The conversion may return the caller's own picture, which must not be destroyed here; only a
    // new record that nobody has taken a reference to is freed.
    if (placeable && placeable != picture && placeable->GetRefCount() == 0) DestroyPictureRecord(placeable);
    // Bare native data says nothing about its class, so the id is written as a record of its own.
    // A compound file passed on whole carries its class in its root.
    if (ok && haveNative) {
        static const char kClassId[] = "OBJCLASSID";
        uint8_t id[16] = {};
        root.p->GetClass(id);
        ok = WriteU32(out, kOle1Version) && WriteU32(out, kOle1FormatClassId) && WriteU32(out, sizeof kClassId) &&
             out->Write(kClassId, sizeof kClassId) && WriteU32(out, 0) && WriteU32(out, 0) && WriteU32(out, 16) &&
             out->Write(id, 16);
    }
    return ok ? 1 : 0;
}

// ---- compound object files from records -------------------------------------------

int WriteOleCompoundFile(InputStream* in, wchar_t path[MAX_PATH]) {
    if (!path[0] && !TempName(L"stg", path)) return 0;
    const int32_t start = in->QueryPosition();
    int result = 0;
    bool compoundNative = false, madeStorage = false;
    StorageHolder root;
    StreamHolder compObj;
    uint32_t version;
    char name[kOle1ClassNameLimit + 1];
    while (ReadU32(in, &version) && version == kOle1Version) {
        uint32_t format;
        if (!ReadU32(in, &format)) break;
        // Links have no native data to store, so the stream is put back for the caller to treat
        // the record some other way.
        if (format == kOle1FormatLink) {
            in->ChangePosition(start);
            return 0;
        }
        // Only the first embedded record is taken; a second one falls through to the last branch
        // below and ends the loop.
        if (format == kOle1FormatEmbedded && !compoundNative && !madeStorage) {
            uint32_t length = 0, size = 0, skipped[2];
            if (!ReadName(in, name, sizeof name, &length) || !ReadU32(in, &skipped[0]) ||
                !ReadU32(in, &skipped[1]) || !ReadU32(in, &size) || !Fits(in, size))
                break;
            if (length > kOle1ClassNameLimit) name[0] = 0;
            uint8_t head[8] = {};
            // Native data may be shorter than a signature; then only the bytes there are get read,
            // and the test for a compound file fails.
            const uint32_t headCount = size < 8 ? size : 8;
            if (headCount && !in->Read(head, int32_t(headCount))) break;
            uint32_t s1 = 0, s2 = 0;
            memcpy(&s1, head, 4);
            memcpy(&s2, head + 4, 4);
            if (headCount == 8 && s1 == kCompoundSignature1 && s2 == kCompoundSignature2) {
                FileObject* file = FileOpen(path, L"wb");
                const int copied = file && CopyToFile(in, head, 8, size, file);
                if (file) FileClose(file);
                if (!copied) break;
                compoundNative = true;
                result = 1;
                break;  // records that follow are not needed
            }
            if (FAILED(CreateCompoundStorage(path, kModeCreateWriteExclusive | kModeReadWriteExclusive, 0, &root.p)) ||
                !root.p)
                break;
            StreamHolder native, ole, info;
            bool ok = SUCCEEDED(root.p->CreateStream(L"\x01Ole10Native", kModeCreateWriteExclusive, 0, 0, &native.p));
            // The stream begins with the length of the data in little-endian order, which
            // ReadOleCompoundFile relies on when it copies the stream straight into a record.
            const uint8_t sizeBytes[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
            ok = ok && SUCCEEDED(StreamWrite(native.p, sizeBytes, 4)) &&
                 SUCCEEDED(StreamWrite(native.p, head, headCount));
            uint8_t piece[kPiece];
            for (uint32_t left = size - headCount; ok && left;) {
                const int32_t k = left > uint32_t(kPiece) ? kPiece : int32_t(left);
                ok = in->Read(piece, k) && SUCCEEDED(StreamWrite(native.p, piece, uint32_t(k)));
                left -= uint32_t(k);
            }
            // The second word is 8 with bit 0 clear, so GetCompoundOle1Kind reads the new file as
            // embedded.
            static const uint8_t kOle[20] = {1, 0, 0, 2, 8};
            ok = ok && SUCCEEDED(root.p->CreateStream(L"\x01Ole", kModeCreateWriteExclusive, 0, 0, &ole.p)) &&
                 SUCCEEDED(StreamWrite(ole.p, kOle, sizeof kOle));
            // The last 16 bytes, from offset 12, are the class id. This one stands until a class
            // id record overwrites it below.
            static const uint8_t kCompObjHead[12 + 16] = {1, 0, 0xFE, 0xFF, 3, 0x0A, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
            ok = ok && SUCCEEDED(root.p->CreateStream(L"\x01" L"CompObj", kModeCreateWriteExclusive, 0, 0, &compObj.p)) &&
                 SUCCEEDED(StreamWrite(compObj.p, kCompObjHead, sizeof kCompObjHead));
            const uint32_t n = uint32_t(strlen(name)) + 1;
            // The one name fills all three string places, so ClassNameOf, which keeps the last,
            // gets it back.
            for (int i = 0; ok && i < 3; ++i)
                ok = SUCCEEDED(StreamWrite(compObj.p, &n, 4)) && SUCCEEDED(StreamWrite(compObj.p, name, n));
            static const uint8_t kTail[16] = {0xF4, 0x39, 0xB2, 0x71};
            ok = ok && SUCCEEDED(StreamWrite(compObj.p, kTail, sizeof kTail));
            static const uint8_t kInfo[6] = {0, 0, 3, 0, 4, 0};
            ok = ok && SUCCEEDED(root.p->CreateStream(L"\x03ObjInfo", kModeCreateWriteExclusive, 0, 0, &info.p)) &&
                 SUCCEEDED(StreamWrite(info.p, kInfo, sizeof kInfo));
            if (!ok) break;
            madeStorage = true;
            // Set before the later records are read, so trouble in a presentation still leaves a
            // usable object.
            result = -1;
            continue;
        }
        // Presentations and class ids need the storage built above; one that comes before any
        // embedded record ends the loop.
        if (!madeStorage) break;
        if (format == kOle1FormatPresentation) {
            uint32_t width, height, size;
            if (!ReadName(in, nullptr, 0) || !ReadU32(in, &width) || !ReadU32(in, &height) || !ReadU32(in, &size) ||
                size < 8 || !Fits(in, size))
                break;
            uint16_t header[4];
            if (!in->Read(header, 8)) break;
            StreamHolder print, pres;
            // The metafile is stored twice, in \3PRINT after its 8-byte header and in \2OlePres000
            // after one of 40 bytes. Both are filled in one pass, since the input is read only
            // once.
            bool ok = SUCCEEDED(root.p->CreateStream(L"\x03PRINT", kModeCreateWriteExclusive, 0, 0, &print.p)) &&
                      SUCCEEDED(root.p->CreateStream(L"\x02OlePres000", kModeCreateWriteExclusive, 0, 0, &pres.p)) &&
                      SUCCEEDED(StreamWrite(print.p, header, 8));
            // Words 7, 8 and 9 are width, height and data length; they land at bytes 28, 32 and
            // 36, where ReadOleCompoundFile looks for them.
            const uint32_t words[10] = {0xFFFFFFFF, 3, 4, 1, 0xFFFFFFFF, 2, 0, header[1], header[2], size - 8};
            ok = ok && SUCCEEDED(StreamWrite(pres.p, words, sizeof words));
            uint8_t piece[kPiece];
            for (uint32_t left = size - 8; ok && left;) {
                const int32_t k = left > uint32_t(kPiece) ? kPiece : int32_t(left);
                ok = in->Read(piece, k) && SUCCEEDED(StreamWrite(print.p, piece, uint32_t(k))) &&
                     SUCCEEDED(StreamWrite(pres.p, piece, uint32_t(k)));
                left -= uint32_t(k);
            }
            uint8_t tail[26] = {};
            tail[18] = 0x4E, tail[19] = 0x41, tail[20] = 0x4E, tail[21] = 0x49;
            ok = ok && SUCCEEDED(StreamWrite(pres.p, tail, sizeof tail));
            if (!ok) break;
        } else if (format == kOle1FormatClassId) {
            uint32_t skipped[2], size;
            if (!ReadName(in, nullptr, 0) || !ReadU32(in, &skipped[0]) || !ReadU32(in, &skipped[1]) ||
                !ReadU32(in, &size))
                break;
            // The class goes both to the root storage and to offset 12 of the \1CompObj stream, so
            // that the two agree. An id of another length is skipped.
            if (size == 16) {
                uint8_t id[16];
                if (!in->Read(id, 16)) break;
                root.p->SetClass(id);
                compObj.p->Seek(12, 0, 0, nullptr);
                StreamWrite(compObj.p, id, 16);
            } else if (!Skip(in, size)) {
                break;
            }
        } else {
            break;
        }
    }
    // Commits whatever was completed, also after a break halfway through the records.
    if (root.p) root.p->Commit(0);
    return result;
}

// ---- small stream operations ---------------------------------------------------------

int ReadWideStringRecord(InputStream* in, WideTextHolder* text) {
    uint32_t n;
    if (!ReadU32(in, &n)) return 0;
    if (!n) {
        text->Free();
        return 1;
    }
    // The limit keeps n * 2 within the signed 32-bit count that Read takes, and the test against
    // the stream comes before memory is taken for a damaged length.
    if (n > 0x3FFFFFFF || !Fits(in, n * 2)) return 0;
    wchar_t* units = new (std::nothrow) wchar_t[n + 1];
    if (!units) return 0;
    const int ok = in->Read(units, int32_t(n * 2));
    if (ok) {
        units[n] = 0;
        text->Assign(units, int32_t(n));
    }
    delete[] units;
    return ok;
}

int WriteWideStringRecord(OutputStream* out, const WideTextHolder& text) {
    const int32_t n = text.GetLength();
    // Three characters make 10 bytes: 4 for the count and 6 for the units. An empty text is only
    // its zero count.
    return WriteU32(out, uint32_t(n)) && (n == 0 || out->Write(text.GetText(), n * 2)) ? 1 : 0;
}

// For filling in a value, such as a length, that is known only after later bytes were written. The
// position is put back even when the write fails.
int WriteStreamAt(OutputStream* out, int32_t position, const void* bytes, int32_t count) {
    const int32_t was = out->QueryPosition();
    out->ChangePosition(position);
    const int result = out->Write(bytes, count);
    out->ChangePosition(was);
    return result;
}

int CopyReaderToWriter(OutputStream* out, InputStream* in, int32_t count) {
    uint8_t b;
    // A negative count means "until the input ends", and the end is then success; with a count
    // given, an input that ends early is a failure.
    if (count < 0) {
        while (in->Read(&b, 1))
            if (!out->Write(&b, 1)) return 0;
        return 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!in->Read(&b, 1)) return 0;
        if (!out->Write(&b, 1)) return 0;
    }
    return 1;
}

PictureRecord* EmfToPlaceableMetafile(const PictureRecord* picture) {
    if (!picture || !picture->bytes || picture->byteCount <= 0) return nullptr;
    uint32_t size = 0;
    uint8_t* wmf = MetafileToPlaceableWmf(picture->bytes, uint32_t(picture->byteCount), &size);
    if (!wmf) return nullptr;
    // A record's length is signed 32-bit, so a larger result gives null. The converted bytes are
    // freed on both ways.
    PictureRecord* made = size <= 0x7FFFFFFF ? CreatePictureRecord(wmf, int32_t(size), kKindWmf, nullptr) : nullptr;
    FreeMem(wmf);
    return made;
}

PictureRecord* DibToPlaceableMetafile(const uint8_t* dib, uint32_t byteCount) {
    if (!dib || byteCount < 40) return nullptr;
    const int32_t width = LoadI32(dib + 4), rawHeight = LoadI32(dib + 8);
    // A negative height marks a bitmap stored from the top down; the 64-bit negation also copes
    // with the lowest 32-bit value.
    const int64_t height = rawHeight < 0 ? -int64_t(rawHeight) : rawHeight;
    // The record's sizes are 16-bit and its length in words a u32.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || byteCount > 0x7FFFFF00) return nullptr;
    // The length of the bitmap record in 16-bit words: 14 words of header and parameters, then the
    // bitmap rounded up. 1001 bytes give 14 + 501 = 515.
    const uint32_t n = 14 + (byteCount + 1) / 2;
    DCPair dpi = GetScreenResolution();
    if (dpi.x <= 0) dpi.x = 96;
    if (dpi.y <= 0) dpi.y = 96;
    const int32_t right = MulDivRound(width, 2540, dpi.x), bottom = MulDivRound(int32_t(height), 2540, dpi.y);
    // The placeable header holds its bounds as signed 16-bit values, so a bitmap that comes out
    // larger in HIMETRIC cannot be described.
    if (right > 32767 || bottom > 32767) return nullptr;

    MemoryWriter w;
    uint8_t header[22];
    StorePlaceableHeader(header, 0, 0, int16_t(right), int16_t(bottom), 2540);
    const uint16_t h = uint16_t(height), wd = uint16_t(width);
    int ok = w.Write(header, 22);
    // The metafile header: memory metafile, 9 words, version 3.
    ok = ok && w.WriteU16(1) && w.WriteU16(9) && w.WriteU16(0x300) && w.WriteU32(36 + n) && w.WriteU16(0) &&
         w.WriteU32(n) && w.WriteU16(0);
    // The fixed 36 words in the header's total are the header (9), these records (5, 5, 5, 5 and
    // 4) and the end record (3). Adding or removing a record means changing that number.
    ok = ok && w.WriteU32(5) && w.WriteU16(0x020B) && w.WriteU16(0) && w.WriteU16(0);  // window origin
    // Metafile records store their parameters last one first, so the height comes before the
    // width.
    ok = ok && w.WriteU32(5) && w.WriteU16(0x020C) && w.WriteU16(h) && w.WriteU16(wd);  // window extent
    ok = ok && w.WriteU32(5) && w.WriteU16(0x0209) && w.WriteU32(0);                    // text colour
    ok = ok && w.WriteU32(5) && w.WriteU16(0x0201) && w.WriteU32(0xFFFFFF);             // background colour
    ok = ok && w.WriteU32(4) && w.WriteU16(0x0107) && w.WriteU16(3);                    // stretch mode
    ok = ok && w.WriteU32(n) && w.WriteU16(0x0F43) && w.WriteU32(0xCC0020) && w.WriteU16(0);
    // Again in reverse: source height, width, y and x, then the same for the destination. Equal
    // sizes draw the bitmap unscaled in the window extent set above.
    for (uint16_t v : {h, wd, uint16_t(0), uint16_t(0), h, wd, uint16_t(0), uint16_t(0)}) ok = ok && w.WriteU16(v);
    // Records are made of whole words, so an odd length gets the padding byte that the rounding of
    // n counted.
    ok = ok && w.Write(dib, int32_t(byteCount)) && ((byteCount & 1) == 0 || w.WriteU8(0));
    ok = ok && w.WriteU32(3) && w.WriteU16(0);
    if (!ok) return nullptr;
    const uint8_t* bytes = nullptr;
    w.GetData(&bytes, 0);
    return CreatePictureRecord(bytes, w.GetSize(), kKindWmf, nullptr);
}

// May return the argument itself, a new record or null, so a caller must compare pointers before
// it frees the result. A placeable metafile is passed through, an enhanced one converted, and for
// the rest the decoded picture is wrapped as a bitmap.
PictureRecord* ToPlaceableMetafile(PictureRecord* picture) {
    if (!picture) return nullptr;
    // Decoded metafiles of both kinds answer kind 6: the bytes tell them apart.
    const uint8_t* b = picture->bytes;
    const int32_t n = picture->byteCount;
    if (b && n >= 22 && LoadU32(b) == kPlaceableKey) return picture;
    // An enhanced metafile begins with a header record of type 1 and has its signature at byte 40;
    // the length is tested first so that both reads stay inside the bytes.
    if (b && n > 88 && LoadU32(b) == 1 && LoadU32(b + 40) == kEmfSignature) return EmfToPlaceableMetafile(picture);
    if (!picture->decoded) return nullptr;
    HGLOBAL dib = GetPictureDIB(picture->decoded, 0);  // kept by the picture
    if (!dib) return nullptr;
    const SIZE_T size = GlobalSize(dib);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
    if (!bytes) return nullptr;
    // The packed bitmap's own length: header, colour table and bits.
    uint64_t length = size;
    if (size >= 40) {
        // These are the bitmap header's own size, its number of colours used and its image size,
        // hence the test for 40 bytes before they are read.
        const uint32_t headerSize = LoadU32(bytes), colours = LoadU32(bytes + 32), image = LoadU32(bytes + 20);
        // GlobalSize may be larger than what was asked for, so the length is worked out: 40 + 256
        // * 4 + 10000 = 11064. An image size of 0 is allowed in a header, and then the block's
        // size stands.
        if (image > 0) length = uint64_t(headerSize) + uint64_t(colours) * 4 + image;
        if (length > size) length = size;
    }
    PictureRecord* made = DibToPlaceableMetafile(bytes, uint32_t(length));
    // Unlocked only after the metafile is made, since `bytes` points into the block.
    GlobalUnlock(dib);
    return made;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("OleStreamHooks", gHooks)
