// Basic shapes: polygons and rounded shapes, the shaded solids, symbols,
// arcs, brackets and braces.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/host/tracking_records.h"
#include "drawing/render/attribute_records.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/shape_path.h"
#include "shapes/presets/arc_shapes.h"
#include "shapes/presets/basic_shapes.h"
#include "tests/drawing/preset_test_support.h"

namespace {

// Counts the points that start a figure. The close and part-end flags share the field with the
// point's kind and are masked off first, or a move carrying one of them would not be counted.
int Figures(const std::vector<OutlinePoint>& outline) {
    int n = 0;
    for (const auto& p : outline) n += (p.kind & ~(kPathClose | kPathPartEnd)) == kPathMoveTo;
    return n;
}

struct PartPaint {
    FillAttributes fill;
    LineAttributes line;
};

// Starts from a gradient fill and a line that are both present, so a part that turns solid,
// changes colour or drops either one shows it in the result. All other fields are zero.
PartPaint PaintOf(const Shape& shape, int part, COLORREF colour = RGB(120, 160, 200)) {
    PartPaint p = {};
    p.fill.present = 1;
    p.fill.kind = kFillLinear;
    p.fill.color = colour;
    p.line.present = 1;
    shape.AdjustPartAttributes(&p.fill, &p.line, part);
    return p;
}

}  // namespace

TEST(PresetBasic, ResetValuesOfTheHandles) {
    struct Row {
        int type;
        double a0, a1;
    };
    // Each row holds the shape type and its first two adjusts after a reset. Values such as 0.43 /
    // 0.67 are left as quotients because the comparison is as tight as 1e-9.
    const Row rows[] = {{101, 0.4, 0.4}, {102, 1, 1},     {103, 0.25, 0.5}, {104, 0.5, 0.5},   {106, 0.5, 0.5},
                        {108, 0.57735, 0.5}, {109, 0.3964, 0.5}, {111, 0.5, 0.5}, {127, 0.3, 0.5}, {112, 0.45, 0.5},
                        {113, 0.25, 0.5}, {114, 0.25, 0.5}, {115, 0.2, 0.5}, {116, 0, 0.5},   {117, 0.5, 0.5},
                        {118, 0.7, 0.5},  {119, 1, 0.8},    {122, 0.43 / 0.67, 1.0 / 3}, {123, 1 / 1.8, 0.5},
                        {125, 0.28, 0.5}, {126, 0.28, 0.5}, {128, 0.83, 0.5}, {130, 0.66, 0.5}};
    for (const Row& row : rows) {
        PresetHolder shape = MakeResetPreset(row.type);
        // A type that cannot be created ends the test here, before the pointer is used, and the
        // type is printed to find the row.
        ASSERT_TRUE(shape) << row.type;
        EXPECT_NEAR(shape->GetAdjust(0), row.a0, 1e-9) << row.type;
        EXPECT_NEAR(shape->GetAdjust(1), row.a1, 1e-9) << row.type;
    }
}

TEST(PresetBasic, QuadrilateralsAndTriangles) {
    PresetHolder para = MakeResetPreset(103);
    // The slant is twice the adjust, 2 * 0.25 = 0.5, taken off the top at the left and off the
    // bottom at the right.
    ExpectOutline(*para, 0, {{-0.5, -1}, {1, -1}, {0.5, 1}, {-1, 1}, {-0.5, -1}});
    ExpectTextRect(*para, -0.6, -0.6, 0.6, 0.6);
    // A steeper slant moves the sites on the sloping sides. Sites 1 and 4 face each other through
    // the centre, so their heights have opposite signs.
    para->SetAdjust(0, 0.75);
    double x, y;
    ASSERT_TRUE(para->GetConnectionPoint(1, &x, &y));
    EXPECT_DOUBLE_EQ(y, 0.5);
    ASSERT_TRUE(para->GetConnectionPoint(4, &x, &y));
    EXPECT_DOUBLE_EQ(y, -0.5);
    EXPECT_FALSE(para->GetConnectionPoint(6, &x, &y));

    PresetHolder trapezoid = MakeResetPreset(104);
    ExpectOutline(*trapezoid, 0, {{-1, -1}, {1, -1}, {0.5, 1}, {-0.5, 1}, {-1, -1}});
    ExpectTextRect(*trapezoid, -0.6, -0.6, 0.6, 0.6);
    // The side sites lie on the sloping edges at half height, (1 + 0.5) / 2 = 0.75 from the
    // centre.
    ExpectSites(*trapezoid, {{0, -1}, {-0.75, 0}, {0, 1}, {0.75, 0}});
    // At y = 0.9 the left edge is at -1 + 0.5 * 0.95 = -0.525, so the point is in the frame but
    // outside the shape.
    EXPECT_FALSE(PartContains(*trapezoid, 0, -0.9, 0.9));

    PresetHolder triangle = MakeResetPreset(106);
    triangle->SetAdjust(0, 0);  // the apex over the left edge
    ExpectOutline(*triangle, 0, {{-1, -1}, {1, 1}, {-1, 1}, {-1, -1}});
    ExpectTextRect(*triangle, -1, 0, 0, 0.7);
    PresetHolder right = MakePreset(107);
    ExpectSites(*right, {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0.0001, 0}});

    PresetHolder hexagon = MakeResetPreset(108);
    // The text corner has equal x and y and lies on the line from (1, 0) to (0.57735, 1). Solving
    // t = 1 - (1 - 0.57735) * t gives about 0.703.
    const double t = 1 / (2 - 0.57735);
    ExpectTextRect(*hexagon, -t, -t, t, t);
    PresetHolder octagon = MakeResetPreset(109);
    ExpectOutline(*octagon, 0,
                  {{-0.3964, -1}, {0.3964, -1}, {1, -0.3964}, {1, 0.3964}, {0.3964, 1}, {-0.3964, 1}, {-1, 0.3964},
                   {-1, -0.3964}, {-0.3964, -1}});
    PresetHolder pentagon = MakePreset(110);
    ExpectTextRect(*pentagon, -0.611, -0.534, 0.611, 1);  // the bottom keeps the preset
}

TEST(PresetBasic, RoundedRectangleAndEllipse) {
    PresetHolder round = MakeResetPreset(101);
    const auto outline = BuildOutline(*round, 0);
    EXPECT_NEAR(outline[0].x, -1, 0.0016);
    EXPECT_NEAR(outline[0].y, -0.6, 0.0016);
    // A curve takes two control points and an end point, so the first arc ends at index 3.
    EXPECT_NEAR(outline[3].x, -0.6, 0.0016);  // the first arc's end
    EXPECT_NEAR(outline[3].y, -1, 0.0016);
    // 0.2929 is 1 - 0.7071: the text corner touches the arc at 45 degrees, 0.4 * 0.2929 = 0.117 in
    // from each edge.
    ExpectTextRect(*round, -1 + 0.2929 * 0.4, -1 + 0.2929 * 0.4, 1 - 0.2929 * 0.4, 1 - 0.2929 * 0.4);

    // One radius for both directions, made circular on a 2:1 object.
    PresetHolder wide = MakePreset(101, 2000, 1000);
    // The fields are written directly to get the state with -1 in the second one, which stands for
    // a single shared radius.
    wide->adjusts[0] = 0.4;
    wide->adjusts[1] = -1;
    // The stored 0.4 belongs to the shorter side: 0.4 * 1000 / 2000 = 0.2 across. Reading the
    // adjust also fills in the second field, so the next check has to come after this one.
    EXPECT_NEAR(wide->GetAdjust(0), 0.2, 1e-9);
    EXPECT_NEAR(wide->adjusts[1], 0.4, 1e-9);
    PresetHolder square = MakePreset(101, 1000, 1000);
    square->adjusts[0] = 0.4;
    square->adjusts[1] = -1;
    EXPECT_NEAR(square->GetAdjust(1), 0.4, 1e-9);
    // On a square object both directions agree, so reading returns 0.4 without replacing the
    // stored -1.
    EXPECT_DOUBLE_EQ(square->adjusts[1], -1);

    PresetHolder ellipse = MakeResetPreset(102);
    // One move and four curves of three points each. The pie built below starts at the centre
    // instead.
    EXPECT_EQ(BuildOutline(*ellipse, 0).size(), 13u);  // the whole ellipse
    // The handle is a hair to the left of the top, where an angle could come out as nearly a full
    // turn. It has to snap to exactly 0.
    ellipse->SetHandlePosition(0, -0.0001, -1);
    EXPECT_DOUBLE_EQ(ellipse->GetAdjust(0), 0);
    const auto pie = BuildOutline(*ellipse, 0);
    EXPECT_NEAR(pie[0].x, 0, 0.0016);  // from the centre
    EXPECT_NEAR(pie[1].y, -1, 0.0016);  // to the top
    // The centre gives no direction to measure an angle from, so a fixed value of 0.5 is expected.
    ellipse->SetHandlePosition(1, 0, 0);
    EXPECT_DOUBLE_EQ(ellipse->GetAdjust(1), 0.5);
    ExpectTextRect(*ellipse, -0.7071, -0.7071, 0.7071, 0.7071);
}

TEST(PresetBasic, PlusAndPlaqueInsetsAreEqualOnThePage) {
    PresetHolder plus = MakePreset(111, 2000, 1000);
    // The inset is a share of the shorter half side: 0.5 * 500 = 250 units down, and the same 250
    // units are 0.25 of the half width across.
    ExpectOutline(*plus, 0,
                  {{-1, -0.5}, {-0.75, -0.5}, {-0.75, -1}, {0.75, -1}, {0.75, -0.5}, {1, -0.5}, {1, 0.5}, {0.75, 0.5},
                   {0.75, 1}, {-0.75, 1}, {-0.75, 0.5}, {-1, 0.5}, {-1, -0.5}});
    ExpectTextRect(*plus, -0.75, -0.5, 0.75, 0.5);
    // The drag is 0.1 * 1000 = 100 units in from the left, which is 0.2 of the half height of 500.
    plus->SetHandlePosition(0, -0.9, -1);
    EXPECT_NEAR(plus->GetAdjust(0), 0.2, 1e-9);
    double x, y;
    // Sizes this close to zero give no inset across, while the inset down keeps its 0.5.
    PlusShape::GetInsetPoint(0.5, 0.0008, 0.0004, &x, &y);
    EXPECT_DOUBLE_EQ(x, -1);
    EXPECT_DOUBLE_EQ(y, -0.5);
    PresetHolder plaque = MakeResetPreset(127);
    // The text corner is 0.3 from the frame's corner along the diagonal, so 0.3 * 0.7071 = 0.212
    // in each direction.
    ExpectTextRect(*plaque, 0.3 * 0.7071 - 1, 0.3 * 0.7071 - 1, 1 - 0.3 * 0.7071, 1 - 0.3 * 0.7071);
}

TEST(PresetBasic, CanAndCubeParts) {
    PresetHolder can = MakeResetPreset(112);
    const auto body = BuildOutline(*can, 0);
    // The lid spans -1 to -0.45, and the body starts at its middle, (-1 - 0.45) / 2 = -0.725. The
    // text starts below the whole lid and stops the same 0.275 short of the bottom.
    EXPECT_NEAR(body[0].y, -0.725, 0.0016);
    ExpectTextRect(*can, -1, -0.45, 1, 0.725);
    ExpectSites(*can, {{0, -0.45}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}});
    // The lid gives up the gradient but keeps its colour, unlike the shaded parts of the cube.
    EXPECT_EQ(PaintOf(*can, 1).fill.kind, kFillSolid);
    EXPECT_EQ(PaintOf(*can, 1).fill.color, COLORREF(RGB(120, 160, 200)));
    can->SetAdjust(0, 1);  // the lid collapses onto the top edge
    for (const auto& p : BuildOutline(*can, 1)) EXPECT_NEAR(p.y, -1, 0.0016);

    PresetHolder cube = MakePreset(113, 2000, 1000);
    cube->SetAdjust(0, 0.25);
    // The depth is the same 250 units both ways: 0.25 of the height, which is 0.5 in the frame's y
    // and 0.25 in its x.
    ExpectHandle(*cube, 0, 0.75, -0.5);
    ExpectOutline(*cube, 0, {{-1, -0.5}, {0.75, -0.5}, {0.75, 1}, {-1, 1}, {-1, -0.5}});
    ExpectOutline(*cube, 4, {{-1, -0.5}, {0.75, -0.5}, {0.75, 1}, {0.75, -0.5}, {1, -1}});
    ExpectSites(*cube, {{0.875, -1}, {-0.125, -0.5}, {-1, 0.25}, {-0.125, 1}, {0.75, 0.25}, {1, -0.25}});
    ExpectTextRect(*cube, -1, -0.5, 0.75, 1);
    const COLORREF c = RGB(120, 160, 200);
    // Painting and stroking are split between the parts: 0 to 2 carry the three faces' fills, and
    // 3 and 4 have no fill and make up the outline.
    EXPECT_EQ(PaintOf(*cube, 0).line.present, 0);
    EXPECT_EQ(PaintOf(*cube, 1).fill.color, TintColor(c, 48));
    EXPECT_EQ(PaintOf(*cube, 1).fill.kind, kFillSolid);
    EXPECT_EQ(PaintOf(*cube, 2).fill.color, ShadeColor(c, 48));
    EXPECT_EQ(PaintOf(*cube, 3).fill.present, 0);
    EXPECT_EQ(PaintOf(*cube, 4).fill.present, 0);
    EXPECT_EQ(PaintOf(*cube, 3).line.present, 1);
    for (int part = 0; part < 5; ++part) EXPECT_EQ(cube->PartInOutline(part), part >= 3) << part;
    PresetHolder square = MakeResetPreset(113);
    double x, y;
    square->GetConnectionPoint(0, &x, &y);
    // On a square object the depth is 0.5 in x as well, so the first site moves from (0.75 + 1) /
    // 2 = 0.875 to (0.5 + 1) / 2 = 0.75.
    EXPECT_NEAR(x, 0.75, 1e-9);
}

TEST(PresetBasic, BevelAndFoldedCornerShades) {
    PresetHolder bevel = MakeResetPreset(114);
    ExpectOutline(*bevel, 0, {{-0.75, -0.75}, {0.75, -0.75}, {0.75, 0.75}, {-0.75, 0.75}, {-0.75, -0.75}});
    ExpectOutline(*bevel, 1, {{-1, -1}, {-0.75, -0.75}, {-0.75, 0.75}, {-1, 1}, {-1, -1}});
    // The shape has parts 0 to 4; a part number past the end gives an empty outline.
    EXPECT_TRUE(BuildOutline(*bevel, 5).empty());
    const COLORREF c = RGB(120, 160, 200);
    // The middle keeps the colour, two sides are lighter and two darker by different amounts, so a
    // mix-up of any two parts shows as a wrong colour.
    EXPECT_EQ(PaintOf(*bevel, 0).fill.color, c);
    EXPECT_EQ(PaintOf(*bevel, 1).fill.color, TintColor(c, 96));
    EXPECT_EQ(PaintOf(*bevel, 2).fill.color, TintColor(c, 32));
    EXPECT_EQ(PaintOf(*bevel, 3).fill.color, ShadeColor(c, 64));
    EXPECT_EQ(PaintOf(*bevel, 4).fill.color, ShadeColor(c, 96));
    EXPECT_EQ(PaintOf(*bevel, 4).line.present, 1);
    // Sites come in pairs, the frame's edge first and then the inner edge, going left, bottom,
    // right, top.
    ExpectSites(*bevel, {{-1, 0}, {-0.75, 0}, {0, 1}, {0, 0.75}, {1, 0}, {0.75, 0}, {0, -1}, {0, -0.75}});
    PresetHolder thin = MakePreset(114, 1000, 0);
    thin->SetHandlePosition(0, -0.5, -0.5);
    EXPECT_DOUBLE_EQ(thin->GetAdjust(0), 0);  // no division by the missing height

    PresetHolder folded = MakeResetPreset(115);
    ExpectOutline(*folded, 0, {{-1, -1}, {1, -1}, {1, 0.8}, {0.8, 1}, {-1, 1}, {-1, -1}});
    ExpectTextRect(*folded, -1, -1, 1, 0.8);
    EXPECT_EQ(PaintOf(*folded, 1).fill.color, ShadeColor(c, 64));
    // The x of the pointer decides on this object; its y of 0.9 has no say in the 0.5.
    folded->SetHandlePosition(0, 0.5, 0.9);
    EXPECT_DOUBLE_EQ(folded->GetAdjust(0), 0.5);
}

TEST(PresetBasic, SymbolShapes) {
    PresetHolder smiley = MakeResetPreset(116);
    ExpectHandle(*smiley, 0, 0, 0.62);
    EXPECT_FALSE(EndsClosed(*smiley, 2));  // the mouth is open
    EXPECT_EQ(PaintOf(*smiley, 1).fill.color, ShadeColor(RGB(120, 160, 200), 64));
    EXPECT_EQ(Figures(BuildOutline(*smiley, 1)), 2);  // two eyes

    PresetHolder sign = MakePreset(118);
    ExpectHandle(*sign, 0, -2.0 / 3, 0);
    sign->SetAdjust(0, 0);  // r = 1/3, b = 1: the holes shrink to nothing, a filled disc
    // 13 points are a single ellipse, so the shrunken holes leave no empty figures behind.
    EXPECT_EQ(BuildOutline(*sign, 0).size(), 13u);
    EXPECT_TRUE(PartContains(*sign, 0, 0, 0));
    sign->SetAdjust(0, 0.7);
    // The point is about 0.64 from the centre, well inside the disc, so the hit test has to leave
    // the holes out.
    EXPECT_FALSE(PartContains(*sign, 0, -0.5, 0.4));  // in a hole
    EXPECT_TRUE(PartContains(*sign, 0, 0, 0));        // on the bar

    PresetHolder arc = MakeResetPreset(119);
    arc->SetAdjust(0, 0.5);  // opens upward
    double x, y;
    arc->GetConnectionPoint(0, &x, &y);
    EXPECT_DOUBLE_EQ(y, 1);
    // At half a turn both sines are practically 0, so the top of the text lies at the centre line.
    ExpectTextRect(*arc, -1, std::min(-0.8 * std::sin(3.14159265359), -std::sin(3.14159265359)), 1, 1);
    // A drag to the centre gives no angle: the first adjust stays at 0.5, and only the inner
    // radius changes, to 0.
    arc->SetHandlePosition(0, 0, 0);
    EXPECT_DOUBLE_EQ(arc->GetAdjust(0), 0.5);
    EXPECT_DOUBLE_EQ(arc->GetAdjust(1), 0);

    PresetHolder heart = MakePreset(120);
    ExpectSites(*heart, {{0, -0.8}, {-0.733, 0}, {0, 1}, {0.733, 0}});
    EXPECT_TRUE(PartContains(*heart, 0, 0, 0));
    // The dip between the lobes is at -0.8, the first site, so this point is above the shape
    // though within the frame.
    EXPECT_FALSE(PartContains(*heart, 0, 0, -0.9));
    PresetHolder bolt = MakePreset(121);
    ExpectSites(*bolt, {{-0.207, -1}, {-1, -0.64}, {-0.524, -0.1}, {-0.061, 0.38}, {1, 1}, {0.366, 0.2}, {0.0366, -0.37}});

    PresetHolder sun = MakePreset(122);
    for (const auto& [a1, rays] : {std::pair{0.0, 4}, std::pair{1.0, 16}, std::pair{1.0 / 3, 8}}) {
        sun->SetAdjust(1, a1);
        // One figure is the disc and each ray is a figure of its own.
        EXPECT_EQ(Figures(BuildOutline(*sun, 0)), 1 + rays) << a1;
    }
    sun->SetHandlePosition(1, -0.5, 0.5);
    EXPECT_DOUBLE_EQ(sun->GetAdjust(1), 0);

    PresetHolder moon = MakeResetPreset(123);
    ExpectHandle(*moon, 0, 0, 0);
    moon->geometry.flipHorizontal = 1;
    POINT p;
    int32_t side = 0;
    ASSERT_TRUE(moon->GetConnectionSite(3, &p, &side));
    EXPECT_EQ(side, 5);
}

TEST(PresetBasic, NewArcShowsTheTopRightQuarter) {
    PresetHolder shape = MakeResetPreset(124, 1000, 1000);
    auto* arc = static_cast<ArcShape*>(shape.get());
    // The last four adjusts are the part of the ellipse that the object shows, as left, top, right
    // and bottom, with the whole ellipse running from -1 to 1. Here they select x from 0 to 1 and
    // y from -1 to 0.
    EXPECT_DOUBLE_EQ(arc->adjusts[2], 0);
    EXPECT_DOUBLE_EQ(arc->adjusts[3], -1);
    EXPECT_DOUBLE_EQ(arc->adjusts[4], 1);
    EXPECT_DOUBLE_EQ(arc->adjusts[5], 0);
    // The pie's centre is the object's bottom-left corner.
    const auto pie = BuildOutline(*arc, 0);
    // The transform belongs to the caller, so it is deleted below. It takes the ellipse's centre
    // (0, 0) to the page, where the visible quarter fills the 1000 by 1000 object.
    CoordinateMapping* m = arc->MakeTransform(1, 1.0);
    double cx = 0, cy = 0;
    m->Apply(&cx, &cy);
    delete m;
    EXPECT_NEAR(cx, 0, 1e-9);
    EXPECT_NEAR(cy, 1000, 1e-9);
    EXPECT_EQ(arc->PartInOutline(0), 0);
    EXPECT_EQ(arc->PartInOutline(1), 1);
    double u, v;
    arc->GetPointFraction(1, &u, &v);  // the end at the right: the object's bottom-right corner
    EXPECT_NEAR(u, 1, 1e-9);
    EXPECT_NEAR(v, 1, 1e-9);
    // These adjusts may be negative, so the usual range from 0 to 1 must not be applied to them.
    arc->SetAdjust(3, -1);
    EXPECT_DOUBLE_EQ(arc->GetAdjust(3), -1);
}

TEST(PresetBasic, ArcRefitsOnlyWhenTheDragEnds) {
    PresetHolder shape = MakeResetPreset(124, 1000, 1000);
    auto* arc = static_cast<ArcShape*>(shape.get());
    ObjectHit hit = {};
    hit.kind = kTrackAdjust;
    hit.object = arc;
    hit.handle = 1;
    DragState drag = {};
    drag.active = 1;
    // The ellipse has its centre at (0, 1000) and a radius of 1000, so its bottom is at y = 2000,
    // outside the object.
    drag.x = 0;  // the ellipse's bottom point, on the page
    drag.y = 2000;
    arc->DragHandle(hit, drag);
    EXPECT_NEAR(arc->GetAdjust(1), 0.5, 1e-9);
    // The angle follows the pointer at once, but the bounds wait. Refitting during the drag would
    // change the mapping that the next pointer position is read with.
    EXPECT_DOUBLE_EQ(arc->geometry.bottom, 1000);  // still being dragged
    // The same position sent once more with the drag inactive triggers the refit. The visible part
    // now runs from -1 to 1 in y, at 1000 units each, so the height becomes 2000 and the curve
    // stays in place on the page.
    drag.active = 0;
    arc->DragHandle(hit, drag);
    EXPECT_DOUBLE_EQ(arc->adjusts[5], 1);
    EXPECT_NEAR(arc->geometry.top, 0, 1e-6);
    EXPECT_NEAR(arc->geometry.bottom, 2000, 1e-6);  // twice as high, downward
    EXPECT_NEAR(arc->geometry.left, 0, 1e-6);
    EXPECT_NEAR(arc->geometry.right, 1000, 1e-6);
}

TEST(PresetBasic, BracketsAndBraces) {
    PresetHolder wide = MakePreset(125, 4000, 1000);
    wide->SetAdjust(0, 0.28);
    // The curl is sized by the shorter side: 0.28 * 1000 / 4000 = 0.07 across.
    ExpectHandle(*wide, 0, -1 + 0.07, -1);
    // Part 1 draws the two brackets as separate strokes, while part 0 is the one closed figure
    // between them.
    EXPECT_EQ(Figures(BuildOutline(*wide, 1)), 2);
    EXPECT_EQ(Figures(BuildOutline(*wide, 0)), 1);
    EXPECT_TRUE(EndsClosed(*wide, 0));
    EXPECT_EQ(wide->fill.present, 0);  // starts unfilled
    PresetHolder tall = MakePreset(125, 500, 2000);
    tall->SetAdjust(0, 0.28);
    // Uncapped, the radius would be 0.28 * 2000 / 500 = 1.12, and the two brackets would cross in
    // the middle.
    ExpectHandle(*tall, 0, 0, -1);  // rx capped at 1
    // Objects without height or width must not cause a division by zero: the drag gives 0, and the
    // handle stays on the left edge.
    PresetHolder flat = MakePreset(126, 1000, 0);
    flat->SetHandlePosition(0, 0.5, -1);
    EXPECT_DOUBLE_EQ(flat->GetAdjust(0), 0);
    PresetHolder narrow = MakePreset(125, 0, 1000);
    ExpectHandle(*narrow, 0, -1, -1);

    PresetHolder bracket = MakeResetPreset(128);
    ExpectSites(*bracket, {{1, -1}, {-1, 0}, {1, 1}});
    // The corner arc is 2 wide and 1 - 0.83 = 0.17 high, and the text touches it at 45 degrees: 1
    // - 2 * 0.7071 = -0.4142 across and 0.95 down.
    ExpectTextRect(*bracket, -0.4142, -(0.17 * 0.7071 + 0.83), 1, 0.17 * 0.7071 + 0.83);
    PresetHolder brace = MakeResetPreset(131);
    ExpectSites(*brace, {{-1, -1}, {1, 0}, {-1, 1}});
    // The pointer asks for (0.9 + 1) / 2 = 0.95. The limit of 0.83 puts the point at 2 * 0.83 - 1
    // = 0.66, the value of the first adjust.
    brace->SetHandlePosition(1, 1, 0.9);
    EXPECT_NEAR(brace->GetAdjust(1), (0.66 + 1) / 2, 1e-9);  // stops at the curls
    EXPECT_FALSE(EndsClosed(*brace, 1));
}
