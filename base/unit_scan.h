// The first character below a limit in a stretch of text, a 64-bit word
// (four 16-bit or eight 8-bit characters) at a time: the text's marks and
// escapes are all small numbers, and most characters pass with one test of
// a whole word.
#pragma once
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Whether one of a 64-bit word's lanes (eight bytes, or four 16-bit units
// with kWidth 2) is below limit (1 up to the lane's top bit); never misses
// one, and may report one only above a lane that is.
template <uint32_t kWidth>
inline bool HasLaneBelow(uint64_t x, uint32_t limit) {
    constexpr uint64_t kLows = kWidth == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
    constexpr uint64_t kHighs = kLows << (8 * kWidth - 1);
    return ((x - kLows * limit) & ~x & kHighs) != 0;
}

// Four bytes (the first lowest) as four 16-bit units of a little-endian word.
inline uint64_t WidenFourBytes(uint32_t bytes) {
    uint64_t x = bytes;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    return (x | x << 8) & 0x00FF00FF00FF00FFull;
}

// Eight bytes widened into eight 16-bit units.
inline void WidenEightBytes(const uint8_t* bytes, uint16_t* units) {
    uint64_t x;
    std::memcpy(&x, bytes, 8);
    const uint64_t wide[2] = {WidenFourBytes(uint32_t(x)), WidenFourBytes(uint32_t(x >> 32))};
    std::memcpy(units, wide, 16);
}

// The index of the first of count characters of kWidth bytes (1, or 2 for
// little-endian 16-bit units) from bytes below limit (1 up to the lane's top
// bit: 0x80 or 0x8000), or count. A word's test may stop at a word without
// one, never pass one: each lane below the limit sets its top bit.
template <uint32_t kWidth>
inline uint32_t FirstCharacterBelow(const uint8_t* bytes, uint32_t count, uint32_t limit) {
    static_assert(kWidth == 1 || kWidth == 2, "8- or 16-bit characters");
    constexpr uint32_t kLanes = 8 / kWidth;
    auto at = [bytes](uint32_t i) { return kWidth == 1 ? uint32_t(bytes[i]) : uint32_t(bytes[2 * i] | bytes[2 * i + 1] << 8); };
    uint32_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time first: a lane below the limit leaves a
    // non-zero difference limit - lane (saturated at zero otherwise).
    {
        constexpr uint32_t kWide = 16 / kWidth;
        const __m128i limits = kWidth == 1 ? _mm_set1_epi8(char(limit)) : _mm_set1_epi16(short(limit));
        const __m128i zero = _mm_setzero_si128();
        while (i + kWide <= count) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + kWidth * i));
            const __m128i below = kWidth == 1 ? _mm_subs_epu8(limits, x) : _mm_subs_epu16(limits, x);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(below, zero)) != 0xFFFF) break;
            i += kWide;
        }
    }
#endif
    while (i + kLanes <= count) {
        uint64_t x;
        std::memcpy(&x, bytes + kWidth * i, 8);
        if (!HasLaneBelow<kWidth>(x, limit)) {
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
#if defined(__SSE2__)
    // Eight at a time first: lane - 0x20 (wrapping) is above 0x5F for
    // every other unit, which leaves a non-zero saturated difference.
    {
        const __m128i space = _mm_set1_epi16(0x20), span = _mm_set1_epi16(0x5F), zero = _mm_setzero_si128();
        for (; i + 8 <= count; i += 8) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
            const __m128i over = _mm_subs_epu16(_mm_sub_epi16(x, space), span);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, zero)) != 0xFFFF) break;
        }
    }
#endif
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
