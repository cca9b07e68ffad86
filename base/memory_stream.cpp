#include "base/memory_stream.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/memory.h"

MemoryWriter::MemoryWriter() {
    begin = static_cast<uint8_t*>(AllocMem(4096));
    current = begin;
    capacity = begin ? 4096 : 0;
}

MemoryWriter::~MemoryWriter() { FreeMem(begin); }

int MemoryWriter::Write(const void* source, int32_t count) {
    if (count < 0) return 0;
    if (count == 0) return 1;
    int64_t size = current - begin;
    // The block always keeps one spare byte.
    if (size + count >= capacity) {
        int64_t grown = size + int64_t(count) + 32768;
        if (grown > INT32_MAX) return 0;
        auto* block = static_cast<uint8_t*>(ReallocMem(begin, uint32_t(grown)));
        if (!block) return 0;
        begin = block;
        current = block + size;
        capacity = int32_t(grown);
    }
    std::memcpy(current, source, size_t(count));
    current += count;
    return 1;
}

void MemoryWriter::SetPosition(int32_t offset) {
    if (offset < 0) offset = 0;
    if (offset > capacity - 1 && capacity > 0) {
        // Grow so that the new position lies inside the block.
        auto* block = static_cast<uint8_t*>(ReallocMem(begin, uint32_t(offset) + 32768));
        if (!block) return;
        begin = block;
        capacity = offset + 32768;
    }
    current = begin + offset;
}

int32_t MemoryWriter::GetData(const uint8_t** address, int32_t offset) const {
    *address = begin + offset;
    return int32_t(current - (begin + offset));
}

int MemoryWriter::WriteU16(uint16_t v) {
    uint8_t b[2];
    StoreU16(b, v);
    return Write(b, 2);
}

int MemoryWriter::WriteU32(uint32_t v) {
    uint8_t b[4];
    StoreU32(b, v);
    return Write(b, 4);
}

MemoryReader::MemoryReader(const MemoryWriter& writer) {
    const uint8_t* data = nullptr;
    remaining = writer.GetData(&data, 0);
    start = current = data;
}

MemoryReader::MemoryReader(const void* address, int32_t length)
    : start(static_cast<const uint8_t*>(address)), current(start), remaining(length < 0 ? 0 : length) {}

int MemoryReader::Read(void* target, int32_t count) {
    if (count < 0 || remaining < count) return 0;
    if (target && count) std::memcpy(target, current, size_t(count));
    current += count;
    remaining -= count;
    return 1;
}

void MemoryReader::Seek(int32_t offset) {
    int64_t length = int64_t(current - start) + remaining;
    if (offset < 0) offset = 0;
    if (offset > length) {
        // Past the end: nothing is left to read, and nothing past the range
        // is ever addressed.
        current = start + length;
        remaining = 0;
        return;
    }
    current = start + offset;
    remaining = int32_t(length - offset);
}

int MemoryReader::ReadU16(uint16_t* v) {
    uint8_t b[2];
    if (!Read(b, 2)) return 0;
    *v = LoadU16(b);
    return 1;
}

int MemoryReader::ReadU32(uint32_t* v) {
    uint8_t b[4];
    if (!Read(b, 4)) return 0;
    *v = LoadU32(b);
    return 1;
}

int MemoryReader::ReadI16(int16_t* v) {
    uint16_t u;
    if (!ReadU16(&u)) return 0;
    *v = int16_t(u);
    return 1;
}

int MemoryReader::ReadI32(int32_t* v) {
    uint32_t u;
    if (!ReadU32(&u)) return 0;
    *v = int32_t(u);
    return 1;
}
