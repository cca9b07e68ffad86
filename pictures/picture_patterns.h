// The built-in fill patterns' data.
#pragma once
#include <cstdint>

extern const uint8_t kBuiltInPatternIds[48][16];
// The pixel byte of each row, in stored order (bottom row first).
extern const uint8_t kBuiltInPatternRows[48][8];
