// Undo while the layout is still going through a long document: the undo
// takes out paragraphs the layout may stand in, and what follows (resizing
// the window, typing, which drops the redo step and frees them, moving
// through the pages) must never bring the layout back to them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/long_documents.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

size_t CountOf(const std::wstring& text, const std::wstring& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The page count of the last complete layout the log reports.
int LastCompletePages(const std::wstring& log) {
    const size_t at = log.rfind(L"Layout complete: ");
    return at == std::wstring::npos ? -1 : _wtoi(log.c_str() + at + 17);
}

// Sizes the frame (its document window follows it) and lets it catch up.
void Resize(ProgramSession& qlv, int width, int height) {
    SetWindowPos(qlv.Frame(), HWND_TOP, 0, 0, width, height, SWP_NOMOVE);
    ASSERT_TRUE(qlv.Settle());
}

}  // namespace

TEST(AcceptanceUndoDuringLayout, UndoOfALongPasteThenResizeTypingAndPagingKeepTheDocument) {
    constexpr wchar_t kComplete[] = L"Layout complete: ";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"long.rtf", LongRtf(600)));
    ASSERT_TRUE(qlv.Start(L"/debug long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(WaitUntil([&] { return qlv.Log().find(kComplete) != std::wstring::npos; }, 120000));
    const int pages = LastCompletePages(qlv.Log());
    ASSERT_GT(pages, 20);

    // The whole text pasted at its end: the layout goes on from the last
    // page into the pasted paragraphs in idle time, and the undo comes
    // while it is there.
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    qlv.Press(VK_END, kCtrl);
    const size_t completeBefore = CountOf(qlv.Log(), kComplete);
    qlv.Press('V', kCtrl);
    // Whether the layout of the pasted text was still going on at the undo
    // (the case this is about), for a person reading the output.
    std::printf("layouts completed between the paste and the undo: %zu\n", CountOf(qlv.Log(), kComplete) - completeBefore);
    qlv.Press('Z', kCtrl);
    for (int i = 0; i < 3; ++i) {
        Resize(qlv, 700 + 120 * i, 520 + 90 * i);
        Resize(qlv, 1000, 740);
    }
    // Typing drops the redo step, and with it the pasted paragraphs.
    qlv.Type(L"x");
    Resize(qlv, 820, 600);
    qlv.Press(VK_HOME, kCtrl);
    for (int i = 0; i < 4; ++i) qlv.Press(VK_NEXT);
    qlv.Press(VK_END, kCtrl);
    Resize(qlv, 1000, 740);
    ASSERT_EQ(qlv.WaitForExit(0), DWORD(STILL_ACTIVE)) << "the program ended";

    // The layout finishes with the document as it was before the paste.
    ASSERT_TRUE(WaitUntil([&] { return CountOf(qlv.Log(), kComplete) > completeBefore; }, 120000))
        << "no layout completed after the undo";
    ASSERT_TRUE(WaitUntil([&] { return LastCompletePages(qlv.Log()) == pages; }, 120000))
        << "the last complete layout has " << LastCompletePages(qlv.Log()) << " pages, not " << pages;
    EXPECT_TRUE(qlv.PageShows());

    // At exit the program asks whether to close the changed document (Yes)
    // and whether to leave so much text on the clipboard (No).
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    std::wstring asked;
    EXPECT_EQ(AnswerExitQuestions(qlv, &asked, 4), 0u) << "asked at exit:\n" << Narrow(asked);
    const std::wstring log = qlv.Log();
    WriteBytes(BuildOutputPath(L"acceptance_undo_during_layout_log.txt"), std::string(log.begin(), log.end()));
}
