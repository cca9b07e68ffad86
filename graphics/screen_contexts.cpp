#include "graphics/screen_contexts.h"

#include <windows.h>

#include "base/thread_roles.h"

#include "docmodel/font_table.h"
#include "graphics/measure_contexts.h"
#include "graphics/device_context.h"
#include "docmodel/editing_view.h"

namespace {

ScreenMetrics gScreen = {96, 96, 0, 0};

}  // namespace

void PrepareViewDC(DeviceContext* dc, const View* view) {
    SetLogicalScale(dc, view->scale, view->scale, nullptr);
    SetDCTextAlign(dc, TA_BASELINE);
    SetDCBackColour(dc, COLORREF(-1));
}

int CreateSharedViewDC(DeviceContext* reference, int width, int height) {
    gScreen.sharedWidth = width;
    gScreen.sharedHeight = height;
    if (GetOffscreenViewContext()) {
        ReleaseMeasureContext(GetOffscreenViewContext());
        ReleaseMemoryDeviceContext(GetOffscreenViewContext());
        SetOffscreenViewContext(nullptr);
    }
    DeviceContext* dc = CreateMemoryDeviceContext(reference, width, height);
    if (!dc) return 0;
    SetDCBackColour(dc, COLORREF(-1));
    SetLogicalScale(dc, 1200, 1200, nullptr);
    SetDCTextAlign(dc, TA_BASELINE);
    SetOffscreenViewContext(dc);
    return 1;
}

int InitScreenMetrics(HWND frame) {
    DeviceContext* dc = GetWindowFrameDeviceContext(frame);
    if (!dc) return 0;
    gScreen.dpiX = GetDCCaps(dc, LOGPIXELSX);
    gScreen.dpiY = GetDCCaps(dc, LOGPIXELSY);
    int ok = 1;
    const int width = GetDCCaps(dc, HORZRES);
    if (width != gScreen.sharedWidth) ok = CreateSharedViewDC(dc, width, gScreen.sharedHeight);
    ReleaseWindowDeviceContext(frame, dc);
    return ok;
}

const ScreenMetrics& GetScreenMetrics() {
    if (!IsOffMainThread()) return gScreen;
    // A document read beside the main thread, maybe before the frame took
    // the resolution: the screen's own, as the frame's context has it.
    thread_local ScreenMetrics own = [] {
        ScreenMetrics metrics = {};
        if (HDC screen = GetDC(nullptr)) {
            metrics.dpiX = GetDeviceCaps(screen, LOGPIXELSX);
            metrics.dpiY = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
        }
        return metrics;
    }();
    return own;
}
DeviceContext* GetSharedViewDC() { return GetOffscreenViewContext(); }

void FreeSharedViewDC() {
    if (!GetOffscreenViewContext()) return;
    ReleaseMeasureContext(GetOffscreenViewContext());
    ReleaseMemoryDeviceContext(GetOffscreenViewContext());
    SetOffscreenViewContext(nullptr);
}

DeviceContext* AcquireViewDC(View* view) {
    if (!view || !view->document) return nullptr;
    if (view->dcUseCount > 0) {
        // Nested users share the cached context and count themselves.
    } else if (view->window) {
        DeviceContext* dc = GetWindowDeviceContext(view->window);
        if (!dc) return nullptr;
        view->dc = dc;
        PrepareViewDC(dc, view);
    } else {
        view->dc = GetOffscreenViewContext();
    }
    ++view->dcUseCount;
    return view->dc;
}

void ReleaseViewDC(View* view) {
    if (!view || view->dcUseCount <= 0) return;
    if (--view->dcUseCount > 0) return;
    if (view->window && view->dc) {
        ReleaseMeasureContext(view->dc);
        ReleaseWindowDeviceContext(view->window, view->dc);
    }
    view->dc = nullptr;
}
