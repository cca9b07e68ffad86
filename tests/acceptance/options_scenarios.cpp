// The options sheet's program page as a user changes it: a choice that
// takes effect at the next start must still be there at that start, and
// one that takes effect at once shows everywhere at once.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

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

namespace {

// The document window (its rulers, scroll bars and edges) as the screen
// shows it, the view inside it (the caret blinks there) left out.
ScreenPixels DocumentWindowEdges(ProgramSession& qlv) {
    HWND window = GetParent(qlv.View());
    ScreenPixels shown = CaptureWindowPixels(window, false);
    RECT outer, inner;
    GetWindowRect(window, &outer);
    GetWindowRect(qlv.View(), &inner);
    for (int y = inner.top - outer.top; y < inner.bottom - outer.top; ++y)
        for (int x = inner.left - outer.left; x < inner.right - outer.left; ++x)
            if (x >= 0 && y >= 0 && x < shown.width && y < shown.height) shown.pixels[size_t(y) * shown.width + x] = 0;
    return shown;
}

}  // namespace

// Another interface style chosen and confirmed shows at once in the
// document window: what it shows right after OK is what it shows when
// painted afresh.
TEST(AcceptanceOptions, AnotherInterfaceStyleShowsAtOnceInTheDocumentWindow) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels before = DocumentWindowEdges(qlv);

    qlv.Menu(L"E&xtras", L"&Options...");
    HWND options = qlv.WaitForWindow(L"Options");
    ASSERT_NE(options, nullptr);
    qlv.Press(VK_TAB, kCtrl);  // the program page
    ASSERT_TRUE(qlv.Settle());
    qlv.Press('S', kAlt);  // Interface &style
    qlv.Press(VK_DOWN);  // the style's list drops down at the current one
    qlv.Press(VK_DOWN);  // the next style
    qlv.Press(VK_RETURN);  // chosen; the list closes
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_RETURN);  // OK
    ASSERT_TRUE(qlv.WaitGone(options));
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels atOnce = DocumentWindowEdges(qlv);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_options_style_at_once.png"));

    RedrawWindow(qlv.Frame(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels afresh = DocumentWindowEdges(qlv);
    // Another style: the scroll bars and edges look otherwise (a repaint
    // alone changes a few pixels of the edge, not thousands).
    int changed = 0;
    for (size_t i = 0; i < afresh.pixels.size() && i < before.pixels.size(); ++i)
        changed += (afresh.pixels[i] & 0xFFFFFF) != (before.pixels[i] & 0xFFFFFF);
    ASSERT_GT(changed, 1000) << "the style chosen looks the same as the one before";
    EXPECT_TRUE(atOnce == afresh) << "parts of the document window kept the old style until painted again";
    EXPECT_EQ(qlv.Quit(), 0u);
}
