// The review toolbar that comes up by itself for a document with tracked
// changes goes again while a document without any is in front, and comes
// back with the first; one the user switched on or off stays as chosen.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

namespace {

bool ReviewStripShows(ProgramSession& qlv) {
    HWND strip = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Review");
    return strip && IsWindowVisible(strip);
}

// Ctrl+F6 to the other document window; true once its name is in the caption.
bool ToTheOther(ProgramSession& qlv, const wchar_t* name) {
    qlv.Press(VK_F6, kCtrl);
    return WaitUntil([&] { return qlv.Title().find(name) != std::wstring::npos; }) && qlv.Settle();
}

// View > Toolbars...: the Review toolbar (the fifth of the list) switched.
void SwitchReviewToolbar(ProgramSession& qlv) {
    qlv.Menu(L"&View", L"Tool&bars...");
    HWND dialog = qlv.WaitForWindow(L"Toolbars");
    ASSERT_NE(dialog, nullptr);
    qlv.Press(VK_HOME);
    for (int i = 0; i < 4; ++i) qlv.Press(VK_DOWN);
    qlv.Press(VK_SPACE);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
}

}  // namespace

TEST(AcceptanceReview, TheReviewToolbarFollowsTheDocumentInFrontUnlessTheUserChose) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"changes.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\revtbl{Unknown;}{Ann;}}"
                        "\\f0 Kept {\\deleted\\revauthdel1 gone }text {\\revised\\revauth1 added }here.\\par}"));
    ASSERT_TRUE(qlv.Put(L"plain.rtf", "{\\rtf1\\ansi A letter without changes.\\par}"));
    ASSERT_TRUE(qlv.Start(L"changes.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(ReviewStripShows(qlv)) << "the document with changes brought no review toolbar";

    // A document without changes opened: the toolbar goes.
    qlv.Press('O', kCtrl);
    HWND open = qlv.WaitForWindow(L"Open Document");
    ASSERT_NE(open, nullptr);
    qlv.Type(qlv.Path(L"plain.rtf"));
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(open));
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"plain.rtf") != std::wstring::npos; }));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_FALSE(ReviewStripShows(qlv)) << "the review toolbar stayed for a document without changes";

    // It follows the window in front.
    ASSERT_TRUE(ToTheOther(qlv, L"changes.rtf"));
    EXPECT_TRUE(ReviewStripShows(qlv)) << "back to the changes";
    ASSERT_TRUE(ToTheOther(qlv, L"plain.rtf"));
    EXPECT_FALSE(ReviewStripShows(qlv)) << "back to the plain letter";

    // Switched on by the user, it stays for every document.
    SwitchReviewToolbar(qlv);
    EXPECT_TRUE(ReviewStripShows(qlv)) << "the user's Toolbars choice";
    ASSERT_TRUE(ToTheOther(qlv, L"changes.rtf"));
    ASSERT_TRUE(ToTheOther(qlv, L"plain.rtf"));
    EXPECT_TRUE(ReviewStripShows(qlv)) << "the toolbar the user switched on went";

    // Switched off by the user, it stays off, the changes in front too.
    SwitchReviewToolbar(qlv);
    EXPECT_FALSE(ReviewStripShows(qlv));
    ASSERT_TRUE(ToTheOther(qlv, L"changes.rtf"));
    EXPECT_FALSE(ReviewStripShows(qlv)) << "the toolbar the user switched off came back";
    EXPECT_EQ(qlv.Quit(), 0u);
}
