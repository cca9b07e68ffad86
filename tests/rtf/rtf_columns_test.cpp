// Newspaper columns of RTF sections reach the page formats of the body
// paragraphs.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "tests/rtf/rtf_test_support.h"
#include "docmodel/page_formats.h"

namespace {

using RtfColumns = RtfReaderTest;

TEST_F(RtfColumns, ColumnsOfSectionsBecomePageFormats) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 plain\\sect\\sectd\\cols2\\colsx720\\linebetcol two columns\\par again"
                      "\\sect\\sectd\\cols3\\colno1\\colw2000\\colsr400\\colno2\\colw3000\\colsr200\\colno3\\colw1000"
                      " uneven\\sect\\sectd back to one}",
                      &doc),
              1);
    Document* d = doc.get();
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 5u);  // plain, two columns, again, uneven, back to one
    // Without column words the paragraphs keep the document's page format.
    EXPECT_EQ(0, p[0]->pageFormat);
    EXPECT_FALSE(p[0]->flags & kParaOwnPageFormat);

    ASSERT_LT(p[1]->pageFormat, d->pageFormats.count);
    EXPECT_TRUE(p[1]->flags & kParaOwnPageFormat);
    const PageFormat& two = d->pageFormats.items[p[1]->pageFormat];
    EXPECT_EQ(2, two.columnCount);
    EXPECT_EQ(600, two.columnSpacing);
    EXPECT_EQ(1, two.separator.type);
    EXPECT_TRUE(two.flags & kPageColumnsEven);
    // The next paragraph of the section shares it.
    EXPECT_EQ(p[1]->pageFormat, p[2]->pageFormat);
    EXPECT_FALSE(p[2]->flags & kParaOwnPageFormat);

    const PageFormat& three = d->pageFormats.items[p[3]->pageFormat];
    EXPECT_EQ(3, three.columnCount);
    EXPECT_FALSE(three.flags & kPageColumnsEven);
    EXPECT_EQ(0, three.separator.type);
    const uint16_t widths[] = {1667, 2500, 833}, gaps[] = {333, 167, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(widths[i], three.columnWidths[i]) << i;
        EXPECT_EQ(gaps[i], three.columnGaps[i]) << i;
    }
    const PageFormat& one = d->pageFormats.items[p[4]->pageFormat];
    EXPECT_EQ(1, one.columnCount);
}

TEST_F(RtfColumns, PageAndColumnBreaksMarkTheParagraphAfterThem) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 first\\column second\\page third\\par}", &doc), 1);
    std::vector<Paragraph*> p = StoryParagraphs(&doc.get()->body);
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(0, p[0]->flags & 0x0044);
    EXPECT_EQ(0x0040, p[1]->flags & 0x0044);  // a new column before it
    EXPECT_EQ(0x0004, p[2]->flags & 0x0044);  // a new page before it
}

}  // namespace
