#include "shell/dialogs_shell_least.h"

namespace {
bool SentAsKeyMessage(unsigned vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return false;
    switch (vk) {
        case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LWIN: case VK_RWIN: case VK_CAPITAL: return false;
        default: return true;
    }
}
}  // namespace

unsigned KeyCodeWithModifiers(unsigned virtualKey) {
    unsigned code = virtualKey & 0xFF;
    if (GetKeyState(VK_SHIFT) & 0x8000) code |= 0x100;
    if (GetKeyState(VK_CONTROL) & 0x8000) code |= 0x200;
    if (GetKeyState(VK_MENU) & 0x8000) code |= 0x400;
    return code;
}

int PumpMessage(HWND) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
        PostQuitMessage(int(msg.wParam));
        return 0;
    }
    if (got == -1) return 0;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.hwnd && IsWindow(msg.hwnd) &&
        SentAsKeyMessage(unsigned(msg.wParam))) {
        const unsigned code = KeyCodeWithModifiers(unsigned(msg.wParam));
        SendMessageW(msg.hwnd, 1125, msg.wParam, LPARAM(uintptr_t(code) << 16));
    }
    return 1;
}


void ShowStripsFocus(int) {}
void DestroySplashWindow() {}
