#include "shell/message_loop.h"

#include "shell/application_record.h"

namespace {
HWND gIdleTarget = nullptr;
constexpr UINT kMessageIdle = 1124;
}  // namespace

void SetIdleMessageTarget(HWND window) { gIdleTarget = window; }
HWND GetIdleMessageTarget() { return gIdleTarget; }

int RunMessageLoop(HWND) {
    MSG msg;
    for (;;) {
        // With work left the idle target gets its turn whenever the queue
        // is empty; without it the pump blocks.
        while (gIdleTarget && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!IsWindow(gIdleTarget)) {
                gIdleTarget = nullptr;
                break;
            }
            SendMessageW(gIdleTarget, kMessageIdle, 0, 0);
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) return got == 0 ? int(msg.wParam) : 0;
        HWND client = App().mdiClientWindow;
        if (client && TranslateMDISysAccel(client, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
