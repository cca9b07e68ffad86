// What the RTF reader takes from the words that shape pages: the empty
// content after the last paragraph mark, the first section's own page,
// the default page and margins and paragraph-level widow control; and the
// pages such files lay out to.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/page_formats.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "services/locale_defaults.h"
#include "tests/rtf/rtf_test_support.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"

namespace {

using RtfPageReading = RtfReaderTest;

constexpr const char* kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}";

TEST_F(RtfPageReading, EmptyContentAfterTheLastParagraphMarkMakesNoParagraph) {
    struct Case {
        const char* what;
        const char* body;
        const wchar_t* paragraphs;
        int pages;
    } cases[] = {
        // The empty rest would take the page break before from the
        // paragraph in force and make a blank page.
        {"page break before in force", "\\pard\\plain First page\\par\\pard\\plain\\pagebb Second page\n\\par }",
         L"First page|Second page", 2},
        {"list numbering in force", "{\\*\\pn\\pnlvlbody\\pndec}\\pard\\pnlvlbody\\pndec one\\par two\\par }",
         L"one|two", 1},
        // An explicit page break is content: the document ends on a new page.
        {"page break", "\\pard\\plain one\\page }", L"one|", 2},
        {"text after the mark", "\\pard\\plain one\\par two}", L"one|two", 1},
        // A section break right after a paragraph mark ends nothing more;
        // one that ends text ends it as a paragraph mark would.
        {"section breaks after marks",
         "\\pard\\plain One\\par \\sect\\sectd\\pard\\plain\\pagebb Two\\par \\sect\\sectd\\pard\\plain Three\\par }",
         L"One|Two|Three", 3},
        {"section breaks ending text", "\\pard one\\sect\\sectd two\\sect\\sectd three}", L"one|two|three", 3},
        // A section of its break alone still has its paragraph.
        {"an empty section", "\\pard one\\par\\sect\\sect\\pard three}", L"one||three", 3},
    };
    ScopedExactMeasurer measurer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string(kHead) + c.body, &doc), 1);
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.paragraphs);
        EXPECT_EQ(LayOutAllPages(doc.get()), c.pages);
    }
}

// A page break before the first paragraph of a table's first cell starts
// the table on a new page.
TEST_F(RtfPageReading, PageBreakBeforeATable) {
    ScopedExactMeasurer measurer;
    for (const char* brk : {"\\pard\\intbl\\pagebb", "\\page\\pard\\intbl"}) {
        SCOPED_TRACE(brk);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string(kHead) + "before\\par\\trowd\\cellx2000" + brk + " cell\\cell\\row\\pard after}", &doc),
                  1);
        EXPECT_EQ(LayOutAllPages(doc.get()), 2);
    }
}

TEST_F(RtfPageReading, FirstSectionTakesItsOwnPageAndMargins) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string(kHead) +
                          "\\paperw12240\\paperh15840\\margl1440\\margr1440\\sectd\\pgwsxn15840\\pghsxn12240"
                          "\\marglsxn720\\margrsxn720\\margtsxn2356\\margbsxn500\n\\pard\\plain Body text\\par\\sect"
                          "\\sectd\\pard\\plain second\\par}",
                      &doc),
              1);
    const Section& first = doc->sections.items[0];
    EXPECT_EQ(first.pageWidth, 13200);
    EXPECT_EQ(first.pageHeight, 10200);
    EXPECT_EQ(first.marginLeft, 600);
    EXPECT_EQ(first.marginRight, 600);
    EXPECT_EQ(first.marginTop, 1963);
    EXPECT_EQ(first.marginBottom, 417);
    // The second section reset its words: the document's page.
    std::vector<Paragraph*> p = StoryParagraphs(&doc->body);
    ASSERT_EQ(p.size(), 2u);
    ASSERT_GT(p[1]->section, 0);
    const Section& second = doc->sections.items[p[1]->section];
    EXPECT_EQ(second.pageWidth, 10200);
    EXPECT_EQ(second.marginLeft, 1200);
}

// A file that gives no page words takes the place's paper, 2.5 cm margins
// left, above and right and 2 cm below; a section's \\sectd goes back to the
// document's words.
TEST_F(RtfPageReading, PageAndMarginsDefaultToThePlacesPaperAndMetricMargins) {
    int width = 0, height = 0;
    GetDefaultPaperSize(&width, &height);
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "\\margt720 text\\sect\\sectd\\margbsxn720 two\\sect\\sectd three}", &doc), 1);
    std::vector<Paragraph*> p = StoryParagraphs(&doc->body);
    ASSERT_EQ(p.size(), 3u);
    struct {
        int16_t left, top, right, bottom;
    } const kWant[] = {{1181, 600, 1181, 945}, {1181, 600, 1181, 600}, {1181, 600, 1181, 945}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Section& s = doc->sections.items[p[size_t(i)]->section];
        EXPECT_EQ(s.pageWidth, width);
        EXPECT_EQ(s.pageHeight, height);
        EXPECT_EQ(s.marginLeft, kWant[i].left);
        EXPECT_EQ(s.marginTop, kWant[i].top);
        EXPECT_EQ(s.marginRight, kWant[i].right);
        EXPECT_EQ(s.marginBottom, kWant[i].bottom);
    }
}

TEST_F(RtfPageReading, ParagraphWidowControl) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "\\pard\\widctlpar one\\par\\pard two\\par\\pard\\widctlpar\\nowidctlpar three}",
                      &doc),
              1);
    std::vector<Paragraph*> p = StoryParagraphs(&doc->body);
    ASSERT_EQ(p.size(), 3u);
    constexpr uint16_t kWidowControl = 0x200;
    EXPECT_TRUE(GetParagraphFormat(doc.get(), p[0])->flags & kWidowControl);
    EXPECT_FALSE(GetParagraphFormat(doc.get(), p[1])->flags & kWidowControl);
    EXPECT_FALSE(GetParagraphFormat(doc.get(), p[2])->flags & kWidowControl);
}

}  // namespace

// Section line numbering reaches the page format the section's paragraphs
// use: on, the step, the distance, the first number and the restart kind;
// a later \sectd turns it off.
TEST_F(RtfPageReading, SectionLineNumbering) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string(kHead) +
                          "\\linemod5\\linex360\\linestarts3\\linecont\\pard numbered\\par\\sect\\sectd\\pard plain\\par}",
                      &doc),
              1);
    const auto paras = StoryParagraphs(&doc->body);
    ASSERT_GE(paras.size(), 2u);
    const PageFormat& on = doc->pageFormats.items[paras[0]->pageFormat];
    EXPECT_EQ(on.flags & 0x3400, 0x2400);  // on, continuous
    EXPECT_EQ(on.value92, 5);
    EXPECT_EQ(on.value20, 300);  // 360 twips
    EXPECT_EQ(on.value22, 3);
    const PageFormat& off = doc->pageFormats.items[paras[1]->pageFormat];
    EXPECT_EQ(off.flags & 0x0400, 0);
}
