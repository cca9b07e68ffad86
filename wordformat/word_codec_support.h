// The shared tail of the Word record packers: report the stored length
// (also for a length query without a buffer) and copy it out only when the
// buffer holds it whole.
#pragma once
#include <cstdint>
#include <cstring>

inline int FinishPack(const uint8_t* packed, uint32_t size, uint8_t* out, uint32_t capacity, uint32_t* length) {
    if (length) *length = size;
    if (!out) return 1;
    if (capacity < size) return 0;
    std::memcpy(out, packed, size);
    return 1;
}
