// The document named on the start's command line is read while the
// program makes its windows. The window shows the document read so; one
// that asks for its password, or that no reader takes, is read again once
// the frame stands, and the password dialog and the message come as they
// do for a file opened later. The debug log says which way each went.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/protected_fixtures.h"
#include "tests/support/long_documents.h"

namespace {

bool LogSays(const ProgramSession& qlv, const std::wstring& text) {
    return qlv.Log().find(text) != std::wstring::npos;
}

// The message box in front of the frame, closed with Enter. The log names
// a message just before its box shows, and the frame is the session's
// only other window then: the box is waited for as the program's dialog.
void CloseMessage(ProgramSession& qlv) {
    HWND found = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (found = qlv.FindProgramWindowOfClass(L"DVDIALOG")) != nullptr; }))
        << "no message";
    wchar_t title[256] = L"";
    GetWindowTextW(found, title, 256);
    HWND box = qlv.WaitForWindow(title);
    ASSERT_NE(box, nullptr) << "no message";
    SetForegroundWindow(box);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(box));
}

}  // namespace

TEST(AcceptanceStartRead, TheStartsDocumentIsReadBesideTheWindowsAndAsksOnlyOverTheFrame) {
    {
        SCOPED_TRACE("a long document: read beside the windows, page 1 shows");
        ProgramSession qlv;
        ASSERT_TRUE(qlv.Put(L"long.rtf", LongRtf(200, true, 1)));
        ASSERT_TRUE(qlv.Start(L"/debug long.rtf"));
        ASSERT_TRUE(qlv.WaitForView());
        EXPECT_TRUE(qlv.PageShows());
        EXPECT_NE(qlv.Title().find(L"long.rtf"), std::wstring::npos);
        EXPECT_TRUE(LogSays(qlv, L"long.rtf>: taken")) << "not read beside the windows";
        EXPECT_EQ(qlv.Quit(), 0u);
    }
    const std::wstring word97 = CorpusFile(L"doc/poi_footnote.doc");
    const std::wstring damaged = CorpusFile(L"odt/trunc_pandoc_table_half.odt");
    if (word97.empty() || damaged.empty()) GTEST_SKIP() << "the corpus is not beside the checkout";
    {
        SCOPED_TRACE("a protected document: its password asked over the frame");
        ProgramSession qlv;
        ASSERT_TRUE(WriteRc4WordCopy(word97, qlv.Path(L"rc4.doc"), L"Rc4Secret"));
        ASSERT_TRUE(qlv.Start(L"/debug rc4.doc"));
        HWND dialog = qlv.WaitForWindow(L"Password to Open");
        ASSERT_NE(dialog, nullptr) << "no password dialog";
        EXPECT_NE(qlv.FindProgramWindowOfClass(L"qlvMdiFrame"), nullptr) << "asked before the frame stood";
        SetForegroundWindow(dialog);
        qlv.Type(L"Rc4Secret");
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(dialog));
        CloseMessage(qlv);  // opened with full access
        ASSERT_TRUE(qlv.WaitForView());
        EXPECT_TRUE(qlv.PageShows());
        EXPECT_NE(qlv.Title().find(L"rc4.doc"), std::wstring::npos);
        EXPECT_TRUE(LogSays(qlv, L"rc4.doc>: read again")) << "the prompt came from beside the windows";
        EXPECT_EQ(qlv.Log().find(L"Rc4Secret"), std::wstring::npos);
        EXPECT_EQ(qlv.Quit(), 0u);
    }
    {
        SCOPED_TRACE("a damaged document: refused with a message over the frame");
        ProgramSession qlv;
        ASSERT_TRUE(qlv.CopyIn(damaged, L"damaged.odt"));
        ASSERT_TRUE(qlv.Start(L"/debug damaged.odt"));
        ASSERT_TRUE(WaitUntil([&] { return !qlv.LastMessage().empty(); })) << "refused without a word";
        EXPECT_NE(qlv.FindProgramWindowOfClass(L"qlvMdiFrame"), nullptr);
        CloseMessage(qlv);
        ASSERT_TRUE(qlv.WaitForFrame());
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(qlv.Title().find(L"damaged.odt"), std::wstring::npos);
        EXPECT_TRUE(LogSays(qlv, L"damaged.odt>: read again"));
        EXPECT_EQ(qlv.Quit(), 0u);
    }
}
