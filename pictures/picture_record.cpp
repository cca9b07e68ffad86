/*
 * Turns picture file bytes into records and keeps the process-wide store of them. The record
 * constructor does the main work: it copies the bytes, takes their CRC-32, decodes them and
 * derives kind and size from the result, so the loaders for files, patterns and library resources
 * only have to supply bytes and an identifier. GetPictureStore makes the store on first use,
 * patterns first and then the library beside the program. Library pictures and patterns are
 * recognised by identifier, added files by equal bytes. The CRC table and the padded pattern rows
 * are likewise made once, on demand, and shared.
 */
#include "pictures/picture_record.h"

#include <objbase.h>

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_packing.h"
#include "pictures/picture_patterns.h"
#include "services/application_record.h"

namespace {

uint32_t crcTable[256];
bool crcTableBuilt = false;

// Falls back to 96 when no screen context can be had, so the callers can scale without a check.
void ScreenPixelsPerInch(int32_t* x, int32_t* y) {
    HDC screen = GetDC(nullptr);
    *x = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    *y = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
}

}  // namespace

// Mirrors the lowest n bits and drops those above: with n = 8, 0x06 becomes 0x60. n must not
// exceed 32, the width of the shifted value.
uint32_t ReflectBits(uint32_t value, int n) {
    uint32_t out = 0;
    for (int i = 0; i < n; ++i)
        if (value & (1u << i)) out |= 1u << (n - 1 - i);
    return out;
}

// Works out each entry with the polynomial in its normal bit order, then mirrors it, because
// ComputeCrc32 shifts right. Entry 128 shows it: mirrored it is 1, placed at bit 24; seven shifts
// bring it to the top bit, the eighth gives 0x04C11DB7, and mirrored that is 0xEDB88320.
void BuildCrc32Table() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = ReflectBits(i, 8) << 24;
        for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        crcTable[i] = ReflectBits(c, 32);
    }
    crcTableBuilt = true;
}

// The usual CRC-32 with inverted start and end values. A length of 0 gives 0, the same value a
// record without bytes has in its crc field.
uint32_t ComputeCrc32(const void* bytes, uint32_t length) {
    if (!crcTableBuilt) BuildCrc32Table();
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < length; ++i) crc = (crc >> 8) ^ crcTable[(crc ^ p[i]) & 0xFF];
    return ~crc;
}

// Can't report failure by itself: callers look at decoded. Bytes that were copied but not decoded
// stay in the record with their CRC, under the kind the creator gave.
PictureRecord::PictureRecord(const void* source, int32_t count, int32_t creatorKind, const uint8_t* id) {
    if (id) memcpy(uid, id, 16);
    else {
        GUID guid = {};
        CoCreateGuid(&guid);
        memcpy(uid, &guid, 16);
    }
    kind = creatorKind;
    if (source && count > 0) {
        bytes = static_cast<uint8_t*>(AllocMem(uint32_t(count), kMemNoZero));
        // Bytes that can't be copied leave a record with neither bytes nor picture.
        if (bytes) {
            memcpy(bytes, source, size_t(count));
            byteCount = count;
            crc = ComputeCrc32(bytes, uint32_t(count));
            decoded = LoadPictureFromMemory(bytes, uint32_t(count));
        }
    }
    if (decoded) {
        int isMetafile = 0;
        // Must run before colourCount is set below, which reads biClrUsed.
        SetMonochromeColourCount(decoded, &isMetafile);
        // The decoded format overrules the creator's kind, so a PNG stream in a file named .jpg
        // becomes kKindPng. A decoded metafile becomes kKindWmf even if kKindEmf was passed in.
        kind = PictureKindFromFormat(decoded->format);
        width = decoded->header.biWidth;
        height = decoded->header.biHeight;
        colourCount = decoded->header.biClrUsed == 2 ? 2 : 0;
    } else {
        // Without a picture the record measures one screen inch each way, for example 96 by 96
        // pixels at 96 dpi.
        ScreenPixelsPerInch(&width, &height);
    }
}

PictureRecord::~PictureRecord() {
    // derived may be the same handle as decoded; the comparison keeps it from being freed twice.
    if (derived && derived != decoded) FreePicture(derived);
    FreePicture(decoded);
    FreeMem(bytes);
}

PictureRecord* CreatePictureRecord(const void* bytes, int32_t byteCount, int32_t kind, const uint8_t* uid) {
    return new PictureRecord(bytes, byteCount, kind, uid);
}

void DestroyPictureRecord(PictureRecord* record) { delete record; }

// Returns the number of bytes left after the wrapper, so a call with a null destination tells how
// large a buffer to bring. For a built-in pattern of 94 bytes that is 80: 40 of info header, 8 of
// palette and 32 of rows.
int32_t GetPictureFileBytes(const PictureRecord* record, uint8_t* destination) {
    if (!record || !record->bytes) return 0;
    int32_t skip = 0;
    if (record->kind == kKindBmp) skip = 14;
    else if (record->kind == kKindWmf && record->byteCount >= 4 && LoadU32(record->bytes) == 0x9AC6CDD7u) skip = 22;
    // A file shorter than its wrapper gives 0 bytes instead of a negative count.
    if (skip > record->byteCount) skip = record->byteCount;
    const int32_t n = record->byteCount - skip;
    if (destination && n > 0) memcpy(destination, record->bytes + skip, size_t(n));
    return n;
}

// Scales by the screen's resolution: 600 units at 96 dpi become 600 * 96 / 1200 = 48 pixels.
// Negative sizes count as 0. The return value is 0 on each path and says nothing about whether the
// size was changed.
int SetPictureDisplaySize(PictureRecord* record, int32_t width, int32_t height) {
    if (!record || record->kind != kKindWmf) return 0;
    int32_t px, py;
    ScreenPixelsPerInch(&px, &py);
    record->width = int32_t(ScaleUnsigned(uint32_t(width < 0 ? 0 : width), uint32_t(px), 1200));
    record->height = int32_t(ScaleUnsigned(uint32_t(height < 0 ? 0 : height), uint32_t(py), 1200));
    // The decoded header repeats the size, so both are changed together.
    if (record->decoded && record->decoded->format == kPictureMetafile) {
        record->decoded->header.biWidth = record->width;
        record->decoded->header.biHeight = record->height;
    }
    return 0;
}

PictureRecord* LoadPictureRecordFromFile(const wchar_t* path, int32_t kind) {
    if (!path || !*path) return nullptr;
    // Kind 0 means the caller doesn't know it; the extension then serves as the kind until
    // decoding settles it.
    if (kind == 0) kind = PictureKindFromExtension(path);
    FileObject* f = FileOpen(path, L"rb");
    if (!f) return nullptr;
    PictureRecord* record = nullptr;
    if (FileSeek(f, 0, 2) != -1) {
        const int32_t size = FileTell(f);
        if (size > 0 && FileSeek(f, 0, 0) != -1) {
            auto* buffer = static_cast<uint8_t*>(AllocMem(uint32_t(size), kMemNoZero));
            // A short read gives null, not a record of half a file. The record makes its own copy,
            // so the buffer is freed here either way.
            if (buffer && FileRead(buffer, 1, size, f) == size)
                record = CreatePictureRecord(buffer, size, kind, nullptr);
            FreeMem(buffer);
        } else if (size == 0) {
            // An empty file still gives a record, without bytes or picture; null is kept for files
            // that can't be opened or read.
            record = CreatePictureRecord(nullptr, 0, kind, nullptr);
        }
    }
    FileClose(f);
    return record;
}

int PutPictureRecordOnClipboard(PictureRecord* record, int sizeFlag, int32_t width, int32_t height) {
    if (!record || !record->decoded) return 0;
    PictureHandle* p = record->decoded;
    // Only metafiles take the requested size. It is written into the record's own decoded header
    // for the length of the call, so the old size has to be put back below whatever the result.
    const bool resize = sizeFlag && p->format == kPictureMetafile;
    const int32_t oldW = p->header.biWidth, oldH = p->header.biHeight;
    if (resize) {
        int32_t px, py;
        ScreenPixelsPerInch(&px, &py);
        p->header.biWidth = int32_t(ScaleUnsigned(uint32_t(width < 0 ? 0 : width), uint32_t(px), 1200));
        p->header.biHeight = int32_t(ScaleUnsigned(uint32_t(height < 0 ? 0 : height), uint32_t(py), 1200));
    }
    const int result = PutPictureOnClipboard(App().frameWindow, p) == 1 ? 1 : 0;
    if (resize) {
        p->header.biWidth = oldW;
        p->header.biHeight = oldH;
    }
    return result;
}

bool PicturesEqual(const PictureRecord* a, const PictureRecord* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // The CRC and length rule out nearly all different pictures cheaply; the byte comparison then
    // settles records that agree in both.
    if (a->crc != b->crc || a->byteCount != b->byteCount) return false;
    // Two records without bytes count as equal, and memcmp isn't given their null pointers.
    return a->byteCount == 0 || memcmp(a->bytes, b->bytes, size_t(a->byteCount)) == 0;
}

// Compares the last three characters, ignoring case, and doesn't look for the dot. Names of three
// characters or fewer give 0, as does "photo.jpeg", whose last three are "peg".
int32_t PictureKindFromExtension(const wchar_t* name) {
    if (!name) return 0;
    const size_t n = wcslen(name);
    if (n <= 3) return 0;
    const wchar_t* ext = name + n - 3;
    static const struct {
        const wchar_t* ext;
        int32_t kind;
    } kNames[] = {{L"bmp", kKindBmp}, {L"jpg", kKindJpg}, {L"pct", kKindPct}, {L"png", kKindPng},
                  {L"emf", kKindEmf}, {L"wmf", kKindWmf}, {L"pcx", kKindPcx}, {L"tif", kKindTif},
                  {L"gif", kKindGif}, {L"tga", kKindTga}};
    for (const auto& k : kNames)
        if (_wcsicmp(ext, k.ext) == 0) return k.kind;
    return 0;
}

int32_t PictureKindFromFormat(int32_t format) {
    switch (format) {
    case kPictureBmp: return kKindBmp;
    case kPictureJpeg: return kKindJpg;
    case kPicturePng: return kKindPng;
    case kPictureMetafile: return kKindWmf;
    case kPicturePcx: return kKindPcx;
    case kPictureTiff: return kKindTif;
    case kPictureGif: return kKindGif;
    case kPictureTga: return kKindTga;
    default: return kKindOther;
    }
}

// The store.

namespace {

PictureStore* theStore = nullptr;

// The 94-byte BMP file of a built-in pattern.
void PatternFile(int index, uint8_t out[94]) {
    // The file is 14 bytes of file header, 40 of info header, 8 of palette and 32 of rows. Fields
    // not stored below rely on this zero fill, as does palette entry 0, which stays black.
    memset(out, 0, 94);
    out[0] = 'B', out[1] = 'M';
    StoreU32(out + 2, 94);
    StoreU32(out + 10, 54);
    StoreU32(out + 14, 40);
    StoreU32(out + 18, 8);
    StoreU32(out + 22, 8);
    StoreU16(out + 26, 1);
    StoreU16(out + 28, 1);
    StoreU32(out + 34, 32);
    StoreU32(out + 38, 2953);
    StoreU32(out + 42, 2953);
    StoreU32(out + 46, 2);
    StoreU32(out + 50, 2);
    // Palette entry 1 is white, so a set bit in the rows is a white pixel.
    out[58] = 255, out[59] = 255, out[60] = 255;
    memcpy(out + 62, GetBuiltInPatternRows(index), 32);
}

void AddBuiltInPatterns(PictureStore* store) {
    for (int i = 0; i < 48; ++i) {
        if (FindPictureByUID(store, kBuiltInPatternIds[i])) continue;
        uint8_t file[94];
        PatternFile(i, file);
        PictureRecord* r = CreatePictureRecord(file, 94, kKindBmp, kBuiltInPatternIds[i]);
        PictureStoreAdd(store, r, 0);
        // Set after creation, since the constructor has no parameter for it.
        r->builtIn = 1;
    }
}

// A bare name is a file beside the program; nothing is looked up along
// the search path.
void LibraryPath(const wchar_t* name, wchar_t* out, int capacity) {
    // An empty result is the sign of failure, so it is set before anything can return.
    out[0] = 0;
    if (!name) return;
    const bool full = (name[0] && name[1] == L':') || (name[0] == L'\\' && name[1] == L'\\');
    if (full) {
        wcsncpy(out, name, size_t(capacity) - 1);
        out[capacity - 1] = 0;
        return;
    }
    wchar_t module[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    // A return of MAX_PATH means the module path was cut off and can't be used.
    if (!n || n >= MAX_PATH) return;
    wchar_t* slash = wcsrchr(module, L'\\');
    if (!slash) return;
    slash[1] = 0;
    // The 1 is for the terminating zero. A joined path that doesn't fit leaves the result empty,
    // so no shortened name is loaded by mistake.
    if (wcslen(module) + wcslen(name) + 1 > size_t(capacity)) return;
    wcscpy(out, module);
    wcscat(out, name);
}

HMODULE LoadLibraryByPath(const wchar_t* name) {
    wchar_t path[MAX_PATH + 1];
    LibraryPath(name, path, MAX_PATH + 1);
    if (!path[0]) return nullptr;
    // With this flag Windows looks for the library's own dependencies beginning in the library's
    // folder, which requires the full path made above.
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void GetPictureLibraryPath(wchar_t* buffer, int capacity) { LibraryPath(L"pics.dll", buffer, capacity); }

const uint8_t* GetBuiltInPatternID(int index) {
    return index >= 0 && index < 48 ? kBuiltInPatternIds[index] : nullptr;
}

// Spreads each pixel byte to a four-byte row on the first call; the other three bytes are zero
// because the array is static. The pointer stays valid for the life of the process and is shared
// by all callers.
const uint8_t* GetBuiltInPatternRows(int index) {
    if (index < 0 || index >= 48) return nullptr;
    static uint8_t rows[48][32];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 48; ++i)
            for (int r = 0; r < 8; ++r) rows[i][r * 4] = kBuiltInPatternRows[i][r];
        made = true;
    }
    return rows[index];
}

HBITMAP CreateBuiltInPatternBitmap(int index) {
    const uint8_t* rows = GetBuiltInPatternRows(index);
    if (!rows) return nullptr;
    // CreateBitmap wants word-aligned rows, top row first.
    uint16_t words[8];
    // Turns the rows over: r = 0 takes stored row 7, at offset 28. The pixel byte goes into the
    // low half of the word, which comes first in memory.
    for (int r = 0; r < 8; ++r) words[r] = uint16_t(rows[(7 - r) * 4]);
    return CreateBitmap(8, 8, 1, 1, words);
}

PictureStore* GetPictureStore() {
    if (theStore) return theStore;
    if (!crcTableBuilt) BuildCrc32Table();
    theStore = new PictureStore{};
    AddBuiltInPatterns(theStore);
    // The result isn't checked: without the library the store simply holds the patterns.
    LoadPictureLibrary(theStore, L"pics.dll", 0, 0);
    return theStore;
}

// Doesn't look for duplicates; the functions that create records do so before they call it.
void PictureStoreAdd(PictureStore* store, PictureRecord* record, int atFront) {
    if (!store || !record) return;
    AppendToObjectList(&store->records, record, atFront);
}

PictureRecord* FindPictureByUID(PictureStore* store, const uint8_t* uid) {
    if (!store || !uid) return nullptr;
    for (ObjectListNode* n = store->records.head; n; n = n->next) {
        auto* r = static_cast<PictureRecord*>(n->object);
        if (memcmp(r->uid, uid, 16) == 0) return r;
    }
    return nullptr;
}

int32_t PictureStoreIndexOf(PictureStore* store, const uint8_t* uid) {
    if (!store || !uid) return -1;
    int32_t i = 0;
    for (ObjectListNode* n = store->records.head; n; n = n->next, ++i)
        if (memcmp(static_cast<PictureRecord*>(n->object)->uid, uid, 16) == 0) return i;
    return -1;
}

// The result may be a record that was already in the store, so the caller must not destroy it.
// Bytes are compared because a record loaded from a file has a new GUID that matches nothing. Only
// a file that matches no record has to be decodable to be accepted.
PictureRecord* PictureStoreAddFile(PictureStore* store, const wchar_t* path, int32_t kind) {
    if (!store) return nullptr;
    PictureRecord* fresh = LoadPictureRecordFromFile(path, kind);
    if (!fresh) return nullptr;
    for (ObjectListNode* n = store->records.head; n; n = n->next) {
        auto* r = static_cast<PictureRecord*>(n->object);
        if (PicturesEqual(r, fresh)) {
            DestroyPictureRecord(fresh);
            return r;
        }
    }
    if (!fresh->decoded) {
        DestroyPictureRecord(fresh);
        return nullptr;
    }
    PictureStoreAdd(store, fresh, 0);
    return fresh;
}

int AddLibraryPicture(PictureStore* store, HMODULE module, const wchar_t* resourceName) {
    if (!store || !module) return 0;
    HRSRC info = FindResourceW(module, resourceName, L"JPG");
    HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = info ? SizeofResource(module, info) : 0;
    // Record lengths are signed 32-bit numbers, hence the upper limit.
    if (!data || size == 0 || size > INT32_MAX) return 0;
    uint8_t uid[16] = {0xD3, 0x7E, 0x88, 0x10, 0x95, 0x93, 0x11, 0xD6,
                       0xBB, 0x95, 0x00, 0x4F, 0x4E, 0x09, 0x04, 0xC2};
    // Bytes 3 to 6 of the fixed identifier give way to the CRC of the resource. The same bytes
    // thus get the same identifier in every run, and a second load of the library finds them
    // already present.
    StoreU32(uid + 3, ComputeCrc32(data, size));
    if (FindPictureByUID(store, uid)) return 0;
    PictureRecord* r = CreatePictureRecord(data, int32_t(size), kKindJpg, uid);
    if (r->decoded) PictureStoreAdd(store, r, 0);
    else DestroyPictureRecord(r);
    return 0;
}

BOOL CALLBACK AddLibraryPictureCallback(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR store) {
    AddLibraryPicture(reinterpret_cast<PictureStore*>(store), module, name);
    // Keeps the enumeration going even when this resource was not added.
    return TRUE;
}

int AddPictureFromLibrary(PictureStore* store, const wchar_t* libraryName, const wchar_t* resourceName) {
    HMODULE module = LoadLibraryByPath(libraryName);
    if (!module) return -1;
    AddLibraryPicture(store, module, resourceName);
    return 0;
}

int LoadPictureLibrary(PictureStore* store, const wchar_t* libraryName, int32_t value1, int32_t value2) {
    if (!store) return -1;
    HMODULE module = LoadLibraryByPath(libraryName);
    if (!module) return -1;
    // The two values are stored only once the library is open; a failed load leaves the old ones.
    store->value1 = value1;
    store->value2 = value2;
    const int32_t before = store->records.count;
    // The library's pictures join the store.
    EnumResourceNamesW(module, L"JPG", AddLibraryPictureCallback, reinterpret_cast<LONG_PTR>(store));
    // Counts new records only: with 48 before and 60 after it returns 12, and 0 when all were
    // known already.
    return store->records.count - before;
}

void TakePictureStoreSnapshot(PictureStoreSnapshot* snapshot, PictureStore* store, int reversed) {
    TakeObjectListSnapshot(&snapshot->list, &store->records, reversed);
}

PictureRecord* NextStorePicture(PictureStoreSnapshot* snapshot, int32_t index) {
    return static_cast<PictureRecord*>(NextSnapshotItem(&snapshot->list, index));
}

void FreePictureStoreSnapshot(PictureStoreSnapshot* snapshot) { FreeObjectListSnapshot(&snapshot->list); }
