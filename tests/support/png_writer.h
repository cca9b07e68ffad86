// Writing the bitmap of a memory device context as a 24-bit PNG (libpng).
#pragma once
#include <windows.h>

#include <string>

bool SaveBitmapAsPng(HDC hdc, int width, int height, const std::wstring& path);
