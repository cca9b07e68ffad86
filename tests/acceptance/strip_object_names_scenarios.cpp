// The Drawing toolbar's object-name box as a user meets it: View >
// Toolbars shows the toolbar, and its box drops down and takes a choice.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

TEST(AcceptanceObjectNames, TheDrawingToolbarHoldsTheObjectNameBox) {
    ProgramSession qlv;
    // A red text box named Sunflower below the text.
    ASSERT_TRUE(qlv.Put(L"named.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Text above the shape."
                        "{\\shp{\\*\\shpinst\\shpleft2000\\shptop900\\shpright5000\\shpbottom2500\\shpbxcolumn"
                        "\\shpbypara\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fillColor}{\\sv 255}}"
                        "{\\sp{\\sn wzName}{\\sv Sunflower}}{\\shptxt \\pard Boxed words\\par}}}\\par}"));
    ASSERT_TRUE(qlv.Start(L"named.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());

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
    // where the strip's own face begins), and a choice closes it.
    const ScreenPixels strip = CaptureWindowPixels(drawing);
    const int y = strip.height / 2;
    const uint32_t face = strip.At(strip.width - 1, y);
    int boxEnd = strip.width - 1;
    while (boxEnd > 0 && strip.At(boxEnd, y) == face) --boxEnd;
    ASSERT_GT(boxEnd, 20) << "no box on the toolbar";
    qlv.Click(drawing, boxEnd - 8, y);
    ASSERT_TRUE(qlv.Settle());
    ASSERT_NE(qlv.FindProgramWindowOfClass(L"DVCOMBOLB"), nullptr) << "the box did not drop down";
    qlv.Press(VK_DOWN);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_object_name_box.png"));
    EXPECT_EQ(qlv.Quit(), 0u);
}
