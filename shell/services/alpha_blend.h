// The system's AlphaBlend, taken from its library when that can be loaded.
#pragma once
#include <windows.h>

// 0 when the library or the function is missing, or the call fails.
int CallAlphaBlend(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                   BLENDFUNCTION blend);
