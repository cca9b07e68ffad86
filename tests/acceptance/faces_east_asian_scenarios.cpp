// East Asian text in the real program: a phonetic guide's reading stands
// small above its base, and a paragraph that asks for it puts space between
// East Asian text and a Latin word.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/faces_screen_marks.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// The document's start as shown: its bands of ink, the picture saved.
std::vector<InkBand> BandsAtStart(ProgramSession& qlv, const wchar_t* picture) {
    if (!qlv.WaitForView()) return {};
    HWND view = qlv.View();
    qlv.Press(VK_HOME, kCtrl);
    if (!qlv.Settle()) return {};
    const ScreenPixels shown = CaptureWindowPixels(view);
    SaveWindowAsPng(view, BuildOutputPath(picture));
    return InkBands(shown, Caret(view));
}

}  // namespace

// tika_testWORD_phonetic.doc: "東京" with the reading "とうきょう" in an
// EQ \o\ad field. The reading shows as a band of smaller letters above the
// base, apart from it and centred over it (it stood inline before it).
TEST(AcceptanceEastAsian, APhoneticGuideStandsSmallAboveItsBase) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.CopyIn(CorpusFile(L"doc\\tika_testWORD_phonetic.doc"), L"phonetic.doc"));
    ASSERT_TRUE(qlv.Start(L"phonetic.doc"));
    const std::vector<InkBand> bands = BandsAtStart(qlv, L"east_asian_ruby.png");
    ASSERT_GE(bands.size(), 2u) << "the reading and its base are one band";
    const InkBand& reading = bands[0];
    const InkBand& base = bands[1];
    EXPECT_LT(reading.bottom - reading.top, base.bottom - base.top) << "the reading is smaller";
    EXPECT_LE(reading.bottom, base.top) << "the reading stands above the base";
    const int readingMiddle = (reading.left + reading.right) / 2, baseMiddle = (base.left + base.right) / 2;
    EXPECT_LE(std::abs(readingMiddle - baseMiddle), (base.right - base.left) / 4)
        << "reading " << reading.left << "-" << reading.right << ", base " << base.left << "-" << base.right;
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The same line with and without \aspalpha: the spaced one is wider by the
// space on each side of the Latin word (a quarter of 36 points each).
TEST(AcceptanceEastAsian, SpaceStandsBetweenEastAsianTextAndALatinWord) {
    const std::string line = "\\u26085?\\u26412?\\u35486?Word\\u26085?\\u26412?";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"spacing.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
                                         "\\pard\\plain\\fs72 " + line + "\\par\\pard\\plain\\aspalpha\\fs72 " + line +
                                         "\\par}"));
    ASSERT_TRUE(qlv.Start(L"spacing.rtf"));
    const std::vector<InkBand> bands = BandsAtStart(qlv, L"east_asian_spacing.png");
    ASSERT_GE(bands.size(), 2u);
    const int plain = bands[0].right - bands[0].left, spaced = bands[1].right - bands[1].left;
    // 36 points at the view's 100 % (96 dots an inch): 12 pixels a side.
    EXPECT_NEAR(spaced - plain, 24, 4) << "plain " << plain << ", spaced " << spaced;
    EXPECT_EQ(qlv.Quit(), 0u);
}
