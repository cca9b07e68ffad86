// The shading pattern bitmaps: twelve for the screen (resources 4011-4022)
// and twelve for print (4024-4035), monochrome, loaded from the program
// file's bitmap resources or, where the module has none, from the same
// bitmaps built into the library.
#pragma once
#include <windows.h>

#include <cstdint>

struct PatternBitmapData {
    uint16_t id;
    const uint8_t* bmp;  // a whole BMP file
    uint32_t size;
};

extern const PatternBitmapData kPatternBitmapData[];
extern const int kPatternBitmapCount;

constexpr int kPatternTableSize = 13;  // entry 12 of the screen table is the default pattern

struct PatternTables {
    HBITMAP screen[kPatternTableSize];
    HBITMAP print[kPatternTableSize];
};

// Loads entries 0-11 of both tables and the default pattern; false when a
// bitmap could not be made.
bool LoadPatternBitmaps(PatternTables* tables);
void FreePatternBitmaps(PatternTables* tables);
// A monochrome bitmap from the bytes of a 1-bit BMP file; none when the
// bytes are not one.
HBITMAP CreateBitmapFromBmpBytes(const uint8_t* bytes, uint32_t size);
