// Lengths as text in the user's measurement unit, as far as the document
// model's descriptions need them: fixed-point text of a scaled value and a
// length with its unit's name. The dialog framework's unit code replaces
// this with its parser and the unit list it keeps for bound dialogs.
#pragma once
#include <cstdint>

// Unit codes.
constexpr int kUnitInch = 0x02;
constexpr int kUnitCentimetre = 0x04;
constexpr int kUnitPoint = 0x08;
constexpr int kUnitPica = 0x10;
constexpr int kUnitMillimetre = 0x80;
constexpr int kUnitMask = 0x9E;

// value / divisor with the given decimals, trailing zeros dropped; the
// text's length.
int FormatFixed(int32_t value, int32_t divisor, int decimals, wchar_t* out, int capacity);
// The length value / divisor inches in the unit of unitFlags (0: the
// locale's unit), followed by a blank and the unit's name.
int FormatMeasurement(int32_t value, int32_t divisor, int decimals, int unitFlags, wchar_t* out, int capacity);

// The application's measurement option: non-zero shows indents in
// centimetres, else in inches. The options dialog sets it.
int GetMeasurementOption();
void SetMeasurementOption(int option);
