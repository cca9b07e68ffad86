// The system's AlphaBlend, taken from its library when that can be loaded.
#pragma once
#include <windows.h>

using AlphaBlendProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// Loads the library once (the record's `alphaBlendLibrary` holds it); null
// when the library or the function is missing.
AlphaBlendProc LoadAlphaBlend();
// Lets the library go at shutdown.
void ReleaseAlphaBlend();
// 0 when the library or the function is missing, or the call fails.
int CallAlphaBlend(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                   BLENDFUNCTION blend);
