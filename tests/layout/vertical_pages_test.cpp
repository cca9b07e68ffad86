// Pages of a vertical section: the lines run down the page, as long as the
// page is high between its top and bottom margins, the first standing at
// the right margin; the page itself keeps its size and margins as shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "layout/vertical_pages.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {


// Letter paper; margins 1 in left, 0.5 in top, 2 in right, 1.5 in bottom.
std::string LongParagraph() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh15840"
                      "\\margl1440\\margt720\\margr2880\\margb2160\\pard\\plain\\fs24 ";
    for (int i = 0; i < 60; ++i) rtf += "words ";
    return rtf + "\\par}";
}

struct FirstLine {
    int start = 0, end = 0, top = 0;
};

FirstLine FirstLineOf(const Paragraph* p) {
    FirstLine line;
    if (!p || !p->runCount) return line;
    const int top = p->runs[0].lineTop;
    line = {p->runs[0].x, p->runs[0].x, top};
    for (int i = 0; i < p->runCount && p->runs[i].lineTop == top; ++i)
        line.end = std::max(line.end, p->runs[i].x + p->runs[i].width);
    return line;
}

}  // namespace

TEST(VerticalPages, LinesRunDownThePageFromItsRightMargin) {
    ShippedTexts texts;
    ScratchFolder scratch;
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"vertical.rtf"), LongParagraph()));
    ASSERT_TRUE(doc && doc->sections.count > 0);
    ASSERT_GE(LayOutAllPages(doc.get()), 1);
    const Section& s = doc->sections.items[0];
    const FirstLine across = FirstLineOf(doc->body.first);
    EXPECT_LE(across.end, s.pageWidth - s.marginRight);

    doc->sections.items[0].flags |= kSectionVerticalText;
    ASSERT_GE(LayOutAllPages(doc.get()), 1);
    ASSERT_EQ(BodyPageTurns(doc.get(), 0), 1);
    // The page keeps its size and margins as the view shows them.
    const StoryArea& area = doc->body.areas[0];
    EXPECT_EQ(area.width, s.pageWidth);
    EXPECT_EQ(area.height, s.pageHeight);
    EXPECT_EQ(area.insets[0], s.marginLeft);
    EXPECT_EQ(area.insets[2], s.marginRight);
    // The lines start at the top margin and reach down to the bottom one;
    // the first stands at the right margin.
    const FirstLine down = FirstLineOf(doc->body.first);
    EXPECT_EQ(down.start, s.marginTop);
    EXPECT_GT(down.end, s.pageWidth - s.marginLeft) << "longer than a line across the page";
    EXPECT_LE(down.end, s.pageHeight - s.marginBottom);
    EXPECT_GT(down.end, s.pageHeight - s.marginBottom - 600);
    EXPECT_GE(down.top, s.marginRight);
    EXPECT_LT(down.top, s.marginRight + 300);

    // The draft view shows the text across.
    doc->viewMode = 2;
    EXPECT_FALSE(IsVerticalPageSection(doc.get(), 0));
}
