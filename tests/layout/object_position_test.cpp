// The position table of positioned drawing objects.
#include <gtest/gtest.h>

#include "layout/positioned_object_position.h"

namespace {

// A 12000 x 16000 page with margins of 1000, 2000, 1500 and 2500.
constexpr PageBoxWithMargins kPage{0, 0, 12000, 16000, 1000, 2000, 1500, 2500};
constexpr int kWidth = 3000, kHeight = 2000;
constexpr int kColumnLeft = 1000, kColumnWidth = 4000, kAnchorX = 1600, kRightIndent = 400;

int Horizontal(int alignment, int reference, int offset, bool rightHand = true) {
    return GetHorizontalObjectPosition(kPage, rightHand, {alignment, reference, offset}, kWidth, kAnchorX,
                                       kRightIndent, kColumnLeft, kColumnWidth);
}

}  // namespace

TEST(ObjectPosition, HorizontalAlignmentByReference) {
    struct Case {
        int alignment, reference, offset, expected;
    };
    const Case cases[] = {
        {0, kRefPage, 100, 100},        {1, kRefMargins, 100, 1100},  {kAlignCentre, kRefPage, 0, 4500},
        {kAlignCentre, kRefMargins, 0, 4250}, {kAlignEnd, kRefPage, 100, 8900}, {kAlignEnd, kRefMargins, 0, 7500},
        {0, kRefColumn, 50, 1050},      {kAlignEnd, kRefColumn, 0, 2000}, {kAlignCentre, kRefColumn, 0, 1500},
        {0, kRefAnchor, 0, 1600},       {kAlignEnd, kRefAnchor, 0, 1600},  // anchor x to column end less indent
        {0, 9, 700, 700},               {7, kRefPage, 300, 300},  // unknown reference and alignment
    };
    for (const Case& c : cases)
        EXPECT_EQ(Horizontal(c.alignment, c.reference, c.offset), c.expected)
            << c.alignment << " / " << c.reference << " / " << c.offset;
}

TEST(ObjectPosition, InsideAndOutsideFollowThePageParity) {
    EXPECT_EQ(Horizontal(kAlignInside, kRefMargins, 0, true), 1000);
    EXPECT_EQ(Horizontal(kAlignInside, kRefMargins, 0, false), 7500);
    EXPECT_EQ(Horizontal(kAlignOutside, kRefMargins, 0, true), 7500);
    EXPECT_EQ(Horizontal(kAlignOutside, kRefMargins, 0, false), 1000);
}

TEST(ObjectPosition, ClampedInsideThePageFarEdgeFirst) {
    EXPECT_EQ(Horizontal(0, kRefPage, 11000), 12000 - kWidth);
    EXPECT_EQ(Horizontal(kAlignEnd, kRefPage, 11000), 0);
    // Wider than the page: the near edge wins.
    EXPECT_EQ(GetHorizontalObjectPosition(kPage, true, {0, kRefPage, 500}, 20000, 0, 0, 0, 0), 0);
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {0, kRefPage, 15000}, kHeight, 0), 16000 - kHeight);
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {0, kRefPage, -400}, kHeight, 0), 0);
}

TEST(ObjectPosition, VerticalAlignmentByReference) {
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {0, kRefMargins, 100}, kHeight, 5000), 2100);
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {kAlignCentre, kRefPage, 0}, kHeight, 5000), 7000);
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {kAlignEnd, kRefMargins, 0}, kHeight, 5000), 11500);
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {0, kRefColumn, 300}, kHeight, 5000), 5300);
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {kAlignEnd, kRefAnchor, 0}, kHeight, 5000), 3000);
    EXPECT_EQ(GetVerticalObjectPosition(kPage, {kAlignInside, kRefPage, 40}, kHeight, 5000), 40);
}

// A reference or alignment changed in the object's properties: the new
// offset keeps the object where it stood, every way round; where the
// selected objects stand against different boxes the old offset stays.
TEST(ObjectPosition, ConvertedOffsetsKeepTheObjectInPlace) {
    AnchorGeometry g{};
    g.page = kPage;
    g.columnLeft = kColumnLeft;
    g.columnWidth = kColumnWidth;
    g.leftIndent = kAnchorX - kColumnLeft;
    g.rightIndent = kRightIndent;
    g.paragraphTop = 5000;
    const PositionSpec olds[] = {{1, kRefPage, 2500}, {kAlignCentre, kRefMargins, -300}, {kAlignEnd, kRefColumn, 200}};
    for (const bool rightHand : {true, false})
        for (const PositionSpec& old : olds)
            for (int alignment = 1; alignment <= 5; ++alignment)
                for (int reference = kRefPage; reference <= kRefAnchor; ++reference) {
                    SCOPED_TRACE(testing::Message() << "from " << old.alignment << "/" << old.reference << " to "
                                                    << alignment << "/" << reference << (rightHand ? " right" : " left"));
                    const int x = GetHorizontalObjectPosition(kPage, rightHand, old, kWidth, kAnchorX, kRightIndent,
                                                              kColumnLeft, kColumnWidth);
                    PositionSpec spec{alignment, reference, 999};
                    ConvertAnchoredPositionWith(g, old, &spec, 1, rightHand, kWidth, kHeight);
                    EXPECT_EQ(x, GetHorizontalObjectPosition(kPage, rightHand, spec, kWidth, kAnchorX, kRightIndent,
                                                             kColumnLeft, kColumnWidth));
                    if (alignment > 3) continue;
                    const int y = GetVerticalObjectPosition(kPage, old, kHeight, g.paragraphTop);
                    spec = {alignment, reference, 999};
                    ConvertAnchoredPositionWith(g, old, &spec, 0, rightHand, kWidth, kHeight);
                    EXPECT_EQ(y, GetVerticalObjectPosition(kPage, spec, kHeight, g.paragraphTop));
                }

    // By offset only (alignment 0): the offset is 0. Differing boxes: kept.
    PositionSpec spec{0, kRefMargins, 700};
    ConvertAnchoredPositionWith(g, olds[0], &spec, 1, true, kWidth, kHeight);
    EXPECT_EQ(0, spec.offset);
    g.horizontalDiffers = 1;
    spec = {kAlignEnd, kRefMargins, 700};
    EXPECT_EQ(0, ConvertAnchoredPositionWith(g, olds[0], &spec, 1, true, kWidth, kHeight));
    EXPECT_EQ(2500, spec.offset);
}

// The drawing module's conversion of an anchor's triple (mode, reference,
// offset) through the snapshot: an item keeps its place on the page when
// its placement is expressed from another reference or with another
// alignment; inside and outside follow the side of the page; the anchor
// paragraph is its first line across and its top down.
TEST(ObjectPosition, AnchorTriplesConvertThroughTheSnapshot) {
    AnchorGeometry g{};
    g.page = {0, 0, 12000, 15000, 1800, 1000, 1200, 2000};
    g.columnLeft = 1800;
    g.columnWidth = 9000;
    g.leftIndent = 500;
    g.rightIndent = 300;
    g.paragraphTop = 4000;
    CurrentAnchorGeometry() = g;
    struct Case {
        int32_t from[3], to[2];
        int horizontal, evenPage;
        int32_t offset;
    } cases[] = {
        {{1, 0, 3000}, {1, 1}, 1, 0, 1200},  // from the page to the margins
        {{0, 1, 0}, {1, 0}, 1, 0, 1800},     // mode 0 is by offset too
        {{2, 1, 0}, {1, 0}, 1, 0, 1800 + (9000 - 2000) / 2},  // centred in the margins
        {{3, 0, 0}, {1, 1}, 1, 0, 12000 - 2000 - 1800},       // at the page's right edge
        {{1, 0, 5000}, {3, 1}, 1, 0, 10800 - 2000 - 5000},     // kept as a distance from the right
        {{4, 0, 0}, {1, 0}, 1, 1, 0},          // inside on a right-hand page: its left edge
        {{4, 0, 0}, {1, 0}, 1, 0, 10000},      // on a left-hand page: the right
        {{1, 0, 4000}, {1, 1}, 0, 0, 3000},    // down from the top margin
        {{3, 1, 0}, {1, 0}, 0, 0, 13000 - 1000},  // at the bottom margin, the item 1000 high
        {{1, 2, 700}, {1, 2}, 1, 0, 700},      // the anchor paragraph to itself
        {{1, 2, 700}, {1, 0}, 1, 0, 1800 + 500 + 700},  // its first line's left edge
        {{3, 2, 0}, {1, 1}, 1, 0, 9000 - 300 - 2000},   // at its right indent
        {{1, 2, 700}, {1, 0}, 0, 0, 4700},     // down from its top
        {{1, 0, 6000}, {2, 2}, 0, 0, 6000 + 500 - 4000},  // centred on its top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from[0] << "/" << c.from[1] << "/" << c.from[2] << " to " << c.to[0]
                                        << "/" << c.to[1] << (c.horizontal ? " across" : " down"));
        int32_t to[3] = {c.to[0], c.to[1], -1};
        EXPECT_EQ(1, ConvertItemPosition(c.from, to, c.horizontal, c.evenPage, 2000, 1000));
        EXPECT_EQ(c.offset, to[2]);
    }
    // Selected objects against different boxes across keep their offset.
    CurrentAnchorGeometry().horizontalDiffers = 1;
    const int32_t from[3] = {1, 0, 3000};
    int32_t to[3] = {1, 1, -1};
    ConvertItemPosition(from, to, 1, 0, 2000, 1000);
    EXPECT_EQ(3000, to[2]);
    CurrentAnchorGeometry() = AnchorGeometry{};
}
