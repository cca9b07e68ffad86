#include "shell/services/input_queue.h"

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
