/*
 * Works through the waiting window messages and answers 0 when Escape was among them, 1 otherwise;
 * a hook, when set, answers instead.
 */
#include "view/escape_poll_least.h"

#include <windows.h>

namespace {
EscapePollHook gHook = nullptr;
}  // namespace

void SetEscapePollHook(EscapePollHook hook) { gHook = hook; }

int PollForEscape() {
    if (gHook) return gHook();
    int result = 1;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessageW has taken the quit message off the queue, so it is posted again for the
            // outer message loop.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            result = 0;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return result;
}
