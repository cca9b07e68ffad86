/*
 * Counts nested busy levels and changes the cursor only at the outermost one.
 */
#include "shell/word_busy_least.h"

namespace {
int gDepth = 0;
HCURSOR gSaved = nullptr;
}  // namespace

void SetBusyCursor(HWND window, uint32_t) {
    if (window) {
        // A nested save would store the wait cursor itself.
        if (gDepth++ == 0) gSaved = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    } else if (gDepth > 0 && --gDepth == 0) {
        SetCursor(gSaved);
        gSaved = nullptr;
    }
}

int GetBusyDepth() { return gDepth; }
