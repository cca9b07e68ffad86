// Pixel snapping and origin moves shared by every painter: lengths and
// rectangles rounded to whole device pixels so that neighbouring cells,
// lines and pages share exact pixel edges.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

// A logical length rounded to whole device pixels on the horizontal or
// vertical axis.
int32_t SnapWidthToDevice(DeviceContext* dc, int32_t w);
int32_t SnapHeightToDevice(DeviceContext* dc, int32_t h);
// Moves the top-left corner onto the pixel grid and makes width and height
// whole pixels, at least one each.
void SnapRectToDevice(DeviceContext* dc, RECT* rect);
// Moves the logical origin to (x, y) of the current coordinates, snapped,
// and adds quarter turns; with a size the corner of that box that becomes
// the turned box's top left is the new origin. Callers bracket it with
// SaveDCState / RestoreDCState.
void MoveOriginAndTurn(DeviceContext* dc, int32_t x, int32_t y, const SIZE* size, int turns);
