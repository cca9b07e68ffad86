// Right-to-left text in the real program: the caret stands where the
// letters are drawn, Left and Right move as the arrows point on the screen,
// a selection lights the letters it holds, and a click puts the caret at
// the letter under it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

RECT Caret(HWND view) {
    GUITHREADINFO info = {sizeof info};
    RECT none = {0, 0, 0, 0};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(view, nullptr), &info) || info.hwndCaret != view) return none;
    return info.rcCaret;
}

bool Dark(uint32_t c) { return (int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10 < 110; }

// The first and last columns with dark pixels between the rows, on the
// paper and with the caret left out; {-1, -1} without any.
std::pair<int, int> InkColumns(const ScreenPixels& p, int top, int bottom, const RECT& caret) {
    const int middle = (top + bottom) / 2;
    int paperLeft = -1, paperRight = -1;
    for (int x = 0; x < p.width; ++x)
        if (p.At(x, middle) == 0xFFFFFF) {
            if (paperLeft < 0) paperLeft = x;
            paperRight = x;
        }
    int first = -1, last = -1;
    for (int x = paperLeft + 1; paperLeft >= 0 && x < paperRight; ++x) {
        if (x >= caret.left - 1 && x <= caret.right) continue;
        for (int y = std::max(0, top); y < std::min(p.height, bottom); ++y)
            if (Dark(p.At(x, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    }
    return {first, last};
}

// Columns between the rows whose pixels differ between the two looks, the
// carets' places left out.
std::pair<int, int> ChangedColumns(const ScreenPixels& a, const ScreenPixels& b, int top, int bottom, const RECT& ca,
                                   const RECT& cb) {
    int first = -1, last = -1;
    for (int x = 0; x < std::min(a.width, b.width); ++x) {
        if ((x >= ca.left - 1 && x <= ca.right) || (x >= cb.left - 1 && x <= cb.right)) continue;
        for (int y = std::max(0, top); y < std::min(std::min(a.height, b.height), bottom); ++y)
            if (a.At(x, y) != b.At(x, y)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    }
    return {first, last};
}

// One right-aligned right-to-left paragraph of two Hebrew words, large,
// and a right-to-left table row of three cells of a letter each.
const char* const kHebrew =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\paperw12240\\paperh15840"
    "\\pard\\rtlpar\\qr{\\rtlch\\f0\\fs72 \\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501?}\\par"
    "\\trowd\\rtlrow\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl\\rtlpar\\fs48 \\u1488?\\cell \\u1489?\\cell "
    "\\u1490?\\cell\\row\\pard\\par}";

}  // namespace

TEST(AcceptanceRightToLeft, CaretKeysSelectionAndClicksFollowTheDrawnLetters) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"hebrew.rtf", kHebrew));
    ASSERT_TRUE(qlv.Start(L"hebrew.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND view = qlv.View();
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const RECT start = Caret(view);
    ASSERT_GT(start.bottom, start.top) << "no caret";
    const ScreenPixels before = CaptureWindowPixels(view);
    const auto ink = InkColumns(before, start.top, start.bottom, start);
    ASSERT_GE(ink.first, 0) << "the line shows no letters";
    const int letter = (ink.second - ink.first) / 9;  // nine characters on the line
    ASSERT_GT(letter, 4);
    // The paragraph's start is the right end of its letters.
    EXPECT_LE(std::abs(start.left - ink.second), letter / 2)
        << "caret at " << start.left << ", letters from " << ink.first << " to " << ink.second;

    // Left goes on into the text, to the left on the screen; Right comes back.
    qlv.Press(VK_LEFT);
    ASSERT_TRUE(qlv.Settle());
    const RECT one = Caret(view);
    EXPECT_LT(one.left, start.left - letter / 2);
    EXPECT_GT(one.left, start.left - 2 * letter);
    qlv.Press(VK_RIGHT);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(Caret(view).left, start.left);

    // Shift+Left four times selects the first word: the light falls on the
    // right part of the line, where that word is drawn.
    for (int i = 0; i < 4; ++i) qlv.Press(VK_LEFT, kShift);
    ASSERT_TRUE(qlv.Settle());
    const RECT word = Caret(view);
    const ScreenPixels selected = CaptureWindowPixels(view);
    SaveWindowAsPng(view, BuildOutputPath(L"right_to_left_selection.png"));
    const auto lit = ChangedColumns(before, selected, start.top, start.bottom, start, word);
    ASSERT_GE(lit.first, 0) << "the selection shows nothing";
    EXPECT_GE(lit.first, word.left - 2);
    EXPECT_LE(lit.second, start.left + 2);
    EXPECT_GT(lit.second - lit.first, 3 * letter);

    // A click a little right of the line's left end puts the caret near
    // there, at the end of the second word's letters drawn left of it.
    const int clickX = ink.first + letter + letter / 3;
    qlv.Click(view, clickX, (start.top + start.bottom) / 2);
    ASSERT_TRUE(qlv.Settle());
    const RECT clicked = Caret(view);
    EXPECT_LE(std::abs(clicked.left - clickX), letter) << "clicked at " << clickX << ", caret at " << clicked.left;

    // Down goes into the row's first cell, on the right; a click on the
    // letter of the cell on the left puts the caret in that cell.
    qlv.Press(VK_DOWN);
    ASSERT_TRUE(qlv.Settle());
    const RECT firstCell = Caret(view);
    ASSERT_GE(firstCell.top, start.bottom) << "Down did not reach the table";
    const auto cells = InkColumns(CaptureWindowPixels(view), firstCell.top, firstCell.bottom, firstCell);
    ASSERT_GE(cells.first, 0);
    EXPECT_GT(firstCell.left, cells.first + 2 * letter) << "the first cell stands on the left";
    qlv.Click(view, cells.first + 1, (firstCell.top + firstCell.bottom) / 2);
    ASSERT_TRUE(qlv.Settle());
    const RECT lastCell = Caret(view);
    EXPECT_LE(std::abs(lastCell.left - cells.first), 2 * letter)
        << "clicked at " << cells.first << ", caret at " << lastCell.left;
    EXPECT_EQ(qlv.Quit(), 0u);
}
