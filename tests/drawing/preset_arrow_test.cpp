// Block arrows: outlines at the default adjusts and at the ends of their
// ranges, computed by hand, with handles, text rectangles and sites.
#include <gtest/gtest.h>

#include "drawing/render/attribute_records.h"
#include "shapes/presets/arrow_frame.h"
#include "tests/drawing/preset_test_support.h"

namespace {

// The outline of one shape equals another's with every point (x, y) of
// the second moved to turn(x, y).
template <class Turn>
void ExpectTurnedOutline(const Shape& a, const Shape& b, int part, Turn turn) {
    // Both outlines come from the same part number, so a shape whose parts are ordered differently
    // fails even when its whole drawing matches.
    const auto pa = BuildOutline(a, part), pb = BuildOutline(b, part);
    // A fatal assertion in a helper leaves only the helper; the calling test goes on. It still has
    // to come first here, because the loop indexes pb by the size of pa.
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) {
        double x = pb[i].x, y = pb[i].y;
        turn(&x, &y);
        EXPECT_NEAR(pa[i].x, x, 0.0016) << i;
        EXPECT_NEAR(pa[i].y, y, 0.0016) << i;
    }
}

}  // namespace

// GetTextRect moves only the edge at the head here. With t = 1 the right edge is -1 + 2 * 1 = 1.
// Once the width is 2 and t = 0, it is -1 + 2 * 0.65 = 0.3.
TEST(PresetArrows, ArrowFrameTextRectWithoutWidthUsesTheWholeLength) {
    ArrowFrame frame{5, -1, 0, 0, 2, 0.3, 0.5};
    double rect[4] = {-1, -1, 1, 1};
    frame.GetTextRect(rect, 1);
    EXPECT_DOUBLE_EQ(rect[2], 1);  // t = 1: the tip
    frame.width = 2;
    frame.GetTextRect(rect, 0);
    EXPECT_DOUBLE_EQ(rect[0], -1);  // the caller's left stays
    EXPECT_DOUBLE_EQ(rect[2], -1 + 2 * (1 - 0.5 * 0.7));
}

// The first adjust runs along the arrow from 0 to 1, so the head's base is at 2 * 0.725 - 1 =
// 0.45. The second is the half thickness of the shaft, measured from the axis, so 0.5 puts the
// shaft's edges at -0.5 and 0.5.
TEST(PresetArrows, RightArrowAtDefaultsAndRangeEnds) {
    PresetHolder arrow = MakeResetPreset(200);
    EXPECT_NEAR(arrow->GetAdjust(0), 0.725, 1e-9);
    EXPECT_NEAR(arrow->GetAdjust(1), 0.5, 1e-9);
    ExpectOutline(*arrow, 0,
                  {{-1, -0.5}, {0.45, -0.5}, {0.45, -1}, {1, 0}, {0.45, 1}, {0.45, 0.5}, {-1, 0.5}, {-1, 0}, {-1, -0.5}});
    EXPECT_TRUE(EndsClosed(*arrow, 0));
    int32_t w = 0, h = 0;
    arrow->GetDefaultSize(&w, &h);
    EXPECT_EQ(w, 2023);
    EXPECT_EQ(h, 1005);
    ExpectHandle(*arrow, 0, 0.45, -0.5);
    // The text runs into the head until its corners touch the slanted edges: 0.45 + 0.55 * 0.5 =
    // 0.725. That this equals the first adjust is a coincidence of the default thickness.
    ExpectTextRect(*arrow, -1, -0.5, 0.725, 0.5);
    ExpectSites(*arrow, {{0.45, -1}, {-1, 0}, {0.45, 1}, {1, 0}});
    // The first point is in the head on the axis. The second lies beside the shaft, within the
    // frame but beyond the half thickness of 0.5, so a test against the bounds alone would not
    // pass.
    EXPECT_TRUE(PartContains(*arrow, 0, 0.7, 0));
    EXPECT_FALSE(PartContains(*arrow, 0, -0.5, 0.8));

    // Head at the tail and the shaft as wide as the head: repeated points
    // fall out, leaving a triangle on the tail edge.
    arrow->SetAdjust(0, 0);
    arrow->SetAdjust(1, 1);
    ExpectOutline(*arrow, 0, {{-1, -1}, {1, 0}, {-1, 1}, {-1, 0}, {-1, -1}});

    // A drag far outside clamps to the range.
    arrow->SetHandlePosition(0, 2, 3);
    EXPECT_DOUBLE_EQ(arrow->GetAdjust(0), 1);
    EXPECT_DOUBLE_EQ(arrow->GetAdjust(1), 0);
}

TEST(PresetArrows, UpAndDownArrowsTurnTheFrame) {
    PresetHolder up = MakeResetPreset(202);
    // Each point (x, y) of the right arrow becomes (y, -x), so the head corner (0.45, -1) lands on
    // (-1, -0.45). The order of the points is kept.
    ExpectOutline(*up, 0,
                  {{-0.5, 1}, {-0.5, -0.45}, {-1, -0.45}, {0, -1}, {1, -0.45}, {0.5, -0.45}, {0.5, 1}, {0, 1}, {-0.5, 1}});
    // Sites are not numbered in the order of the turned right arrow, which would begin with the
    // head corner at (-1, -0.45). They begin at the top and go round by the left, so here the tip
    // comes first.
    ExpectSites(*up, {{0, -1}, {-1, -0.45}, {0, 1}, {1, -0.45}});
    PresetHolder down = MakeResetPreset(203);
    double x, y;
    ASSERT_TRUE(down->GetConnectionPoint(0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, -1);  // the tail centre is the top site
}

TEST(PresetArrows, DoubleArrowBackToBack) {
    PresetHolder arrow = MakeResetPreset(204);
    // The outline starts and ends in the middle of the upper shaft edge, not at a corner, so that
    // point appears at both ends of the list.
    ExpectOutline(*arrow, 0,
                  {{0, -0.5}, {0.725, -0.5}, {0.725, -1}, {1, 0}, {0.725, 1}, {0.725, 0.5}, {-0.725, 0.5}, {-0.725, 1},
                   {-1, 0}, {-0.725, -1}, {-0.725, -0.5}, {0, -0.5}});
    // Half of each head takes text, as the shaft is half as wide as the head: 0.725 + 0.275 * 0.5
    // = 0.8625.
    ExpectTextRect(*arrow, -0.8625, -0.5, 0.8625, 0.5);
    ExpectSites(*arrow, {{0.725, -1}, {0, -0.5}, {-0.725, -1}, {-1, 0}, {-0.725, 1}, {0, 0.5}, {0.725, 1}, {1, 0}});
    PresetHolder upright = MakeResetPreset(205);
    ExpectHandle(*upright, 0, -0.5, -0.725);
    ExpectTextRect(*upright, -0.5, -0.8625, 0.5, 0.8625);
}

TEST(PresetArrows, QuadArrowArmsAndRangeEnds) {
    // All three adjusts are distances from the centre or an axis: 0.6 to the base of a head, 0.2
    // for half a shaft and 0.4 for half a head. The order shaft <= head width <= head distance is
    // what the drags below must keep.
    PresetHolder arrow = MakeResetPreset(206);
    EXPECT_NEAR(arrow->GetAdjust(0), 0.6, 1e-9);
    EXPECT_NEAR(arrow->GetAdjust(1), 0.2, 1e-9);
    EXPECT_NEAR(arrow->GetAdjust(2), 0.4, 1e-9);
    ExpectOutline(*arrow, 0,
                  {{-0.2, -0.2}, {-0.2, -0.6}, {-0.4, -0.6}, {0, -1},    {0.4, -0.6},  {0.2, -0.6},  {0.2, -0.2},
                   {0.6, -0.2},  {0.6, -0.4},  {1, 0},      {0.6, 0.4},  {0.6, 0.2},   {0.2, 0.2},   {0.2, 0.6},
                   {0.4, 0.6},   {0, 1},       {-0.4, 0.6}, {-0.2, 0.6}, {-0.2, 0.2},  {-0.6, 0.2},  {-0.6, 0.4},
                   {-1, 0},      {-0.6, -0.4}, {-0.6, -0.2}, {-0.2, -0.2}});
    // The text lies in the horizontal arms only. It ends where the head has narrowed to the shaft:
    // 1 - 0.4 * 0.2 / 0.4 = 0.8.
    ExpectTextRect(*arrow, -0.8, -0.2, 0.8, 0.2);
    ExpectHandle(*arrow, 0, -0.2, -0.6);
    ExpectHandle(*arrow, 1, -0.4, -1);
    ExpectSites(*arrow, {{0, -1}, {-1, 0}, {0, 1}, {1, 0}});
    // The head width stays between the shaft and the head distance.
    arrow->SetHandlePosition(1, 0, -1);
    EXPECT_NEAR(arrow->GetAdjust(2), 0.2, 1e-9);
    arrow->SetHandlePosition(1, -5, -1);
    EXPECT_NEAR(arrow->GetAdjust(2), 0.6, 1e-9);

    // A shaft as wide as the frame: no arm length, no division.
    arrow->SetAdjust(1, 1);
    // Every point of the frame has |x| + |y| of at most 2. A division by zero would show here too,
    // since neither infinity nor NaN passes EXPECT_LE.
    for (const auto& p : BuildOutline(*arrow, 0)) EXPECT_LE(std::abs(p.x) + std::abs(p.y), 2.0);
    // The head width is now 0 while the shaft is still 1, an order that a drag would not give but
    // SetAdjust is used to reach. Only the existence of an outline is checked.
    arrow->SetAdjust(2, 0);
    EXPECT_FALSE(BuildOutline(*arrow, 0).empty());
}

TEST(PresetArrows, LeftRightUpArrowSitesUseTheUnscaledHeight) {
    PresetHolder arrow = MakeResetPreset(207);
    EXPECT_NEAR(arrow->GetAdjust(1), 0.2, 1e-9);
    EXPECT_NEAR(arrow->GetAdjust(0), 0.571, 1e-9);
    EXPECT_NEAR(arrow->GetAdjust(2), 0.4, 1e-9);
    // The side sites are at 1 - a2 = 0.6 and the bottom one at 1 - a1 = 0.8. The drawn side tips
    // checked below are at 0.6 / 1.4 = 0.4286, so neither set of numbers can be derived from the
    // other without the scale.
    ExpectSites(*arrow, {{0, -1}, {-1, 0.6}, {0, 0.8}, {1, 0.6}});
    const auto outline = BuildOutline(*arrow, 0);
    ASSERT_GT(outline.size(), 4u);
    EXPECT_NEAR(outline[3].x, 0, 0.0016);  // the up tip
    EXPECT_NEAR(outline[3].y, -1, 0.0016);
    // The side tips sit at (1 - a2) / (1 + a2).
    EXPECT_NEAR(outline[9].x, 1, 0.0016);
    EXPECT_NEAR(outline[9].y, 0.6 / 1.4, 0.0016);
}

TEST(PresetArrows, BentArrowFollowsItsHandle) {
    PresetHolder arrow = MakeResetPreset(208);
    // The handle marks the shaft's upper edge at the base of the head. The head is centred on y =
    // (-1 + 0.132) / 2 = -0.434, which makes the half thickness 0.73 - 0.434 = 0.296.
    ExpectHandle(*arrow, 0, 0.4, -0.73);
    // The lower edge mirrors the handle about the axis: -0.434 + 0.296 = -0.138. The right edge is
    // where the head, 0.566 to each side, has narrowed to the shaft: 0.4 + 0.6 * (1 - 0.296 /
    // 0.566) = 0.6862.
    ExpectTextRect(*arrow, 0.148, -0.73, 0.6862191, -0.138);
    ExpectSites(*arrow, {{0.4, -1.0}, {0.4, 0.132}, {-1 + 0.592, 1}, {1, -0.434}});
    // No shaft thickness: both quarter arcs end on x = -1.
    arrow->SetAdjust(1, 0);
    const auto outline = BuildOutline(*arrow, 0);
    // Counting points near (-1, 0.125) and (-1, 1) avoids relying on their indexes in the outline.
    // A minimum of two lets repeated points through.
    int onLeftEdge = 0;
    for (const auto& p : outline)
        if (std::abs(p.x + 1) < 0.0011 && (std::abs(p.y - 0.125) < 0.0011 || std::abs(p.y - 1) < 0.0016)) ++onLeftEdge;
    EXPECT_GE(onLeftEdge, 2);
}

TEST(PresetArrows, UTurnArrowIsFixedAndItsHeadSitesFaceDown) {
    PresetHolder arrow = MakeResetPreset(209);
    const auto before = BuildOutline(*arrow, 0);
    // Neither call may change the shape. The outlines are compared by their number of points, and
    // the tip's position is then read from the one built before the calls.
    arrow->SetAdjust(0, 0);
    arrow->SetAdjust(1, 1);
    const auto after = BuildOutline(*arrow, 0);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NEAR(before[2].x, 0.45, 0.0016);  // the tip
    EXPECT_NEAR(before[2].y, 0.323, 0.0016);
    // The third and fifth sites are the head's corners, and the tip lies midway between them:
    // (-0.1 + 1) / 2 = 0.45.
    ExpectSites(*arrow, {{-0.143, -1}, {-0.714, 1}, {-0.1, -0.23}, {0.45, 0.323}, {1, -0.23}});
    ExpectTextRect(*arrow, -1, -0.23, -0.434, 1);
    POINT p;
    int32_t side = 0;
    ASSERT_TRUE(arrow->GetConnectionSite(3, &p, &side));
    // Side 7 stands for facing down. The tip and a corner of the head share it, though the corner
    // lies above the shape's centre; the top site has side 1.
    EXPECT_EQ(side, 7);
    ASSERT_TRUE(arrow->GetConnectionSite(2, &p, &side));
    EXPECT_EQ(side, 7);
    ASSERT_TRUE(arrow->GetConnectionSite(0, &p, &side));
    EXPECT_EQ(side, 1);
}

TEST(PresetArrows, LeftUpAndBentUpHandles) {
    // This preset is made without a reset, so the test sets the third adjust itself before
    // dragging; the drag's result depends on it.
    PresetHolder leftUp = MakePreset(210);
    leftUp->SetAdjust(2, 0.4);
    leftUp->SetHandlePosition(0, 0.9, 0.9);
    // The x of the drag gives (1 - 0.9) / 2 = 0.05. The y does not follow the pointer: the first
    // adjust stops at 0.4, the value just given to the third, and the handle is then found at 0.2
    // instead of 0.9.
    EXPECT_NEAR(leftUp->GetAdjust(1), 0.05, 1e-9);
    EXPECT_NEAR(leftUp->GetAdjust(0), 0.4, 1e-9);
    ExpectHandle(*leftUp, 0, 0.9, 0.2);

    PresetHolder bentUp = MakeResetPreset(211);
    // Both handles measure from the right edge at twice their adjust: 1 - 2 * 0.143 = 0.714 and 1
    // - 2 * 0.5715 = -0.143.
    ExpectHandle(*bentUp, 0, 0.714, -0.336);
    ExpectHandle(*bentUp, 1, -0.143, -1);
    // a1 0.143, a2 0.5715: the bar's top at L - 1 = 4 a1 + 1 - 2 a2.
    ExpectTextRect(*bentUp, -1, 0.429, 0.714, 1);
    const auto outline = BuildOutline(*bentUp, 0);
    ASSERT_GT(outline.size(), 3u);
    EXPECT_NEAR(outline[3].x, 1 - 0.5715, 0.0016);  // the tip above the shaft
    EXPECT_NEAR(outline[3].y, -1, 0.0016);
}

TEST(PresetArrows, CurvedArrowBandAndMirrors) {
    PresetHolder right = MakeResetPreset(212);
    EXPECT_NEAR(right->GetAdjust(0), 0.2, 1e-9);
    EXPECT_NEAR(right->GetAdjust(1), 0.6665, 1e-9);
    EXPECT_NEAR(right->GetAdjust(2), 0.847, 1e-9);
    // The back band: e = -0.3235, t = 0.447, arcs with the factor 0.5528475.
    ExpectOutline(*right, 0,
                  {{-1, -0.3235}, {-1, -0.6975}, {-0.1057, -1}, {1, -1}, {1, -0.553}, {-0.1057, -0.553}, {-1, -0.2505},
                   {-1, 0.1235}});
    EXPECT_TRUE(EndsClosed(*right, 1));
    ExpectTextRect(*right, -0.7071, -0.6759565, 0.7071, 0.6759565);
    double x, y;
    EXPECT_TRUE(right->GetConnectionPoint(4, &x, &y));
    // A refused site must leave the outputs alone: x is read after this call and still has to hold
    // the value of site 4.
    EXPECT_FALSE(right->GetConnectionPoint(5, &x, &y));
    EXPECT_NEAR(x, 1, 1e-9);

    PresetHolder left = MakeResetPreset(213), up = MakeResetPreset(214);
    // Both the back band and the front part are compared, so a turn applied to one part only is
    // caught.
    for (int part = 0; part < 2; ++part) {
        ExpectTurnedOutline(*left, *right, part, [](double* px, double*) { *px = -*px; });
        ExpectTurnedOutline(*up, *right, part, [](double* px, double* py) {
            // The old x is saved first, because it is overwritten before the new y is computed
            // from it.
            const double u = *px;
            *px = *py;
            *py = -u;
        });
    }

    // Drags keep the band width from going negative.
    right->SetHandlePosition(1, 1, -5);
    EXPECT_NEAR(right->GetAdjust(0), 0.847 / 2, 1e-9);
    // This relies on the drag before it. With the first adjust at its limit, the third may not go
    // below 2 * 0.4235 = 0.847, so it stays where it was.
    right->SetHandlePosition(2, 1, 0.9);
    EXPECT_NEAR(right->GetAdjust(2), 0.847, 1e-9);
}

TEST(PresetArrows, CurvedArrowBackBandIsSolidAndDarker) {
    PresetHolder arrow = MakePreset(212);
    FillAttributes fill = {};
    LineAttributes line = {};
    fill.present = 1;
    fill.kind = kFillLinear;
    fill.color = RGB(200, 100, 40);
    // Part 0 is the back band. It must lose its gradient, and its colour is only required to
    // differ from the one passed in, so the exact shade is free to change.
    arrow->AdjustPartAttributes(&fill, &line, 0);
    EXPECT_EQ(fill.kind, kFillSolid);
    EXPECT_NE(fill.color, COLORREF(RGB(200, 100, 40)));
    FillAttributes front = {};
    front.present = 1;
    front.kind = kFillLinear;
    arrow->AdjustPartAttributes(&front, &line, 1);
    EXPECT_EQ(front.kind, kFillLinear);
    // With present left at 0, the part must neither switch the fill on nor turn its kind to solid.
    FillAttributes none = {};
    none.kind = kFillPattern;
    arrow->AdjustPartAttributes(&none, &line, 0);
    EXPECT_EQ(none.present, 0);
    EXPECT_EQ(none.kind, kFillPattern);
}

TEST(PresetArrows, StripedNotchedPentagonAndChevron) {
    PresetHolder striped = MakeResetPreset(216);
    EXPECT_DOUBLE_EQ(striped->GetAdjust(0), 0.5);  // reset keeps the adjusts
    // In steps of 0.0625 from the tail, the stripes cover 0 to 1 and 2 to 4, and the body starts
    // at 5. The first adjust applies to the body alone: -0.6875 + 1.6875 * 0.5 = 0.15625. The
    // three closed figures follow each other in one list.
    ExpectOutline(*striped, 0,
                  {{-1, -0.5},      {-0.9375, -0.5}, {-0.9375, 0.5}, {-1, 0.5},      {-1, -0.5},     {-0.875, -0.5},
                   {-0.75, -0.5},   {-0.75, 0.5},    {-0.875, 0.5},  {-0.875, -0.5}, {-0.6875, -0.5}, {0.15625, -0.5},
                   {0.15625, -1},   {1, 0},          {0.15625, 1},   {0.15625, 0.5}, {-0.6875, 0.5}, {-0.6875, 0},
                   {-0.6875, -0.5}});

    PresetHolder notched = MakeResetPreset(217);
    // The notch has the slope of the head, so it is as deep as the head is long times the half
    // thickness: 1 * 0.5, from -1 to -0.5.
    ExpectOutline(*notched, 0, {{-1, -0.5}, {0, -0.5}, {0, -1}, {1, 0}, {0, 1}, {0, 0.5}, {-1, 0.5}, {-0.5, 0}, {-1, -0.5}});
    ExpectTextRect(*notched, -0.5, -0.5, 0.5, 0.5);
    ExpectSites(*notched, {{0, -1}, {-0.5, 0}, {0, 1}, {1, 0}});
    // At y = 0.3 the notch's edge is at x = -0.5 - 0.3 = -0.8, which lies between this point and
    // the next.
    EXPECT_TRUE(PartContains(*notched, 0, -0.7, 0.3));
    EXPECT_FALSE(PartContains(*notched, 0, -0.9, 0.3));  // inside the notch

    PresetHolder pentagon = MakeResetPreset(218);
    EXPECT_NEAR(pentagon->GetAdjust(0), 0.75, 1e-9);
    ExpectOutline(*pentagon, 0, {{-1, -1}, {0.5, -1}, {1, 0}, {0.5, 1}, {-1, 1}, {-1, -1}});
    // The top and bottom sites are in the middle of the straight edges, (-1 + 0.5) / 2 = -0.25,
    // not at the middle of the frame.
    ExpectSites(*pentagon, {{-0.25, -1}, {-1, 0}, {-0.25, 1}, {1, 0}});

    PresetHolder chevron = MakePreset(219);
    chevron->SetAdjust(0, 0.25);
    // The shoulder is at 2 * 0.25 - 1 = -0.5. The head is 1.5 long, and the notch is cut to the
    // same depth, -1 + 1.5 = 0.5, so it passes the shoulder.
    ExpectOutline(*chevron, 0, {{-1, -1}, {-0.5, -1}, {1, 0}, {-0.5, 1}, {-1, 1}, {0.5, 0}, {-1, -1}});
    ExpectTextRect(*chevron, 0.5, -1, -0.5, 1);  // left beyond right, for the caller to order
    POINT p;
    int32_t side = 0;
    ASSERT_TRUE(chevron->GetConnectionSite(1, &p, &side));
    EXPECT_EQ(side, 3);  // the notch faces left though it lies right of the centre
}

TEST(PresetArrows, ArrowCalloutsAtDefaultsAndTurned) {
    PresetHolder right = MakeResetPreset(220);
    EXPECT_NEAR(right->GetAdjust(0), 0.833, 1e-9);
    EXPECT_NEAR(right->GetAdjust(1), 0.25, 1e-9);
    EXPECT_NEAR(right->GetAdjust(2), 0.5, 1e-9);
    EXPECT_NEAR(right->GetAdjust(3), 0.6665, 1e-9);
    // The first and last adjusts run from 0 to 1 along the arrow: 2 * 0.833 - 1 = 0.666 for the
    // head's base and 2 * 0.6665 - 1 = 0.333 for the box's edge. The other two are half widths of
    // shaft and head.
    ExpectOutline(*right, 0,
                  {{0.333, -0.25}, {0.666, -0.25}, {0.666, -0.5}, {1, 0}, {0.666, 0.5}, {0.666, 0.25}, {0.333, 0.25},
                   {0.333, 1}, {-1, 1}, {-1, -1}, {0.333, -1}, {0.333, -0.25}});
    ExpectTextRect(*right, -1, -1, 0.333, 1);
    ExpectSites(*right, {{-0.3335, -1}, {-1, 0}, {-0.3335, 1}, {1, 0}});
    PresetHolder up = MakeResetPreset(222);
    ExpectTurnedOutline(*up, *right, 0, [](double* px, double* py) {
        const double u = *px;
        *px = *py;
        *py = -u;
    });
    ExpectTextRect(*up, -1, -0.333, 1, 1);

    // The box edge stops at the head's base and the head's base at the box.
    right->SetHandlePosition(2, 0.9, -1);
    EXPECT_NEAR(right->GetAdjust(3), 0.833, 1e-9);
    // The last adjust goes back to its default first, since it is the lower limit for the next
    // drag, which asks for 0.25.
    right->SetAdjust(3, 0.6665);
    right->SetHandlePosition(0, -0.5, -0.25);
    EXPECT_NEAR(right->GetAdjust(0), 0.6665, 1e-9);
}

TEST(PresetArrows, DoubleAndQuadArrowCallouts) {
    PresetHolder upDown = MakeResetPreset(225);
    EXPECT_NEAR(upDown->GetAdjust(0), 0.25, 1e-9);
    EXPECT_NEAR(upDown->GetAdjust(1), 0.666, 1e-9);
    ExpectTextRect(*upDown, -1, -0.5, 1, 0.5);
    // Distances are taken from the centre here, so 0.666 is used as it stands and serves both
    // heads. The box's half height of 0.5 is the same number that bounds the text.
    ExpectOutline(*upDown, 0,
                  {{-0.25, -0.5}, {-0.25, -0.666}, {-0.5, -0.666}, {0, -1}, {0.5, -0.666}, {0.25, -0.666}, {0.25, -0.5},
                   {1, -0.5}, {1, 0.5}, {0.25, 0.5}, {0.25, 0.666}, {0.5, 0.666}, {0, 1}, {-0.5, 0.666}, {-0.25, 0.666},
                   {-0.25, 0.5}, {-1, 0.5}, {-1, -0.5}, {-0.25, -0.5}});
    PresetHolder leftRight = MakeResetPreset(224);
    ExpectTextRect(*leftRight, -0.5, -1, 0.5, 1);
    ExpectHandle(*leftRight, 0, -0.666, -0.25);

    PresetHolder quad = MakeResetPreset(226);
    EXPECT_NEAR(quad->GetAdjust(0), 0.751, 1e-9);
    EXPECT_NEAR(quad->GetAdjust(1), 0.124, 1e-9);
    EXPECT_NEAR(quad->GetAdjust(2), 0.25, 1e-9);
    EXPECT_NEAR(quad->GetAdjust(3), 0.5, 1e-9);
    ExpectTextRect(*quad, -0.5, -0.5, 0.5, 0.5);
    quad->SetHandlePosition(1, 0, -1);  // never narrower than the shafts
    EXPECT_NEAR(quad->GetAdjust(2), 0.124, 1e-9);
    quad->SetHandlePosition(1, -5, -1);  // nor wider than the box
    EXPECT_NEAR(quad->GetAdjust(2), 0.5, 1e-9);
    // The box now fills the frame and reaches past the heads' bases at 0.751; the outline must
    // still keep finite points within the frame.
    quad->SetAdjust(3, 1);
    for (const auto& p : BuildOutline(*quad, 0)) EXPECT_LE(std::abs(p.x) + std::abs(p.y), 2.0);
}

TEST(PresetArrows, CircularArrowHalfRingAndHead) {
    PresetHolder arrow = MakeResetPreset(227);
    EXPECT_NEAR(arrow->GetAdjust(0), 0.5, 1e-9);
    EXPECT_NEAR(arrow->GetAdjust(1), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(arrow->GetAdjust(2), 1);
    const auto outline = BuildOutline(*arrow, 0);
    ASSERT_GT(outline.size(), 10u);
    EXPECT_NEAR(outline[0].x, 1, 0.0016);  // the head end on the right
    EXPECT_NEAR(outline[0].y, 0, 0.0016);
    double top = 0;
    // Smaller y is higher up, so the top is the minimum. Starting from 0 is enough, as the ring
    // has to reach -1.
    for (const auto& p : outline) top = std::min(top, p.y);
    EXPECT_NEAR(top, -1, 0.01);  // over the top
    // The tip: B = pi + 0.97384 - 0.36807, radius 0.9695, below the right end.
    const auto& tip = outline[outline.size() - 3];
    EXPECT_NEAR(tip.x, 0.797, 0.002);
    EXPECT_NEAR(tip.y, 0.552, 0.002);
    EXPECT_TRUE(EndsClosed(*arrow, 0));
    double x, y;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(arrow->GetConnectionPoint(i, &x, &y));
    EXPECT_FALSE(arrow->GetConnectionPoint(6, &x, &y));

    // The head reaches outside the frame, so the extended bounds grow by a margin that follows
    // each dimension: 247 on a width of 1000 and 197 on a height of 800, the same on opposite
    // sides.
    PresetHolder wide = MakePreset(227, 1000, 800);
    RECT bounds, extended;
    wide->GetBounds(&bounds);
    wide->GetExtendedBounds(&extended);
    EXPECT_EQ(bounds.left - extended.left, 247);
    EXPECT_EQ(extended.right - bounds.right, 247);
    EXPECT_EQ(bounds.top - extended.top, 197);
    EXPECT_EQ(extended.bottom - bounds.bottom, 197);
}
