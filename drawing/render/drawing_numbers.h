// The numbers the drawing code computes with: its own decimals for pi and
// a full turn (counts and sectors depend on them), and the conversions of
// computed doubles to coordinates that keep hostile values finite.
#pragma once
#include <cmath>
#include <cstdint>

constexpr double kPi = 3.14159265359;
constexpr double kFullTurn = 6.28318530718;
// 1/100 degree to radians.
constexpr double kRadiansPerCentidegree = kPi / 18000;

// Truncated toward zero and held to the int range; non-finite values
// become 0.
inline int32_t ToCoordinate(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return int32_t(v);
}

// The drawing code's rounding: add 0.5 and truncate toward zero (2.5 gives
// 3, -2.7 gives -2).
inline int32_t RoundCoordinate(double v) { return ToCoordinate(v + 0.5); }
