// Pasting text that holds a table whose words are tracked changes: with
// change tracking off, the pasted copy carries none of the source's marks,
// down in the table's cells as in its own paragraphs.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// Pixels in a strong colour: the marks of a change show in its author's
// colour, while text, page and its edges are black, white or grey.
int ColouredPixels(const ScreenPixels& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.At(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            const int high = r > g ? (r > b ? r : b) : (g > b ? g : b), low = r < g ? (r < b ? r : b) : (g < b ? g : b);
            if (high - low > 80) ++n;
        }
    return n;
}

}  // namespace

TEST(AcceptancePaste, APastedTableKeepsNoneOfItsSourcesChangeMarks) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"marked.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\revtbl{Unknown;}{Ann;}}"
                                       "\\f0\\fs28 Plain words before.\\par"
                                       "\\trowd\\cellx4000\\intbl{\\revised\\revauth1 Words Ann inserted}\\cell\\row"
                                       "\\pard Plain words after.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug marked.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(qlv.PageShows());
    const int marked = ColouredPixels(CaptureWindowPixels(qlv.View()));
    ASSERT_GT(marked, 50) << "the change shows in its author's colour";

    std::wstring text;
    ASSERT_TRUE(CopyWholeText(qlv, &text));
    ASSERT_NE(text.find(L"Words Ann inserted"), std::wstring::npos);
    qlv.Press(VK_END, kCtrl);
    qlv.Press('V', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels after = CaptureWindowPixels(qlv.View());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_paste_table_marks.png"));
    ASSERT_TRUE(CopyWholeText(qlv, &text));
    const size_t first = text.find(L"Words Ann inserted");
    ASSERT_NE(first, std::wstring::npos);
    ASSERT_NE(text.find(L"Words Ann inserted", first + 1), std::wstring::npos) << "the table was pasted";
    // Only the source's cell shows its colour; the pasted cell is plain.
    EXPECT_LT(ColouredPixels(after), marked * 3 / 2);
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    std::wstring asked;
    EXPECT_EQ(AnswerExitQuestions(qlv, &asked), 0u) << Narrow(asked);
}
