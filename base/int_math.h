// Integer geometry helpers: the rounding scale a x b / c behind every unit
// conversion, an integer square root, bounds of rotated boxes, conversions
// between 1/1200 and 1/1016 inch. The reading and writing of dialog item
// values that may be undetermined are dialogs/dialog_item_values.h's.
#pragma once
#include <windows.h>

#include <cstdint>

// The undetermined value of a length and of a byte-sized value.
constexpr int32_t kUndeterminedValue = -32768;
constexpr int32_t kUndeterminedByte = 255;

// a x b / c rounded half away from zero, exact wherever the result fits in
// 32 bits; a result beyond that range is held at its ends. A zero divisor
// gives 0.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c);
// The same through the unsigned routine (magnitudes up to 2^32 - 1).
int32_t ScaleSigned(int32_t a, int32_t b, int32_t c);
// a x b / c rounded half up; held at 2^32 - 1; 0 for a zero divisor.
uint32_t MulDivUnsigned(uint32_t a, uint32_t b, uint32_t c);
uint32_t ScaleUnsigned(uint32_t a, uint32_t b, uint32_t c);
// Newton's iteration: floor(sqrt(a)) or one more; 0 for a below 1.
int32_t IntSqrt(int32_t a);
// The w x h box with its corner at (x, y) turned about that corner by the
// angle (1/100 degree, clockwise on a screen).
void GetRotatedBounds(int32_t x, int32_t y, int32_t width, int32_t height, int32_t angle, RECT* out);
// Moves the corner so that the box's centre stays where it was.
void KeepCentreOnRotation(POINT* corner, int32_t width, int32_t height, int32_t oldAngle, int32_t newAngle);
intptr_t PointerDistance(const void* p, const void* q, intptr_t elementSize);

// 1/1200 inch to 1/1016 inch: a x 1016 / 1200 + 1, and 0 for 0.
int32_t ToMetricUnits(int32_t length);
int32_t FromMetricValue(int32_t length);
// Sets the mask bits only when none is set yet, clears them only when one
// is set; 1 when the word changed.
int ChangeBits16(int set, uint16_t* word, uint16_t mask);
