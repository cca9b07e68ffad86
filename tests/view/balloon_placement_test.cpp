// Comment balloons in a page's margin: close anchors stack with a gap of
// three screen pixels, a late anchor is pulled up to end at the text
// bottom, a set taller than the text shrinks by one factor, and the sides.
#include <gtest/gtest.h>

#include <vector>

#include "layout/balloon_placement.h"

namespace {

BalloonPage Page(int side = 0, int index = 0) {
    BalloonPage p{};
    p.top = 1440;
    p.textHeight = 10320;
    p.pageWidth = 12600;
    p.balloonWidth = 2400;
    p.gap = BalloonGap(96);
    p.sideMode = side;
    p.pageIndex = index;
    return p;
}

}  // namespace

TEST(Balloons, CloseAnchorsStackThreePixelsApart) {
    // Three times the rounded units of a pixel (1200 / 96 = 12.5, so 13).
    EXPECT_EQ(BalloonGap(96), 39);
    EXPECT_EQ(BalloonGap(120), 30);
    std::vector<Balloon> b = {{3000, 800}, {3010, 600}, {3020, 700}};
    EXPECT_EQ(PlaceBalloons(Page(), b), 10000);
    EXPECT_EQ(b[0].y, 3000);
    EXPECT_EQ(b[1].y, 3000 + 800 + 39);
    EXPECT_EQ(b[2].y, b[1].y + 600 + 39);
    // A far anchor keeps its own height.
    std::vector<Balloon> apart = {{2000, 500}, {6000, 500}};
    PlaceBalloons(Page(), apart);
    EXPECT_EQ(apart[1].y, 6000);
}

TEST(Balloons, ALateAnchorIsPulledUpToEndAtTheTextBottom) {
    const BalloonPage p = Page();
    std::vector<Balloon> b = {{11000, 800}, {11100, 900}};
    PlaceBalloons(p, b);
    const int32_t bottom = p.top + p.textHeight;
    EXPECT_EQ(b[1].y + b[1].placedHeight + p.gap, bottom);
    EXPECT_EQ(b[0].y + 800 + p.gap, b[1].y);
}

TEST(Balloons, AnOverflowingSetShrinksByOneFactor) {
    const BalloonPage p = Page();
    std::vector<Balloon> b = {{2000, 6000}, {2100, 4000}, {2200, 3000}};
    const int32_t total = 6000 + 4000 + 3000 + 3 * p.gap;
    const int32_t scale = PlaceBalloons(p, b);
    EXPECT_EQ(scale, (p.textHeight * 10000 + total / 2) / total);
    for (const Balloon& x : b)
        EXPECT_EQ(x.placedHeight, (int64_t(x.height) * scale + 5000) / 10000) << x.height;
    EXPECT_EQ(b[0].y, p.top);
    EXPECT_EQ(b[1].y, b[0].y + b[0].placedHeight + p.gap);
    EXPECT_LE(b[2].y + b[2].placedHeight, p.top + p.textHeight + p.gap);
}

TEST(Balloons, SideModes) {
    const int32_t right = 12600 - 2400 - 94;
    const struct {
        int side, index;
        int32_t x;
    } cases[] = {{0, 0, right}, {0, 1, right}, {1, 0, 94}, {2, 1, 94}, {2, 0, right}, {3, 1, right}, {3, 0, 94}};
    for (const auto& c : cases) EXPECT_EQ(BalloonX(Page(c.side, c.index)), c.x) << c.side << " " << c.index;
}

// The current balloon is shown whole in a shrunk set, moved up to end at
// the text bottom, and cut to the text height when taller than it.
TEST(Balloons, TheCurrentBalloonStaysWholeWithinTheText) {
    BalloonPage p = Page();
    const int32_t bottom = p.top + p.textHeight;
    struct Case {
        std::vector<Balloon> set;
        int current;
        int32_t height, y;
    } cases[] = {
        {{{2000, 6000}, {2100, 4000}, {2200, 3000}}, 2, 3000, bottom - 3000},
        {{{2000, 6000}, {2100, 4000}, {2200, 3000}}, 0, 6000, p.top},
        {{{2000, 20000}}, 0, p.textHeight, p.top},
        {{{11000, 800}, {11100, 900}}, 1, 900, bottom - 900 - p.gap},
    };
    for (Case& c : cases) {
        p.current = c.current;
        PlaceBalloons(p, c.set);
        const Balloon& b = c.set[size_t(c.current)];
        EXPECT_EQ(b.placedHeight, c.height) << c.current;
        EXPECT_EQ(b.y, c.y) << c.current;
        EXPECT_LE(b.y + b.placedHeight, bottom);
    }
}
