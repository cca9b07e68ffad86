/*
 * Swaps the cursor only when the nesting count leaves zero or returns to it; an end without a
 * begin changes nothing.
 */
#include "shell/rtf_busy_least.h"

namespace {
int gNesting = 0;
HCURSOR gPrevious = nullptr;
}  // namespace

void SetBusyCursor(HWND window, int) {
    if (window) {
        if (gNesting++ == 0) gPrevious = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
        return;
    }
    if (gNesting == 0) return;
    if (--gNesting == 0) SetCursor(gPrevious ? gPrevious : LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

int BusyNesting() { return gNesting; }
