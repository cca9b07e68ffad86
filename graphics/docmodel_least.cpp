#include "graphics/docmodel_least.h"

#include <windows.h>

#include "graphics/device_context.h"
#include "layout/view_device_contexts.h"

namespace {
DeviceContext* gScreenContext = nullptr;
}  // namespace

DeviceContext* GetScreenMeasureContext() {
    if (!gScreenContext) {
        gScreenContext = CreateMemoryDeviceContext(nullptr, 1, 1);
        if (gScreenContext) {
            const DCPair dpi = GetScreenResolution();
            SetLogicalScale(gScreenContext, 1200, 1200, nullptr);
            SetDeviceScale(gScreenContext, dpi.x > 0 ? dpi.x : 96, dpi.y > 0 ? dpi.y : 96, nullptr);
        }
    }
    return gScreenContext;
}

DeviceContext* GetOffscreenViewContext() { return GetSharedViewDC(); }
