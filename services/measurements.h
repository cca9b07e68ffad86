// Lengths and fractional numbers as dialog texts: lengths are integers in
// 1/divisor inch shown in the user's unit with the unit's name, fractional
// numbers integers scaled by a divisor shown with a number of decimals.
#pragma once
#include <cstdint>

// Unit codes of a dialog item's flags (0 = the locale's unit).
constexpr uint32_t kUnitInch = 0x02;
constexpr uint32_t kUnitCentimetre = 0x04;
constexpr uint32_t kUnitPoint = 0x08;
constexpr uint32_t kUnitPica = 0x10;
constexpr uint32_t kUnitMillimetre = 0x80;
constexpr uint32_t kUnitMask = 0x9E;

constexpr uint32_t kUnitNamesListId = 15600;
// Room enough for any text of these functions.
constexpr int kMeasureTextCapacity = 64;

// With a count pointer: the unit names (loaded on first use) and their
// count; with null: frees the list.
const wchar_t* const* GetUnitNames(int* count);

// The texts are cut to the capacity; the length written.
int FormatDecimal(int32_t value, int32_t divisor, int decimals, wchar_t* out, int capacity);
int FormatMeasurement(int32_t value, int32_t divisor, int decimals, uint32_t unitFlags, wchar_t* out, int capacity);
int ParseFixedText(const wchar_t* text, int32_t divisor, int16_t* value);
// The unit code of the text (the typed unit when a name was found), 0 on
// failure. `text` is lower-cased in place.
uint32_t ParseMeasurement(wchar_t* text, int32_t divisor, uint32_t unitFlags, int16_t* value);
int ParseNumberText(const wchar_t* text, int32_t* value);
int ParseLongText(const wchar_t* text, int32_t* value);
// The distance from value to the next grid point at least half a grid
// away; grid in 1/10000 of the value's unit.
int32_t GridStep(int32_t value, int32_t grid, bool downward);
// The text id filled: %D a number, %F a length in the country's unit, %P a
// double, %S a text, %U the unit's name, %F0 and %P0 without trailing
// zeros, %% a percent sign; numbers take the width argument.
int FormatMeasureMessage(wchar_t* out, int capacity, uint32_t textId, int width, ...);
