// What the start shows once the document of the command line has opened:
// the maximised document window's name in the frame's caption and the caret
// in the view at the document's start. The start makes the document window
// while the document area is hidden and gives it the document's menu before
// it is made, so the caption and the caret come from steps that run later
// than they once did (the caption from the window's title, the caret from
// the view's first paint).
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

namespace {

const std::string kTwoPages =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 The first line of the letter.\\par"
    "A second line.\\par\\page The last page.\\par}";

int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

TEST(AcceptanceDocumentWindowStart, TheCaptionNamesTheDocumentAndTheCaretStandsAtItsStart) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kTwoPages));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    EXPECT_NE(qlv.Title().find(L"[letter.rtf]"), std::wstring::npos) << Narrow(qlv.Title());

    // The caret blinks in the view at the first character, inside the view.
    HWND view = qlv.View();
    RECT client = {};
    GetClientRect(view, &client);
    RECT start = {};
    ASSERT_TRUE(WaitUntil([&] { return Height(start = ViewCaret(view)) > 0; }));
    EXPECT_GT(Height(start), 8);
    EXPECT_GT(start.left, 0);
    EXPECT_LT(start.right, client.right / 2);
    EXPECT_LT(start.bottom, client.bottom);

    // It follows the cursor to the end and back, keeping its size on a line
    // of the same text.
    qlv.Press(VK_END, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    RECT end = {};
    EXPECT_TRUE(WaitUntil([&] {
        end = ViewCaret(view);
        return Height(end) > 0 && (end.left != start.left || end.top != start.top);
    })) << "the caret stayed at " << start.left << "," << start.top;
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    // Back at the first character (the view may stand a few pixels
    // differently from the start's after scrolling to it).
    RECT back = {};
    EXPECT_TRUE(WaitUntil([&] {
        back = ViewCaret(view);
        return back.left == start.left && back.top >= 0 && back.top < start.top + Height(start);
    })) << "the caret came back to " << back.left << "," << back.top << " from " << end.left << "," << end.top
       << ", not to " << start.left << "," << start.top;
    EXPECT_EQ(Height(back), Height(start));
    EXPECT_EQ(qlv.Quit(), 0u);
}
