// The options sheet's program page as a user changes it: a choice that
// takes effect at the next start must still be there at that start.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

namespace {

const char kLetter[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 A letter.\\par}";

// The height of the frame's tallest tool strip, 0 when it shows none.
int TallestStrip(HWND frame) {
    int tallest = 0;
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = L"";
        GetClassNameW(c, name, 32);
        RECT r;
        if (std::wstring(name) == L"DVCTLSTRIP" && IsWindowVisible(c) && GetWindowRect(c, &r) &&
            r.bottom - r.top > tallest)
            tallest = r.bottom - r.top;
    }
    return tallest;
}

// Extras > Options..., the program page, the Large buttons check switched,
// OK, then the program closed and started again; the strips' height then.
int SwitchLargeButtonsAndStartAgain(ProgramSession& qlv) {
    qlv.Menu(L"E&xtras", L"&Options...");
    HWND options = qlv.WaitForWindow(L"Options");
    if (!options) return -1;
    qlv.Press(VK_TAB, kCtrl);  // the program page
    qlv.Settle();
    qlv.Press('B', kAlt);      // Large &buttons (at the next start)
    qlv.Press(VK_RETURN);
    if (!qlv.WaitGone(options) || qlv.Quit() != 0) return -1;
    if (!qlv.Start(L"letter.rtf") || !qlv.WaitForView()) return -1;
    return TallestStrip(qlv.Frame());
}

}  // namespace

// "Large buttons (at the next start)" was lost at exit: the settings were
// written from the scale the running program had taken at its own start,
// so the buttons never grew (and, once large, never shrank again).
TEST(AcceptanceOptions, LargeButtonsChosenInTheOptionsShowAtTheNextStartAndGoAgain) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const int normal = TallestStrip(qlv.Frame());
    ASSERT_GT(normal, 0) << "no tool strip";

    const int large = SwitchLargeButtonsAndStartAgain(qlv);
    EXPECT_GT(large, normal + normal / 4) << "the buttons did not grow at the next start";
    EXPECT_EQ(SwitchLargeButtonsAndStartAgain(qlv), normal) << "the buttons did not shrink again";
    EXPECT_EQ(qlv.Quit(), 0u);
}
