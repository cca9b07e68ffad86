#include "drawing/host/drawing_services.h"
#include "base/hook_registry.h"

DrawingServiceHooks& GetDrawingServiceHooks() {
    static DrawingServiceHooks hooks;
    return hooks;
}

uint32_t DrawingGlobalViewOptions(int word) {
    auto get = GetDrawingServiceHooks().globalViewOptions;
    return get ? get(word) : 0;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("DrawingServiceHooks", GetDrawingServiceHooks())
