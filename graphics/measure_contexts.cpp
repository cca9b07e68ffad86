#include "graphics/measure_contexts.h"

#include <windows.h>

#include "base/thread_roles.h"
#include "graphics/device_context.h"

namespace {
DeviceContext* gScreenContext = nullptr;
DeviceContext* gOffscreenViewContext = nullptr;
}  // namespace

DeviceContext* GetScreenMeasureContext() {
    // Shared with the main thread's measuring: work beside it that needs
    // it is done again there.
    if (IsOffMainThread()) {
        NoteMainThreadNeeded("the screen measuring context");
        return nullptr;
    }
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

DeviceContext* GetOffscreenViewContext() { return gOffscreenViewContext; }
void SetOffscreenViewContext(DeviceContext* dc) { gOffscreenViewContext = dc; }
