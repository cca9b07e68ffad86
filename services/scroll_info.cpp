#include "services/scroll_info.h"

int SetScrollInfoWrapper(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    return SetScrollInfo(window, bar, info, redraw);
}

BOOL GetScrollInfoWrapper(HWND window, int bar, SCROLLINFO* info) {
    return GetScrollInfo(window, bar, info);
}
