/*
 * Shows a view in a borderless window of a given client size, so that a test can read back what
 * was painted. The constructor ties window and view together and drains the message queue; the
 * window procedure finds the view in the window's user data and paints it. Repaint comes before
 * ReadPixels, which copies the pixels off the window.
 */
#include "tests/support/paint_test_window.h"

#include "layout/paint_pages.h"
#include "view/view_cursor.h"

namespace {

constexpr wchar_t kClassName[] = L"qlvPaintTestWindow";

LRESULT CALLBACK PaintTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        auto* view = reinterpret_cast<View*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (view) {
            PaintViewWindow(view);
            return 0;
        }
    }
    // Claims the erase as done, so the background isn't filled before the view paints.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOnce() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PaintTestProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    registered = RegisterClassW(&wc) != 0;
}

}  // namespace

PaintTestWindow::PaintTestWindow(View* view, int width, int height) {
    RegisterOnce();
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_POPUP, FALSE);
    window = CreateWindowExW(WS_EX_TOPMOST, kClassName, L"paint test", WS_POPUP | WS_VISIBLE, 0, 0, r.right - r.left,
                             r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return;
    // Both links are made before the messages are pumped, so a WM_PAINT dispatched there already
    // finds the view.
    view->window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

PaintTestWindow::~PaintTestWindow() {
    if (window) DestroyWindow(window);
}

void PaintTestWindow::Repaint() {
    // UpdateWindow delivers WM_PAINT directly, and GdiFlush finishes batched drawing before the
    // pixels are read.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    GdiFlush();
}

std::vector<COLORREF> PaintTestWindow::ReadPixels(int* width, int* height) const {
    RECT client = {};
    GetClientRect(window, &client);
    *width = client.right;
    *height = client.bottom;
    HDC screen = GetDC(window);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap and would yield
    // another.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, *width, *height);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, *width, *height, screen, 0, 0, SRCCOPY);
    std::vector<COLORREF> pixels(size_t(*width) * size_t(*height));
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x) pixels[size_t(y) * size_t(*width) + size_t(x)] = GetPixel(mem, x, y);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(window, screen);
    return pixels;
}
