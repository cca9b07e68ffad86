/*
 * Checks how a path is built, transformed, walked and flattened, mostly against points worked out
 * by hand. Paths are filled by move, line and curve calls or from point arrays, and the results
 * are read from the points and kinds arrays or through callbacks. The callbacks get their
 * collector through the untyped user pointer, so the function and the collector passed with it
 * must match. Whether a path subdivides decides if curves are stored as control points or as short
 * lines, and several tests switch that off before they add the first point.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <limits>
#include <vector>

#include "drawing/render/shape_path.h"

namespace {

// Starting at 1 leaves out the opening move, so a test can list just the points a line added.
std::vector<POINT> PointsOf(const ShapePath& path, int32_t from = 0) {
    return std::vector<POINT>(path.points + from, path.points + path.count);
}

bool Same(const std::vector<POINT>& got, std::initializer_list<POINT> want) {
    // The sizes are compared first, which keeps the index below within the collected points.
    if (got.size() != want.size()) return false;
    size_t i = 0;
    for (const POINT& p : want) {
        if (got[i].x != p.x || got[i].y != p.y) return false;
        ++i;
    }
    return true;
}

struct Collected {
    std::vector<POINT> points;
    // The number of points is never -1, so by default the walk runs to its end.
    int stopAt = -1;
};

int Collect(int32_t x, int32_t y, void* user) {
    auto* c = static_cast<Collected*>(user);
    c->points.push_back({x, y});
    // The point is stored before the answer is given, so the point at which the walk stops is in
    // the list too.
    return int(c->points.size()) != c->stopAt;
}

struct Segments {
    std::vector<RECT> list;  // x0, y0, x1, y1
};

void CollectSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* user) {
    // The RECT is just four numbers here: left and top are the start, right and bottom the end. It
    // is not ordered, so right may be less than left.
    static_cast<Segments*>(user)->list.push_back({x0, y0, x1, y1});
}

TEST(ShapePath, LinesSubdivideByTheStepsAndSkipTheCurrentPoint) {
    ShapePath path;
    path.SetSubdivision(4, 0);
    path.MoveTo(0, 0);
    // A line to the current point has no length and adds nothing, so the count stays at 1.
    path.LineTo(0, 0);
    EXPECT_EQ(1, path.count);
    path.LineTo(10, 0);  // n = 10 / 4 + 1 = 3
    // The points are 10 * i / 3 without the fraction, 3 and 6, and the last is the exact end.
    EXPECT_TRUE(Same(PointsOf(path, 1), {{3, 0}, {6, 0}, {10, 0}}));
    for (int i = 1; i < path.count; ++i) EXPECT_EQ(kPathLineTo, path.kinds[i]);

    ShapePath plain;  // default: curves flattened, lines whole
    plain.MoveTo(0, 0);
    plain.LineTo(100, 50);
    plain.CurveTo(100, 55, 55, 100, 0, 100);
    // The move, the whole line and eight pieces of the curve make ten points.
    EXPECT_EQ(3 + 7, plain.count);
    for (int i = 1; i < plain.count; ++i) EXPECT_EQ(kPathLineTo, plain.kinds[i]);
}

TEST(ShapePath, CloseFigureAddsTheStartOnlyWhenSubdividing) {
    ShapePath sub;
    sub.MoveTo(0, 0);
    sub.LineTo(10, 0);
    sub.LineTo(10, 10);
    sub.CloseFigure();
    EXPECT_TRUE(Same(PointsOf(sub), {{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_EQ(kPathLineTo | kPathClose, sub.kinds[3]);
    EXPECT_EQ(1, sub.HasClosedFigure());

    const POINT tri[3] = {{0, 0}, {10, 0}, {10, 10}};
    ShapePath stored;
    // Without kinds the first point becomes a move and the others lines.
    stored.InitFromPoints(3, tri, nullptr);
    EXPECT_EQ(kPathMoveTo, stored.kinds[0]);
    EXPECT_EQ(kPathLineTo, stored.kinds[2]);
    stored.CloseFigure();
    // Closing a stored path sets a flag on its last point and adds no point, so the side back to
    // the start is implied.
    EXPECT_EQ(3, stored.count);
    EXPECT_EQ(kPathLineTo | kPathClose, stored.kinds[2]);
    stored.MarkPartEnd();
    EXPECT_EQ(kPathLineTo | kPathClose | kPathPartEnd, stored.kinds[2]);
}

TEST(ShapePath, CopyThroughATransformRoundsTowardZeroAfterAddingAHalf) {
    const POINT source[2] = {{3, 0}, {-3, 0}};
    ShapePath a;
    a.InitFromPoints(2, source, nullptr);
    ShapePath b;
    // The first and fourth values scale, the fifth and sixth shift. The shift of -0.5 cancels the
    // half that is added before truncation.
    const float shift[6] = {1, 0, 0, 1, -0.5f, 0};
    b.CopyFrom(a, shift);
    EXPECT_EQ(3, b.points[0].x);   // 3 - 0.5 + 0.5
    EXPECT_EQ(-3, b.points[1].x);  // -3.0 truncates to -3
    const float half[6] = {0.5f, 0, 0, 0.5f, 0, 0};
    b.CopyFrom(a, half);
    EXPECT_EQ(2, b.points[0].x);   // trunc(2.0)
    EXPECT_EQ(-1, b.points[1].x);  // trunc(-1.0), not -2

    // Hostile transforms give coordinates, not undefined values.
    const float wild[6] = {std::numeric_limits<float>::infinity(), 0, 0, 1e30f, 0, 0};
    b.CopyFrom(a, wild);
    // 3 times infinity has no integer form, and converting it would be undefined in C++, so the
    // coordinate is stored as 0. The source's y is 0, which even the factor 1e30 leaves at 0.
    EXPECT_EQ(0, b.points[0].x);
    EXPECT_EQ(0, b.points[1].y);
}

TEST(ShapePath, SegmentWalkClosesFiguresAndFlattensStoredCurves) {
    ShapePath path;
    path.subdivide = 0;
    path.MoveTo(0, 0);
    path.LineTo(10, 0);
    path.LineTo(10, 10);
    path.CloseFigure();
    Segments s;
    // Three points give three segments because the walk adds the closing side itself, from (10,
    // 10) back to (0, 0).
    EXPECT_EQ(3, path.ForEachSegment(CollectSegment, &s));
    ASSERT_EQ(3u, s.list.size());
    EXPECT_EQ(10, s.list[2].left);
    EXPECT_EQ(0, s.list[2].right);
    EXPECT_EQ(0, s.list[2].bottom);

    ShapePath curve;
    curve.subdivide = 0;
    curve.MoveTo(100, 0);
    curve.CurveTo(100, 55, 55, 100, 0, 100);
    // The start and three curve points are stored, and the walk below cuts them into eight pieces
    // without changing the path.
    EXPECT_EQ(4, curve.count);
    Segments c;
    EXPECT_EQ(8, curve.ForEachSegment(CollectSegment, &c));
    EXPECT_EQ(100, c.list[0].left);
    EXPECT_EQ(0, c.list.back().right);
    EXPECT_EQ(100, c.list.back().bottom);

    // A curve kind without its two further points ends the walk.
    const POINT broken[3] = {{0, 0}, {5, 5}, {9, 9}};
    const uint8_t kinds[3] = {kPathMoveTo, kPathLineTo, kPathCurveTo};
    ShapePath bad;
    bad.InitFromPoints(3, broken, kinds);
    Segments b;
    // The segment from (0, 0) to (5, 5) is still delivered before the walk reaches the incomplete
    // curve.
    EXPECT_EQ(1, bad.ForEachSegment(CollectSegment, &b));
}

TEST(ShapePath, BresenhamWalkCountsAndStops) {
    Collected one;
    EXPECT_EQ(1, WalkLine(0, 0, 1, 1, Collect, &one));
    ASSERT_EQ(1u, one.points.size());
    EXPECT_EQ(1, one.points[0].x);

    Collected five;
    // The start is left out and the longer axis sets the number of steps, so 5 across and 2 down
    // give five points.
    EXPECT_EQ(5, WalkLine(0, 0, 5, 2, Collect, &five));
    EXPECT_EQ(5, five.points.back().x);
    EXPECT_EQ(2, five.points.back().y);

    Collected stopped;
    stopped.stopAt = 3;
    // The callback refuses the third point, and a refused point is not counted.
    EXPECT_EQ(2, WalkLine(0, 0, 5, 2, Collect, &stopped));

    Collected steep;
    // The inclusive walk also delivers the start: three steps along y and one more point make
    // four.
    EXPECT_EQ(4, WalkLineInclusive(0, 0, -1, -3, Collect, &steep));
    EXPECT_TRUE(Same(steep.points, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}}));
    Collected none;
    EXPECT_EQ(0, WalkLine(4, 4, 4, 4, Collect, &none));
}

TEST(ShapePath, CubicFlatteningDeliversThePiecesTheFixedPointRuleGives) {
    // Counts and points worked out by hand from the 4-bit fixed-point rule.
    const struct {
        int32_t xs[4], ys[4];
        int32_t count;
        POINT first;
    } table[] = {
        {{100, 100, 55, 0}, {0, 55, 100, 100}, 8, {97, 20}},  // a quarter circle
        {{0, 0, 1000, 1000}, {0, 1000, 1000, 0}, 62, {2, 90}},  // a deep arch
        {{0, 3, 7, 10}, {0, 0, 0, 0}, 1, {10, 0}},  // controls on a horizontal chord
        {{0, 0, 0, 0}, {0, 3, 7, 10}, 1, {0, 10}},  // and on a vertical one
        {{5, 5, 5, 5}, {5, 5, 5, 5}, 1, {5, 5}},    // all four points equal
    };
    for (const auto& row : table) {
        Collected c;
        EXPECT_EQ(row.count, FlattenCubic(row.xs, row.ys, Collect, &c, 0)) << row.xs[1];
        // Stops the row before an empty or short list is indexed.
        ASSERT_EQ(size_t(row.count), c.points.size());
        EXPECT_EQ(row.first.x, c.points[0].x);
        EXPECT_EQ(row.first.y, c.points[0].y);
        EXPECT_EQ(row.xs[3], c.points.back().x);
        EXPECT_EQ(row.ys[3], c.points.back().y);
    }
    // Pixel mode walks each piece's chord: every pixel of the line once.
    const int32_t xs[4] = {0, 3, 7, 10}, ys[4] = {0, 0, 0, 0};
    Collected pixels;
    // From 0 to 10 without the start makes ten pixels, while the same curve is a single piece when
    // just the ends are delivered.
    EXPECT_EQ(10, FlattenCubic(xs, ys, Collect, &pixels, 1));
    Collected inclusive;
    // The start point is delivered ahead of the one piece.
    EXPECT_EQ(2, FlattenCubicInclusive(xs, ys, Collect, &inclusive, 0));
    EXPECT_EQ(0, inclusive.points[0].x);
}

TEST(ShapePath, QuadraticFlatteningEndsOnItsEndPoint) {
    const int32_t xs[3] = {0, 50, 100}, ys[3] = {0, 100, 0};
    Collected c;
    const int32_t n = FlattenQuadratic(xs, ys, Collect, &c, 0);
    EXPECT_GT(n, 4);
    EXPECT_EQ(100, c.points.back().x);
    EXPECT_EQ(0, c.points.back().y);
    ShapePath path;
    path.subdivide = 0;  // quadratics are flattened whatever the flag says
    path.MoveTo(0, 0);
    path.QuadTo(50, 100, 100, 0);
    // The path holds the opening move and the same n pieces the direct call delivered.
    EXPECT_EQ(1 + n, path.count);
}

TEST(ShapePath, HostileGeometryStaysBounded) {
    // A curve spanning the whole coordinate range: depth-bounded pieces.
    const int32_t xs[4] = {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX};
    const int32_t ys[4] = {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    Collected c;
    const int32_t n = FlattenCubic(xs, ys, Collect, &c, 0);
    // A piece is halved at most kMaxFlattenDepth times, which limits the number of pieces to that
    // power of two.
    EXPECT_LE(n, 1 << kMaxFlattenDepth);
    EXPECT_EQ(INT32_MAX, c.points.back().x);

    // A line across the range with a one-unit step: the steps are capped.
    ShapePath path;
    path.SetSubdivision(1, 1);
    path.MoveTo(INT32_MIN, 0);
    // The distance is 4294967295, more than a signed 32-bit integer holds, so the step count has
    // to be worked out in a wider type.
    path.LineTo(INT32_MAX, 0);
    EXPECT_EQ(1 + kMaxLineSteps, path.count);
    // Even with capped steps the last point is the exact end.
    EXPECT_EQ(INT32_MAX, path.points[path.count - 1].x);

    // Lines and curves on an empty path start a figure instead.
    ShapePath empty;
    empty.LineTo(3, 4);
    EXPECT_EQ(1, empty.count);
    EXPECT_EQ(kPathMoveTo, empty.kinds[0]);
    ShapePath none;
    none.SetPoints(0, nullptr, nullptr);
    RECT r;
    EXPECT_EQ(0, none.GetBounds(&r));
    Segments s;
    EXPECT_EQ(0, none.ForEachSegment(CollectSegment, &s));
}

TEST(ShapePath, BoundsIncludeStoredControlPointsAndOffsetMovesAll) {
    ShapePath path;
    path.subdivide = 0;
    path.MoveTo(0, 0);
    path.CurveTo(-5, 40, 30, 50, 20, 0);
    RECT r;
    ASSERT_EQ(1, path.GetBounds(&r));
    // The leftmost value is a control point. The bounds cover the stored points, not the narrower
    // curve itself.
    EXPECT_EQ(-5, r.left);
    EXPECT_EQ(50, r.bottom);
    path.Offset(10, -10);
    path.GetBounds(&r);
    EXPECT_EQ(5, r.left);
    EXPECT_EQ(-10, r.top);

    ShapePath joined;
    joined.Append(path);
    joined.Append(path);
    EXPECT_EQ(8, joined.count);
    // Both copies bring four points, and the second keeps its opening move at index 4, so the
    // figures are not joined by a line.
    EXPECT_EQ(kPathMoveTo, joined.kinds[4]);
}

}  // namespace
