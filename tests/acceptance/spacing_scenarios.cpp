// Paragraph spacing in the real program: items of a list whose style asks
// for contextual spacing stand tight, and the space after the list stays.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/faces_screen_marks.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

// Three items of one style with 24 points after each and contextual
// spacing, then a paragraph of another style: between the items only the
// lines' own leading, after the last item the 24 points (32 pixels at the
// view's 100 %).
TEST(AcceptanceSpacing, ContextualSpacingKeepsAListTight) {
    ProgramSession qlv;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                      "{\\stylesheet{\\s0 Normal;}{\\s1 Item;}}\\paperw12240\\paperh15840";
    for (const char* item : {"One", "Two", "Three"})
        rtf += std::string("\\pard\\plain\\s1\\contextualspace\\sa480\\fs48 ") + item + "\\par";
    rtf += "\\pard\\plain\\s0\\fs48 After\\par}";
    ASSERT_TRUE(qlv.Put(L"list.rtf", rtf));
    ASSERT_TRUE(qlv.Start(L"list.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND view = qlv.View();
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels shown = CaptureWindowPixels(view);
    SaveWindowAsPng(view, BuildOutputPath(L"contextual_spacing.png"));
    const std::vector<InkBand> bands = InkBands(shown, Caret(view));
    ASSERT_GE(bands.size(), 4u);
    const int itemStep = bands[1].top - bands[0].top, secondStep = bands[2].top - bands[1].top;
    const int afterStep = bands[3].top - bands[2].top;
    EXPECT_NEAR(itemStep, secondStep, 2);
    EXPECT_NEAR(afterStep - itemStep, 32, 4) << "items " << itemStep << ", after the list " << afterStep;
    EXPECT_EQ(qlv.Quit(), 0u);
}
