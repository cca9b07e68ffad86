// Section breaks and the page: a continuous break whose page is alike goes
// on on the same page with the new section's side margins from the break
// on, and the next page is the new section's; page numbers go on across
// sections that do not restart them; a page laid out again from inside the
// later section comes out as the first layout made it.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/field_evaluation.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {


Document* LoadRtfText(const ScratchFolder& scratch, const std::string& rtf) {
    const std::wstring path = scratch.File(L"sections.rtf");
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, rtf.data(), DWORD(rtf.size()), &put, nullptr);
    CloseHandle(f);
    return LoadFileIntoNewDocument(path);
}

int PageOf(const TextRun& run) { return run.areaColumn & 0x0FFF; }

// The last paragraph of the body that holds text (the body ends in an
// empty one).
Paragraph* ParagraphStarting(Document* doc, wchar_t letter) {
    for (Paragraph* p = doc->body.first; p; p = p->next)
        if (p->length > 0 && p->text[0] == letter) return p;
    return nullptr;
}

std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "words and more words in a line ";
    return s;
}

}  // namespace

TEST(SectionBreakLayout, ContinuousBreakKeepsThePageWithItsOwnMargins) {
    ShippedTexts texts;
    ScratchFolder scratch;
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\margl1440\\margr1440\\pard\\plain A ";
    struct Case {
        const char* name;
        std::string rest;   // after the first paragraph
        int pages;
        int lastPage;       // of the paragraph starting with B
        int lastX;          // its first line's left edge
    } cases[] = {
        {"continuous, other margins", "\\sect\\sectd\\sbknone\\marglsxn2268\\margrsxn1701\\pard\\plain B\\par}", 1, 0, 1890},
        {"continuous, other page size", "\\sect\\sectd\\sbknone\\pgwsxn10000\\pard\\plain B\\par}", 2, 1, 1200},
        {"new page", "\\sect\\sectd\\marglsxn2268\\pard\\plain B\\par}", 2, 1, 1890},
        // After page 1 an odd page is page 3 (a blank page between), an
        // even one page 2.
        {"odd page", "\\sect\\sectd\\sbkodd\\marglsxn2268\\pard\\plain B\\par}", 3, 2, 1890},
        {"even page", "\\sect\\sectd\\sbkeven\\marglsxn2268\\pard\\plain B\\par}", 2, 1, 1890},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocPtr doc(LoadRtfText(scratch, head + "\\par" + c.rest));
        ASSERT_TRUE(doc);
        EXPECT_EQ(LayOutAllPages(doc.get()), c.pages);
        Paragraph* a = ParagraphStarting(doc.get(), L'A');
        Paragraph* b = ParagraphStarting(doc.get(), L'B');
        ASSERT_TRUE(a && b && a->runCount > 0 && b->runCount > 0);
        EXPECT_EQ(a->runs[0].x, 1200);  // an inch
        EXPECT_EQ(PageOf(b->runs[0]), c.lastPage);
        EXPECT_EQ(b->runs[0].x, c.lastX);
        if (c.lastPage == 0) {
            EXPECT_GT(b->runs[0].y, a->runs[0].y);
        }
    }
}

// A continued section that runs over the page: the next page is its own
// (its section, its margins), page numbers go on, and laying the second
// page out again gives the same pages.
TEST(SectionBreakLayout, ContinuedSectionTakesTheNextPage) {
    ShippedTexts texts;
    ScratchFolder scratch;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\margl1440\\margr1440\\pard\\plain A " +
                      Words(3) + "\\par\\sect\\sectd\\sbknone\\marglsxn2880\\margrsxn2880";
    for (int i = 0; i < 60; ++i) rtf += "\\pard\\plain B" + std::to_string(i) + " " + Words(4) + "\\par";
    rtf += "\\sect\\sectd\\marglsxn1440\\margrsxn1440\\pard\\plain C\\par}";
    DocPtr doc(LoadRtfText(scratch, rtf));
    ASSERT_TRUE(doc);
    const int pages = LayOutAllPages(doc.get());
    ASSERT_GE(pages, 3);
    ASSERT_EQ(doc->sections.count, 3);
    Paragraph* a = ParagraphStarting(doc.get(), L'A');
    Paragraph* b = ParagraphStarting(doc.get(), L'B');
    Paragraph* c = ParagraphStarting(doc.get(), L'C');
    ASSERT_TRUE(a && b && c && b->runCount > 0 && c->runCount > 0);
    EXPECT_EQ(PageOf(b->runs[0]), 0);
    EXPECT_EQ(b->runs[0].x, 2400);
    // Page 2 is the continued section's, and numbered 2.
    EXPECT_EQ(doc->pages[0].section, a->section);
    EXPECT_EQ(doc->pages[1].section, b->section);
    EXPECT_EQ(ComputePageNumber(doc.get(), doc->pages[1].section, 1), 2);
    // The last section starts a page of its own, numbered on.
    const int cPage = PageOf(c->runs[0]);
    EXPECT_EQ(cPage, pages - 1);
    EXPECT_EQ(c->runs[0].x, 1200);
    EXPECT_EQ(ComputePageNumber(doc.get(), c->section, cPage), cPage + 1);
    const LayoutSnapshot whole = TakeLayoutSnapshot(doc.get());
    RestartLayoutAtPage(doc.get(), 1, 0);
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    EXPECT_EQ(CompareLayoutSnapshots(whole, TakeLayoutSnapshot(doc.get())), "");
}
