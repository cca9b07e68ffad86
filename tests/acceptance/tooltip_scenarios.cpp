// Tool tips of the strip buttons when the mouse comes from the document:
// the view's check of a resting pointer must not take away the tip of a
// button the pointer has moved on to.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/program_launch.h"

namespace {

// The frame's visible docked strip with this title, or null.
HWND DockedStrip(HWND frame, const wchar_t* title) {
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = L"", text[64] = L"";
        GetClassNameW(c, name, 32);
        GetWindowTextW(c, text, 64);
        if (wcscmp(name, L"DVCTLSTRIP") == 0 && wcscmp(text, title) == 0 && IsWindowVisible(c)) return c;
    }
    return nullptr;
}

// The pointer moved there as a mouse moves it.
void MoveMouseTo(POINT screen) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

// The pointer crosses the grey beside the page and comes to rest on a
// button of the Standard strip at once: the button's tip shows, near the
// pointer. (The view replayed the pointer's last move there half a second
// later, saw it off the page and hid every tip, the button's waiting one too.)
TEST(AcceptanceToolTips, AButtonReachedStraightFromTheDocumentShowsItsTip) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi Dear reader,\\par a short letter.\\par}"));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND standard = DockedStrip(qlv.Frame(), L"Standard");
    ASSERT_NE(standard, nullptr);
    HWND tip = FindWindowW(L"DVTOOLTIP", nullptr);
    ASSERT_NE(tip, nullptr) << "the program's tip window";

    // A point of the view beside the page: the grey, not the paper.
    RECT client;
    GetClientRect(qlv.View(), &client);
    POINT grey = {3, client.bottom / 2};
    ClientToScreen(qlv.View(), &grey);
    HDC screen = GetDC(nullptr);
    const COLORREF seen = GetPixel(screen, grey.x, grey.y);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(seen, RGB(255, 255, 255)) << "the point must lie beside the page";

    RECT strip;
    GetWindowRect(standard, &strip);
    const POINT button = {strip.left + 24 * 2 + 14, (strip.top + strip.bottom) / 2};
    for (int pass = 0; pass < 2; ++pass) {
        // A second pass after the tip has gone: the same holds each time.
        MoveMouseTo(grey);
        ASSERT_TRUE(qlv.Settle());
        MoveMouseTo(button);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(tip) != FALSE; }, 10000)) << "pass " << pass;
        RECT t;
        GetWindowRect(tip, &t);
        EXPECT_LT(std::abs(t.top - (button.y + 22)), 30) << "near the pointer, pass " << pass;
        if (pass == 0) {
            MoveMouseTo(grey);
            EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(tip) == FALSE; }, 10000)) << "the tip goes";
        }
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}
