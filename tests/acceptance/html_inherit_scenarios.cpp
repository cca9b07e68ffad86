// An HTML page whose container sets the font size: the paragraphs inside
// take it, so the page the user opens is as long as the larger text needs.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

namespace {

// The pages qlv.exe lays the page out in, as the debug log reports them
// once the layout is done; -1 when it never says.
int PagesShown(const std::string& html) {
    ProgramSession qlv;
    if (!qlv.Put(L"page.html", html) || !qlv.Start(L"/debug2 page.html") || !qlv.WaitForView()) return -1;
    std::wstring log;
    if (!WaitUntil(
            [&] {
                log = qlv.Log();
                return log.find(L"Layout complete: ") != std::wstring::npos;
            },
            60000))
        return -1;
    const int pages = _wtoi(log.c_str() + log.find(L"Layout complete: ") + 17);
    EXPECT_TRUE(qlv.PageShows());
    EXPECT_EQ(qlv.Quit(), 0u);
    return pages;
}

}  // namespace

TEST(AcceptanceHtmlInherit, ParagraphsTakeTheFontSizeOfTheBlockAroundThem) {
    std::string paragraphs;
    for (int i = 0; i < 80; ++i) paragraphs += "<p>paragraph " + std::to_string(i) + "</p>";
    const int plain = PagesShown("<html><body><div>" + paragraphs + "</div></body></html>");
    const int large =
        PagesShown("<html><head><style>.big { font-size: 30pt }</style></head><body><div class=big>" + paragraphs +
                   "</div></body></html>");
    ASSERT_GT(plain, 0);
    // Three times the size, three times the height of every line and margin.
    EXPECT_GE(large, 2 * plain + 1) << plain << " pages at the default size";
}
