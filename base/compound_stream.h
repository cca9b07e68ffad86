// One stream element of an open compound file: its chain of sectors (or
// mini sectors below the cutoff) kept in memory, read and written through
// the file's sector cache.
#pragma once
#include <cstdint>

#include "base/compound_file.h"

// Results of CompoundStream::OpenByPath.
enum CompoundStreamOpenResult {
    kStreamOpened = 0,
    kStreamNotFound = 1,
    kStreamNotAStream = 2,
    kStreamReadOnlyFile = 4,
    kStreamNoMemory = 5,
    kStreamMissingArgument = 8,
};

class CompoundStream {
public:
    CompoundStream();
    ~CompoundStream();
    CompoundStream(const CompoundStream&) = delete;
    CompoundStream& operator=(const CompoundStream&) = delete;

    void SetFile(CompoundFile* file);
    void SetEntry(CompoundDirEntry* entry) { this->entry = entry; }
    int OpenByPath(const wchar_t* path, const wchar_t* name, int write);
    uint32_t Read(void* buffer, uint32_t count);
    const uint8_t* ReadInPlace(uint32_t count);
    uint32_t Write(const void* buffer, uint32_t count);
    int32_t Seek(int32_t offset, int origin);
    uint32_t Tell() const { return position; }
    uint32_t GetSize() const { return size; }
    int SetSize(uint32_t newSize);
    CompoundStream* Clone();
    int Reset();
    static uint32_t Release(CompoundStream* stream);

    CompoundFile* GetFile() const { return file; }
    CompoundDirEntry* GetEntry() const { return entry; }
    bool IsWritable() const { return writable; }
    bool IsRegular() const { return regular; }
    uint32_t ChainLength() const { return chain ? chain->table.count : 0; }

private:
    struct SharedChain {
        uint32_t holders;
        CompoundTable table;
    };
    uint32_t Unit() const { return regular ? file->sectorSize : file->miniSectorSize; }
    uint8_t* GetUnitPointer(uint32_t at, int forWriting);
    bool AppendUnit();
    bool MoveToRegular();
    void Close();

    SharedChain* chain = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
    bool regular = false;
    bool writable = false;
    CompoundFile* file = nullptr;
    CompoundDirEntry* entry = nullptr;
};
