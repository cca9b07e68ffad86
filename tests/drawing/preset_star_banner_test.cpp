// Stars and seals, ribbons, scrolls and waves, action buttons, and the
// polygon, star, grid and spiral of the system's own.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/render/attribute_records.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/shape_path.h"
#include "shapes/presets/polygon_shapes.h"
#include "tests/drawing/preset_test_support.h"

namespace {

// The kind is compared with the close and part-end flags masked off, so the last point of a figure
// counts like any other.
int CountKind(const std::vector<OutlinePoint>& outline, uint8_t kind) {
    int n = 0;
    for (const auto& p : outline) n += (p.kind & ~(kPathClose | kPathPartEnd)) == kind;
    return n;
}

// Both records start as present and the colour goes in through the fill, so a part that does not
// recolour itself returns the colour it was given.
COLORREF PartColour(const Shape& shape, int part, COLORREF colour) {
    FillAttributes fill = {};
    LineAttributes line = {};
    fill.present = line.present = 1;
    fill.color = colour;
    shape.AdjustPartAttributes(&fill, &line, part);
    return fill.color;
}

}  // namespace

TEST(PresetStars, FourPointSealAtItsReset) {
    PresetHolder seal = MakeResetPreset(402);
    // The adjust runs over 0 to 1 while the inner radius runs over 0.1 to 1, so a radius of 0.25
    // is stored as 0.15 / 0.9 = 0.1667.
    EXPECT_NEAR(0.9 * seal->GetAdjust(0) + 0.1, 0.25, 1e-9);
    // The inner corners lie at 45 degrees between the points, so both coordinates are 0.25 *
    // 0.7071 = 0.1768.
    const double k = 0.25 * 0.70710678;
    // The first outer point repeats the start and falls out.
    ExpectOutline(*seal, 0, {{0, -1}, {k, -k}, {1, 0}, {k, k}, {0, 1}, {-k, k}, {-1, 0}, {-k, -k}, {0, -1}});
    // The text rectangle is the square inscribed in the inner circle, with its corners on the four
    // inner corners of the outline.
    ExpectTextRect(*seal, -0.7071 * 0.25, -0.7071 * 0.25, 0.7071 * 0.25, 0.7071 * 0.25);
    ExpectSites(*seal, {{0, -1}, {-1, 0}, {0, 1}, {1, 0}});
    PresetHolder eight = MakeResetPreset(404);
    EXPECT_NEAR(0.9 * eight->GetAdjust(0) + 0.1, 0.78, 1e-9);
    eight->SetAdjust(0, 1);  // every inner point on the circle: 16 corners
    for (const auto& p : BuildOutline(*eight, 0)) EXPECT_NEAR(std::hypot(p.x, p.y), 1, 0.002);
    // The centre asks for a radius of 0, below the minimum, so the adjust stops at 0 and the
    // handle is then reported at 0.1 from the centre instead of where it was dropped.
    eight->SetHandlePosition(0, 0, 0);
    EXPECT_DOUBLE_EQ(eight->GetAdjust(0), 0);  // the inner radius stays 0.1
    ExpectHandle(*eight, 0, -0.1, 0);
    PresetHolder many = MakePreset(407);
    // 32 points and 32 inner corners, plus the return to the start, make 65.
    EXPECT_EQ(BuildOutline(*many, 0).size(), 65u);
}

TEST(PresetStars, FixedStarsAndExplosions) {
    PresetHolder star = MakePreset(403);
    ExpectOutline(*star, 0,
                  {{0, -1}, {0.23, -0.236}, {1, -0.236}, {0.373, 0.241}, {0.611, 1}, {0, 0.534}, {-0.611, 1},
                   {-0.373, 0.241}, {-1, -0.236}, {-0.23, -0.236}, {0, -1}});
    // The sites are the five tips, counterclockwise from the top.
    ExpectSites(*star, {{0, -1}, {-1, -0.236}, {-0.611, 1}, {0.611, 1}, {1, -0.236}});
    EXPECT_TRUE(PartContains(*star, 0, 0, 0));
    // (0, 0.8) lies in the notch between the two lower tips, whose inner corner is at y = 0.534.
    EXPECT_FALSE(PartContains(*star, 0, 0, 0.8));
    PresetHolder seal1 = MakePreset(400), seal2 = MakePreset(401);
    EXPECT_EQ(BuildOutline(*seal1, 0).size(), 25u);
    EXPECT_EQ(BuildOutline(*seal2, 0).size(), 29u);
    ExpectSites(*seal1, {{0.36, -1}, {-1, -0.2}, {-0.2, 1}, {1, 0.23}});
    ExpectTextRect(*seal2, -0.49, -0.4, 0.33, 0.47);
}

TEST(PresetBanners, RibbonAndItsMirror) {
    PresetHolder up = MakeResetPreset(408), down = MakeResetPreset(409);
    EXPECT_NEAR(up->GetAdjust(1), 0.41 / 0.66, 1e-9);
    ExpectSites(*up, {{0, -1}, {-0.75, 0.125}, {0, 0.75}, {0.75, 0.125}});
    // These are the other ribbon's sites with y negated, but again listed from the top, so (0,
    // 0.75), third there, comes first here as (0, -0.75).
    ExpectSites(*down, {{0, -0.75}, {-0.75, -0.125}, {0, 1}, {0.75, -0.125}});
    ExpectHandle(*down, 0, -0.5, 1);
    for (int part = 0; part < 3; ++part) {
        const auto a = BuildOutline(*up, part), b = BuildOutline(*down, part);
        ASSERT_EQ(a.size(), b.size()) << part;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 0.0016);
            // The two ribbons must match point by point with y negated, so both have to start at
            // the same place and run through their corners in the same order.
            EXPECT_NEAR(a[i].y, -b[i].y, 0.0016);
        }
    }
    ExpectTextRect(*up, -0.5, -1, 0.5, 0.75);
    ExpectTextRect(*down, -0.5, -0.75, 0.5, 1);
    const COLORREF c = RGB(90, 180, 60);
    // Part 1 is painted in a darker shade of the fill, which sets it off from the rest of the
    // band.
    EXPECT_EQ(PartColour(*up, 1, c), ShadeColor(c, 64));
    EXPECT_EQ(up->PartInOutline(2), 1);
    EXPECT_EQ(up->PartInOutline(0), 0);
    // The centre band's edges follow a0; no folds at a1 = 1.
    up->SetAdjust(0, 1);
    ExpectHandle(*up, 0, -0.75, -1);
    up->SetAdjust(1, 1);
    for (int part = 0; part < 3; ++part)
        for (const auto& p : BuildOutline(*up, part)) EXPECT_TRUE(std::abs(p.x) <= 1.001 && std::abs(p.y) <= 1.001);
}

TEST(PresetBanners, CurvedRibbonBendsByItsThirdAdjust) {
    PresetHolder ribbon = MakeResetPreset(410);
    EXPECT_NEAR(ribbon->GetAdjust(2), 0.14 / 0.33, 1e-9);
    ribbon->SetAdjust(2, 1);  // A = 0.06, R = 8.3633, S = 1.03: a flat bend
    // R is the radius of an arc that rises by A over a half width of 1: (1 + 0.0036) / 0.12 =
    // 8.3633. At x = 0.5 the arc has dropped 0.01496, and dividing by S gives 0.01452, hence a top
    // of -0.98548. The bottom is -1 + 1.75 / 1.03 = 0.69903.
    ExpectTextRect(*ribbon, -0.5, -0.9854761, 0.5, 0.6990291);
    PresetHolder down = MakeResetPreset(411);
    ExpectHandle(*down, 2, -1, 0.75);
}

TEST(PresetBanners, ScrollRollsAreEqualOnThePage) {
    PresetHolder horizontal = MakeResetPreset(413);
    EXPECT_NEAR(horizontal->GetAdjust(0), 0.5, 1e-9);
    ExpectSites(*horizontal, {{0, -0.75}, {-1, 0}, {0, 0.75}, {1, 0}});
    // The right edge is 1 - 0.25 / 2 = 0.875, half a roll in from the frame, while the left edge
    // keeps clear of a whole roll.
    ExpectTextRect(*horizontal, -0.75, -0.75, 0.875, 0.75);
    const auto area = BuildOutline(*horizontal, 0);
    EXPECT_NEAR(area[0].x, 0.75, 0.0016);  // (1 - V, h - 1) with h = V = 0.25
    EXPECT_NEAR(area[0].y, -0.75, 0.0016);
    PresetHolder vertical = MakeResetPreset(412);
    for (int part = 0; part < 3; ++part) {
        const auto a = BuildOutline(*horizontal, part), b = BuildOutline(*vertical, part);
        ASSERT_EQ(a.size(), b.size()) << part;
        for (size_t i = 0; i < a.size(); ++i) {
            // The vertical scroll is the horizontal one with x and y exchanged, point for point,
            // so a change to one outline has to be made in the other as well.
            EXPECT_NEAR(a[i].x, b[i].y, 0.0016);
            EXPECT_NEAR(a[i].y, b[i].x, 0.0016);
        }
    }
    // A wide horizontal scroll keeps the roll across the band at dd.
    PresetHolder wide = MakePreset(413, 4000, 1000);
    double x, y;
    wide->GetConnectionPoint(0, &x, &y);
    // The band's edge is at -0.75 as on the square frame, although the width is now four times the
    // height.
    EXPECT_NEAR(y, 0.25 - 1, 1e-9);
    EXPECT_EQ(PartColour(*wide, 1, RGB(200, 200, 0)), ShadeColor(RGB(200, 200, 0), 64));
}

TEST(PresetBanners, WaveEdges) {
    PresetHolder wave = MakeResetPreset(414);
    EXPECT_NEAR(wave->GetAdjust(0), 0.35, 1e-9);
    EXPECT_NEAR(wave->GetAdjust(1), 0.5, 1e-9);
    auto outline = BuildOutline(*wave, 0);
    EXPECT_EQ(CountKind(outline, kPathCurveTo), 18);
    EXPECT_EQ(CountKind(outline, kPathLineTo), 2);  // one side line before each chain
    PresetHolder twice = MakeResetPreset(415);
    outline = BuildOutline(*twice, 0);
    // The double wave has twice the curves in its two chains, but still just the two side lines.
    EXPECT_EQ(CountKind(outline, kPathCurveTo), 36);
    EXPECT_EQ(CountKind(outline, kPathLineTo), 2);

    wave->SetAdjust(0, 1);  // Y0 = -1, t = 0: both edges straight
    for (const auto& p : BuildOutline(*wave, 0)) EXPECT_NEAR(std::abs(p.y), 1, 0.0016);
    wave->SetAdjust(0, 0);
    ExpectHandle(*wave, 0, -1, -0.6);
    // The upper edge keeps 0.4 between its middle line at -0.6 and the frame, and swings as far
    // the other way, down to -0.2. The text rectangle begins there, and the lower edge mirrors it.
    ExpectTextRect(*wave, -1, -0.2, 1, 0.2);
    wave->SetAdjust(1, 1);  // the upper edge 0.2 left of the lower one
    outline = BuildOutline(*wave, 0);
    // The starting values lie outside the frame, so the first point found on either edge replaces
    // them.
    double upperRight = -2, lowerLeft = 2;
    for (const auto& p : outline) {
        if (p.y < -0.5) upperRight = std::max(upperRight, p.x);
        if (p.y > 0.5) lowerLeft = std::min(lowerLeft, p.x);
    }
    EXPECT_NEAR(upperRight, 0.8, 0.0016);
    EXPECT_NEAR(lowerLeft, -0.8, 0.0016);
    // With the edges shifted, the upper one runs from -1 to 0.8 and the lower from -0.8 to 1.
    // Their middles are -0.1 and 0.1, and the side sites are midway between the ends: (-1 - 0.8) /
    // 2 = -0.9.
    ExpectSites(*wave, {{-0.1, -0.6}, {-0.9, 0}, {0.1, 0.6}, {0.9, 0}});
}

TEST(PresetButtons, FrameSymbolBoxAndShades) {
    PresetHolder forward = MakePreset(704, 2000, 1000);
    forward->SetAdjust(0, 0.15);
    // The bevel is equally thick on the page both ways: 0.15 of the half height of 500 is 75
    // units, which is 0.075 of the half width of 1000, so x is -0.925 and y is -0.85.
    ExpectHandle(*forward, 0, -0.925, -0.85);
    ExpectTextRect(*forward, -0.925, -0.85, 0.925, 0.85);
    // The symbol box: sx = 1000 * -0.85 / 2000 = -0.425, sy = -0.85.
    ExpectOutline(*forward, 5, {{-0.31875, -0.6375}, {0.31875, 0}, {-0.31875, 0.6375}, {-0.31875, -0.6375}});
    EXPECT_TRUE(EndsClosed(*forward, 5));
    // Parts 0 to 4 belong to the button's frame and the symbol starts at part 5, so a one-part
    // symbol makes six; the blank button below has only the five.
    EXPECT_EQ(forward->GetPartCount(), 6);

    PresetHolder tiny = MakePreset(704, 1, 1000);
    // On a frame one unit wide the symbol shrinks to a single point at the centre, while part 0
    // keeps its full outline.
    ExpectOutline(*tiny, 5, {{0, 0}});
    EXPECT_EQ(BuildOutline(*tiny, 0).size(), 5u);

    PresetHolder blank = MakeResetPreset(700);
    EXPECT_NEAR(blank->GetAdjust(0), 0.15, 1e-9);
    EXPECT_EQ(blank->GetPartCount(), 5);
    // Index 5 is past the last part of the blank button; asking for it gives an empty outline, not
    // an error.
    EXPECT_TRUE(BuildOutline(*blank, 5).empty());
    PresetHolder back = MakePreset(705);
    EXPECT_TRUE(BuildOutline(*back, 6).empty());  // a part its symbol does not draw

    const COLORREF c = RGB(100, 140, 220);
    PresetHolder info = MakePreset(703), home = MakePreset(701), document = MakePreset(709);
    EXPECT_EQ(info->GetPartCount(), 7);
    EXPECT_EQ(home->GetPartCount(), 7);
    // In a symbol of two parts each part has its own colour: here part 5 is shaded and part 6
    // keeps the fill colour as it is.
    EXPECT_EQ(PartColour(*info, 5, c), ShadeColor(c, 96));
    EXPECT_EQ(PartColour(*info, 6, c), c);
    EXPECT_EQ(PartColour(*home, 5, c), ShadeColor(c, 64));
    EXPECT_EQ(PartColour(*document, 6, c), ShadeColor(c, 96));
    EXPECT_EQ(PartColour(*home, 1, c), TintColor(c, 96));
    // The sites come in pairs, one on a side of the frame and one halfway from it to the centre,
    // in the order left, bottom, right, top.
    ExpectSites(*info, {{-1, 0}, {-0.5, 0}, {0, 1}, {0, 0.5}, {1, 0}, {0.5, 0}, {0, -1}, {0, -0.5}});
    for (int type = 700; type <= 711; ++type) {
        PresetHolder button = MakePreset(type);
        for (int part = 0; part < button->GetPartCount(); ++part) EXPECT_TRUE(EndsClosed(*button, part))
            << type << " part " << part;
    }
}

TEST(PresetPolygons, CornerAndPointCountsFollowTheHandles) {
    PresetHolder polygon = MakePreset(600);
    auto* regular = static_cast<RegularPolygonShape*>(polygon.get());
    // The three values fit 4 + 8 * a0 corners, and each outline has one point more because it
    // returns to its start.
    for (const auto& [a0, n] : {std::pair{0.5, 8}, std::pair{0.0, 4}, std::pair{1.0, 12}}) {
        regular->SetAdjust(0, a0);
        EXPECT_EQ(regular->CornerCount(), n) << a0;
        EXPECT_EQ(BuildOutline(*regular, 0).size(), size_t(n + 1)) << a0;
    }
    regular->SetHandlePosition(0, -0.5, 0.5);  // the left half: four corners
    EXPECT_EQ(regular->CornerCount(), 4);
    // The point lies 0.5 radians, about 29 degrees, clockwise from the top, close to the 30 degree
    // step between the corners of a polygon with twelve.
    regular->SetHandlePosition(0, std::sin(0.5), -std::cos(0.5));  // near the top: twelve
    EXPECT_EQ(regular->CornerCount(), 12);
    regular->SetAdjust(0, 0);
    // With four corners the sites run clockwise from the top, so the right one comes second here.
    ExpectSites(*regular, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}});

    PresetHolder starShape = MakeResetPreset(601);
    auto* star = static_cast<PolygonStarShape*>(starShape.get());
    EXPECT_NEAR(star->GetAdjust(0), 0.1 / 0.9, 1e-9);
    EXPECT_EQ(star->PointCount(), 4);
    // One more point takes a step of 1 / 28 in the adjust, counted from 4 at zero, so 2 / 28
    // further down gives six.
    star->SetAdjust(1, 1.0 / 28);
    EXPECT_EQ(star->PointCount(), 5);
    // A star of five points has its sites on the tips, at the same places as the fixed
    // five-pointed star; with six it goes back to the middles of the frame's sides.
    ExpectSites(*star, {{0, -1}, {-1, -0.236}, {-0.611, 1}, {0.611, 1}, {1, -0.236}});
    // Stretched so that the lowest points reach the bottom edge.
    double lowest = -1;
    for (const auto& p : BuildOutline(*star, 0)) lowest = std::max(lowest, p.y);
    // On a plain circle the lowest tips of a five-pointed star would only reach cos 36 degrees =
    // 0.809.
    EXPECT_NEAR(lowest, 1, 0.0016);
    star->SetAdjust(1, 2.0 / 28);
    ExpectSites(*star, {{0, -1}, {-1, 0}, {0, 1}, {1, 0}});
}

TEST(PresetPolygons, GridAndSpiral) {
    PresetHolder gridShape = MakeResetPreset(602);
    auto* grid = static_cast<GridShape*>(gridShape.get());
    EXPECT_EQ(grid->Columns(), 4);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->HasLineEnds(), 1);
    // The handle stands one column in from the right edge: four columns over a width of 2 are 0.5
    // each, and 1 - 0.5 = 0.5.
    ExpectHandle(*grid, 0, 0.5, -1);
    // Each of the 4 x 5 row segments and 5 x 4 column segments: two points.
    EXPECT_EQ(BuildOutline(*grid, 1).size(), 80u);
    grid->SetHandlePosition(0, 0.95, -1);
    // A column of 0.05 would mean 2 / 0.05 = 40 columns, so the count stops at its limit of 20.
    EXPECT_EQ(grid->Columns(), 20);
    grid->SetHandlePosition(0, -0.3, -1);
    // 1.3 from the right edge gives 2 / 1.3 = 1.54, which ends up as two columns.
    EXPECT_EQ(grid->Columns(), 2);
    FillAttributes fill = {};
    LineAttributes line = {};
    fill.present = 1;
    grid->AdjustPartAttributes(&fill, &line, 1);
    EXPECT_EQ(fill.present, 0);

    PresetHolder spiral = MakeResetPreset(603);
    EXPECT_NEAR(spiral->GetAdjust(0), 0.75, 1e-9);
    EXPECT_EQ(spiral->HasLineEnds(), 1);
    spiral->SetHandlePosition(0, -0.1, 0);
    // The drag asks for a radius of 0.1, which is raised to the minimum of 0.2.
    EXPECT_DOUBLE_EQ(spiral->GetAdjust(0), 0.2);
    const auto line0 = BuildOutline(*spiral, 0);
    EXPECT_NEAR(line0[0].x, 1, 0.0016);
    // The spiral must stay open, since a closed figure has no ends to carry arrowheads.
    EXPECT_FALSE(line0.back().kind & kPathClose);
    // After half a turn (30 steps of 6 degrees) the radius is 0.2.
    EXPECT_NEAR(std::hypot(line0[31].x, line0[31].y), 0.2, 0.002);
    // The line winds in until it practically reaches the centre, but a small remainder is allowed.
    EXPECT_LT(std::hypot(line0.back().x, line0.back().y), 0.012);
}
