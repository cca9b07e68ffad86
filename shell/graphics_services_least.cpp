#include "shell/graphics_services_least.h"

COLORREF GetSysColorOrNone(int index) {
    COLORREF c = GetSysColor(index);
    if (index == COLOR_GRAYTEXT && c == 0) return 0xFF000000;
    return c;
}
