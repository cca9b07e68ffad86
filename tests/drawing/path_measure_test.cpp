#include <gtest/gtest.h>
#include <windows.h>

#include "drawing/render/shape_path.h"

namespace {

void Polyline(ShapePath* path, std::initializer_list<POINT> points, bool close = false) {
    path->subdivide = 0;
    bool first = true;
    for (const POINT& p : points) {
        if (first)
            path->MoveTo(p.x, p.y);
        else
            path->LineTo(p.x, p.y);
        first = false;
    }
    if (close) path->CloseFigure();
}

TEST(PathMeasure, DistanceToTheNearestSegment) {
    ShapePath line;
    Polyline(&line, {{0, 0}, {10, 0}});
    EXPECT_EQ(5, line.DistanceToPoint(5, 5));
    EXPECT_EQ(5, line.DistanceToPoint(13, 4));  // beyond the end: to (10, 0)
    ShapePath dot;
    const POINT same[2] = {{0, 0}, {0, 0}};
    dot.InitFromPoints(2, same, nullptr);
    EXPECT_EQ(5, dot.DistanceToPoint(3, 4));
    ShapePath empty;
    EXPECT_EQ(-1, empty.DistanceToPoint(0, 0));
}

TEST(PathMeasure, SpanInABand) {
    ShapePath triangle;
    Polyline(&triangle, {{0, 0}, {100, 100}, {0, 100}}, true);
    int32_t lo = 0, hi = 0;
    EXPECT_EQ(0, triangle.GetSpanInBand(200, 300, &lo, &hi, nullptr));
    // Rows 40..60 meet the slanted side between x 40 and 60 and the left
    // side at 0.
    ASSERT_EQ(1, triangle.GetSpanInBand(40, 60, &lo, &hi, nullptr));
    EXPECT_EQ(0, lo);
    EXPECT_EQ(60, hi);
    // A horizontal side inside the band gives both its ends.
    ASSERT_EQ(1, triangle.GetSpanInBand(95, 105, &lo, &hi, nullptr));
    EXPECT_EQ(0, lo);
    EXPECT_EQ(100, hi);

    const RECT sides = {2, 0, 3, 0};
    ASSERT_EQ(1, triangle.GetSpanInBand(40, 60, &lo, &hi, &sides));
    EXPECT_EQ(-2, lo);
    EXPECT_EQ(63, hi);
    // Margins above and below reach a band the path itself misses.
    const RECT around = {0, 0, 0, 20};
    EXPECT_EQ(0, triangle.GetSpanInBand(105, 110, &lo, &hi, &around)) << "bounds are checked before margins";
}

TEST(PathMeasure, OrientationOfFiguresAndPolygons) {
    const POINT clockwise[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const POINT counter[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_EQ(1, IsPolygonClockwise(clockwise, 4));
    EXPECT_EQ(0, IsPolygonClockwise(counter, 4));
    ShapePath a, b;
    Polyline(&a, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true);
    Polyline(&b, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, true);
    EXPECT_EQ(1, a.IsFigureClockwise(0));
    EXPECT_EQ(0, b.IsFigureClockwise(0));
    // A wobble of one unit against the turn is not a vertex.
    ShapePath wobble;
    Polyline(&wobble, {{0, 0}, {10, 0}, {11, -1}, {10, 10}, {0, 10}, {0, 0}}, true);
    EXPECT_EQ(1, wobble.IsFigureClockwise(0));
}

TEST(PathMeasure, OffsetCornersMitreBevelAndRunStraight) {
    POINT out;
    // A right-angled corner: the mitre at 10 from both segments.
    ASSERT_EQ(1, OffsetMiterPoint({0, 0}, {10, 0}, {10, 10}, 10, &out));
    EXPECT_EQ(0, out.x);
    EXPECT_EQ(10, out.y);
    // Coordinates round by adding 0.5 and truncating toward zero.
    ASSERT_EQ(1, OffsetMiterPoint({0, 0}, {10, 0}, {10, 10}, -10, &out));
    EXPECT_EQ(20, out.x);
    EXPECT_EQ(-9, out.y);
    // Collinear segments and a hairpin on the offset side are refused.
    EXPECT_EQ(0, OffsetMiterPoint({0, 0}, {10, 0}, {20, 0}, 10, &out));
    EXPECT_EQ(0, OffsetMiterPoint({0, 0}, {100, 0}, {0, 10}, -10, &out));

    ShapePath straight;
    Polyline(&straight, {{0, 0}, {10, 0}, {20, 0}});
    ShapePath offset;
    straight.BuildOffsetPath(&offset, 5);
    // Start, the two coinciding bevel points of the straight join, end.
    ASSERT_EQ(4, offset.count);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(5, offset.points[i].y);
    EXPECT_EQ(0, offset.points[0].x);
    EXPECT_EQ(10, offset.points[1].x);
    EXPECT_EQ(10, offset.points[2].x);
    EXPECT_EQ(20, offset.points[3].x);

    ShapePath two;
    Polyline(&two, {{0, 0}, {10, 0}});
    ShapePath side;
    two.BuildOffsetPath(&side, 3);
    ASSERT_EQ(2, side.count);
    EXPECT_EQ(3, side.points[0].y);  // right of travel on screen is down
    EXPECT_EQ(3, side.points[1].y);
    EXPECT_EQ(10, side.points[1].x);
}

TEST(PathMeasure, OffsetOfAClosedSquareIsASmallerSquare) {
    ShapePath square;
    square.MoveTo(0, 0);
    square.LineTo(100, 0);
    square.LineTo(100, 100);
    square.LineTo(0, 100);
    square.CloseFigure();
    ShapePath inner;
    square.BuildOffsetPath(&inner, 10);  // clockwise: right of travel is inside
    RECT r;
    ASSERT_EQ(1, inner.GetBounds(&r));
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(10, r.top);
    EXPECT_EQ(90, r.right);
    EXPECT_EQ(90, r.bottom);
    EXPECT_EQ(kPathMoveTo, inner.kinds[0]);
    EXPECT_EQ(inner.points[0].x, inner.points[inner.count - 1].x);
    EXPECT_EQ(inner.points[0].y, inner.points[inner.count - 1].y);
}

TEST(PathMeasure, SidesOfALine) {
    EXPECT_EQ(1, PointsOnOppositeSides(-1, 5, 1, 5, {0, 0}, {0, 10}));
    EXPECT_EQ(0, PointsOnOppositeSides(1, 5, 2, 5, {0, 0}, {0, 10}));
    EXPECT_EQ(1, PointsOnOppositeSides(5, -1, 5, 1, {0, 0}, {10, 0}));
    POINT p;
    PerpendicularPoint(0, 0, 10, 0, 4, 1, &p);
    EXPECT_EQ(0, p.x);
    EXPECT_EQ(4, p.y);
    PerpendicularPoint(0, 0, 10, 0, 4, 0, &p);
    EXPECT_EQ(-3, p.y);  // trunc(-4 + 0.5)
}

}  // namespace
