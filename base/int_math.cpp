#include "base/int_math.h"

#include "base/time_values.h"

namespace {

uint64_t Magnitude(int32_t v) { return v < 0 ? uint64_t(-int64_t(v)) : uint64_t(v); }

int32_t ClampSigned(uint64_t magnitude, bool negative) {
    if (negative) return magnitude >= uint64_t(1) << 31 ? INT32_MIN : -int32_t(magnitude);
    return magnitude > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(magnitude);
}

// floor((x * y + floor(c / 2)) / c) without overflow for any 32-bit x, y
// and a non-zero c.
uint64_t RoundedQuotient(uint64_t x, uint64_t y, uint64_t c) {
    const uint64_t product = x * y;  // below 2^64: both factors are below 2^32
    const uint64_t q = product / c;
    const uint64_t r = product % c;
    return q + (r >= c - c / 2 ? 1 : 0);
}

}  // namespace

int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    return ClampSigned(RoundedQuotient(Magnitude(a), Magnitude(b), Magnitude(c)), negative);
}

uint32_t MulDivUnsigned(uint32_t a, uint32_t b, uint32_t c) {
    if (c == 0) return 0;
    const uint64_t q = RoundedQuotient(a, b, c);
    return q > UINT32_MAX ? UINT32_MAX : uint32_t(q);
}

uint32_t ScaleUnsigned(uint32_t a, uint32_t b, uint32_t c) { return MulDivUnsigned(a, b, c); }

int32_t ScaleSigned(int32_t a, int32_t b, int32_t c) {
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const uint32_t m = ScaleUnsigned(uint32_t(Magnitude(a)), uint32_t(Magnitude(b)), uint32_t(Magnitude(c)));
    return ClampSigned(m, negative);
}

int32_t IntSqrt(int32_t a) {
    if (a <= 1) return a == 1 ? 1 : 0;
    // 64-bit steps, so that x * x + a cannot overflow for any argument.
    int64_t x = a / 2;
    int64_t previous = -1;
    for (;;) {
        const int64_t next = (x * x + a) / (2 * x);
        if (next == x || next == previous) return int32_t(next);
        previous = x;
        x = next;
    }
}

void GetRotatedBounds(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle, RECT* out) {
    // Angles outside one turn are taken modulo a full turn.
    int32_t theta = angle % 36000;
    if (theta < 0) theta += 36000;
    int32_t base = 0;
    if (theta > 27000) base = 27000;
    else if (theta > 18000) base = 18000;
    else if (theta > 9000) base = 9000;
    const int32_t s = SinFixed(theta - base);
    const int32_t c = CosFixed(theta - base);
    auto mul = [](int32_t length, int32_t value) { return MulDivRound(length, value, 16384); };
    switch (base) {
        case 0:
            *out = {x - mul(h, s), y, x + mul(w, c), y + mul(h, c) + mul(w, s)};
            break;
        case 9000:
            *out = {x - mul(w, s) - mul(h, c), y - mul(h, s), x, y + mul(w, c)};
            break;
        case 18000:
            *out = {x - mul(w, c), y - mul(h, c) - mul(w, s), x + mul(h, s), y};
            break;
        default:
            *out = {x, y - mul(w, c), x + mul(w, s) + mul(h, c), y + mul(h, s)};
            break;
    }
}

void KeepCentreOnRotation(POINT* corner, int32_t w, int32_t h, int32_t oldAngle, int32_t newAngle) {
    const int32_t a = w >> 1;
    const int32_t b = h >> 1;
    auto turn = [&](int32_t theta, int32_t* px, int32_t* py) {
        const int32_t s = SinFixed(theta);
        const int32_t c = CosFixed(theta);
        *px = MulDivRound(a, c, 16384) - MulDivRound(b, s, 16384);
        *py = MulDivRound(a, s, 16384) + MulDivRound(b, c, 16384);
    };
    int32_t x1, y1, x2, y2;
    turn(oldAngle, &x1, &y1);
    turn(newAngle, &x2, &y2);
    corner->x += x1 - x2;
    corner->y += y1 - y2;
}

intptr_t PointerDistance(const void* p, const void* q, intptr_t elementSize) {
    return (static_cast<const char*>(p) - static_cast<const char*>(q)) / elementSize;
}

// ------------------------------------------------------ dialog items

int32_t ToMetricUnits(int32_t length) {
    if (length == 0) return 0;
    return int32_t(int64_t(length) * 1016 / 1200 + 1);
}

int32_t FromMetricValue(int32_t length) { return int32_t(int64_t(length) * 1200 / 1016); }

int ChangeBits16(int set, uint16_t* word, uint16_t mask) {
    const bool anySet = (*word & mask) != 0;
    if (set) {
        if (anySet) return 0;
        *word = uint16_t(*word | mask);
        return 1;
    }
    if (!anySet) return 0;
    *word = uint16_t(*word & ~mask);
    return 1;
}
