// The application's screen and print pattern tables: 13 bitmaps each,
// entries 0-11 from the bitmap resources, entry 12 of the screen table the
// default pattern. Null until the resources are loaded at start-up.
#pragma once
#include <windows.h>

constexpr int kPatternCount = 13;
constexpr int kDefaultPatternIndex = 12;

HBITMAP GetPatternBitmap(int index, bool print);
void SetPatternBitmap(int index, bool print, HBITMAP bitmap);
