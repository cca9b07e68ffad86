// The first character below a limit in a stretch of text, a 64-bit word
// (four 16-bit or eight 8-bit characters) at a time: the text's marks and
// escapes are all small numbers, and most characters pass with one test of
// a whole word.
#pragma once
#include <cstdint>
#include <cstring>

// The index of the first of count characters of kWidth bytes (1, or 2 for
// little-endian 16-bit units) from bytes below limit (1 up to the lane's top
// bit: 0x80 or 0x8000), or count. A word's test may stop at a word without
// one, never pass one: each lane below the limit sets its top bit.
template <uint32_t kWidth>
inline uint32_t FirstCharacterBelow(const uint8_t* bytes, uint32_t count, uint32_t limit) {
    static_assert(kWidth == 1 || kWidth == 2, "8- or 16-bit characters");
    constexpr uint32_t kLanes = 8 / kWidth;
    constexpr uint64_t kLows = kWidth == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
    constexpr uint64_t kHighs = kLows << (8 * kWidth - 1);
    const uint64_t subtract = kLows * limit;
    auto at = [bytes](uint32_t i) { return kWidth == 1 ? uint32_t(bytes[i]) : uint32_t(bytes[2 * i] | bytes[2 * i + 1] << 8); };
    uint32_t i = 0;
    while (i + kLanes <= count) {
        uint64_t x;
        std::memcpy(&x, bytes + kWidth * i, 8);
        if (((x - subtract) & ~x & kHighs) == 0) {
            i += kLanes;
            continue;
        }
        for (const uint32_t stop = i + kLanes; i < stop; ++i)
            if (at(i) < limit) return i;
    }
    for (; i < count; ++i)
        if (at(i) < limit) return i;
    return count;
}

// The count of printable Basic Latin characters (0x20 to 0x7F) that the
// count little-endian 16-bit units from bytes start with, four at a time.
inline uint32_t LeadingPrintableAscii16(const uint8_t* bytes, uint32_t count) {
    constexpr uint64_t kAbove = 0xFF80FF80FF80FF80ull, kSpace = 0x0060006000600060ull, kTop = 0x0080008000800080ull;
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint64_t x;
        std::memcpy(&x, bytes + 2 * i, 8);
        // Every lane below 0x80, and at 0x20 or above once 0x60 is added
        // (no lane below 0x80 carries into the next).
        if ((x & kAbove) != 0 || ((x + kSpace) & kTop) != kTop) break;
    }
    for (; i < count; ++i)
        if (uint16_t((bytes[2 * i] | bytes[2 * i + 1] << 8) - 0x20) > 0x5F) break;
    return i;
}
