// What the faces scenarios read off the screen: letters' ink (not the light
// grey guides of the text area) and the view's caret.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/acceptance/screen_pixels.h"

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

struct InkBand {
    int top, bottom, left, right;  // rows [top, bottom), columns [left, right]
};

// The bands of rows with ink on the paper, inside its edges (the caret's
// place left out), top to bottom.
inline std::vector<InkBand> InkBands(const ScreenPixels& p, const RECT& caret) {
    int paperLeft = -1, paperRight = -1, paperTop = -1;
    for (int x = 0; x < p.width; ++x)
        if (p.At(x, p.height / 2) == 0xFFFFFF) {
            if (paperLeft < 0) paperLeft = x;
            paperRight = x;
        }
    for (int y = 0; y < p.height && paperTop < 0 && paperLeft >= 0; ++y)
        if (p.At((paperLeft + paperRight) / 2, y) == 0xFFFFFF) paperTop = y;
    std::vector<InkBand> bands;
    bool open = false;
    for (int y = std::max(paperTop, 0) + 2; paperLeft >= 0 && y < p.height; ++y) {
        int left = -1, right = -1;
        for (int x = paperLeft + 2; x < paperRight - 1; ++x) {
            if (x >= caret.left - 1 && x <= caret.right + 1 && y >= caret.top && y < caret.bottom) continue;
            if (Ink(p.At(x, y))) {
                if (left < 0) left = x;
                right = x;
            }
        }
        if (left < 0) {
            open = false;
            continue;
        }
        if (!open) bands.push_back({y, y + 1, left, right});
        InkBand& b = bands.back();
        b.bottom = y + 1;
        b.left = std::min(b.left, left);
        b.right = std::max(b.right, right);
        open = true;
    }
    return bands;
}
