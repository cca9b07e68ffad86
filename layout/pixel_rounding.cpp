/*
 * Rounds a width through device pixels and back; no context, no change.
 */
#include "layout/pixel_rounding.h"

#include "graphics/device_context.h"

int32_t DeviceToLogicalWidthRounded(const DeviceContext* dc, int32_t width) {
    if (!dc) return width;
    return DeviceToLogicalWidth(dc, LogicalToDeviceWidth(dc, width));
}
