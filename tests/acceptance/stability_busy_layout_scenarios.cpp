// What a user does to long documents while the program still lays them
// out in idle time: paging, zooming, selecting and copying, searching,
// opening another long document and closing windows before their layout
// is done. The program must answer after each step and end cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/long_documents.h"
#include "tests/support/program_launch.h"

namespace {

size_t CountOf(const std::wstring& text, const std::wstring& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Answers the questions of closing: drop changes (Yes), leave no text on
// the clipboard (No).
void AnswerClosingQuestions(ProgramSession& qlv) {
    for (int i = 0; i < 3; ++i) {
        HWND question = qlv.FindProgramWindow(L"Quillora Viewer");
        if (!question || question == qlv.Frame()) break;
        const std::wstring said = qlv.LastMessage();
        SetForegroundWindow(question);
        qlv.Press(said.find(L"changed here") != std::wstring::npos ? 'Y' : 'N');
        ASSERT_TRUE(qlv.WaitGone(question, 10000))
            << Narrow(said) << " / " << Narrow(ProgramSession::Texts(question));
        ASSERT_TRUE(qlv.Settle());
    }
}

}  // namespace

TEST(AcceptanceBusyLayout, PagingZoomingCopyingSearchingAndClosingWhileLongDocumentsAreLaidOut) {
    constexpr wchar_t kComplete[] = L"Layout complete: ";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"long.rtf", LongRtf(700)));
    ASSERT_TRUE(WriteLongOdt(qlv.Path(L"long.odt"), 500));
    ASSERT_TRUE(qlv.Start(L"/debug long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const auto alive = [&] { return qlv.WaitForExit(0) == DWORD(STILL_ACTIVE); };
    // Whether the layout was still going on when the steps began, for a
    // person reading the output.
    std::printf("layouts complete before the first step: %zu\n", CountOf(qlv.Log(), kComplete));

    const struct {
        const wchar_t* popup;
        const wchar_t* item;
    } zooms[] = {{L"&View", L"Zoom &In"}, {L"&View", L"W&hole Page"}, {L"&View", L"Page &Width"},
                 {L"&View", L"&Normal"},  {L"&View", L"&Page Layout"}, {L"&View", L"&100%"}};
    for (int i = 0; i < 6; ++i) qlv.Press(VK_NEXT);
    qlv.Press(VK_END, kCtrl);
    for (const auto& z : zooms) {
        qlv.Menu(z.popup, z.item);
        qlv.Press(VK_PRIOR);
    }
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(alive()) << "the program ended while paging and zooming";

    // The whole text, while pages are still being made, reaches the
    // clipboard whole.
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const std::wstring text = ClipboardText();
    EXPECT_NE(text.find(L"Section 700"), std::wstring::npos) << "the copy lacks the end of the text";
    qlv.Press(VK_HOME, kCtrl);

    // Find from the start, to a heading near the end.
    qlv.Press('F', kCtrl);
    HWND find = qlv.WaitForWindow(L"Find and Replace");
    ASSERT_NE(find, nullptr);
    qlv.Type(L"Section 650");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.Settle());
    SetForegroundWindow(find);
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(find));
    ASSERT_TRUE(alive()) << "the program ended while searching";

    // Another long document opened while the first is laid out, paged in,
    // and closed before its own layout can be done; then the first.
    qlv.Press('O', kCtrl);
    HWND open = qlv.WaitForWindow(L"Open Document");
    ASSERT_NE(open, nullptr);
    qlv.Type(qlv.Path(L"long.odt"));
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(open));
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"long.odt") != std::wstring::npos; }, 60000))
        << "the second document did not come to the front: " << Narrow(qlv.Title());
    qlv.Press(VK_NEXT);
    qlv.Press(VK_END, kCtrl);
    qlv.Menu(L"&View", L"W&hole Page");
    qlv.Menu(L"&File", L"&Close");
    AnswerClosingQuestions(qlv);
    ASSERT_TRUE(alive()) << "the program ended closing the second document";
    qlv.Press(VK_NEXT);
    qlv.Menu(L"&File", L"&Close");
    AnswerClosingQuestions(qlv);
    ASSERT_TRUE(alive()) << "the program ended closing the first document";

    // With no document left the program still opens one and ends cleanly.
    qlv.Press('O', kCtrl);
    open = qlv.WaitForWindow(L"Open Document");
    ASSERT_NE(open, nullptr);
    qlv.Type(qlv.Path(L"long.rtf"));
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(open));
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"long.rtf") != std::wstring::npos; }, 60000));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(WindowShowsPage(FindProgramView(qlv.Frame())));
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    for (int i = 0; i < 3 && alive(); ++i) {
        HWND question = qlv.WaitForWindow(L"", 10000);
        if (!question) break;
        SetForegroundWindow(question);
        qlv.Press('N');
        qlv.WaitGone(question, 10000);
    }
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}
