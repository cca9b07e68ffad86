/*
 * Works on a table through one record buffer. OpenDbaseFile checks the header, derives the field
 * offsets and looks for the memo file; ReadDbaseRecord then fills the buffer, and the field, memo
 * and delete mark calls take their bytes from it. Changes only set recordChanged and reach the
 * file through WriteDbaseRecord, which CloseDbaseFile also calls. Header length, record count and
 * memo positions are held against the file sizes, since a damaged table may claim anything.
 * CreateDbaseFile stands apart and writes an empty table without a DbaseFile.
 */
#include "datasources/dbase_file.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/paths.h"

namespace {

constexpr int32_t kHeadBytes = 32;
constexpr int32_t kDescriptorBytes = 32;
constexpr uint8_t kDescriptorEnd = 0x0D;
constexpr uint8_t kFileEnd = 0x1A;
// dBASE III memo files have this fixed block size, so their header is not asked for it.
constexpr int32_t kDbase3MemoBlock = 512;

// Language bytes of the published driver ids and their code pages.
struct LanguageEntry {
    uint8_t byte;
    uint16_t codePage;
};
// Order matters for the way back: DbaseLanguageOfCodePage takes the first entry with a code page,
// so 865 gives 0x08 and not 0x17 or 0x66.
const LanguageEntry kLanguages[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x13, 932},  {0x14, 850},  {0x15, 437},  {0x16, 850},   {0x17, 865},  {0x18, 437},  {0x19, 437},
    {0x1A, 850},  {0x1B, 437},  {0x1C, 863},  {0x1D, 850},   {0x1F, 852},  {0x22, 852},  {0x23, 852},
    {0x24, 860},  {0x25, 850},  {0x26, 866},  {0x37, 850},   {0x40, 852},  {0x4D, 936},  {0x4E, 949},
    {0x4F, 950},  {0x50, 874},  {0x57, 1252}, {0x58, 1252},  {0x59, 1252}, {0x64, 852},  {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x6C, 863},  {0x78, 950},  {0x79, 949},
    {0x7A, 936},  {0x7B, 932},  {0x7C, 874},  {0x7D, 1255},  {0x7E, 1256}, {0x86, 737},  {0x87, 852},
    {0x88, 857},  {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254},
    {0xCB, 1253}, {0xCC, 1257},
};

// The version bytes of tables this layer reads, with their memo files.
struct VersionEntry {
    uint8_t byte;
    DbaseMemoKind memo;
};
// A version byte missing here makes OpenDbaseFile refuse the file. The memo kind also decides the
// memo file's extension and block layout.
const VersionEntry kVersions[] = {
    {0x03, DbaseMemoKind::None},   {0x04, DbaseMemoKind::None},   {0x05, DbaseMemoKind::None},
    {0x30, DbaseMemoKind::Fox},    {0x31, DbaseMemoKind::Fox},    {0x32, DbaseMemoKind::Fox},
    {0x43, DbaseMemoKind::Dbase4}, {0x63, DbaseMemoKind::Dbase4}, {0x83, DbaseMemoKind::Dbase3},
    {0x8B, DbaseMemoKind::Dbase4}, {0x8E, DbaseMemoKind::Dbase4}, {0xCB, DbaseMemoKind::Dbase4},
    {0xF5, DbaseMemoKind::Fox},    {0xFB, DbaseMemoKind::Fox},
};

bool KnownVersion(uint8_t byte, DbaseMemoKind* memo) {
    for (const VersionEntry& v : kVersions)
        if (v.byte == byte) {
            *memo = v.memo;
            return true;
        }
    return false;
}

// The path with another extension (the table's companions).
bool CompanionPath(const wchar_t* path, const wchar_t* extension, wchar_t* out) {
    ChangeExtension(path, out, extension);
    // An empty result stands for a path that could not be made.
    return out[0] != 0;
}

// Tests by opening, so a file that is there but cannot be opened for reading counts as absent.
bool FileExists(const wchar_t* path) {
    FileObject* f = FileOpen(path, L"rbF");
    if (!f) return false;
    FileClose(f);
    return true;
}

// All or nothing: a short read is a failure, so callers never work on a partly filled buffer as if
// it were whole.
bool ReadAt(FileObject* file, int32_t position, void* buffer, int32_t count) {
    return FileSeek(file, position, 0) >= 0 && FileRead(buffer, 1, count, file) == count;
}

// The memo's block size from the memo file's header; 0 when it gives none.
void OpenMemoFile(DbaseFile* t, DbaseMemoKind kind) {
    wchar_t memoPath[261];
    if (!CompanionPath(t->path, kind == DbaseMemoKind::Fox ? L".fpt" : L".dbt", memoPath)) return;
    t->memoFile = FileOpen(memoPath, L"rbF");
    if (!t->memoFile) return;  // memos read as empty
    t->memoKind = kind;
    t->memoFileSize = GetFileObjectSize(t->memoFile);
    uint8_t head[32] = {};
    const bool headRead = t->memoFileSize >= 32 && ReadAt(t->memoFile, 0, head, 32);
    // A block size of 0 makes ReadDbaseMemo return null for every memo, while the table itself
    // stays usable. dBASE IV stores the size low byte first at 20, FoxPro high byte first at 6:
    // the bytes 00 40 there mean 64.
    if (kind == DbaseMemoKind::Dbase3) t->memoBlockSize = kDbase3MemoBlock;
    else if (!headRead) t->memoBlockSize = 0;
    else if (kind == DbaseMemoKind::Dbase4) t->memoBlockSize = LoadU16(head + 20);
    else t->memoBlockSize = LoadU16BE(head + 6);
}

// Also takes a table that was only partly opened. It writes nothing, so a pending change must go
// through WriteDbaseRecord before.
void FreeTable(DbaseFile* t) {
    if (!t) return;
    if (t->file) FileClose(t->file);
    if (t->memoFile) FileClose(t->memoFile);
    FreeMem(t->fields);
    FreeMem(t->record);
    FreeMem(t);
}

// The common way out of a failed open: releases what was acquired so far, sets the reason and
// gives the null to return. t may be null.
DbaseFile* Refuse(DbaseFile* t, int* result, int why) {
    FreeTable(t);
    *result = why;
    return nullptr;
}

// The bytes up to a 0x1A (dBASE III memos and dBASE IV blocks without
// their header), read block by block, never past the memo file.
uint8_t* ReadMemoUntilEnd(DbaseFile* t, int32_t start, int32_t* length) {
    uint8_t* text = nullptr;
    int32_t n = 0, capacity = 0;
    uint8_t block[512];
    for (int32_t at = start; at < t->memoFileSize;) {
        // The last block may be shorter than 512 bytes, so only what the file still holds is asked
        // for.
        const int32_t want = t->memoFileSize - at < 512 ? t->memoFileSize - at : 512;
        if (!ReadAt(t->memoFile, at, block, want)) break;
        int32_t used = 0;
        while (used < want && block[used] != kFileEnd) ++used;
        // The 1 is for the closing 0 byte. Doubling saves reallocations: the first full block
        // gives 1026 bytes, the second needs 1025 and fits, the third needs 1537 and gets 3074.
        if (n + used + 1 > capacity) {
            capacity = (n + used + 1) * 2;
            auto* more = static_cast<uint8_t*>(ReallocMem(text, uint32_t(capacity), kMemNoZero));
            if (!more) {
                // The old block is still held when growing fails, so it is released here and the
                // memo is given up.
                FreeMem(text);
                return nullptr;
            }
            text = more;
        }
        std::memcpy(text + n, block, size_t(used));
        n += used;
        text[n] = 0;
        // Fewer bytes used than read means that the end byte was found.
        if (used < want) break;
        at += want;
    }
    *length = n;
    // An empty memo is reported as null, so callers need no second test for a block of length 0.
    if (n == 0) {
        FreeMem(text);
        return nullptr;
    }
    return text;
}

uint8_t* ReadMemoCounted(DbaseFile* t, int32_t start, int32_t count, int32_t* length) {
    // With a file of 1000 bytes and a start of 904, a count of 200 becomes 96. A start at or past
    // the end leaves nothing and returns null.
    const int32_t left = t->memoFileSize - start;
    if (count > left) count = left;  // a length past the file reads what is there
    if (count <= 0) return nullptr;
    auto* text = static_cast<uint8_t*>(AllocMem(uint32_t(count) + 1, kMemNoZero));
    if (!text) return nullptr;
    if (!ReadAt(t->memoFile, start, text, count)) {
        FreeMem(text);
        return nullptr;
    }
    text[count] = 0;
    *length = count;
    return text;
}

}  // namespace

uint32_t DbaseCodePageOfLanguage(uint8_t languageByte) {
    for (const LanguageEntry& e : kLanguages)
        if (e.byte == languageByte) return e.codePage;
    return 0;
}

uint8_t DbaseLanguageOfCodePage(uint32_t codePage) {
    // The ids a writer of new tables uses first for each code page.
    switch (codePage) {
        // These pages occur several times in the table or need a set choice; the others take the
        // first entry found below.
        case 437: return 0x01;
        case 850: return 0x02;
        case 1252: return 0x03;
        case 866: return 0x65;
        case 852: return 0x64;
        default: break;
    }
    for (const LanguageEntry& e : kLanguages)
        if (e.codePage == codePage) return e.byte;
    return 0;
}

DbaseFile* OpenDbaseFile(const wchar_t* path, int* result) {
    int ignored = 0;
    // Lets the code below store a reason without testing the pointer each time.
    if (!result) result = &ignored;
    *result = kDbaseNoTable;
    if (!path || wcslen(path) > 260) return nullptr;
    auto* t = static_cast<DbaseFile*>(AllocMem(sizeof(DbaseFile)));
    if (!t) return Refuse(nullptr, result, kDbaseNoMemory);
    wcscpy(t->path, path);
    t->file = FileOpen(path, L"rbF");
    if (!t->file) return Refuse(t, result, kDbaseNoTable);
    const int32_t size = GetFileObjectSize(t->file);
    uint8_t head[kHeadBytes];
    // The smallest header is the 32 bytes and one end byte.
    if (size < kHeadBytes + 1 || !ReadAt(t->file, 0, head, kHeadBytes)) return Refuse(t, result, kDbaseNoTable);
    MemoryReader reader(head, kHeadBytes);
    uint8_t version = 0, date[3];
    uint32_t count = 0;
    uint16_t headerLength = 0, recordLength = 0;
    // The reads follow the stored order without gaps: version at 0, date at 1, record count at 4,
    // header length at 8, record length at 10.
    reader.ReadU8(&version);
    reader.Read(date, 3);
    reader.ReadU32(&count);
    reader.ReadU16(&headerLength);
    reader.ReadU16(&recordLength);
    DbaseMemoKind memo = DbaseMemoKind::None;
    if (!KnownVersion(version, &memo)) return Refuse(t, result, kDbaseNoTable);
    // The month and day of the last update must be a date (text never is).
    if (date[1] > 12 || date[2] > 31) return Refuse(t, result, kDbaseNoTable);
    // A record is at least the delete mark and one byte of data.
    if (headerLength < kHeadBytes + 1 || headerLength > size || recordLength < 2) return Refuse(t, result, kDbaseNoTable);
    t->version = version;
    t->languageByte = head[29];
    t->codePage = DbaseCodePageOfLanguage(t->languageByte);
    t->headerLength = headerLength;
    t->recordLength = recordLength;

    // Descriptors: only those that lie wholly within the header.
    auto* header = static_cast<uint8_t*>(AllocMem(headerLength, kMemNoZero));
    if (!header) return Refuse(t, result, kDbaseNoMemory);
    if (!ReadAt(t->file, 0, header, headerLength)) {
        FreeMem(header);
        return Refuse(t, result, kDbaseNoTable);
    }
    // For two fields the header is 32 + 64 + 1 = 97 bytes, and 65 / 32 gives 2: the end byte drops
    // out in the division.
    const int32_t most = (headerLength - kHeadBytes) / kDescriptorBytes;
    // A header of 33 bytes has room for no descriptor; one entry is allocated all the same, so
    // that null can only mean no memory.
    t->fields = static_cast<DbaseFieldInfo*>(AllocMem(uint32_t(most > 0 ? most : 1) * sizeof(DbaseFieldInfo)));
    if (!t->fields) {
        FreeMem(header);
        return Refuse(t, result, kDbaseNoMemory);
    }
    MemoryReader descriptors(header, headerLength);
    descriptors.Seek(kHeadBytes);
    int32_t offset = 1;  // after the delete mark
    bool hasMemoField = false;
    while (t->fieldCount < most) {
        uint8_t d[kDescriptorBytes];
        // The end byte stands where the next name would begin. A header without it ends at most
        // descriptors.
        if (!descriptors.Read(d, kDescriptorBytes) || d[0] == kDescriptorEnd) break;
        DbaseFieldInfo& f = t->fields[t->fieldCount++];
        std::memcpy(f.name, d, 11);
        // The stored name may fill all 11 bytes without a 0 of its own.
        f.name[11] = 0;
        f.type = char(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        // Character fields longer than 255 keep their high length byte in
        // the decimal count.
        f.offset = offset;
        offset += f.length;
        if (f.type == 'M') hasMemoField = true;
    }
    FreeMem(header);
    // A record must hold its fields.
    if (t->fieldCount == 0 || offset > recordLength) return Refuse(t, result, kDbaseNoTable);
    // Count what is there, whatever the header says.
    const int64_t present = (int64_t(size) - headerLength) / recordLength;
    t->recordCount = int32_t(int64_t(count) < present ? int64_t(count) : present);
    t->record = static_cast<uint8_t*>(AllocMem(recordLength));
    if (!t->record) return Refuse(t, result, kDbaseNoMemory);
    // A memo field under a version byte that promises no memo is read the dBASE III way. A memo
    // file is opened only when some field needs it, and its absence does not refuse the table.
    if (hasMemoField && memo == DbaseMemoKind::None) memo = DbaseMemoKind::Dbase3;
    if (hasMemoField) OpenMemoFile(t, memo);
    // The production index is only looked for.
    wchar_t indexPath[261];
    // FoxPro tables keep this index as .cdx, the others as .mdx.
    t->hasIndex = CompanionPath(path, memo == DbaseMemoKind::Fox || version == 0x30 ? L".cdx" : L".mdx", indexPath) &&
                  FileExists(indexPath);
    *result = kDbaseOk;
    return t;
}

int WriteDbaseRecord(DbaseFile* t) {
    // With no change pending this is a successful call that does not touch the file, so
    // CloseDbaseFile can call it at all times.
    if (!t->recordChanged || t->recordNumber < 1) return kDbaseOk;
    if (!t->writable) {
        // Write access only for the time it takes to write a change.
        FileClose(t->file);
        t->file = FileOpen(t->path, L"rb+F");
        t->writable = t->file != nullptr;
        // The table must remain readable when writing is denied, so it is opened again as before.
        // recordChanged stays set, and a later call tries the write once more.
        if (!t->file) t->file = FileOpen(t->path, L"rbF");
        if (!t->writable) return kDbaseWriteFailed;
    }
    // Record 3 with a header of 97 and records of 19 starts at 97 + 2 * 19 = 135.
    const int32_t at = t->headerLength + (t->recordNumber - 1) * t->recordLength;
    // The change counts as written only after the flush; until then recordChanged stays set.
    if (FileSeek(t->file, at, 0) < 0 || FileWrite(t->record, 1, t->recordLength, t->file) != t->recordLength ||
        FileFlush(t->file) != 0)
        return kDbaseWriteFailed;
    t->recordChanged = false;
    return kDbaseOk;
}

int CloseDbaseFile(DbaseFile* t) {
    if (!t) return kDbaseOk;
    // Must come before FreeTable, which closes the file and frees the record buffer. The table is
    // gone even when the write failed, so the result is the only sign of a lost change.
    const int written = WriteDbaseRecord(t);
    FreeTable(t);
    return written;
}

// A pending change of the previous record is dropped, not written: call WriteDbaseRecord before
// moving on. A number out of range leaves the current record as it was.
int ReadDbaseRecord(DbaseFile* t, int32_t n) {
    if (n < 1 || n > t->recordCount) return kDbaseNoRecord;
    const int32_t at = t->headerLength + (n - 1) * t->recordLength;
    if (!ReadAt(t->file, at, t->record, t->recordLength)) return kDbaseNoRecord;
    t->recordNumber = n;
    t->recordChanged = false;
    return kDbaseOk;
}

bool IsDbaseRecordDeleted(const DbaseFile* t) { return t->recordNumber > 0 && t->record[0] == '*'; }

void MarkDbaseRecordDeleted(DbaseFile* t, bool deleted) {
    if (t->recordNumber < 1) return;
    // The first byte of the record is the mark, a blank for a live record. Only the buffer changes
    // here.
    t->record[0] = deleted ? '*' : ' ';
    t->recordChanged = true;
}

int GetDbaseFieldBytes(const DbaseFile* t, int index, uint8_t* out, int capacity) {
    if (index < 0 || index >= t->fieldCount) return 0;
    const DbaseFieldInfo& f = t->fields[index];
    MemoryReader reader(t->record, t->recordLength);
    reader.Seek(f.offset);
    // A small capacity cuts the field. No end mark is added, so the caller must use the returned
    // count.
    const int n = f.length < capacity ? f.length : capacity;
    return reader.Read(out, n) ? n : 0;
}

int SetDbaseFieldBytes(DbaseFile* t, int index, const uint8_t* bytes, int count) {
    if (index < 0 || index >= t->fieldCount || t->recordNumber < 1) return 0;
    const DbaseFieldInfo& f = t->fields[index];
    uint8_t* target = t->record + f.offset;
    // With a length of 5, the 3 bytes "abc" are stored as "abc" and two blanks; bytes beyond the
    // length are ignored. The field is filled whole, so nothing of the old value remains.
    for (int i = 0; i < f.length; ++i) target[i] = i < count ? bytes[i] : ' ';
    t->recordChanged = true;
    return 1;
}

uint8_t* ReadDbaseMemo(DbaseFile* t, int index, int32_t* length) {
    *length = 0;
    if (index < 0 || index >= t->fieldCount || t->fields[index].type != 'M' || !t->memoFile) return nullptr;
    if (t->memoBlockSize <= 0 || t->recordNumber < 1) return nullptr;
    uint8_t raw[256];
    const int n = GetDbaseFieldBytes(t, index, raw, 255);
    int64_t block = 0;
    if (t->version == 0x30 || t->version == 0x31 || t->version == 0x32) {
        // The binary form is exactly four bytes wide; a field of another length cannot hold it.
        if (n != 4) return nullptr;
        block = LoadU32(raw);  // Visual FoxPro keeps the number in binary
    } else {
        bool digits = false;
        // Other versions write the block number as digits, with blanks or zero bytes as filling.
        // Any other character makes the reference invalid.
        for (int i = 0; i < n; ++i) {
            if (raw[i] >= '0' && raw[i] <= '9') {
                block = block * 10 + (raw[i] - '0');
                digits = true;
                // Tested after every digit, so a long run of digits cannot overflow the 64-bit
                // value.
                if (block > INT32_MAX) return nullptr;
            } else if (raw[i] != ' ' && raw[i] != 0) {
                return nullptr;
            }
        }
        // A field of blanks only is a record without a memo.
        if (!digits) return nullptr;
    }
    if (block <= 0) return nullptr;
    // Block 12 of 512 bytes starts at 6144. The product is formed in 64 bits and compared with the
    // file size first, which is what makes the narrowing to int32_t below lossless.
    const int64_t start = block * t->memoBlockSize;
    if (start >= t->memoFileSize) return nullptr;
    const int32_t at = int32_t(start);
    uint8_t head[8];
    if (t->memoKind == DbaseMemoKind::Fox) {
        if (!ReadAt(t->memoFile, at, head, 8)) return nullptr;
        // The block's head is 8 bytes, the length in its last four with the high byte first. The
        // mask keeps the value from turning negative; ReadMemoCounted then limits it to the file.
        return ReadMemoCounted(t, at + 8, int32_t(LoadU32BE(head + 4) & 0x7FFFFFFF), length);
    }
    // Without this signature a dBASE IV block is read like a dBASE III one, up to the end byte.
    if (t->memoKind == DbaseMemoKind::Dbase4 && ReadAt(t->memoFile, at, head, 8) && head[0] == 0xFF &&
        head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
        // The length counts the block header's 8 bytes.
        const int32_t stored = int32_t(LoadU32(head + 4) & 0x7FFFFFFF);
        // A stored length of 20 means 12 bytes of text after the head; 8 or less means an empty
        // memo.
        return stored > 8 ? ReadMemoCounted(t, at + 8, stored - 8, length) : nullptr;
    }
    return ReadMemoUntilEnd(t, at, length);
}

int CreateDbaseFile(const wchar_t* path, const DbaseFieldSpec* fields, int count, uint32_t codePage) {
    // The limit on fields keeps the header length within its 16 bits: 2000 fields need 64033
    // bytes.
    if (!path || !fields || count <= 0 || count > 2000) return 0;
    // Starts at 1 for the delete mark. The sum must also fit 16 bits, which is tested after the
    // loop.
    int32_t recordLength = 1;
    for (int i = 0; i < count; ++i) {
        if (fields[i].length < 1 || fields[i].length > 255) return 0;
        recordLength += fields[i].length;
    }
    if (recordLength > 65535) return 0;
    const int32_t headerLength = kHeadBytes + count * kDescriptorBytes + 1;
    // One byte more than the header, for the end-of-file byte. Bytes not stored below go into the
    // file as allocated, so the block is taken without kMemNoZero.
    auto* bytes = static_cast<uint8_t*>(AllocMem(uint32_t(headerLength + 1)));
    if (!bytes) return 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    bytes[0] = 0x03;
    // Years count from 1900: 1999 is stored as 99, 2024 as 124.
    bytes[1] = uint8_t(now.wYear % 100 + (now.wYear >= 2000 ? 100 : 0));
    bytes[2] = uint8_t(now.wMonth);
    bytes[3] = uint8_t(now.wDay);
    StoreU32(bytes + 4, 0);
    StoreU16(bytes + 8, uint16_t(headerLength));
    StoreU16(bytes + 10, uint16_t(recordLength));
    bytes[29] = DbaseLanguageOfCodePage(codePage);
    for (int i = 0; i < count; ++i) {
        uint8_t* d = bytes + kHeadBytes + i * kDescriptorBytes;
        const char* name = fields[i].name ? fields[i].name : "";
        // The eleventh byte is left alone as the name's end, so CUSTOMER_NAME is stored as
        // CUSTOMER_N.
        for (int k = 0; k < 10 && name[k]; ++k) d[k] = uint8_t(name[k]);
        d[11] = uint8_t(fields[i].type);
        d[16] = uint8_t(fields[i].length);
        d[17] = uint8_t(fields[i].decimals);
    }
    bytes[headerLength - 1] = kDescriptorEnd;
    bytes[headerLength] = kFileEnd;
    FileObject* f = FileOpen(path, L"wb");
    // Success needs the full length written and flushed. The file is closed and the block freed on
    // either outcome.
    const bool ok = f && FileWrite(bytes, 1, headerLength + 1, f) == headerLength + 1 && FileFlush(f) == 0;
    if (f) FileClose(f);
    FreeMem(bytes);
    return ok ? 1 : 0;
}
