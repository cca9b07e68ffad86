/*
 * Posts the four messages of a left-button drag without waiting, converting only the target, since
 * `from` is already in client coordinates.
 */
#include "tests/support/drag_posting.h"

void PostMouseDrag(HWND window, POINT from, POINT toScreen) {
    POINT to = toScreen;
    ScreenToClient(window, &to);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 10, from.y + 10));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}
