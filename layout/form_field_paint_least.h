// The least of layout's painting helpers that form fields use.
#pragma once
#include <windows.h>

struct DeviceContext;

// Moves the rectangle's top-left corner onto the device pixel grid and
// makes its width and height whole device pixels, at least one each.
void SnapRectToDevicePixels(DeviceContext* dc, RECT* rect);
