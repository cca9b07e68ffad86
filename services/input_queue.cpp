#include "services/input_queue.h"
#include "base/thread_roles.h"

#include "services/application_record.h"

namespace {

HWND gIdleTarget = nullptr;

}  // namespace

void SetIdleMessageTarget(HWND window) { gIdleTarget = window; }
HWND GetIdleMessageTarget() { return gIdleTarget; }

bool IsMessagePending() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

bool IsMouseMovePending() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) != 0;
}

bool IsKeyInputPending() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_KEYFIRST, 0x108, PM_NOREMOVE) != 0;
}

void FlushKeyMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, 0x108, PM_REMOVE)) {
    }
}

namespace {

EscapePollHook gHook = nullptr;

// Input and menu commands are what a long operation must not act on; a
// window's other messages (paint, timers, sizes) keep it alive.
bool IsInputOrCommand(const MSG& msg) {
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) return true;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) return true;
    if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) return true;
    if (msg.message == WM_COMMAND && HIWORD(msg.wParam) == 0) return true;
    return msg.message == WM_SYSCOMMAND;
}

bool IsFrameMessage(const MSG& msg) {
    HWND frame = App().frameWindow;
    return frame && (msg.hwnd == frame || IsChild(frame, msg.hwnd));
}

}  // namespace

void SetEscapePollHook(EscapePollHook hook) { gHook = hook; }

// The frame's messages are dispatched but for its menu and accelerator
// commands. Other windows' input and commands are dropped; their other
// messages are dispatched, and WM_QUIT is put back for the main loop.
int PollForEscape() {
    // Only the main thread has the program's input.
    if (IsOffMainThread()) return 1;
    if (gHook) return gHook();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return 0;
        if (msg.message == WM_PAINT) {
            DispatchMessageW(&msg);
            break;
        }
        if (IsFrameMessage(msg)) {
            if (msg.message == WM_COMMAND && HIWORD(msg.wParam) == 0) continue;
        } else if (IsInputOrCommand(msg)) {
            continue;
        }
        DispatchMessageW(&msg);
    }
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return 1;
}
