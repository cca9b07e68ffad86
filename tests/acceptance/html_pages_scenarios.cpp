// HTML pages opened in the real program as a user opens them: the text a
// page lays out as its style sheet says (text kept as written, inline
// elements on lines of their own, tables nested deep) reaches another
// program through Select All and Copy, and the page shows.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/window_capture.h"

TEST(AcceptanceHtmlPages, APageLaysOutItsTextAsItsStyleSheetSays) {
    ProgramSession qlv;
    std::string nested;
    for (int i = 0; i < 22; ++i) nested += "<table border=1><tr><td>";
    nested += "deepest cell";
    for (int i = 0; i < 22; ++i) nested += "</td></tr></table>";
    ASSERT_TRUE(qlv.Put(L"styled.html",
                        "<html><head><style>.own { display: block } .kept { white-space: pre } .lines { white-space: pre-line }"
                        " .inl { display: inline }</style></head><body>"
                        "<h1>Styled page</h1>"
                        "<div class=kept>first  column   kept\nsecond line</div>"
                        "<p>before <span class=own>its own line</span> after</p>"
                        "<p class=lines>broken  here\n   and   here\n</p>"
                        "<div class=inl>Home</div> <div class=inl>Next</div>" +
                            nested + "<p>closing words</p></body></html>"));
    ASSERT_TRUE(qlv.Start(L"styled.html"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(qlv.PageShows());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_styled_page.png"));
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(qlv.Settle());
    qlv.Menu(L"&Edit", L"&Copy");
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(WaitUntil([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }, 10000));
    const std::wstring text = ClipboardText();
    // white-space: pre keeps the blanks and the line break as written.
    EXPECT_NE(text.find(L"first  column   kept\r\nsecond line"), std::wstring::npos) << Narrow(text);
    // A span shown as a block stands between line breaks of its own.
    EXPECT_NE(text.find(L"before\r\nits own line\r\nafter"), std::wstring::npos) << Narrow(text);
    // white-space: pre-line keeps the line breaks, not the blanks.
    const size_t broken = text.find(L"broken here");
    ASSERT_NE(broken, std::wstring::npos) << Narrow(text);
    const size_t next = text.find_first_not_of(L"\r\n\v", broken + 11);
    EXPECT_GT(next, broken + 11) << "a line break follows";
    EXPECT_EQ(text.compare(next, 10, L"and here\r\n"), 0) << Narrow(text);
    // Blocks shown inline share a line.
    EXPECT_NE(text.find(L"\r\nHome Next\r\n"), std::wstring::npos) << Narrow(text);
    // The text of a table nested deeper than tables nest is kept.
    EXPECT_NE(text.find(L"deepest cell"), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"closing words"), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}
