#include "shell/graphics_services_least.h"

namespace {
int gDrawGuard = 0;
}  // namespace

COLORREF GetSysColorOrNone(int index) {
    COLORREF c = GetSysColor(index);
    if (index == COLOR_GRAYTEXT && c == 0) return 0xFF000000;
    return c;
}

void EnterDrawGuard() { ++gDrawGuard; }
void LeaveDrawGuard() {
    if (gDrawGuard > 0) --gDrawGuard;
}
bool IsDrawGuardSet() { return gDrawGuard > 0; }
