// Right-to-left text in the real program: the caret stands where the
// letters are drawn, Left and Right move as the arrows point on the screen,
// a selection lights the letters it holds, and a click puts the caret at
// the letter under it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/faces_screen_marks.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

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
            if (Ink(p.At(x, y))) {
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

namespace {

// Runs of columns with ink between the rows, on the paper, left to right.
std::vector<std::pair<int, int>> InkGroups(const ScreenPixels& p, int top, int bottom, const RECT& caret) {
    const auto span = InkColumns(p, top, bottom, caret);
    std::vector<std::pair<int, int>> groups;
    for (int x = span.first; span.first >= 0 && x <= span.second; ++x) {
        bool ink = false;
        if (!(x >= caret.left - 1 && x <= caret.right))
            for (int y = std::max(0, top); y < std::min(p.height, bottom) && !ink; ++y) ink = Ink(p.At(x, y));
        if (!ink) continue;
        if (!groups.empty() && groups.back().second == x - 1) groups.back().second = x;
        else groups.push_back({x, x});
    }
    return groups;
}

bool ColumnsDiffer(const ScreenPixels& a, const ScreenPixels& b, int left, int right, int top, int bottom) {
    for (int x = left; x <= right; ++x)
        for (int y = std::max(0, top); y < std::min(a.height, bottom); ++y)
            if (a.At(x, y) != b.At(x, y)) return true;
    return false;
}

// Two right-aligned right-to-left lines of Hebrew, the second longer; then
// Hebrew around a number: drawn from the right, the number reading left to
// right inside it.
const char* const kLines =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\paperw12240\\paperh15840"
    "\\pard\\rtlpar\\qr{\\rtlch\\f0\\fs56 \\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501?}\\par"
    "\\pard\\rtlpar\\qr{\\rtlch\\f0\\fs56 \\u1488?\\u1489?\\u1490?\\u1491?\\u1492? \\u1493?\\u1494?\\u1495?\\u1496?"
    "\\u1497?\\u1499?\\u1500?}\\par"
    "\\pard\\f0\\fs56 \\u1488?\\u1489? 123 \\u1490?\\u1491?\\par}";

}  // namespace

// Up and Down keep the caret's column as drawn: from three letters into the
// first line, Down lands three letters into the second, where it is drawn
// (both lines end at the right); a selection from the Hebrew into the number
// lights the letters it holds, in two pieces, and not the digits between.
TEST(AcceptanceRightToLeft, UpDownKeepTheDrawnColumnAndMixedSelectionsLightTheirLetters) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"lines.rtf", kLines));
    ASSERT_TRUE(qlv.Start(L"lines.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND view = qlv.View();
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const RECT start = Caret(view);
    ASSERT_GT(start.bottom, start.top) << "no caret";
    const auto ink = InkColumns(CaptureWindowPixels(view), start.top, start.bottom, start);
    ASSERT_GE(ink.first, 0);
    const int letter = (ink.second - ink.first) / 9;
    ASSERT_GT(letter, 4);
    for (int i = 0; i < 3; ++i) qlv.Press(VK_LEFT);
    ASSERT_TRUE(qlv.Settle());
    const RECT first = Caret(view);
    EXPECT_LT(first.left, start.left - 2 * letter);
    qlv.Press(VK_DOWN);
    ASSERT_TRUE(qlv.Settle());
    const RECT down = Caret(view);
    SaveWindowAsPng(view, BuildOutputPath(L"right_to_left_down.png"));
    // The caret's height is rounded to pixels on its own, so it may reach a
    // pixel into the line below.
    ASSERT_GE(down.top, first.bottom - 1) << "Down did not reach the second line";
    EXPECT_LE(std::abs(down.left - first.left), letter) << "column " << first.left << ", after Down " << down.left;
    qlv.Press(VK_UP);
    ASSERT_TRUE(qlv.Settle());
    const RECT up = Caret(view);
    EXPECT_EQ(up.top, first.top);
    EXPECT_LE(std::abs(up.left - first.left), letter / 2) << "column " << first.left << ", after Up " << up.left;

    // From the second line's end, drawn at its left, Up goes to the left
    // end of the shorter first line, not to its start at the right.
    qlv.Press(VK_DOWN);
    qlv.Press(VK_END);
    ASSERT_TRUE(qlv.Settle());
    const RECT secondEnd = Caret(view);
    EXPECT_LT(secondEnd.left, ink.first) << "the second line is longer on the left";
    qlv.Press(VK_UP);
    ASSERT_TRUE(qlv.Settle());
    const RECT firstLeft = Caret(view);
    EXPECT_EQ(firstLeft.top, first.top);
    EXPECT_LE(std::abs(firstLeft.left - ink.first), letter) << "letters from " << ink.first << ", after Up " << firstLeft.left;

    // A click right of the first line, beside its right end, puts the
    // caret at its start, where it is drawn.
    qlv.Click(view, start.left + 3 * letter, (first.top + first.bottom) / 2);
    ASSERT_TRUE(qlv.Settle());
    const RECT beside = Caret(view);
    EXPECT_EQ(beside.top, first.top);
    EXPECT_LE(std::abs(beside.left - start.left), letter / 2) << "line starts at " << start.left << ", caret at " << beside.left;

    // The third line: its start (alef) is drawn at the right end.
    qlv.Press(VK_DOWN);
    qlv.Press(VK_DOWN);
    qlv.Press(VK_HOME);
    ASSERT_TRUE(qlv.Settle());
    const RECT third = Caret(view);
    const ScreenPixels before = CaptureWindowPixels(view);
    const auto groups = InkGroups(before, third.top, third.bottom, third);
    // dalet gimel 1 2 3 bet alef, from the left.
    ASSERT_EQ(groups.size(), 7u) << "the line's letters";
    // Shift+click between "1" and "2": the selection holds alef, bet, the
    // blank and "1".
    keybd_event(VK_SHIFT, 0, 0, 0);
    qlv.Click(view, (groups[2].second + groups[3].first) / 2, (third.top + third.bottom) / 2);
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels selected = CaptureWindowPixels(view);
    SaveWindowAsPng(view, BuildOutputPath(L"right_to_left_mixed_selection.png"));
    const int top = third.top, bottom = third.bottom;
    EXPECT_TRUE(ColumnsDiffer(before, selected, groups[2].first, groups[2].second, top, bottom)) << "\"1\" is not lit";
    EXPECT_FALSE(ColumnsDiffer(before, selected, groups[3].first, groups[4].second, top, bottom)) << "\"23\" is lit";
    EXPECT_TRUE(ColumnsDiffer(before, selected, groups[5].first, groups[6].second, top, bottom)) << "the Hebrew is not lit";
    EXPECT_FALSE(ColumnsDiffer(before, selected, groups[0].first, groups[1].second, top, bottom)) << "gimel dalet are lit";
    EXPECT_EQ(qlv.Quit(), 0u);
}
