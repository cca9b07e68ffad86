// What the faces scenarios read off the screen: letters' ink (not the light
// grey guides of the text area) and the view's caret.
#pragma once
#include <windows.h>

#include <cstdint>

inline bool Ink(uint32_t c) {
    return (int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10 < 110;
}

// The caret's rectangle in the view's client area; empty when it has none.
inline RECT Caret(HWND view) {
    GUITHREADINFO info = {sizeof info};
    RECT none = {0, 0, 0, 0};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(view, nullptr), &info) || info.hwndCaret != view) return none;
    return info.rcCaret;
}
