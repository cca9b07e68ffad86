// Compound files (structured storage) read and written with our own code:
// the open file with its FAT, mini FAT, sector cache and directory tree.
#pragma once
#include <cstdint>

class CompoundStream;
class CompoundFile;
struct FileObject;

// Special sector numbers of chains.
constexpr uint32_t kSectorFree = 0xFFFFFFFF;
constexpr uint32_t kSectorEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kSectorFat = 0xFFFFFFFD;
constexpr uint32_t kSectorDifat = 0xFFFFFFFC;
constexpr uint32_t kMaxSectorNumber = 0x7FFFFFFF;

// Entry types.
constexpr uint32_t kEntryStorage = 1;
constexpr uint32_t kEntryStream = 2;
constexpr uint32_t kEntryRoot = 5;

constexpr uint32_t kMaxEntryNameChars = 31;
constexpr uint32_t kMaxCompoundPath = 261;  // characters, terminator included
// Storages nest at most this deep in a tree read from a file; deeper
// elements are left out.
constexpr uint32_t kMaxStorageDepth = 32;
constexpr uint32_t kShrinkCutoff = 4096;

// Results of CompoundFile::Open.
enum CompoundOpenResult {
    kCompoundOpened = 0,
    kCompoundNotFound = 1,
    kCompoundNotCompound = 3,
    kCompoundAccessDenied = 4,
    kCompoundUnreadable = 9,
    kCompoundOtherFailure = 10,
};

// A growable table of 32-bit values.
struct CompoundTable {
    uint32_t* values = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
};
bool TableResize(CompoundTable* table, uint32_t count);  // new values are zero
bool TableAppend(CompoundTable* table, uint32_t value);
void TableFree(CompoundTable* table);

// One element of the directory tree.
class CompoundDirEntry {
public:
    CompoundDirEntry();
    ~CompoundDirEntry();  // frees the subtree and takes the entry out of its parent
    CompoundDirEntry(const CompoundDirEntry&) = delete;
    CompoundDirEntry& operator=(const CompoundDirEntry&) = delete;

    int Place(CompoundDirEntry* parent, CompoundFile* file, int32_t number, const wchar_t* name, uint32_t type);
    int GetPath(wchar_t* buffer, uint32_t capacity) const;
    CompoundDirEntry* FindById(int32_t number);
    CompoundDirEntry* FindChild(const wchar_t* name, bool deep);
    CompoundDirEntry* FindByPath(const wchar_t* name, const wchar_t* path);
    int AddChild(CompoundDirEntry* child);
    CompoundDirEntry* Remove(const wchar_t* name, const wchar_t* path);
    CompoundDirEntry* RemoveChildById(int32_t number);
    int ComparePaths(const CompoundDirEntry* other) const;
    void Detach();  // takes the entry out of its parent's children
    bool SetName(const wchar_t* text, uint32_t length);
    void SortChildren();  // after a rename of one of them
    int IndexOfChild(const CompoundDirEntry* child) const;

    int32_t number = -1;
    CompoundDirEntry** children = nullptr;
    uint32_t childCount = 0;
    uint32_t childCapacity = 0;
    CompoundDirEntry* parent = nullptr;
    CompoundFile* file = nullptr;
    wchar_t* name = nullptr;  // owned, zero-terminated, or none
    uint32_t nameLength = 0;  // UTF-16 units
    uint32_t type = 0;
    uint8_t colour = 1;
    int32_t left = -1, right = -1, child = -1;
    uint8_t classId[16] = {};
    uint32_t stateBits = 0;
    uint64_t time1 = 0, time2 = 0;
    uint32_t firstSector = kSectorEndOfChain;
    uint32_t size = 0;
    uint32_t sizeHigh = 0;
    bool unlinked = false;
};

// Order of siblings: fewer UTF-16 units first, then unit by unit upper-cased.
int CompareEntryNames(const wchar_t* a, uint32_t aLength, const wchar_t* b, uint32_t bLength);
uint32_t EntryNameLength(const wchar_t* name);  // cut to 31 units

class CompoundFile {
public:
    CompoundFile();
    ~CompoundFile();  // commits and closes
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    void AddRef() { ++refCount; }
    void DropRef() { if (refCount > 0) --refCount; }
    static void Release(CompoundFile* file);  // frees at count 0

    int Open(const wchar_t* path, int32_t flags);
    // Opens read-only over a file the caller already holds (for instance a
    // memory file with bytes from the clipboard); the record takes it over
    // and closes it. Results as for Open.
    int OpenReadOnlyOn(FileObject* file);
    int Create(const wchar_t* path);
    int Flush();
    void Close();
    void MarkDirty();
    int GetFileName(wchar_t* buffer, uint32_t size) const;
    CompoundDirEntry* GetRootEntry() { return root; }
    CompoundDirEntry* FindEntry(const wchar_t* name, const wchar_t* path);
    CompoundDirEntry* GetEntryById(int32_t number);
    CompoundDirEntry* CreateEntryByPath(const wchar_t* name, const wchar_t* path, uint32_t type);
    CompoundDirEntry* CopyEntry(const CompoundDirEntry* source);
    int CreateStream(const wchar_t* path, const wchar_t* name, CompoundStream** stream);
    int OpenStream(const wchar_t* path, const wchar_t* name, int write, CompoundStream** stream);
    uint8_t* GetSectorBuffer(uint32_t sector, int forWriting);
    void ClearDirectory();

    // Tables, allocation and chains (used by the streams and entries).
    uint32_t GetFat(uint32_t sector) const;
    bool SetFat(uint32_t sector, uint32_t value);
    uint32_t AllocSector();  // kSectorFree when none can be had
    void FreeSector(uint32_t sector);
    void FreeChain(uint32_t first);
    uint32_t GetMiniFat(uint32_t mini) const;
    bool SetMiniFat(uint32_t mini, uint32_t value);
    uint32_t AllocMiniSector();
    void FreeMiniChain(uint32_t first);
    uint8_t* GetMiniSectorBuffer(uint32_t mini, int forWriting);
    uint32_t SectorCount() const { return fat.count; }
    uint32_t MiniSectorCount() const { return miniFat.count; }
    uint32_t FreeListCount() const { return freeList.count; }

    uint32_t refCount = 1;
    int modified = 0;
    uint8_t* header = nullptr;  // 512 bytes
    FileObject* backing = nullptr;
    wchar_t* path = nullptr;
    uint32_t sectorSize = 512;
    uint32_t miniSectorSize = 64;
    uint32_t shrinkCutoff = kShrinkCutoff;
    int prepared = 0;
    int writable = 1;
    uint32_t fileSize = 0;
    uint32_t entryCount = 0;

    // Header fields.
    uint8_t classId[16] = {};
    uint16_t minorVersion = 0x3E, majorVersion = 3, byteOrder = 0xFFFE;
    uint16_t sectorShift = 9, miniSectorShift = 6;
    uint16_t reserved[3] = {};
    uint32_t directorySectors = 0, fatSectors = 0, firstDirectorySector = kSectorEndOfChain;
    uint32_t transactionSignature = 0, miniStreamCutoff = 4096;
    uint32_t firstMiniFatSector = kSectorEndOfChain, miniFatSectors = 0;
    uint32_t firstDifatSector = kSectorEndOfChain, difatSectors = 0;

private:
    struct CachedBlock {
        uint32_t start;
        uint32_t useCount;
        uint8_t* bytes;
    };
    static constexpr uint32_t kBlockSectors = 8;  // the file grows by as many sectors
    // The cache reads 32 KB at a time (eight sectors of 4 KB): a long Word
    // file read in blocks of eight 512-byte sectors took 1,500 reads.
    static constexpr uint32_t kCacheBlockBytes = 32768;
    uint32_t CacheBlockSectors() const {
        return sectorSize > 0 && sectorSize * kBlockSectors < kCacheBlockBytes ? kCacheBlockBytes / sectorSize
                                                                                : kBlockSectors;
    }
    static constexpr uint32_t kMaxBlocks = 32;
    static constexpr uint32_t kMaxFreeList = 16000;

    int LoadFromBacking();  // header and structures of the open backing file
    bool LoadStructures();
    bool LoadFat();
    bool LoadDirectory();
    bool LoadMiniFat();
    bool ReadChain(uint32_t first, CompoundTable* chain);
    void PrepareForWriting();
    bool BuildMiniFat();
    bool WriteDirectory();
    bool BuildFat();
    void StoreHeader();
    void WriteBackBlock(const CachedBlock& block);
    bool GrowFile();
    uint32_t AllocStructureSector();
    void FreeAll();

    CompoundFile* self() { return this; }

    CompoundDirEntry* root = nullptr;
    CompoundTable fat;         // one value per sector of the file
    CompoundTable miniFat;
    CompoundTable miniStream;  // the root entry's chain
    CompoundTable freeList;    // sorted descending: the lowest is last
    CompoundTable directoryChain;
    CompoundTable commitSectors;  // taken by the commit under way
    CachedBlock cache[kMaxBlocks] = {};
    uint32_t cachedBlocks = 0;

    friend struct CompoundDirectoryLoader;
};
