// The least of the graphics device layer that the foundation's control
// frames draw with, until the device layer itself is built: device
// contexts over a plain HDC in device units, brushes over system colours.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext {
    int32_t kind;
    HDC hdc;
};

struct BrushObject {
    HBRUSH hbrush;
};

// A rectangular frame of the given thickness as four filled strips.
int DrawFrameRect(DeviceContext* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t thicknessX,
                  int32_t thicknessY, BrushObject* brush);
// A raised frame with light and shadow lines, n wide.
void DrawBevelFrame(DeviceContext* dc, const RECT* rect, int32_t n);
BrushObject* GetStockBrush(int n);
