// The application's screen and print pattern tables: 13 bitmaps each,
// entries 0-11 from the bitmap resources (screen 4011-4022, print
// 4024-4035), entry 12 of the screen table the default pattern. Null until
// the document module loads them at start-up.
#pragma once
#include <windows.h>

constexpr int kPatternCount = 13;
constexpr int kDefaultPatternIndex = 12;

HBITMAP GetPatternBitmap(int index, bool print);
void SetPatternBitmap(int index, bool print, HBITMAP bitmap);
// 1 when all 24 bitmaps were loaded from the instance.
int LoadPatternBitmaps(HINSTANCE instance);
void FreePatternBitmaps();
