// Opening, creating and committing compound files: header, FAT and DIFAT,
// mini FAT, the sector cache, sector allocation and the directory on disk.
#include "base/compound_file.h"

#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/memory.h"

namespace {

// Loads a compound file into memory, hands out its sectors through a small block cache and writes
// changed structures back on commit. Opening reads the header, then the FAT, the directory and the
// mini FAT in that order, since each step follows chains through the one before it. The first
// change after opening or committing frees the sectors of the old structures, and Flush builds new
// ones from the in-memory tables and the entry tree. The fat table is the measure for everything
// else: a sector number is valid only below fat.count, and the free list, the cache and the file
// length all follow it. Closing commits first and frees the tables afterwards.
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kHeaderSize = 512;
// The header's own list of FAT sectors starts at byte 76, and 76 + 109 x 4 = 512 fills the header
// exactly. Further FAT sectors are listed in DIFAT sectors.
constexpr uint32_t kHeaderDifatEntries = 109;
// Gives 4 entries in a 512-byte sector and 32 in a 4096-byte one.
constexpr uint32_t kEntrySize = 128;

// Values above the largest sector number are marks such as end of chain or free, and must not be
// used as an index.
bool IsSpecial(uint32_t s) { return s > kMaxSectorNumber; }

// The backing file, read and written at explicit offsets.
uint32_t ReadAt(FileObject* backing, uint32_t offset, void* buffer, uint32_t count) {
    if (FileSeek(backing, int32_t(offset), 0) != 0) return 0;
    int32_t got = FileRead(buffer, 1, int32_t(count), backing);
    // A failed read counts as 0 bytes; a short one returns what it got, so callers that need
    // everything compare the count.
    return got > 0 ? uint32_t(got) : 0;
}

// True only when every byte was written.
bool WriteAt(FileObject* backing, uint32_t offset, const void* buffer, uint32_t count) {
    return FileSeek(backing, int32_t(offset), 0) == 0 && FileWrite(buffer, 1, int32_t(count), backing) == int32_t(count);
}

// Rounds up without forming a + b - 1, which could overflow near the top of the range.
uint32_t CeilDiv(uint32_t a, uint32_t b) { return a / b + (a % b != 0); }

}  // namespace

CompoundFile::CompoundFile() {}

CompoundFile::~CompoundFile() { Close(); }

// Deletes the object when the count reaches 0, and also when it was 0 already. The destructor then
// closes and commits the file.
void CompoundFile::Release(CompoundFile* file) {
    if (!file) return;
    if (file->refCount > 0) file->refCount--;
    if (file->refCount == 0) delete file;
}

// Returns 0 for a file opened through OpenReadOnlyOn, which has no path. A name too long for the
// buffer is cut.
int CompoundFile::GetFileName(wchar_t* buffer, uint32_t size) const {
    if (!path || !buffer || size == 0) return 0;
    uint32_t n = 0;
    while (path[n] && n + 1 < size) {
        buffer[n] = path[n];
        ++n;
    }
    buffer[n] = 0;
    return 1;
}

static wchar_t* CopyPath(const wchar_t* path) {
    uint32_t n = 0;
    while (path[n]) ++n;
    wchar_t* copy = static_cast<wchar_t*>(AllocMem((n + 1) * 2));
    if (copy) std::memcpy(copy, path, (n + 1) * 2);
    return copy;
}

// With flags of -1 the first handle is kept: read and write if the file allows it, otherwise read
// only. Other flags close that handle and reopen the file with the access and sharing they ask
// for. On failure backing is null again.
int CompoundFile::Open(const wchar_t* name, int32_t flags) {
    if (!name) return kCompoundNotFound;
    FreeMem(path);
    path = CopyPath(name);
    FileInfo info;
    if (GetFileInfoByName(name, &info) != 0) return kCompoundNotFound;  // no file, or a folder
    fileSize = info.size;
    // "F": the file itself, never the content stream the layer would hand out.
    if (writable) backing = FileOpen(name, L"rb+WF");
    if (!backing) {
        // From here on the object is read only: MarkDirty no longer prepares the structures, and
        // Flush and WriteBackBlock write nothing.
        writable = 0;
        backing = FileOpen(name, L"rbF");
    }
    if (!backing) return kCompoundNotFound;
    if (flags != -1) {
        FileClose(backing);
        backing = nullptr;
        if (GetFileInfoByName(name, &info) == 0) fileSize = info.size;
        // The low two bits choose the access and bits 0x70 the sharing. Flags of 0x12 give
        // 0xC0000000, read and write, with share 0, so nobody else may open the file meanwhile.
        uint32_t access = (flags & 3) == 1 ? 0x40000000u : (flags & 3) == 2 ? 0xC0000000u : 0x80000000u;
        uint32_t share = (flags & 0x70) == 0x10 ? 0 : (flags & 0x70) == 0x20 ? 1 : (flags & 0x70) == 0x30 ? 2 : 3;
        // Reading the structures needs read access even when only writing is asked.
        wchar_t mode[10];
        MakeExplicitOpenMode(mode, access | 0x80000000u, share, 3);
        backing = FileOpen(name, mode);
        if (!backing) {
            // Tells a file that is marked read-only from other reasons for the failure.
            DWORD attributes = GetFileAttributesW(name);
            return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) ? kCompoundAccessDenied
                                                                                                 : kCompoundOtherFailure;
        }
        // A handle opened for reading must not be taken for a writable one, even if the first
        // attempt could write.
        if (!(access & 0x40000000u)) writable = 0;
    }
    return LoadFromBacking();
}

// Takes over the file object: it is closed here when loading fails and by Close otherwise. There
// is no path, and changes are never written.
int CompoundFile::OpenReadOnlyOn(FileObject* file) {
    if (!file) return kCompoundNotFound;
    FreeMem(path);
    path = nullptr;
    writable = 0;
    backing = file;
    // A size that cannot be found counts as 0, which LoadFromBacking then rejects as no compound
    // file.
    int32_t size = GetFileObjectSize(file);
    fileSize = size > 0 ? uint32_t(size) : 0;
    return LoadFromBacking();
}

int CompoundFile::LoadFromBacking() {
    int result = kCompoundOpened;
    if (!header) header = static_cast<uint8_t*>(AllocMem(kHeaderSize));
    if (!header) result = kCompoundOtherFailure;
    else if (fileSize < kHeaderSize || ReadAt(backing, 0, header, kHeaderSize) != kHeaderSize ||
             std::memcmp(header, kSignature, 8) != 0)
        result = kCompoundNotCompound;
    else if (!LoadStructures())
        result = kCompoundUnreadable;
    // A failed load closes the backing file and drops the half-built tables and tree. The header
    // buffer stays for another attempt and is freed by Close.
    if (result != kCompoundOpened) {
        FileClose(backing);
        backing = nullptr;
        FreeAll();
    }
    return result;
}

int CompoundFile::Create(const wchar_t* name) {
    if (!name) return kCompoundAccessDenied;
    FreeMem(path);
    path = CopyPath(name);
    backing = FileOpen(name, L"wb+");
    if (!backing) return kCompoundAccessDenied;
    const uint8_t zero = 0;
    // Writes one byte to find out at once whether the new file can be written. The rest follows
    // with the first commit.
    if (!WriteAt(backing, 0, &zero, 1) || FileSeek(backing, 0, 0) != 0) {
        FileClose(backing);
        backing = nullptr;
        return 6;
    }
    writable = 1;
    fileSize = 1;
    if (!header) header = static_cast<uint8_t*>(AllocMem(kHeaderSize));
    if (!header) return 5;
    // StoreHeader later fills the first 76 bytes and BuildFat the list of FAT sectors behind them.
    std::memset(header, 0xFF, kHeaderSize);
    std::memset(classId, 0, 16);
    minorVersion = 0x3E;
    majorVersion = 3;
    byteOrder = 0xFFFE;
    // The shifts and sizes must agree: 1 << 9 is 512 and 1 << 6 is 64.
    sectorShift = 9;
    miniSectorShift = 6;
    sectorSize = 512;
    miniSectorSize = 64;
    std::memset(reserved, 0, sizeof(reserved));
    directorySectors = fatSectors = 0;
    // No structures exist yet. An end-of-chain mark makes the first PrepareForWriting find nothing
    // to free.
    firstDirectorySector = kSectorEndOfChain;
    transactionSignature = 0;
    miniStreamCutoff = 4096;
    firstMiniFatSector = kSectorEndOfChain;
    miniFatSectors = 0;
    firstDifatSector = kSectorEndOfChain;
    difatSectors = 0;
    root = new CompoundDirEntry;
    // Place is given no parent, so the root takes number 0 and is counted in entryCount by Place
    // itself.
    if (!root->Place(nullptr, this, 0, L"Root Entry", kEntryRoot)) {
        delete root;
        root = nullptr;
        return 5;
    }
    return 0;
}

// Copies the header fields and then loads the structures. The FAT comes first because chains are
// followed through it, and the directory before the mini FAT because the root entry tells where
// the mini stream starts.
bool CompoundFile::LoadStructures() {
    classId[0] = 0;
    std::memcpy(classId, header + 8, 16);
    minorVersion = LoadU16(header + 24);
    majorVersion = LoadU16(header + 26);
    byteOrder = LoadU16(header + 28);
    sectorShift = LoadU16(header + 30);
    miniSectorShift = LoadU16(header + 32);
    for (int i = 0; i < 3; ++i) reserved[i] = LoadU16(header + 34 + 2 * i);
    directorySectors = LoadU32(header + 40);
    fatSectors = LoadU32(header + 44);
    firstDirectorySector = LoadU32(header + 48);
    transactionSignature = LoadU32(header + 52);
    // The format fixes the cutoff at 4096: a damaged field would send the
    // streams to the mini stream.
    miniStreamCutoff = 4096;
    firstMiniFatSector = LoadU32(header + 60);
    miniFatSectors = LoadU32(header + 64);
    firstDifatSector = LoadU32(header + 68);
    difatSectors = LoadU32(header + 72);
    // Only the sizes of the format are handled: 512 or 4096, mini 64.
    if ((sectorShift != 9 && sectorShift != 12) || miniSectorShift != 6) return false;
    sectorSize = 1u << sectorShift;
    miniSectorSize = 1u << miniSectorShift;
    // The header takes up the first sector and is not counted. With 512-byte sectors a file of
    // 1600 bytes has (1600 - 512) / 512, rounded up to 3 sectors, the last one cut short.
    uint32_t sectors = fileSize > sectorSize ? CeilDiv(fileSize - sectorSize, sectorSize) : 0;
    // The table needs its full size before anything is read, since GetSectorBuffer refuses sectors
    // at or beyond fat.count.
    if (!TableResize(&fat, sectors)) return false;
    return LoadFat() && LoadDirectory() && LoadMiniFat();
}

bool CompoundFile::LoadFat() {
    const uint32_t sectors = fat.count;
    const uint32_t perSector = sectorSize / 4;
    // Sectors that no FAT sector describes stay marked free.
    for (uint32_t s = 0; s < sectors; ++s) fat.values[s] = kSectorFree;
    uint32_t needed = CeilDiv(sectors, perSector);
    if (needed > fatSectors) needed = fatSectors;  // values beyond the FAT count as free
    uint32_t difatSector = firstDifatSector, difatIndex = 0;
    // Large enough for the larger of the two accepted sector sizes.
    uint8_t difat[4096];
    for (uint32_t k = 0; k < needed; ++k) {
        uint32_t fatSector;
        if (k < kHeaderDifatEntries) {
            fatSector = LoadU32(header + 76 + 4 * k);
        } else {
            // The last slot of a DIFAT sector holds the number of the next one, so a 512-byte
            // sector lists 127 FAT sectors. FAT sector 236 is 236 - 109 = 127 places past the
            // header's list, which gives j = 1 and i = 0, the first slot of the second DIFAT
            // sector.
            uint32_t perDifat = perSector - 1;
            uint32_t j = (k - kHeaderDifatEntries) / perDifat, i = (k - kHeaderDifatEntries) % perDifat;
            if (i == 0) {
                // The link is taken from the copy of the previous DIFAT sector before that copy is
                // overwritten.
                if (j > 0) difatSector = LoadU32(difat + perDifat * 4);
                if (IsSpecial(difatSector) || difatSector >= sectors) return false;
                uint8_t* bytes = GetSectorBuffer(difatSector, 0);
                if (!bytes) return false;
                // Copied, because fetching the FAT sectors below can push this block out of the
                // cache and reuse its memory.
                std::memcpy(difat, bytes, sectorSize);
                difatIndex = j;
            }
            (void)difatIndex;
            fatSector = LoadU32(difat + 4 * i);
        }
        if (IsSpecial(fatSector) || fatSector >= sectors) return false;
        uint8_t* bytes = GetSectorBuffer(fatSector, 0);
        if (!bytes) return false;
        // The last FAT sector usually describes more sectors than the file has; those values are
        // ignored.
        for (uint32_t i = 0; i < perSector && k * perSector + i < sectors; ++i)
            fat.values[k * perSector + i] = LoadU32(bytes + 4 * i);
    }
    return true;
}

// Follows a regular chain into a table; a special value or a sector met
// twice ends it as an error, -2 normally.
bool CompoundFile::ReadChain(uint32_t first, CompoundTable* chain) {
    // On an error the sectors reached so far stay in the chain, so callers can choose to work with
    // the readable part.
    chain->count = 0;
    // One bit for each sector: 100 sectors take 100 / 32 x 4 + 4 = 16 bytes, room for 128 bits.
    uint32_t* seen = static_cast<uint32_t*>(AllocMem(fat.count / 32 * 4 + 4));
    if (!seen) return false;
    bool ok = true;
    for (uint32_t s = first; s != kSectorEndOfChain; s = fat.values[s]) {
        // The range tests come first, because the sector number indexes both the bitmap and the
        // FAT.
        if (IsSpecial(s) || s >= fat.count || (seen[s / 32] & (1u << (s % 32))) || !TableAppend(chain, s)) {
            ok = false;
            break;
        }
        seen[s / 32] |= 1u << (s % 32);
    }
    FreeMem(seen);
    return ok;
}

bool CompoundFile::LoadDirectory() {
    // A special value or a loop ends the directory chain; the entries it
    // reached are what can be read.
    if (!ReadChain(firstDirectorySector, &directoryChain) && directoryChain.count == 0) return false;
    const uint32_t perSector = sectorSize / kEntrySize;
    const uint32_t slots = directoryChain.count * perSector;
    if (slots == 0) return false;
    uint32_t* seen = static_cast<uint32_t*>(AllocMem(slots / 32 * 4 + 4));
    struct Work {
        uint32_t number;
        CompoundDirEntry* parent;
    };
    // Each slot is read at most once and pushes at most three links, so the stack cannot overflow
    // even when the links are damaged.
    Work* stack = static_cast<Work*>(AllocMem((slots * 3 + 4) * sizeof(Work)));
    if (!seen || !stack) {
        FreeMem(seen);
        FreeMem(stack);
        return false;
    }
    uint32_t depth = 0;
    // Slot 0 is the root. It is the only work item without a parent, and the code below recognizes
    // it by that.
    stack[depth++] = {0, nullptr};
    bool rootRead = false;
    while (depth > 0) {
        Work w = stack[--depth];
        // Drops links that point outside the directory and slots already read, so loops end and no
        // slot becomes two entries.
        if (w.number >= slots || (seen[w.number / 32] & (1u << (w.number % 32)))) continue;
        seen[w.number / 32] |= 1u << (w.number % 32);
        uint8_t* sector = GetSectorBuffer(directoryChain.values[w.number / perSector], 0);
        if (!sector) continue;
        const uint8_t* slot = sector + (w.number % perSector) * kEntrySize;
        // A stored length of 0 is read by the name's terminator, as the
        // system's storage does; an empty name is not read.
        uint32_t nameBytes = LoadU16(slot + 64);
        // The stored length is in bytes and includes the terminator. A value above the 64-byte
        // field is treated like 0, so the name ends at its terminator or at the length limit.
        if (nameBytes == 0 || nameBytes > 64) nameBytes = 64;
        wchar_t text[32];
        uint32_t length = 0;
        while (length < kMaxEntryNameChars && 2 * length + 1 < nameBytes) {
            wchar_t c = wchar_t(LoadU16(slot + 2 * length));
            if (!c) break;
            text[length++] = c;
        }
        text[length] = 0;
        if (length == 0) continue;
        CompoundDirEntry* e = new CompoundDirEntry;
        e->number = int32_t(w.number);
        e->file = this;
        // Slot 0 is the root whatever type byte it carries.
        e->type = w.parent ? slot[66] : kEntryRoot;
        e->colour = slot[67];
        e->left = LoadI32(slot + 68);
        e->right = LoadI32(slot + 72);
        e->child = LoadI32(slot + 76);
        std::memcpy(e->classId, slot + 80, 16);
        e->stateBits = LoadU32(slot + 96);
        e->time1 = LoadU64(slot + 100);
        e->time2 = LoadU64(slot + 108);
        e->firstSector = LoadU32(slot + 116);
        e->size = LoadU32(slot + 120);
        e->sizeHigh = LoadU32(slot + 124);
        if (!e->SetName(text, length)) {
            delete e;
            continue;
        }
        // Set directly instead of through Place or AddChild, so the count starts here; AddChild
        // raises it for each later entry.
        if (!w.parent) {
            root = e;
            entryCount = 1;
            rootRead = true;
        } else if (!w.parent->AddChild(e) || e->unlinked) {
            delete e;  // a same-named sibling: its links are not followed
            continue;
        }
        // Pre-order: left sibling first, then right, then the child. The
        // children of a storage nested deeper than the tree's walks go are
        // not read: no walk of the tree then depends on the file's depth.
        uint32_t nesting = 0;
        // Counts the ancestors, stopping just past the limit so that the loop itself stays short.
        for (const CompoundDirEntry* p = e->parent; p && nesting <= kMaxStorageDepth; p = p->parent) ++nesting;
        // A child link opens a new level below this entry, while left and right lead to siblings
        // under the same parent. AddChild sorts them anew, so the shape of the sibling tree on
        // disk has no influence on the order.
        if (e->child >= 0 && nesting < kMaxStorageDepth) stack[depth++] = {uint32_t(e->child), e};
        if (w.parent && e->right >= 0) stack[depth++] = {uint32_t(e->right), w.parent};
        if (w.parent && e->left >= 0) stack[depth++] = {uint32_t(e->left), w.parent};
    }
    FreeMem(seen);
    FreeMem(stack);
    // A directory that holds nothing but the root counts as unreadable.
    return rootRead && entryCount > 1;
}

// Loads the mini stream's sector list and the mini FAT, but only when some stream is small enough
// to live there. Otherwise damage in these structures does not keep the file from opening.
bool CompoundFile::LoadMiniFat() {
    if (miniFatSectors == 0) return true;
    bool smallStream = false;
    // Any stream below the cutoff needs the mini FAT.
    CompoundDirEntry* stack[64];
    uint32_t positions[64], depth = 0;
    stack[0] = root;
    positions[0] = 0;
    while (!smallStream) {
        CompoundDirEntry* e = stack[depth];
        if (positions[depth] >= e->childCount) {
            if (depth == 0) break;
            --depth;
            continue;
        }
        CompoundDirEntry* c = e->children[positions[depth]++];
        // A stream of exactly 4096 bytes is not below the cutoff and lies in regular sectors.
        if (c->type == kEntryStream && c->size < miniStreamCutoff) smallStream = true;
        if (c->childCount && depth + 1 < 64) {
            stack[++depth] = c;
            positions[depth] = 0;
        }
    }
    if (!smallStream) return true;
    // A mini stream or mini FAT whose chain breaks off (a special value, a
    // sector outside the file, a loop) holds what it reached, as the
    // directory does: the small streams read up to there.
    if (!ReadChain(root->firstSector, &miniStream) && miniStream.count == 0) return false;
    if (miniStream.count == 0) return true;
    CompoundTable chain;
    // The part of the mini FAT that could be reached is accepted; only a chain without a single
    // sector fails.
    bool ok = ReadChain(firstMiniFatSector, &chain) || chain.count > 0;
    const uint32_t perSector = sectorSize / 4;
    if (ok && !TableResize(&miniFat, chain.count * perSector)) ok = false;
    for (uint32_t k = 0; ok && k < chain.count; ++k) {
        uint8_t* bytes = GetSectorBuffer(chain.values[k], 0);
        if (!bytes) ok = false;
        for (uint32_t i = 0; ok && i < perSector; ++i) miniFat.values[k * perSector + i] = LoadU32(bytes + 4 * i);
    }
    TableFree(&chain);
    return ok;
}

// ---- Sector cache ----

uint8_t* CompoundFile::GetSectorBuffer(uint32_t sector, int /*forWriting*/) {
    // The returned pointer lies inside a cache block and holds only until a later call replaces
    // that block, so callers fetch it again after touching other sectors. A sector outside the FAT
    // gives null.
    if (!backing || sector >= fat.count) return nullptr;
    const uint32_t blockSectors = CacheBlockSectors();
    // Blocks start at multiples of the block size. If a block held 8 sectors, sector 13 would
    // belong to the block starting at 8, at an offset of 5 sectors.
    const uint32_t start = sector - sector % blockSectors;
    const uint32_t offset = (sector - start) * sectorSize;
    for (uint32_t i = 0; i < cachedBlocks; ++i) {
        if (cache[i].start == start) {
            cache[i].useCount++;
            return cache[i].bytes + offset;
        }
    }
    // Each miss halves the counts, so blocks that were busy long ago lose their lead over those in
    // use now.
    for (uint32_t i = 0; i < cachedBlocks; ++i) cache[i].useCount /= 2;
    uint8_t* bytes;
    if (cachedBlocks == kMaxBlocks) {
        uint32_t victim = 0;
        for (uint32_t i = 0; i < cachedBlocks; ++i) {
            if (cache[i].useCount == 0) {
                victim = i;
                break;
            }
            // The first block with a count of 0 is taken at once, otherwise the one with the
            // lowest count.
            if (cache[i].useCount < cache[victim].useCount) victim = i;
        }
        // Blocks carry no dirty mark of their own, so any replaced block is written while the file
        // has changes. Changed sectors can therefore reach the disk before Flush.
        if (modified) WriteBackBlock(cache[victim]);
        bytes = cache[victim].bytes;
        // Closes the gap in the cache list; the block's memory is kept and reused for the new
        // block.
        std::memmove(cache + victim, cache + victim + 1, (cachedBlocks - victim - 1) * sizeof(CachedBlock));
        cachedBlocks--;
        // Wipes the previous block's content, so that a short read leaves zeros and not old data.
        std::memset(bytes, 0, blockSectors * sectorSize);
    } else {
        bytes = static_cast<uint8_t*>(AllocMem(blockSectors * sectorSize));
        if (!bytes) return nullptr;
    }
    // The last block may reach past the last sector; only sectors the FAT covers are read.
    uint32_t count = fat.count - start < blockSectors ? fat.count - start : blockSectors;
    // A block cut short by the end of the file reads as zero past the end.
    ReadAt(backing, (start + 1) * sectorSize, bytes, count * sectorSize);
    cache[cachedBlocks++] = {start, 1, bytes};
    return bytes + offset;
}

void CompoundFile::WriteBackBlock(const CachedBlock& block) {
    if (!writable || !backing) return;
    const uint32_t blockSectors = CacheBlockSectors();
    uint32_t count = fat.count - block.start < blockSectors ? fat.count - block.start : blockSectors;
    // Sector 0 lies directly after the header sector, hence start + 1.
    WriteAt(backing, (block.start + 1) * sectorSize, block.bytes, count * sectorSize);
}

// ---- Tables and allocation ----

uint32_t CompoundFile::GetFat(uint32_t sector) const {
    return sector < fat.count ? fat.values[sector] : kSectorFree;
}

// Grows the table when the sector lies beyond it. Sectors added in between are marked free but not
// put on the free list.
bool CompoundFile::SetFat(uint32_t sector, uint32_t value) {
    if (sector > kMaxSectorNumber) return false;
    if (sector >= fat.count) {
        uint32_t old = fat.count;
        if (!TableResize(&fat, sector + 1)) return false;
        // TableResize fills with zeros, and a zero would be a link to sector 0, so the new values
        // have to be set to free.
        for (uint32_t s = old; s < fat.count; ++s) fat.values[s] = kSectorFree;
    }
    fat.values[sector] = value;
    return true;
}

static void InsertFree(CompoundTable* list, uint32_t sector, uint32_t limit) {
    // Sorted descending so that the lowest free sector is taken from the end.
    uint32_t lo = 0, hi = list->count;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        // Already listed: a second copy would let the same sector be handed out twice.
        if (list->values[mid] == sector) return;
        if (list->values[mid] > sector) lo = mid + 1;
        else hi = mid;
    }
    // When the list is full the sector is not noted here, though its FAT value still says free.
    if (list->count >= limit || !TableResize(list, list->count + 1)) return;
    // Into 9, 5, 2 the sector 7 goes at index 1, giving 9, 7, 5, 2.
    std::memmove(list->values + lo + 1, list->values + lo, (list->count - 1 - lo) * 4);
    list->values[lo] = sector;
}

// Adds kBlockSectors free sectors to the tables only. Nothing is written here; Flush later brings
// the file on disk to its full length.
bool CompoundFile::GrowFile() {
    uint32_t old = fat.count;
    if (old + kBlockSectors > kMaxSectorNumber || !TableResize(&fat, old + kBlockSectors)) return false;
    for (uint32_t s = old; s < fat.count; ++s) {
        fat.values[s] = kSectorFree;
        InsertFree(&freeList, s, kMaxFreeList);
    }
    // The header sector counts as one more: 24 sectors of 512 bytes make 25 x 512 = 12800 bytes.
    fileSize = (fat.count + 1) * sectorSize;
    return true;
}

// Returns a zeroed sector marked as the end of a chain, or kSectorFree on failure. Linking it to a
// preceding sector is up to the caller. The call may replace a cache block, so sector pointers
// fetched earlier must not be used after it.
uint32_t CompoundFile::AllocSector() {
    if (freeList.count == 0 && !GrowFile()) return kSectorFree;
    if (freeList.count == 0) return kSectorFree;
    uint32_t s = freeList.values[--freeList.count];
    fat.values[s] = kSectorEndOfChain;
    uint8_t* bytes = GetSectorBuffer(s, 1);
    if (!bytes) {
        FreeSector(s);
        return kSectorFree;
    }
    // A reused sector still holds its old content, which must not show up in the new chain.
    std::memset(bytes, 0, sectorSize);
    return s;
}

// Changes only the tables; the sector's bytes stay until it is allocated again.
void CompoundFile::FreeSector(uint32_t sector) {
    if (sector >= fat.count) return;
    fat.values[sector] = kSectorFree;
    InsertFree(&freeList, sector, kMaxFreeList);
}

void CompoundFile::FreeChain(uint32_t first) {
    uint32_t s = first;
    // The step limit ends chains that run in a circle, and a special value or a number outside the
    // FAT ends damaged ones.
    for (uint32_t steps = 0; steps <= fat.count && !IsSpecial(s) && s < fat.count; ++steps) {
        // The link must be read before FreeSector overwrites it.
        uint32_t next = fat.values[s];
        FreeSector(s);
        if (next == s) break;
        s = next;
    }
}

uint32_t CompoundFile::GetMiniFat(uint32_t mini) const {
    return mini < miniFat.count ? miniFat.values[mini] : kSectorFree;
}

bool CompoundFile::SetMiniFat(uint32_t mini, uint32_t value) {
    if (mini > kMaxSectorNumber) return false;
    if (mini >= miniFat.count) {
        uint32_t old = miniFat.count;
        if (!TableResize(&miniFat, mini + 1)) return false;
        // As in SetFat, zeros from the resize would read as links to mini sector 0.
        for (uint32_t m = old; m < miniFat.count; ++m) miniFat.values[m] = kSectorFree;
    }
    miniFat.values[mini] = value;
    return true;
}

// Finds the regular sector that holds the mini sector. With 512-byte sectors there are 8 to a
// sector, so mini sector 19 lies in the third sector of the mini stream (19 / 8 = 2) at byte 3 x
// 64 = 192. The lifetime rule of GetSectorBuffer applies to the pointer as well.
uint8_t* CompoundFile::GetMiniSectorBuffer(uint32_t mini, int forWriting) {
    const uint32_t perSector = sectorSize / miniSectorSize;
    if (mini / perSector >= miniStream.count) return nullptr;
    uint8_t* bytes = GetSectorBuffer(miniStream.values[mini / perSector], forWriting);
    return bytes ? bytes + (mini % perSector) * miniSectorSize : nullptr;
}

// Takes the lowest free mini sector, or the one just past the table when none is free, and extends
// the mini stream until it covers that number.
uint32_t CompoundFile::AllocMiniSector() {
    uint32_t m = 0;
    while (m < miniFat.count && miniFat.values[m] != kSectorFree) ++m;
    if (!SetMiniFat(m, kSectorEndOfChain)) return kSectorFree;
    const uint32_t perSector = sectorSize / miniSectorSize;
    while (m / perSector >= miniStream.count) {
        uint32_t s = AllocSector();
        if (s == kSectorFree || !TableAppend(&miniStream, s)) {
            if (s != kSectorFree) FreeSector(s);
            // Gives the mini sector back, since no part of the mini stream would hold its bytes.
            miniFat.values[m] = kSectorFree;
            return kSectorFree;
        }
        // The first sector of the mini stream is recorded in the root entry, later ones are linked
        // to their predecessor in the FAT.
        if (miniStream.count > 1) SetFat(miniStream.values[miniStream.count - 2], s);
        else if (root) root->firstSector = s;
        SetFat(s, kSectorEndOfChain);
    }
    uint8_t* bytes = GetMiniSectorBuffer(m, 1);
    if (!bytes) {
        miniFat.values[m] = kSectorFree;
        return kSectorFree;
    }
    std::memset(bytes, 0, miniSectorSize);
    return m;
}

// Frees the chain and then cuts off the part of the mini stream that no used mini sector needs any
// longer.
void CompoundFile::FreeMiniChain(uint32_t first) {
    uint32_t m = first;
    for (uint32_t steps = 0; steps <= miniFat.count && m < miniFat.count; ++steps) {
        uint32_t next = miniFat.values[m];
        miniFat.values[m] = kSectorFree;
        if (next == m) break;
        m = next;
    }
    // h becomes the number of the highest used mini sector plus one.
    uint32_t h = miniFat.count;
    while (h > 0 && miniFat.values[h - 1] == kSectorFree) --h;
    const uint32_t perSector = sectorSize / miniSectorSize;
    if (h == 0) {
        for (uint32_t i = 0; i < miniStream.count; ++i) FreeSector(miniStream.values[i]);
        miniStream.count = 0;
        miniFat.count = 0;
        if (root) {
            root->firstSector = kSectorEndOfChain;
            root->size = 0;
        }
        return;
    }
    // Rounds h up to whole sectors: with 8 mini sectors to a sector, h = 17 gives (16 + 8) / 8 =
    // 3. As h is at least 1 here, keep is too, and keep - 1 is a valid index.
    uint32_t keep = (h - 1 + perSector) / perSector;
    if (miniStream.count > keep) {
        // The last kept sector must end the chain before the sectors behind it are freed, or it
        // would link to sectors that may be given to another stream.
        SetFat(miniStream.values[keep - 1], kSectorEndOfChain);
        for (uint32_t i = keep; i < miniStream.count; ++i) FreeSector(miniStream.values[i]);
        miniStream.count = keep;
        miniFat.count = h;
    }
}

// ---- Committing ----

void CompoundFile::MarkDirty() {
    // Runs once for each commit cycle. The header fields still name the old structure chains
    // afterwards, so a second run could free sectors that meanwhile belong to a stream.
    if (!prepared && writable && backing) {
        PrepareForWriting();
        prepared = 1;
    }
    modified = 1;
}

void CompoundFile::PrepareForWriting() {
    // The structures are written anew by the commit: free the old ones.
    if (miniFatSectors) FreeChain(firstMiniFatSector);
    // The mini FAT and directory sectors can only be found through their chains, whereas FAT and
    // DIFAT sectors carry marks of their own and are picked out by a scan.
    FreeChain(firstDirectorySector);
    for (uint32_t s = 0; s < fat.count; ++s)
        if (fat.values[s] == kSectorFat || fat.values[s] == kSectorDifat) FreeSector(s);
}

// Writes the mini FAT into newly allocated sectors and brings the root entry up to date, which is
// why it has to run before WriteDirectory stores that entry. Free mini sectors at the end are
// dropped.
bool CompoundFile::BuildMiniFat() {
    uint32_t h = miniFat.count;
    while (h > 0 && miniFat.values[h - 1] == kSectorFree) --h;
    if (h == 0) {
        root->firstSector = kSectorEndOfChain;
        root->size = 0;
        firstMiniFatSector = kSectorEndOfChain;
        miniFatSectors = 0;
        return true;
    }
    const uint32_t perSector = sectorSize / 4;
    // With 128 values in a 512-byte sector, h = 128 takes one sector and h = 129 takes two.
    const uint32_t sectors = (h - 1) / perSector + 1;
    // kSectorFree serves as "no previous sector yet", since AllocStructureSector returns it only
    // on failure.
    uint32_t first = kSectorEndOfChain, previous = kSectorFree;
    for (uint32_t k = 0; k < sectors; ++k) {
        uint32_t s = AllocStructureSector();
        if (s == kSectorFree) return false;
        if (previous != kSectorFree) SetFat(previous, s);
        else first = s;
        SetFat(s, kSectorEndOfChain);
        previous = s;
        uint8_t* bytes = GetSectorBuffer(s, 1);
        if (!bytes) return false;
        for (uint32_t i = 0; i < perSector; ++i) {
            uint32_t m = k * perSector + i;
            // Slots past the table are filled with the free mark, because a zero there would read
            // as a link.
            StoreU32(bytes + 4 * i, m < miniFat.count ? miniFat.values[m] : kSectorFree);
        }
    }
    firstMiniFatSector = first;
    miniFatSectors = sectors;
    root->firstSector = miniStream.count ? miniStream.values[0] : kSectorEndOfChain;
    // The size covers everything up to the last used mini sector: h = 17 gives 17 x 64 = 1088
    // bytes.
    root->size = h * miniSectorSize;
    return true;
}

bool CompoundFile::WriteDirectory() {
    // Number the entries in depth-first pre-order.
    uint32_t capacity = entryCount + 16, count = 0;
    CompoundDirEntry** order = static_cast<CompoundDirEntry**>(AllocMem(capacity * sizeof(CompoundDirEntry*)));
    CompoundDirEntry** stack = static_cast<CompoundDirEntry**>(AllocMem(capacity * sizeof(CompoundDirEntry*)));
    bool ok = order && stack;
    uint32_t depth = 0;
    if (ok) stack[depth++] = root;
    while (ok && depth > 0) {
        CompoundDirEntry* e = stack[--depth];
        // The arrays are sized from entryCount. If the tree holds more entries than that, the
        // commit fails instead of writing past them.
        if (count == capacity) {
            ok = false;
            break;
        }
        // The number is also the slot in the directory on disk, so all entries need theirs before
        // the links are set below.
        e->number = int32_t(count);
        order[count++] = e;
        e->left = e->right = e->child = -1;
        if (depth + e->childCount > capacity) {
            ok = false;
            break;
        }
        // Pushed in reverse, so that the first child is taken off the stack first.
        for (uint32_t i = e->childCount; i > 0; --i) stack[depth++] = e->children[i - 1];
    }
    // Sibling links: a chain down the right side with single left leaves.
    for (uint32_t i = 0; ok && i < count; ++i) {
        CompoundDirEntry* e = order[i];
        const uint32_t n = e->childCount;
        CompoundDirEntry** c = e->children;
        if (n == 0) continue;
        if (n < 3) {
            e->child = c[0]->number;
            if (n == 2) c[0]->right = c[1]->number;
            continue;
        }
        e->child = c[1]->number;
        // The odd children form the chain and each takes the even one before it as its left leaf.
        // With five children the storage points to c[1]; c[1] gets c[0] on the left and c[3] on
        // the right, and c[3] gets c[2] and c[4]. Read in order, this gives the sorted sequence
        // again.
        for (uint32_t k = 1; k < n; k += 2) {
            c[k]->left = c[k - 1]->number;
            c[k]->right = k + 2 < n ? c[k + 2]->number : k + 1 < n ? c[k + 1]->number : -1;
        }
    }
    const uint32_t perSector = sectorSize / kEntrySize;
    // Only whole sectors are written: with 4 entries to a sector, 5 entries take 2 sectors and
    // leave 3 unused slots.
    const uint32_t sectors = ok ? (count + perSector - 1) / perSector : 0;
    uint32_t previous = kSectorFree;
    CompoundTable chain;
    for (uint32_t k = 0; ok && k < sectors; ++k) {
        uint32_t s = AllocStructureSector();
        if (s == kSectorFree || !TableAppend(&chain, s)) ok = false;
        if (!ok) break;
        if (previous != kSectorFree) SetFat(previous, s);
        SetFat(s, kSectorEndOfChain);
        previous = s;
    }
    if (ok) {
        firstDirectorySector = chain.values[0];
        // Below major version 4 the field keeps the value it had.
        if (majorVersion >= 4) directorySectors = sectors;
    }
    for (uint32_t slot = 0; ok && slot < sectors * perSector; ++slot) {
        // Fetched anew for each slot, since a pointer from an earlier pass might point into a
        // replaced block.
        uint8_t* bytes = GetSectorBuffer(chain.values[slot / perSector], 1);
        if (!bytes) {
            ok = false;
            break;
        }
        uint8_t* p = bytes + (slot % perSector) * kEntrySize;
        std::memset(p, 0, kEntrySize);
        if (slot >= count) {
            // Unused slots carry no links.
            StoreU32(p + 68, kSectorFree);
            StoreU32(p + 72, kSectorFree);
            StoreU32(p + 76, kSectorFree);
            continue;
        }
        const CompoundDirEntry* e = order[slot];
        for (uint32_t i = 0; i < e->nameLength && i < kMaxEntryNameChars; ++i) StoreU16(p + 2 * i, e->name[i]);
        uint32_t chars = e->nameLength < kMaxEntryNameChars ? e->nameLength : kMaxEntryNameChars;
        // Stored in bytes with the terminator: a name of 4 units gives 10. The terminator itself
        // comes from the cleared slot.
        StoreU16(p + 64, e->name ? uint16_t(2 * chars + 2) : 0xFFFF);
        p[66] = uint8_t(e->type);
        p[67] = e->colour;
        StoreU32(p + 68, uint32_t(e->left));
        StoreU32(p + 72, uint32_t(e->right));
        StoreU32(p + 76, uint32_t(e->child));
        std::memcpy(p + 80, e->classId, 16);
        StoreU32(p + 96, e->stateBits);
        StoreU64(p + 100, e->time1);
        StoreU64(p + 108, e->time2);
        StoreU32(p + 116, e->firstSector);
        StoreU32(p + 120, e->size);
        StoreU32(p + 124, e->sizeHigh);
    }
    TableFree(&chain);
    FreeMem(order);
    FreeMem(stack);
    return ok;
}

// Places the FAT and DIFAT in free sectors and writes them out. It has to be the last structure
// built, because the FAT must describe every sector, including those of the mini FAT, the
// directory and itself.
bool CompoundFile::BuildFat() {
    const uint32_t perFat = sectorSize / 4;
    const uint32_t perDifat = perFat - 1;
    uint32_t F = 0, D = 0;
    // The FAT and DIFAT sectors come from free sectors; the file grows
    // first when there are too few, so that the FAT covers every sector.
    for (;;) {
        const uint32_t S = fat.count;
        // Counts one value less for each FAT sector, which leaves room for the FAT sectors
        // themselves. With 512-byte sectors and S = 1000, 1000 / 127 rounds up to 8, and 8 x 128 =
        // 1024 values cover the file.
        F = CeilDiv(S, perFat - 1);
        // Beyond 109 FAT sectors the two counts depend on each other: more FAT sectors need more
        // DIFAT sectors, which the FAT must describe in turn. The rounds repeat until F no longer
        // changes, with a limit in case it never settles.
        for (int round = 0; round < 64 && F > kHeaderDifatEntries; ++round) {
            D = CeilDiv(F - kHeaderDifatEntries, perDifat);
            uint32_t again = CeilDiv(S + D, perFat - 1);
            if (again == F) break;
            F = again;
        }
        D = F > kHeaderDifatEntries ? CeilDiv(F - kHeaderDifatEntries, perDifat) : 0;
        if (freeList.count >= F + D) break;
        // Growing raises S, so both counts are worked out again. It stops when the file cannot
        // grow or the free list has no room for another block.
        if (freeList.count >= kMaxFreeList - kBlockSectors || !GrowFile()) break;
    }
    fatSectors = F;
    difatSectors = D;
    CompoundTable difat, fatList;
    bool ok = true;
    for (uint32_t j = 0; ok && j < D; ++j) {
        uint32_t s = AllocStructureSector();
        if (s == kSectorFree || !TableAppend(&difat, s)) ok = false;
        if (!ok) break;
        uint8_t* bytes = GetSectorBuffer(s, 1);
        if (!bytes) ok = false;
        else std::memset(bytes, 0xFF, sectorSize);
        // AllocSector marked the sector as the end of a chain; the DIFAT mark is what LoadFat's
        // successors, such as PrepareForWriting, recognize it by.
        SetFat(s, kSectorDifat);
    }
    // A second pass, because the number of the next DIFAT sector is known only after all are
    // allocated.
    for (uint32_t j = 0; ok && j < D; ++j) {
        uint8_t* bytes = GetSectorBuffer(difat.values[j], 1);
        if (!bytes) ok = false;
        else StoreU32(bytes + perDifat * 4, j + 1 < D ? difat.values[j + 1] : kSectorEndOfChain);
    }
    firstDifatSector = D ? difat.values[0] : kSectorEndOfChain;
    for (uint32_t k = 0; ok && k < F; ++k) {
        uint32_t s = AllocStructureSector();
        if (s == kSectorFree || !TableAppend(&fatList, s)) ok = false;
        if (!ok) break;
        uint8_t* bytes = GetSectorBuffer(s, 1);
        if (!bytes) ok = false;
        else std::memset(bytes, 0xFF, sectorSize);
        SetFat(s, kSectorFat);
    }
    for (uint32_t k = 0; k < kHeaderDifatEntries; ++k)
        StoreU32(header + 76 + 4 * k, ok && k < F ? fatList.values[k] : kSectorFree);
    // With 127 numbers to a DIFAT sector, FAT sector 236 goes to slot 0 of the second one, just
    // where LoadFat looks for it.
    for (uint32_t k = kHeaderDifatEntries; ok && k < F; ++k) {
        uint8_t* bytes = GetSectorBuffer(difat.values[(k - kHeaderDifatEntries) / perDifat], 1);
        if (!bytes) ok = false;
        else StoreU32(bytes + 4 * ((k - kHeaderDifatEntries) % perDifat), fatList.values[k]);
    }
    // The allocations above may have grown the file after F was fixed. If the FAT no longer covers
    // all sectors, the commit fails.
    if (ok && fat.count > F * perFat) ok = false;
    // The values are written only now, when all marks are set. An allocation after this point
    // would be missing from the FAT on disk.
    for (uint32_t k = 0; ok && k < F; ++k) {
        uint8_t* bytes = GetSectorBuffer(fatList.values[k], 1);
        if (!bytes) {
            ok = false;
            break;
        }
        for (uint32_t i = 0; i < perFat && k * perFat + i < fat.count; ++i)
            StoreU32(bytes + 4 * i, fat.values[k * perFat + i]);
    }
    TableFree(&difat);
    TableFree(&fatList);
    return ok;
}

// Fills the header buffer up to byte 76 only. The list of FAT sectors behind it comes from
// BuildFat, which therefore runs first.
void CompoundFile::StoreHeader() {
    std::memcpy(header, kSignature, 8);
    std::memcpy(header + 8, classId, 16);
    StoreU16(header + 24, minorVersion);
    StoreU16(header + 26, majorVersion);
    StoreU16(header + 28, byteOrder);
    // The shifts are derived from the sizes: 512 gives 9, 4096 gives 12.
    uint16_t shift = 0;
    while ((1u << shift) < sectorSize) ++shift;
    sectorShift = shift;
    shift = 0;
    while ((1u << shift) < miniSectorSize) ++shift;
    miniSectorShift = shift;
    StoreU16(header + 30, sectorShift);
    StoreU16(header + 32, miniSectorShift);
    for (int i = 0; i < 3; ++i) StoreU16(header + 34 + 2 * i, reserved[i]);
    StoreU32(header + 40, directorySectors);
    StoreU32(header + 44, fatSectors);
    StoreU32(header + 48, firstDirectorySector);
    StoreU32(header + 52, transactionSignature);
    StoreU32(header + 56, miniStreamCutoff);
    StoreU32(header + 60, firstMiniFatSector);
    StoreU32(header + 64, miniFatSectors);
    StoreU32(header + 68, firstDifatSector);
    StoreU32(header + 72, difatSectors);
}

// Notes each structure sector in commitSectors, so that a failed commit can give them all back. A
// sector that cannot be noted is freed at once.
uint32_t CompoundFile::AllocStructureSector() {
    uint32_t s = AllocSector();
    if (s != kSectorFree && !TableAppend(&commitSectors, s)) {
        FreeSector(s);
        return kSectorFree;
    }
    return s;
}

// Returns 1 on success and also when there is nothing to write, as for a read-only or unchanged
// file; 0 means that the commit failed.
int CompoundFile::Flush() {
    if (!backing || !writable || !modified || !root) return 1;
    // A commit that fails leaves the file marked modified, so that a later
    // commit tries again.
    commitSectors.count = 0;
    // The build steps overwrite these fields as they go, so the old values are kept for the
    // failure path below.
    const uint32_t keptHeader[] = {firstMiniFatSector, miniFatSectors, firstDirectorySector, directorySectors,
                                   fatSectors, firstDifatSector, difatSectors};
    // The order matters: the mini FAT sets the root entry's start and size, the directory stores
    // them, and the FAT then describes the sectors that both have taken.
    bool ok = BuildMiniFat() && WriteDirectory() && BuildFat();
    if (ok) {
        StoreHeader();
        // The sectors go out before the header, which is what makes the new structures reachable.
        for (uint32_t i = 0; i < cachedBlocks; ++i) WriteBackBlock(cache[i]);
        uint8_t* sector = static_cast<uint8_t*>(AllocMem(sectorSize));
        ok = sector != nullptr;
        if (ok) {
            std::memcpy(sector, header, kHeaderSize);  // the rest of a larger header sector is zero
            ok = WriteAt(backing, 0, sector, sectorSize);
            FreeMem(sector);
        }
        // Free sectors at the end may never have been written: the file
        // must still be as long as its FAT says.
        const uint32_t end = (fat.count + 1) * sectorSize;
        // Writing one zero byte at the last position extends the file; a file that is long enough
        // is left alone.
        if (ok && FileSeek(backing, 0, 2) == 0 && uint32_t(FileTell(backing)) < end) {
            const uint8_t zero = 0;
            ok = WriteAt(backing, end - 1, &zero, 1);
        }
    }
    if (!ok) {
        // The file stays modified so that a later commit tries again; the
        // structure sectors of this attempt are given back.
        for (uint32_t i = 0; i < commitSectors.count; ++i) FreeSector(commitSectors.values[i]);
        commitSectors.count = 0;
        firstMiniFatSector = keptHeader[0];
        miniFatSectors = keptHeader[1];
        firstDirectorySector = keptHeader[2];
        directorySectors = keptHeader[3];
        fatSectors = keptHeader[4];
        firstDifatSector = keptHeader[5];
        difatSectors = keptHeader[6];
        return 0;
    }
    commitSectors.count = 0;
    modified = 0;
    prepared = 0;  // the next change frees the structures just written
    return 1;
}

// Deleting the root frees the whole tree, but the entries below it do not lower entryCount
// themselves, so it is reset here.
void CompoundFile::ClearDirectory() {
    delete root;
    root = nullptr;
    entryCount = 0;
}

// Drops the tree, the cache and the tables without writing anything, so a commit has to come
// before it. The backing file, the header buffer and the path are left to the caller.
void CompoundFile::FreeAll() {
    ClearDirectory();
    for (uint32_t i = 0; i < cachedBlocks; ++i) FreeMem(cache[i].bytes);
    cachedBlocks = 0;
    TableFree(&fat);
    TableFree(&miniFat);
    TableFree(&miniStream);
    TableFree(&freeList);
    TableFree(&directoryChain);
    TableFree(&commitSectors);
}

void CompoundFile::Close() {
    if (backing) {
        // Must come first: the commit needs the tree, the tables and the cached sectors that
        // FreeAll drops.
        Flush();
        FileClose(backing);
        backing = nullptr;
    }
    FreeAll();
    FreeMem(header);
    // The pointers are cleared, so the destructor can call Close again after an explicit Close.
    header = nullptr;
    FreeMem(path);
    path = nullptr;
}
