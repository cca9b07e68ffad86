#include "drawing/host/drawing_services.h"

DrawingServiceHooks& GetDrawingServiceHooks() {
    static DrawingServiceHooks hooks;
    return hooks;
}

uint32_t DrawingGlobalViewOptions(int word) {
    auto get = GetDrawingServiceHooks().globalViewOptions;
    return get ? get(word) : 0;
}
