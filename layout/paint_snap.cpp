/*
 * Rounds logical lengths and rectangles to whole device pixels by converting them to device units
 * and back, and moves a context's logical origin with optional quarter turns. MoveOriginAndTurn
 * uses the two length helpers for its new origin, while SnapRectToDevice rounds size and corner
 * separately.
 */
#include "layout/paint_flags.h"
#include "layout/paint_snap.h"

#include "graphics/device_context.h"

int32_t SnapWidthToDevice(DeviceContext* dc, int32_t w) { return DeviceToLogicalWidth(dc, LogicalToDeviceWidth(dc, w)); }

int32_t SnapHeightToDevice(DeviceContext* dc, int32_t h) {
    return DeviceToLogicalHeight(dc, LogicalToDeviceHeight(dc, h));
}

void SnapRectToDevice(DeviceContext* dc, RECT* rect) {
    // The size is measured before the corner moves, so equal rectangles keep equal pixel sizes
    // wherever they lie.
    int32_t width = LogicalToDeviceWidth(dc, rect->right - rect->left);
    int32_t height = LogicalToDeviceHeight(dc, rect->bottom - rect->top);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    int32_t corner[2] = {rect->left, rect->top};
    MapPointsToDevice(dc, corner, 1);
    MapPointsToLogical(dc, corner, 1);
    rect->left = corner[0];
    rect->top = corner[1];
    rect->right = rect->left + DeviceToLogicalWidth(dc, width);
    rect->bottom = rect->top + DeviceToLogicalHeight(dc, height);
}

void MoveOriginAndTurn(DeviceContext* dc, int32_t x, int32_t y, const SIZE* size, int turns) {
    turns &= 3;
    if (size) {
        if (turns == 1) x += size->cy;
        else if (turns == 2) {
            x += size->cx;
            y += size->cy;
        } else if (turns == 3)
            y += size->cx;
    }
    DCPair o;
    GetLogicalOrigin(dc, &o);
    o.x = -o.x;
    o.y = -o.y;
    // A quarter turn counts as 9000, so 27000 gives t = 3. The offset (x, y) is turned by t before
    // it is added to the origin.
    const uint32_t t = GetDCOrientation(dc) / 9000 % 4;
    int32_t px, py;
    switch (t) {
        case 1: px = o.x - y; py = o.y + x; break;
        case 2: px = o.x - x; py = o.y - y; break;
        case 3: px = o.x + y; py = o.y - x; break;
        default: px = o.x + x; py = o.y + y; break;
    }
    // Snapped as lengths along the unturned axes of the context.
    const uint32_t saved = GetDCOrientation(dc);
    if (saved) dc->turns = 0;
    px = SnapWidthToDevice(dc, px);
    py = SnapHeightToDevice(dc, py);
    // The turn is put back before the origin is set, and the new turns are then added to t.
    if (saved) dc->turns = saved / 9000;
    SetLogicalOrigin(dc, -px, -py, nullptr);
    SetDCOrientation(dc, ((t + uint32_t(turns)) % 4) * 9000);
}
