#include "shell/layout2_busy_least.h"

namespace {
int gBusyDepth = 0;
int gBusyEntries = 0;
uint32_t gBusyText = 0;
HCURSOR gSavedCursor = nullptr;
}  // namespace

void SetBusyCursor(HWND window, uint32_t textId) {
    if (window) {
        if (gBusyDepth++ == 0) gSavedCursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        gBusyText = textId;
        ++gBusyEntries;
        return;
    }
    if (gBusyDepth == 0) return;
    if (--gBusyDepth == 0) {
        SetCursor(gSavedCursor);
        gBusyText = 0;
    }
}

int GetBusyDepth() { return gBusyDepth; }
uint32_t GetBusyTextId() { return gBusyText; }
int GetBusyEntryCount() { return gBusyEntries; }

int IsKeyInputPending(HWND window) {
    MSG msg;
    return PeekMessageW(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | PM_NOYIELD) ? 1 : 0;
}
