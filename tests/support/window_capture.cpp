#include "tests/support/window_capture.h"

#include "tests/support/png_writer.h"

bool SaveScreenRectAsPng(const RECT& area, const std::wstring& path) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    const bool saved = SaveBitmapAsPng(memory, w, h, path);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return saved;
}

bool SaveWindowAsPng(HWND window, const std::wstring& path) {
    RECT r;
    if (!GetWindowRect(window, &r)) return false;
    return SaveScreenRectAsPng(r, path);
}
