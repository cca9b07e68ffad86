// A long document as a user opens it: its first page shows while the rest
// is still being laid out, and once the layout is done the page count and
// the contents list's page numbers are those of the whole document.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/long_documents.h"

TEST(AcceptanceLongDocument, TheFirstPageShowsAndTheWholeDocumentFollows) {
    constexpr int kSections = 1000;
    ProgramSession qlv;
    // Every heading starts a page; its section is a short paragraph.
    ASSERT_TRUE(qlv.Put(L"long.rtf", LongRtf(kSections, true, 1)));
    // "/debug2" logs what the status line says.
    ASSERT_TRUE(qlv.Start(L"/debug2 long.rtf"));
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
    const size_t complete = log.find(L"Layout complete: ");
    const int pages = _wtoi(log.c_str() + complete + 17);

    // The program paints its window with page 1 before it takes its first
    // message ("comInit: Dispatch"); the rest is laid out from the message
    // loop, and the status line's page count grows with it, up to the
    // whole count. The log's order says so, whatever the machine's speed.
    const size_t dispatch = log.find(L"comInit: Dispatch");
    ASSERT_NE(dispatch, std::wstring::npos);
    ASSERT_LT(dispatch, complete);
    std::vector<int> counts;
    const std::wstring status = L"Status 7763: Page 1 of ";
    for (size_t at = log.find(status, dispatch); at != std::wstring::npos && at < complete;
         at = log.find(status, at + 1))
        counts.push_back(_wtoi(log.c_str() + at + status.size()));
    // (A slice of the layout takes 20 ms; 1,000 pages take many slices.)
    ASSERT_GE(counts.size(), 2u) << "the status line did not count the pages after page 1 showed";
    EXPECT_LT(counts.front(), pages) << "page 1 showed only once every page was laid out";
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i - 1], counts[i]) << "status " << i;
    EXPECT_EQ(counts.back(), pages);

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
