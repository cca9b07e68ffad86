// The display under Wine: a real window painted with GDI, pixels read back.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it Windows would keep asking for
        // WM_PAINT.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT all;
        GetClientRect(hwnd, &all);
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // The right and bottom edges are exclusive, so red covers x 10 to 59 and y 10 to 39. The
        // test probes (30, 25) inside and (5, 5) outside.
        RECT box = {10, 10, 60, 40};
        FillRect(dc, &box, red);
        DeleteObject(red);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        HFONT font = CreateFontW(-32, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        HGDIOBJ old = SelectObject(dc, font);
        TextOutW(dc, 80, 10, L"Hg", 2);
        // The font must be selected out before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

TEST(Display, WindowPaintsTextAndRectangle) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QlvDisplayTest";
    ASSERT_TRUE(RegisterClassW(&wc));
    // A popup without a border has a client area of the full 200 by 100, so the probed coordinates
    // match the painted ones.
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"display test", WS_POPUP | WS_VISIBLE,
                                0, 0, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // This sends WM_PAINT straight to PaintProc instead of waiting for the queue.
    UpdateWindow(hwnd);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

    // Paint once more into a memory bitmap through WM_PRINTCLIENT-free path:
    // read the window's own pixels.
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(dc, 30, 25), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    // Pure black pixels are counted; smoothed glyph edges are not.
    int dark = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 80; x < 140; ++x)
            if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++dark;
    EXPECT_GT(dark, 50) << "the text left no black pixels";
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
    // The class can be unregistered once its window is gone.
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}
