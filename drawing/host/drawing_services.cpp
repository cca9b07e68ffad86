#include "drawing/host/drawing_services.h"

DrawingServiceHooks& GetDrawingServiceHooks() {
    static DrawingServiceHooks hooks;
    return hooks;
}
