// Edit > Select All where the selection is not text: with cells of a table
// selected it takes the whole table (which then reaches another program by
// Copy), and in object mode every object of the drawing layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

bool EmptyClipboardNow() {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}


}  // namespace

TEST(AcceptanceSelectAll, ACellRangeWidensToTheWholeTable) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"table.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Words before.\\par"
                                      "\\trowd\\cellx2500\\cellx5000\\intbl north west\\cell north east\\cell\\row"
                                      "\\trowd\\cellx2500\\cellx5000\\intbl south west\\cell south east\\cell\\row"
                                      "\\pard Words after.\\par}"));
    ASSERT_TRUE(qlv.Start(L"table.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(EmptyClipboardNow());
    // Into the first cell, to the end of its text, then Shift+Right
    // selects it and its neighbour.
    qlv.Press(VK_HOME, kCtrl);
    qlv.Press(VK_DOWN);
    qlv.Press(VK_END);
    qlv.Press(VK_RIGHT, kShift);
    ASSERT_TRUE(qlv.Settle());
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(qlv.Settle());
    qlv.Menu(L"&Edit", L"&Copy");
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(WaitUntil([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }, 10000));
    const std::wstring text = ClipboardText();
    for (const wchar_t* cell : {L"north west", L"north east", L"south west", L"south east"})
        EXPECT_NE(text.find(cell), std::wstring::npos) << Narrow(cell) << " missing from: " << Narrow(text);
    EXPECT_EQ(text.find(L"Words"), std::wstring::npos) << "the table alone, not the text: " << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}

TEST(AcceptanceSelectAll, InObjectModeEveryObjectIsSelected) {
    ProgramSession qlv;
    // Two red rectangles side by side, 4200 twips apart, below the text.
    ASSERT_TRUE(qlv.Put(L"shapes.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Text above the shapes."
                        "{\\shp{\\*\\shpinst\\shpleft200\\shptop900\\shpright2000\\shpbottom2500\\shpbxcolumn\\shpbypara"
                        "\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}"
                        "{\\shp{\\*\\shpinst\\shpleft6200\\shptop900\\shpright8000\\shpbottom2500\\shpbxcolumn\\shpbypara"
                        "\\shpwr3\\shpz1{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}\\par}"));
    ASSERT_TRUE(qlv.Start(L"shapes.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    qlv.Menu(L"&Edit", L"Select O&bjects");
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels before = CaptureWindowPixels(qlv.View());
    // Where the rectangles stand: the rows and columns of red.
    int top = before.height, bottom = -1, left = before.width, right = -1;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if (before.At(x, y) == 0xFF0000) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GT(bottom, top) << "no rectangles on the page";
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels after = CaptureWindowPixels(qlv.View());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_select_all_objects.png"));
    // Each rectangle shows its selection (handles at its edges): pixels
    // changed around the left one and around the right one.
    const int middle = (left + right) / 2;
    int changedLeft = 0, changedRight = 0;
    for (int y = std::max(top - 8, 0); y <= std::min(bottom + 8, before.height - 1); ++y)
        for (int x = std::max(left - 8, 0); x <= std::min(right + 8, before.width - 1); ++x)
            if (before.At(x, y) != after.At(x, y)) ++(x < middle ? changedLeft : changedRight);
    EXPECT_GT(changedLeft, 0) << "the left rectangle is not selected";
    EXPECT_GT(changedRight, 0) << "the right rectangle is not selected";
    EXPECT_EQ(qlv.Quit(), 0u);
}
