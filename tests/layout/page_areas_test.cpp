#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "layout/page_areas.h"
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
    ASSERT_TRUE(GetSectionPageArea(f.doc, 0, 1, size, m));
    EXPECT_EQ(m[0], 1000);
    EXPECT_EQ(m[2], 1100);  // odd page index: the gutter on the right
    EXPECT_EQ(m[1], 0);     // a negative margin counts as none
    ASSERT_TRUE(GetSectionPageArea(f.doc, 0, 2, size, m));
    EXPECT_EQ(m[0], 1300);
    EXPECT_EQ(m[2], 800);
    EXPECT_EQ(size[0], s.pageWidth);
    EXPECT_TRUE(GetSectionPageArea(f.doc, 0, 4089, size, m));
    EXPECT_FALSE(GetSectionPageArea(f.doc, 0, 4090, size, m));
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
