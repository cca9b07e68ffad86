// The Drawing toolbar's object-name box as a user meets it: View >
// Toolbars shows the toolbar, its box drops down with the names of the
// document's objects, and a name chosen from it is gone to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// The rows an open list shows: bands of rows that hold anything but the
// white of the list (text, or the highlight of the row chosen), top to
// bottom, inside its frame.
std::vector<std::pair<int, int>> ListRows(const ScreenPixels& p) {
    std::vector<std::pair<int, int>> rows;
    bool inRow = false;
    for (int y = 2; y < p.height - 2; ++y) {
        bool ink = false;
        for (int x = 3; x < p.width - 3 && !ink; ++x) ink = p.At(x, y) != 0xFFFFFF;
        if (ink && !inRow) rows.push_back({y, y});
        if (ink) rows.back().second = y;
        inRow = ink;
    }
    return rows;
}

// Pixels of the view in pure red, the fill of the named box.
int RedPixels(HWND view) {
    const ScreenPixels p = CaptureWindowPixels(view);
    int red = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) red += p.At(x, y) == 0xFF0000;
    return red;
}

}  // namespace

TEST(AcceptanceObjectNames, TheBoxListsTheNamedObjectsAndGoesToTheOneChosen) {
    ProgramSession qlv;
    // A table on the first page, and on the third a red text box named
    // Sunflower and a blue rectangle named Bluebell.
    ASSERT_TRUE(qlv.Put(
        L"named.rtf",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard The first page.\\par"
        "\\trowd\\cellx3000\\cellx6000\\intbl one\\cell two\\cell\\row"
        "\\trowd\\cellx3000\\cellx6000\\intbl three\\cell four\\cell\\row"
        "\\pard The table's end.\\page The second page.\\page Text above the shapes."
        "{\\shp{\\*\\shpinst\\shpleft2000\\shptop900\\shpright5000\\shpbottom2500\\shpbxcolumn"
        "\\shpbypara\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fillColor}{\\sv 255}}"
        "{\\sp{\\sn wzName}{\\sv Sunflower}}{\\shptxt \\pard Boxed words\\par}}}"
        "{\\shp{\\*\\shpinst\\shpleft6000\\shptop900\\shpright7000\\shpbottom2000\\shpbxcolumn"
        "\\shpbypara\\shpwr3\\shpz1{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 16711680}}"
        "{\\sp{\\sn wzName}{\\sv Bluebell}}}}\\par}"));
    ASSERT_TRUE(qlv.Start(L"named.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_EQ(RedPixels(qlv.View()), 0) << "the third page's box shows at the start";

    // View > Toolbars...: the last toolbar of the list, Drawing, switched on.
    qlv.Menu(L"&View", L"Tool&bars...");
    HWND dialog = qlv.WaitForWindow(L"Toolbars");
    ASSERT_NE(dialog, nullptr);
    qlv.Press(VK_END);
    qlv.Press(VK_SPACE);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
    HWND drawing = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Drawing");
    ASSERT_NE(drawing, nullptr) << "no Drawing toolbar";
    ASSERT_TRUE(IsWindowVisible(drawing));

    // Its box drops down (a click on its arrow, at the box's right end:
    // where the strip's own face begins), listing the names and the
    // placeholder.
    const ScreenPixels strip = CaptureWindowPixels(drawing);
    const int y = strip.height / 2;
    const uint32_t face = strip.At(strip.width - 1, y);
    int boxEnd = strip.width - 1;
    while (boxEnd > 0 && strip.At(boxEnd, y) == face) --boxEnd;
    ASSERT_GT(boxEnd, 20) << "no box on the toolbar";
    qlv.Click(drawing, boxEnd - 8, y);
    ASSERT_TRUE(qlv.Settle());
    HWND list = qlv.FindProgramWindowOfClass(L"DVCOMBOLB");
    ASSERT_NE(list, nullptr) << "the box did not drop down";
    const ScreenPixels shown = CaptureWindowPixels(list);
    SaveWindowAsPng(list, BuildOutputPath(L"acceptance_object_name_list.png"));
    // The table's name, Sunflower, Bluebell, and the placeholder.
    const std::vector<std::pair<int, int>> rows = ListRows(shown);
    ASSERT_EQ(rows.size(), 4u) << "the list does not show the document's names";

    // A click on the second name goes to that box: the view shows the
    // third page with it.
    qlv.Click(list, shown.width / 2, (rows[1].first + rows[1].second) / 2);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_object_name_box.png"));
    EXPECT_GT(RedPixels(qlv.View()), 100) << "the view did not go to the box chosen";
    EXPECT_EQ(qlv.Quit(), 0u);
}
