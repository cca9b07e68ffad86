// Plexes (PLC): n + 1 ascending 32-bit positions cutting a range into n
// pieces, followed by n elements of one fixed size. Read whole from a
// stream once the range is known to lie inside it; also built in memory
// and written back.
#pragma once
#include <cstdint>
#include <vector>

class CompoundStream;

constexpr uint32_t kNoBoundary = 0xFFFFFFFF;

class WordPlc {
public:
    WordPlc() = default;
    ~WordPlc();
    WordPlc(const WordPlc&) = delete;
    WordPlc& operator=(const WordPlc&) = delete;
    // A plex handed over: the one it replaces is written back first, and
    // the source is left empty.
    WordPlc(WordPlc&& from) noexcept;
    WordPlc& operator=(WordPlc&& from) noexcept;

    int Read(uint32_t fc, uint32_t lcb, int32_t cb, CompoundStream* stream, int writeBack);
    // The stored form from memory; refuses positions that go down.
    int ReadBytes(const uint8_t* bytes, uint32_t lcb, int32_t cb);

    int32_t GetCount() const { return count; }
    int32_t GetElementSize() const { return elementSize; }
    uint32_t GetPosition(int32_t i) const;
    const uint8_t* GetData(int32_t i) const;
    int32_t FindIndex(uint32_t p) const;
    const uint8_t* GetDataAt(uint32_t p) const;
    const uint8_t* GetDataAtOrBefore(uint32_t p) const;
    uint32_t FindNextBoundary(uint32_t p) const;
    int32_t FindLastIndexBefore(uint32_t p) const;

    int AddEntry(const uint8_t* element, uint32_t start, int32_t* index);
    int SetLastPosition(uint32_t p);
    int RemoveLastPosition();  // before entries are appended to a complete table
    int SetPosition(int32_t i, uint32_t p);
    int SetStreamOffset(uint32_t fc);
    int SetData(int32_t i, const uint8_t* element);
    uint32_t GetByteSize();
    int Write();
    int Pack(uint8_t* out, uint32_t capacity, uint32_t* outSize);
    int Flush();
    bool IsDirty() const { return dirty; }

protected:
    void Clear();
    // Whether the table is complete and its positions never go down (a
    // table read always is), so that it can be searched by halves; worked
    // out once after each change.
    bool Ascending() const;
    // After any change of the positions.
    void Changed();

    int32_t elementSize = -1;
    int32_t count = 0;
    uint32_t streamOffset = 0;
    uint32_t byteLength = 0;
    CompoundStream* stream = nullptr;
    bool dirty = false;
    bool writeBack = false;
    std::vector<uint32_t> positions;
    std::vector<uint8_t> elements;
    mutable int8_t ascending = -1;  // -1 not known yet
    // Two neighbouring positions of an ascending table that a boundary
    // search fell between last (none while gapTo is 0).
    mutable uint32_t gapFrom = 0, gapTo = 0;
};
