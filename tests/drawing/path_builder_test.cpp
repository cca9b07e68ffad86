// Emitting shape-space figures into paths: rounding after the mapping,
// the quarter arcs as curves and as segments, the spiral arc, whole
// ellipses, device conversion, and parts dropped when a point cannot be
// mapped soundly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "tests/support/graphics_canvas.h"

namespace {

// Shape space scaled by k about the origin.
AffineMapping Scaled(double k) {
    AffineMapping m;
    // The third and fourth arguments are whole extents over a shape space of -1 to 1, so 2 * k
    // makes one shape unit k units long: Scaled(100) takes x = 1 to 100.
    m.Set(0, 0, 2 * k, 2 * k, 0, 0, 0);
    return m;
}

TEST(PathBuilder, RoundsOnceAfterTheMappingByAddingAHalf) {
    ShapePath path;
    PathBuilder b(nullptr, nullptr, &path);
    b.MoveTo(0.5, 1.5);
    b.LineTo(-1.5, -0.4);
    b.LineTo(2.5, -2.7);
    ASSERT_EQ(3, path.count);
    EXPECT_EQ(1, path.points[0].x);
    EXPECT_EQ(2, path.points[0].y);
    EXPECT_EQ(kPathMoveTo, path.kinds[0]);
    EXPECT_EQ(-1, path.points[1].x);
    EXPECT_EQ(0, path.points[1].y);
    EXPECT_EQ(kPathLineTo, path.kinds[1]);
    EXPECT_EQ(3, path.points[2].x);
    EXPECT_EQ(-2, path.points[2].y);
    EXPECT_DOUBLE_EQ(2.5, b.CurrentX()) << "the current point is kept before mapping";
}

TEST(PathBuilder, QuarterArcControlPointsDependOnTheTurn) {
    // The large scale makes seven digits of the control point factor visible. Clockwise, the
    // centre is (0, 0) and the first control point lies 0.5528475 along the tangent from (1, 0).
    // Counter-clockwise, the centre is (1, 1), the tangent runs toward smaller x, and the same
    // factor gives 1 - 0.5528475 = 0.4471525.
    const AffineMapping m = Scaled(1e7);
    const struct {
        int clockwise;
        POINT c1, c2;
    } cases[] = {{1, {10000000, 5528475}, {5528475, 10000000}}, {0, {4471525, 0}, {0, 4471525}}};
    for (const auto& c : cases) {
        ShapePath path;
        path.subdivide = 0;
        PathBuilder b(nullptr, &m, &path);
        b.MoveTo(1, 0);
        b.QuarterArcTo(0, 1, c.clockwise);
        // One curve is stored as three points after the move: two control points and the end.
        ASSERT_EQ(4, path.count);
        EXPECT_EQ(c.c1.x, path.points[1].x) << c.clockwise;
        EXPECT_EQ(c.c1.y, path.points[1].y) << c.clockwise;
        EXPECT_EQ(c.c2.x, path.points[2].x) << c.clockwise;
        EXPECT_EQ(c.c2.y, path.points[2].y) << c.clockwise;
        EXPECT_EQ(kPathCurveTo, path.kinds[3]);
        EXPECT_EQ(0, path.points[3].x);
        EXPECT_EQ(10000000, path.points[3].y);
    }
}

double Radius(const POINT& p) { return std::hypot(double(p.x), double(p.y)); }

TEST(PathBuilder, ArcsAsSegmentsTakeFiftyAFullTurnPlusFive) {
    const AffineMapping m = Scaled(1000);
    ShapePath quarter;
    PathBuilder q(nullptr, &m, &quarter);
    q.MoveTo(1, 0);
    q.QuarterArcLinesTo(0, 1, 1);
    // A quarter of fifty is 12.5, and with the five added the count is cut to 17 segments. The
    // extra 1 is the starting point.
    ASSERT_EQ(1 + 17, quarter.count);
    for (int i = 1; i < quarter.count; ++i) {
        EXPECT_NEAR(1000, Radius(quarter.points[i]), 1.5) << i;
        EXPECT_GT(quarter.points[i].y, quarter.points[i - 1].y) << "clockwise on screen";
    }
    EXPECT_EQ(0, quarter.points[17].x);
    EXPECT_EQ(1000, quarter.points[17].y);

    ShapePath spiral;
    PathBuilder s(nullptr, &m, &spiral);
    s.MoveTo(1, 0);
    // The start is 1 from the centre (0, 0) and the end is 2 from it, so the radius has to grow
    // along the turn. The 1.5 allowed below absorbs rounding of the individual points.
    s.ArcAroundTo(0, 0, 0, 2, 1);
    ASSERT_EQ(1 + 17, spiral.count);
    for (int i = 1; i < spiral.count; ++i)
        EXPECT_GE(Radius(spiral.points[i]) + 1.5, Radius(spiral.points[i - 1])) << i;
    EXPECT_NEAR(2000, Radius(spiral.points[17]), 0.5);

    ShapePath back;  // counter-clockwise goes the long way round
    PathBuilder c(nullptr, &m, &back);
    c.MoveTo(1, 0);
    c.QuarterArcLinesTo(0, 1, 0);
    // Reversing the turn moves the centre to (1, 1) and still sweeps a quarter, hence the same 17
    // segments.
    ASSERT_EQ(1 + 17, back.count);
    for (int i = 1; i < back.count; ++i)  // around (1, 1)
        EXPECT_NEAR(1000, std::hypot(back.points[i].x - 1000.0, back.points[i].y - 1000.0), 1.5) << i;
}

TEST(PathBuilder, EllipseIsFourCurvesClosedAndPartsEnd) {
    ShapePath path;
    path.subdivide = 0;
    const AffineMapping m = Scaled(100);
    PathBuilder b(nullptr, &m, &path);
    b.EndPart();
    EXPECT_EQ(0, path.count) << "ending a part of an empty path changes nothing";
    b.Ellipse(-1, -1, 1, 1, 1);
    b.EndPart();
    // One move and four curves of three points each make 13. Closing the figure and ending the
    // part set flags on the last curve point and add no point of their own.
    ASSERT_EQ(13, path.count);
    EXPECT_EQ(kPathMoveTo, path.kinds[0]);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(kPathCurveTo, path.kinds[i]) << i;
    EXPECT_EQ(kPathCurveTo | kPathClose | kPathPartEnd, path.kinds[12]);
    EXPECT_EQ(-99, path.points[0].x) << "-100 + 0.5 truncates toward zero";
    EXPECT_EQ(0, path.points[3].x);  // the top comes first clockwise
    EXPECT_EQ(-99, path.points[3].y);
}

TEST(PathBuilder, ConvertsToDevicePixelsWithAContext) {
    GraphicsCanvas canvas(50, 50);  // 1200 units an inch at 96 pixels
    ShapePath path;
    const AffineMapping m = Scaled(1200);
    // Giving the builder a context turns on the conversion to pixels. The mapping yields (600,
    // 1200) units, and at 1200 units and 96 pixels an inch these become (48, 96).
    PathBuilder b(canvas.dc(), &m, &path);
    b.MoveTo(0.5, 1);
    ASSERT_EQ(1, path.count);
    EXPECT_EQ(48, path.points[0].x);
    EXPECT_EQ(96, path.points[0].y);
}

TEST(PathBuilder, APointThatCannotBeMappedDropsItsPartOnly) {
    ShapePath path;
    const AffineMapping good = Scaled(100);
    PathBuilder first(nullptr, &good, &path);
    first.MoveTo(-1, -1);
    first.LineTo(1, 1);
    first.EndPart();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The last case has no rotation and its centre of 1e9 would still fit a 32-bit coordinate, so
    // the accepted range is narrower than the integer type.
    const struct {
        double angle, centre;
    } cases[] = {{nan, 0}, {inf, 0}, {0, nan}, {0, inf}, {0.5, 1e300}, {0, 1e9}};
    for (const auto& c : cases) {
        AffineMapping m;
        m.Set(c.centre, 0, 100, 100, c.angle, 0, 0);
        // Every case appends to the same path with a new builder, so a failure belongs to one
        // builder while the finished part of the first is shared. Drawing calls may go on after a
        // failure; once EndPart has run, the count is back at the two earlier points.
        PathBuilder b(nullptr, &m, &path);
        b.MoveTo(-1, -1);
        b.LineTo(1, -1);
        b.LineTo(1, 1);
        b.CloseFigure();
        b.EndPart();
        EXPECT_TRUE(b.Failed()) << c.angle << " " << c.centre;
        EXPECT_EQ(2, path.count) << "only the sound part stays";
    }
}

}  // namespace
