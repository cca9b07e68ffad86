// Little-endian values appended to a growing byte buffer, for records that
// are built before their size is known.
#pragma once
#include <cstdint>
#include <vector>

inline void AppendU16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}
inline void AppendU32(std::vector<uint8_t>* out, uint32_t v) {
    AppendU16(out, uint16_t(v));
    AppendU16(out, uint16_t(v >> 16));
}
