#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "layout/page_areas.h"
#include "docstruct/comments.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/layout_fixtures.h"

TEST(PageAreas, MirroredGutterAndThePageLimit) {
    LayoutFixture f;
    ASSERT_GE(f.doc->sections.count, 1);
    Section& s = f.doc->sections.items[0];
    s.marginLeft = 1000, s.marginRight = 800, s.gutter = 300, s.marginTop = -5;
    s.flags |= 0x0080;
    int32_t size[2];
    int16_t m[4];
    ASSERT_TRUE(GetSectionPageArea(f.doc, 0, 1, 0, size, m));
    EXPECT_EQ(m[0], 1000);
    EXPECT_EQ(m[2], 1100);  // odd page index: the gutter on the right
    EXPECT_EQ(m[1], 0);     // a negative margin counts as none
    ASSERT_TRUE(GetSectionPageArea(f.doc, 0, 2, 0, size, m));
    EXPECT_EQ(m[0], 1300);
    EXPECT_EQ(m[2], 800);
    EXPECT_EQ(size[0], s.pageWidth);
    EXPECT_TRUE(GetSectionPageArea(f.doc, 0, 4089, 0, size, m));
    EXPECT_FALSE(GetSectionPageArea(f.doc, 0, 4090, 0, size, m));
}

TEST(PageAreas, HeaderFooterPairByPage) {
    LayoutFixture f;
    Section& s = f.doc->sections.items[0];
    HeaderFooterSet sets[2] = {};
    HeaderFooterSet* savedSets = s.frameSets;
    const int savedCount = s.frameSetCount;
    s.frameSets = sets;
    s.frameSetCount = 2;
    s.firstPage = 2;
    s.flags |= 0x0080;
    int odd = -1;
    EXPECT_EQ(GetHeaderFooterPair(f.doc, 0, 0, 1, &odd), nullptr);  // before the first header page
    EXPECT_EQ(GetHeaderFooterPair(f.doc, 0, 1, 2, &odd), &sets[1]);
    EXPECT_EQ(odd, 1);
    EXPECT_EQ(GetHeaderFooterPair(f.doc, 0, 2, 3, &odd), &sets[0]);
    s.frameSets = savedSets;
    s.frameSetCount = savedCount;
}

// The layout state bits follow the view mode and the document's two option
// words (the second set of options, bit 1, carried over with 0x08).
TEST(PageAreas, LayoutStateBitsFromTheViewModeAndOptions) {
    LayoutFixture f;
    Document* doc = f.doc;
    const struct {
        int mode;
        uint16_t a, b;
        uint32_t carried;
        int32_t windowWidth;
        uint32_t expected;
    } cases[] = {
        {0, 0, 0x0001, 0, 0, 0x0330},           // balloons shown, hidden text laid out
        {0, 0, 0x1400, 0, 0, 0x0032},           // balloons hidden, hidden text not laid out
        {2, 0x80, 0x0081, 0, 0, 0x0744},        // continuous view, the options' 0x80 bits
        {2, 0, 0x0001, 0, 9000, 0x20000140},    // wrapped to the window: no balloon strip
        {1, 0, 0x0001, 0, 0, 0x0130},           // no balloons outside modes 0 and 2
        {0, 0, 0xA004, 0x0009, 0, 0x0239},      // the second set of options
    };
    for (const auto& c : cases) {
        doc->viewMode = c.mode;
        doc->optionsA = c.a;
        doc->optionsB = c.b;
        doc->layoutFlags = c.carried | 0x0400;  // not carried over
        doc->windowPageWidth = c.windowWidth;
        EXPECT_EQ(ComputeLayoutStateBits(doc), c.expected) << "mode " << c.mode << " options " << c.b;
    }
    doc->windowPageWidth = 0;
}

// While balloons are shown and the document has a comment, the page grows
// by the balloon strip on the balloons' side; the text keeps its width.
TEST(PageAreas, TheBalloonStripWidensThePage) {
    LayoutFixture f;
    Document* doc = f.doc;
    Section& s = doc->sections.items[0];
    s.marginLeft = 1000, s.marginRight = 800;
    doc->viewMode = 0;
    doc->optionsB = 0x0001;
    doc->layoutFlags = ComputeLayoutStateBits(doc);
    int32_t size[2];
    int16_t m[4];
    ASSERT_TRUE(GetSectionPageArea(doc, 0, 0, 1, size, m));
    EXPECT_EQ(size[0], s.pageWidth) << "no comment, no strip";
    ASSERT_TRUE(GetCommentLayer(doc));
    Comment comment{};
    comment.frame = 0;
    ASSERT_GE(AddComment(doc, &comment), 0);
    const int strip = doc->commentAreaWidth + 94;
    // {side mode, page index, left margin, right margin}
    const int cases[][4] = {{0, 0, 1000, 800 + strip}, {1, 0, 1000 + strip, 800}, {2, 1, 1000 + strip, 800},
                            {2, 0, 1000, 800 + strip}, {3, 1, 1000, 800 + strip}, {3, 0, 1000 + strip, 800}};
    for (const auto& c : cases) {
        doc->balloonSide = c[0];
        ASSERT_TRUE(GetSectionPageArea(doc, 0, c[1], 1, size, m));
        EXPECT_EQ(size[0], s.pageWidth + strip) << "side " << c[0] << " page " << c[1];
        EXPECT_EQ(m[0], c[2]) << "side " << c[0] << " page " << c[1];
        EXPECT_EQ(m[2], c[3]) << "side " << c[0] << " page " << c[1];
    }
    ASSERT_TRUE(GetSectionPageArea(doc, 0, 0, 0, size, m));
    EXPECT_EQ(size[0], s.pageWidth) << "asked without the strip";
    doc->optionsB |= 0x0400;  // balloons hidden
    doc->layoutFlags = ComputeLayoutStateBits(doc);
    ASSERT_TRUE(GetSectionPageArea(doc, 0, 0, 1, size, m));
    EXPECT_EQ(size[0], s.pageWidth);
}
