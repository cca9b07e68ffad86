// A control window answers WM_NCPAINT itself only when it has no frame to
// paint: a bordered one still gets its border from the system.
#include <gtest/gtest.h>
#include <windows.h>

#include "controls/window_services.h"
#include "services/application_record.h"
#include "tests/controls/controls_fixture.h"

namespace {

class FramePaint : public ControlsTest {};

COLORREF PixelOnScreen(HWND window, int x, int y) {
    HDC dc = GetWindowDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

}  // namespace

TEST_F(FramePaint, BorderedControlsKeepTheirFrameAndFramelessOnesAreKnown) {
    HWND parent = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, App().instance, nullptr);
    ASSERT_NE(parent, nullptr);
    struct Case {
        DWORD style, exStyle;
        bool frameless;
    };
    const Case cases[] = {
        {WS_CHILD | WS_VISIBLE, 0, true},
        {WS_CHILD | WS_VISIBLE | WS_BORDER, 0, false},
        {WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, false},
        {WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, false},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindowExW(c.exStyle, L"DVSTATIC", L"", c.style, 20, 20, 120, 60, parent, HMENU(1),
                                 App().instance, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(HasNoNonClientArea(w), c.frameless) << c.style << " " << c.exStyle;
        if (c.style & WS_BORDER) {
            // The border is painted black by the system, over a frame filled white first.
            HDC dc = GetWindowDC(w);
            RECT all = {0, 0, 120, 60};
            FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
            ReleaseDC(w, dc);
            RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            EXPECT_NE(PixelOnScreen(w, 0, 30), RGB(255, 255, 255));
        }
        DestroyWindow(w);
    }
    // A top-level window always gets the system's frame painting.
    EXPECT_FALSE(HasNoNonClientArea(parent));
    DestroyWindow(parent);
}
