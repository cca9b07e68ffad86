// What a new user meets going through the program's windows: toolbar
// buttons under the pointer, the object commands, the dialogs' OK and
// Cancel.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

const char kLetter[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
    "Dear reader, this letter has a first line.\\par A second line.\\par}";

// The pointer rests at a point of a window's client area, as a hand leaves it.
void PointAt(ProgramSession& qlv, HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    qlv.Settle();
}

}  // namespace

// The pointer passes over every button of the Standard toolbar and leaves
// it: each button repaints as the pointer comes and goes, and the toolbar
// looks as it did before (a repainted button drew a plain grey box over
// the toolbar's shaded face).
TEST(AcceptanceToolbars, ButtonsUnderThePointerKeepTheToolbarsFace) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND standard = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Standard");
    ASSERT_NE(standard, nullptr) << "no Standard toolbar";
    // A selection, so that Cut and Copy can be hot too.
    qlv.Press(VK_END, kShift);
    RECT strip;
    GetClientRect(standard, &strip);
    PointAt(qlv, qlv.View(), 200, 300);
    const ScreenPixels before = CaptureWindowPixels(standard, true);
    ASSERT_GT(before.width, 0);
    for (int x = 4; x < strip.right; x += 6) PointAt(qlv, standard, x, strip.bottom / 2);
    PointAt(qlv, qlv.View(), 200, 300);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels after = CaptureWindowPixels(standard, true);
    SaveWindowAsPng(standard, BuildOutputPath(L"ux_standard_strip_after_pointer.png"));
    ASSERT_EQ(after.width, before.width);
    int changed = 0, firstX = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.At(x, y) != before.At(x, y)) {
                ++changed;
                if (firstX < 0) firstX = x;
            }
    EXPECT_EQ(changed, 0) << "the toolbar changed where the pointer passed, first at x=" << firstX;
    EXPECT_EQ(qlv.Quit(), 0u);
}
