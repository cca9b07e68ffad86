// What a user does to long documents while the program still lays them
// out in idle time: paging, zooming, selecting and copying, searching,
// opening another long document and closing windows before their layout
// is done. The program must answer after each step and end cleanly.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/protected_fixtures.h"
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
    const DWORD copies = GetClipboardSequenceNumber();
    qlv.Press('C', kCtrl);
    std::wstring text;
    ASSERT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != copies && !(text = ClipboardText()).empty(); },
                          30000))
        << "nothing was copied";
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

namespace {

// A dialog a menu command opens: found, looked at, closed with Escape (or
// Enter to take it). Its texts, for the messages.
std::wstring UseDialog(ProgramSession& qlv, const wchar_t* popup, const wchar_t* item, WORD close = VK_ESCAPE) {
    qlv.Menu(popup, item);
    HWND dialog = qlv.WaitForWindow(L"");
    EXPECT_NE(dialog, nullptr) << Narrow(item) << " opened no window";
    if (!dialog) return L"";
    const std::wstring texts = ProgramSession::Texts(dialog);
    SetForegroundWindow(dialog);
    qlv.Press(close);
    EXPECT_TRUE(qlv.WaitGone(dialog)) << Narrow(item) << " stays open";
    EXPECT_TRUE(qlv.Settle());
    return texts;
}

}  // namespace

// Changes that send the layout back to the start (the page turned, undone
// and made again), the dialogs that count or go to pages, the outline and
// the header and footer layer, a protected document opened with its
// password, and a chain of typing, undo and redo, all while a long document
// is still being laid out.
TEST(AcceptanceBusyLayout, PageChangesCountsOutlineAndUndoChainsWhileALongDocumentIsLaidOut) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"long.rtf", LongRtf(700)));
    ASSERT_TRUE(qlv.Put(L"locked.qld", ProtectedNativeDocument(L"The protected document.", L"Secret")));
    ASSERT_TRUE(qlv.Start(L"/debug long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const auto alive = [&] { return qlv.WaitForExit(0) == DWORD(STILL_ACTIVE); };
    std::printf("layouts complete before the first step: %zu\n", CountOf(qlv.Log(), L"Layout complete: "));

    // The page turned to landscape, paged through, undone, made again.
    for (int i = 0; i < 3; ++i) qlv.Press(VK_NEXT);
    qlv.Menu(L"&File", L"Page &Layout...");
    HWND layout = qlv.WaitForWindow(L"Page Layout");
    ASSERT_NE(layout, nullptr);
    qlv.Press('A', kAlt);  // L&andscape
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(layout));
    for (int i = 0; i < 4; ++i) qlv.Press(VK_NEXT);
    qlv.Press(VK_END, kCtrl);
    qlv.Press('Z', kCtrl);
    qlv.Press(VK_PRIOR);
    qlv.Press('Y', kCtrl);
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(alive()) << "the program ended after the page was turned";

    // Counting and going to pages that may not be laid out yet.
    UseDialog(qlv, L"&File", L"St&atistics...");
    qlv.Menu(L"&Edit", L"&Go To...");
    HWND goTo = qlv.WaitForWindow(L"");
    ASSERT_NE(goTo, nullptr);
    qlv.Type(L"300");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.Settle());
    if (IsWindow(goTo)) {
        SetForegroundWindow(goTo);
        qlv.Press(VK_ESCAPE);
        EXPECT_TRUE(qlv.WaitGone(goTo));
    }
    UseDialog(qlv, L"&File", L"Document &Summary...");
    ASSERT_TRUE(alive()) << "the program ended counting or going to pages";

    // The outline and the header and footer layer, and back.
    qlv.Menu(L"&View", L"Out&line");
    qlv.Press(VK_END, kCtrl);
    qlv.Menu(L"&View", L"Header and Footer La&yer");
    qlv.Press(VK_NEXT);
    qlv.Menu(L"&View", L"&Page Layout");
    qlv.Press(VK_NEXT);
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(alive()) << "the program ended switching views";

    // A protected document opened meanwhile: its password asked and given,
    // then closed again.
    qlv.Press('O', kCtrl);
    HWND open = qlv.WaitForWindow(L"Open Document");
    ASSERT_NE(open, nullptr);
    qlv.Type(qlv.Path(L"locked.qld"));
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(open));
    HWND prompt = qlv.WaitForWindow(L"Protected Document", 60000);
    ASSERT_NE(prompt, nullptr) << "no password was asked";
    SetForegroundWindow(prompt);
    qlv.Type(L"Secret");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(prompt));
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"locked.qld") != std::wstring::npos; }, 60000))
        << "the protected document did not open: " << Narrow(qlv.Title());
    qlv.Menu(L"&File", L"&Close");
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"long.rtf") != std::wstring::npos; }, 20000));
    ASSERT_TRUE(alive()) << "the program ended with the protected document";

    // Typing at the start and in the middle, then undo and redo in a chain.
    qlv.Press(VK_HOME, kCtrl);
    qlv.Type(L"Typed first. ");
    for (int i = 0; i < 5; ++i) qlv.Press(VK_NEXT);
    qlv.Press(VK_RETURN);
    qlv.Type(L"Typed later.");
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) qlv.Press('Z', kCtrl);
        qlv.Press(VK_NEXT);
        for (int i = 0; i < 4; ++i) qlv.Press('Y', kCtrl);
        qlv.Press(VK_PRIOR);
    }
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(alive()) << "the program ended in the undo chain";
    EXPECT_TRUE(qlv.PageShows());

    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    for (int i = 0; i < 3 && alive(); ++i) {
        HWND question = qlv.WaitForWindow(L"", 10000);
        if (!question) break;
        SetForegroundWindow(question);
        qlv.Press(qlv.LastMessage().find(L"changed here") != std::wstring::npos ? 'Y' : 'N');
        qlv.WaitGone(question, 10000);
    }
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}
