// Integer helpers of the device layer.
#pragma once
#include <cstdint>

#include "base/int_math.h"

// Halving that rounds half away from zero.
inline int32_t GfxHalfAway(int32_t v) { return v > 0 ? (v + 1) / 2 : v < 0 ? (v - 1) / 2 : 0; }
