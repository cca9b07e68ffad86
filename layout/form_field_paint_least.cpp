/*
 * Rounds a rectangle to device pixels by a trip to device units and back; the size is measured
 * before the corner moves, and the right and bottom edges are rebuilt from it.
 */
#include "layout/form_field_paint_least.h"

#include "graphics/device_context.h"

void SnapRectToDevicePixels(DeviceContext* dc, RECT* rect) {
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
