// A long document as a user opens it: its first page shows while the rest
// is still being laid out, and once the layout is done the page count and
// the contents list's page numbers are those of the whole document.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/long_documents.h"

TEST(AcceptanceLongDocument, TheFirstPageShowsAndTheWholeDocumentFollows) {
    constexpr int kSections = 1000;
    ProgramSession qlv;
    // Every heading starts a page; its section is a short paragraph.
    ASSERT_TRUE(qlv.Put(L"long.rtf", LongRtf(kSections, true, 1)));
    ASSERT_TRUE(qlv.Start(L"/debug long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    EXPECT_TRUE(qlv.PageShows());

    // The layout goes on in idle time and says when it is done.
    std::wstring log;
    ASSERT_TRUE(WaitUntil(
        [&] {
            log = qlv.Log();
            return log.find(L"Layout complete: ") != std::wstring::npos;
        },
        120000));
    const int pages = _wtoi(log.c_str() + log.find(L"Layout complete: ") + 17);

    // The contents list names the page each heading starts: the pages
    // after the list, one each, the last heading on the last page.
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    const std::wstring text = ClipboardText();
    std::wstringstream lines(text);
    std::wstring line;
    int listed = 0, first = 0;
    while (std::getline(lines, line) && listed < kSections) {
        const std::wstring head = L"Section " + std::to_wstring(listed + 1) + L"\t";
        if (line.rfind(head, 0) != 0) continue;
        const int page = std::stoi(line.substr(head.size()));
        if (listed == 0) first = page;
        EXPECT_EQ(first + listed, page) << "contents line " << listed + 1;
        if (first + listed != page) break;
        ++listed;
    }
    EXPECT_EQ(kSections, listed);
    EXPECT_GT(first, 1);
    EXPECT_EQ(pages, first + kSections - 1) << "the last heading's page is the last page";
    // So much text on the clipboard brings the question at exit; No.
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    if (HWND question = qlv.WaitForWindow(L"")) {
        SetForegroundWindow(question);
        qlv.Press('N');
    }
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}
