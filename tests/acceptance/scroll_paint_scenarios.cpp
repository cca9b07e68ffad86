// Scrolling as a user sees it in Page Layout: Ctrl+Home and Page Up come
// back to where the document opened, and what a scroll moves on the screen
// matches what the window paints fresh beside it (the dotted text
// boundaries keep one rhythm down the page).
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

constexpr uint32_t kDot = 0xC0C0C0;  // the boundaries' dots on white paper

std::string HeaderAndManyLines() {
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840"
        "{\\header\\pard\\f0\\fs20 The running head.\\par}\\pard\\f0\\fs24 ";
    for (int k = 1; k <= 90; ++k) rtf += "Line " + std::to_string(k) + " of the scrolled text.\\par ";
    return rtf + "}";
}

// Whether the two captures agree outside the caret (which blinks).
bool SameOutsideCaret(const ScreenPixels& a, const ScreenPixels& b, RECT caret) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const bool inCaret = x >= caret.left - 1 && x <= caret.right && y >= caret.top - 1 && y <= caret.bottom;
            if (!inCaret && a.At(x, y) != b.At(x, y)) return false;
        }
    return true;
}

int FirstPaperRow(const ScreenPixels& p) {
    for (int y = 0; y < p.height; ++y)
        if (p.At(p.width / 2, y) == 0xFFFFFF) return y;
    return -1;
}

// The dotted lines of the capture, down and across: a dot is a grey pixel
// with white on its four sides (solid lines and letters are left out).
// Along one line every dot falls on rows (columns) of one parity; a line
// whose dots change parity was put together from paints that disagree.
// Gives the number of dotted lines and says where the first break stands.
int DottedLines(const ScreenPixels& p, std::string* breaks) {
    const auto white = [&](int x, int y) { return p.At(x, y) == 0xFFFFFF; };
    const auto dot = [&](int x, int y) {
        return p.At(x, y) == kDot && white(x - 1, y) && white(x + 1, y) && white(x, y - 1) && white(x, y + 1);
    };
    int lines = 0;
    for (int x = 1; x + 1 < p.width; ++x) {
        int dots[2] = {0, 0}, first[2] = {-1, -1};
        for (int y = 1; y + 1 < p.height; ++y)
            if (dot(x, y)) {
                ++dots[y & 1];
                if (first[y & 1] < 0) first[y & 1] = y;
            }
        if (dots[0] + dots[1] < 40) continue;
        ++lines;
        if (dots[0] && dots[1] && breaks->empty())
            *breaks = "the line down at x " + std::to_string(x) + " has " + std::to_string(dots[0]) + " dots on even rows (from " +
                      std::to_string(first[0]) + ") and " + std::to_string(dots[1]) + " on odd rows (from " +
                      std::to_string(first[1]) + ")";
    }
    for (int y = 1; y + 1 < p.height; ++y) {
        int dots[2] = {0, 0};
        for (int x = 1; x + 1 < p.width; ++x)
            if (dot(x, y)) ++dots[x & 1];
        if (dots[0] + dots[1] < 40) continue;
        ++lines;
        if (dots[0] && dots[1] && breaks->empty())
            *breaks = "the line across at y " + std::to_string(y) + " has dots on even and odd columns";
    }
    return lines;
}

// The view's vertical scroll bar (a sibling of the view).
HWND VerticalBar(HWND view) {
    for (HWND w = FindWindowExW(GetParent(view), nullptr, L"DVSCROLLBAR", nullptr); w;
         w = FindWindowExW(GetParent(view), w, L"DVSCROLLBAR", nullptr))
        if (IsWindowVisible(w) && (GetWindowLongW(w, GWL_STYLE) & SBS_VERT)) return w;
    return nullptr;
}

}  // namespace

TEST(AcceptanceScrolling, CtrlHomeAndPageUpComeBackToTheOpeningViewAndScrolledBoundariesKeepTheirDots) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"head.rtf", HeaderAndManyLines()));
    ASSERT_TRUE(qlv.Start(L"head.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    HWND view = qlv.View();
    const ScreenPixels opened = CaptureWindowPixels(view);
    std::string breaks;
    ASSERT_GE(DottedLines(opened, &breaks), 3) << "the text boundaries do not show";
    EXPECT_EQ(breaks, "") << "as opened";

    // Ctrl+Home at the document's start leaves the window as it opened.
    const RECT caretBefore = ViewCaret(view);
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels home = CaptureWindowPixels(view);
    EXPECT_EQ(FirstPaperRow(home), FirstPaperRow(opened)) << "Ctrl+Home moved the page's top edge";
    RECT caret = ViewCaret(view);
    UnionRect(&caret, &caret, &caretBefore);
    EXPECT_TRUE(SameOutsideCaret(opened, home, caret));
    SaveWindowAsPng(view, BuildOutputPath(L"acceptance_scroll_ctrl_home.png"));
    // A page down and up again: the top of the scroll comes back there too.
    qlv.Press(VK_NEXT);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_PRIOR);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels back = CaptureWindowPixels(view);
    EXPECT_EQ(FirstPaperRow(back), FirstPaperRow(opened)) << "Page Up stopped elsewhere than the opening view";
    caret = ViewCaret(view);
    UnionRect(&caret, &caret, &caretBefore);
    EXPECT_TRUE(SameOutsideCaret(opened, back, caret));

    // At 105 % a line of the scroll bar is 17 pixels: the window moves what
    // it shows by an odd amount and paints the strip that comes in.
    qlv.Menu(L"&View", L"&Zoom...");
    HWND dialog = qlv.WaitForWindow(L"Zoom");
    ASSERT_NE(dialog, nullptr);
    qlv.Press(VK_HOME);
    qlv.Press(VK_END, kShift);
    qlv.Type(L"105");
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
    HWND bar = VerticalBar(view);
    ASSERT_NE(bar, nullptr);
    RECT r;
    GetClientRect(bar, &r);
    const int first = FirstPaperRow(CaptureWindowPixels(view));
    for (int i = 0; i < 3; ++i) qlv.Click(bar, r.right / 2, r.bottom - r.right / 2);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels scrolled = CaptureWindowPixels(view);
    SaveWindowAsPng(view, BuildOutputPath(L"acceptance_scroll_lines_105.png"));
    EXPECT_LT(FirstPaperRow(scrolled), first) << "the scroll bar's arrow did not scroll";
    breaks.clear();
    EXPECT_GE(DottedLines(scrolled, &breaks), 2);
    EXPECT_EQ(breaks, "") << "after three lines down";
    EXPECT_EQ(qlv.Quit(), 0u);
}
