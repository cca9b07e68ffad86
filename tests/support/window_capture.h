// Pictures of what the screen shows, for tests that look at real windows
// (another process's among them, which a device context of our own can't
// reach).
#pragma once

#include <windows.h>

#include <string>

// The screen's pixels in the rectangle (screen coordinates), as a PNG file.
bool SaveScreenRectAsPng(const RECT& area, const std::wstring& path);

// The window's whole rectangle, caption and frame included.
bool SaveWindowAsPng(HWND window, const std::wstring& path);
