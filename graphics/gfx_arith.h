// Integer helpers of the device layer.
#pragma once
#include <cstdint>

// a*b/c rounded half away from zero; the product is taken in 64 bits, so it
// cannot overflow. c = 0 gives 0 instead of a division fault.
inline int32_t GfxMulDivRound(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    int64_t p = int64_t(a) * b;
    bool negative = (p < 0) != (c < 0);
    uint64_t up = p < 0 ? uint64_t(-p) : uint64_t(p);
    uint64_t uc = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    uint64_t q = (up + uc / 2) / uc;
    int64_t r = negative ? -int64_t(q) : int64_t(q);
    if (r > INT32_MAX) r = INT32_MAX;
    if (r < INT32_MIN) r = INT32_MIN;
    return int32_t(r);
}

// Halving that rounds half away from zero.
inline int32_t GfxHalfAway(int32_t v) { return v > 0 ? (v + 1) / 2 : v < 0 ? (v - 1) / 2 : 0; }
