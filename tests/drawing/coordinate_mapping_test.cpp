// The point mappings of shape space: affine transforms with their inverse
// and source rectangles, compositions, four-corner mappings and the
// envelope warps, with figures worked out from the formulas by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing/render/coordinate_mapping.h"

namespace {

// Rounded to eleven decimals and so about 2e-13 off, far below the 1e-9 that the turned figures
// are compared with.
constexpr double kPi = 3.14159265359;

struct Point {
    double x, y;
};

// Apply writes through its pointers, so the coordinates are taken by value: the mapping changes
// these copies and the caller's figures stay as they were.
Point Map(const CoordinateMapping& m, double x, double y) {
    m.Apply(&x, &y);
    return {x, y};
}

Point Unmap(const CoordinateMapping& m, double x, double y) {
    m.ApplyInverse(&x, &y);
    return {x, y};
}

TEST(AffineMapping, SetPlacesTurnsAndMirrorsTheSquare) {
    AffineMapping m;
    // The arguments are a centre, a full width and height, an angle and two flips. The square runs
    // from -1 to 1, so a size of 2 by 2 about the origin maps each point to itself.
    m.Set(0, 0, 2, 2, 0, 0, 0);
    EXPECT_DOUBLE_EQ(0.3, Map(m, 0.3, -0.7).x);
    EXPECT_DOUBLE_EQ(-0.7, Map(m, 0.3, -0.7).y);
    m.Set(0, 0, 2, 2, 0, 1, 0);
    EXPECT_DOUBLE_EQ(-1, Map(m, 1, 0).x);
    // The half width of 2 points up after the quarter turn, and y grows downwards, so (1, 0) lands
    // at 20 - 2 = 18.
    m.Set(10, 20, 4, 2, kPi / 2, 0, 0);  // the right side turns to the top
    EXPECT_NEAR(10, Map(m, 1, 0).x, 1e-9);
    EXPECT_NEAR(18, Map(m, 1, 0).y, 1e-9);
    EXPECT_NEAR(11, Map(m, 0, 1).x, 1e-9);  // the bottom to the right
    EXPECT_NEAR(4, m.ScaleX(), 1e-9);
    EXPECT_NEAR(2, m.ScaleY(), 1e-9);
    // The mirror comes after the turn: (1, 0) is first taken to y = 18 and then reflected about
    // the centre's y of 20 to 22. Mirrored before the turn it would have stayed at 18.
    m.Set(10, 20, 4, 2, kPi / 2, 0, 1);  // flipped vertically: mirrored about the centre
    EXPECT_NEAR(22, Map(m, 1, 0).y, 1e-9);
}

TEST(AffineMapping, InverseRoundTripsAndASingularMatrixGivesTheOrigin) {
    const struct {
        double angle;
        int flipH, flipV;
    } cases[] = {{0, 0, 0}, {0.3, 0, 0}, {-2.5, 1, 0}, {kPi, 0, 1}, {1.1, 1, 1}};
    for (const auto& c : cases) {
        AffineMapping m;
        m.Set(1200, -300, 800, 450, c.angle, c.flipH, c.flipV);
        // The last point lies outside the square, since the inverse has to hold there too.
        for (const Point p : {Point{-1, -1}, Point{0.25, 0.8}, Point{3, -7}}) {
            const Point q = Map(m, p.x, p.y);
            const Point back = Unmap(m, q.x, q.y);
            EXPECT_NEAR(p.x, back.x, 1e-9) << c.angle;
            EXPECT_NEAR(p.y, back.y, 1e-9) << c.angle;
        }
    }
    AffineMapping flat;
    // A width of 0 folds the square into a line. No inverse exists then, and the answer is (0, 0)
    // rather than the result of a division by zero.
    flat.Set(50, 50, 0, 100, 0.4, 0, 0);
    EXPECT_DOUBLE_EQ(0, Unmap(flat, 70, 10).x);
    EXPECT_DOUBLE_EQ(0, Unmap(flat, 70, 10).y);
}

TEST(AffineMapping, SourceRectTakesItsCornersToTheSquaresImages) {
    AffineMapping m;
    m.Set(500, 400, 200, 100, 0.6, 1, 0);
    AffineMapping s(m);
    s.SetSourceRect(0, 0, 100, 50);
    for (const Point p : {Point{1, 1}, Point{-1, 1}, Point{0, 0}, Point{-1, -1}}) {
        const Point want = Map(m, p.x, p.y);
        // Takes a square coordinate to the source rectangle: x = 1 gives (1 + 1) * 50 = 100, the
        // right edge, and y = -1 gives 0, the top.
        const Point got = Map(s, (p.x + 1) * 50, (p.y + 1) * 25);
        EXPECT_NEAR(want.x, got.x, 1e-9);
        EXPECT_NEAR(want.y, got.y, 1e-9);
    }
    AffineMapping unchanged(m);
    unchanged.SetSourceRect(10, 0, 10, 50);  // no width: left as it was
    EXPECT_DOUBLE_EQ(m.a, unchanged.a);
    EXPECT_DOUBLE_EQ(m.e, unchanged.e);
}

TEST(AffineMapping, SquareBoundsOfATurnedRectangle) {
    AffineMapping m;
    // The half sizes 2 and 1 trade places under the quarter turn: 1 to each side, 2 up and down.
    m.Set(0, 0, 4, 2, kPi / 2, 0, 0);
    const MappedBounds b = GetSquareBounds(m);
    EXPECT_NEAR(-1, b.left, 1e-9);
    EXPECT_NEAR(1, b.right, 1e-9);
    EXPECT_NEAR(-2, b.top, 1e-9);
    EXPECT_NEAR(2, b.bottom, 1e-9);
}

// Counts its destructions, so that ownership shows.
class CountingShift : public CoordinateMapping {
public:
    CountingShift(double dx, int* deaths) : dx_(dx), deaths_(deaths) {}
    ~CountingShift() override { ++*deaths_; }
    // Doubling before the shift makes the order within a chain show; two plain shifts would give
    // the same sum either way round.
    void Apply(double* x, double*) const override { *x = *x * 2 + dx_; }
    void ApplyInverse(double* x, double*) const override { *x = (*x - dx_) / 2; }

private:
    double dx_;
    // Points at the test's own counter, which must outlive the mapping because the destructor
    // still writes to it.
    int* deaths_;
};

TEST(ComposedMapping, AppliesFirstThenSecondAndInvertsInReverse) {
    int deaths = 0;
    {
        CountingShift first(1, &deaths), second(10, &deaths);
        // The 0 leaves both parts with the test. Forwards 3 becomes 7 and then 24; backwards
        // second is undone first, (24 - 10) / 2 = 7, and then first, (7 - 1) / 2 = 3.
        ComposedMapping chain(&first, 0, &second);
        EXPECT_DOUBLE_EQ((3 * 2 + 1) * 2 + 10, Map(chain, 3, 0).x);
        EXPECT_DOUBLE_EQ(3, Unmap(chain, 24, 0).x);
        ComposedMapping halves(nullptr, 0, &second);  // a null part is skipped
        EXPECT_DOUBLE_EQ(16, Map(halves, 3, 0).x);
    }
    // The two counted here are the locals first and second themselves, going out of scope.
    EXPECT_EQ(2, deaths) << "a chain that does not own leaves its parts alone";
    deaths = 0;
    { ComposedMapping owning(new CountingShift(0, &deaths), 1, new CountingShift(0, &deaths)); }
    EXPECT_EQ(2, deaths);
}

TEST(FourCornerMapping, CornersGoWhereTheyAreSentAndNoWidthIsATinyOne) {
    FourCornerMapping m;
    // The targets are given in the order bottom left, bottom right, top right, top left, which is
    // also the order of the corners checked below.
    m.Set(0, 0, 100, 50, {10, 90}, {130, 95}, {120, 20}, {0, 10});
    const Point corners[4] = {Map(m, 0, 50), Map(m, 100, 50), Map(m, 100, 0), Map(m, 0, 0)};
    const Point want[4] = {{10, 90}, {130, 95}, {120, 20}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(want[i].x, corners[i].x, 1e-9) << i;
        EXPECT_NEAR(want[i].y, corners[i].y, 1e-9) << i;
    }
    // The x of the targets gives (10 + 130 + 120 + 0) / 4 = 65 and the y gives (90 + 95 + 20 + 10)
    // / 4 = 53.75.
    const Point centre = Map(m, 50, 25);  // the mean of the corners
    EXPECT_NEAR(65, centre.x, 1e-9);
    EXPECT_NEAR(53.75, centre.y, 1e-9);
    EXPECT_DOUBLE_EQ(50, Unmap(m, 50, 25).x) << "no inverse";

    FourCornerMapping flat;
    // Left and right edge meet at 5. A width of 0.001 stands in, so that a position across the
    // rectangle can still be worked out; a right edge that is not a number is treated alike.
    flat.Set(5, 0, 5, 10, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    EXPECT_DOUBLE_EQ(5.001, flat.x2);
    flat.Set(5, 0, std::numeric_limits<double>::quiet_NaN(), 10, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    EXPECT_DOUBLE_EQ(5.001, flat.x2);
    EXPECT_TRUE(std::isfinite(Map(flat, 5, 5).x));
}

TEST(EnvelopeWarp, KindsMoveThePointsTheirFormulasSay) {
    // In the notes u and v are the position across and down, running from 0 to 1 as x and y run
    // from -1 to 1, and T and B are the bent top and bottom. For kind 11 at (0.5, 0), v = 0.5
    // gives -0.5 + 0.5 * 1.5 = 0.25.
    const struct {
        int kind;
        double a, b, x, y, wantX, wantY;
    } cases[] = {
        {0, 0.3, 0, 0.4, 0.2, 0.4, 0.2},
        {34, 0.3, 0, 0.4, 0.2, 0.4, 0.2},  // kinds past the last: unchanged
        {-1, 0.3, 0, 0.4, 0.2, 0.4, 0.2},
        {1, 0.5, 0, 0.4, 0.2, 0.3, 0.2},   // x' = 0.5x + 0.5y
        {2, 0.5, 0, 0.333, -1, 0.333, -1},  // the middle third stays
        {2, 0.5, 0, -0.2, 0.7, -0.2, 0.7},
        {2, 0.5, 0, 0.999, -1, 0.999, 0.5},  // t = 1: T = 0.5
        {4, 0.5, 0, 1, -1, 1, -0.5},         // T = -1 + u(1 - a)
        {4, 0.5, 0, 1, 1, 1, 1},             // B = T + 1 + a
        {5, 0.5, 0, 1, 0.6, 1, 0.6},         // y' = (u - a(1 - u))y
        {5, 0.5, 0, -1, 0.6, -1, -0.3},
        {11, 0, 0, 0.5, 0, 0.5, 0.25},   // T = -0.5, B = 1, v = 0.5
        {15, 0, 0, 1, -1, 1, 0},         // c = 1, R = 1: the ends pinch
        {15, 0, 0, 1, 1, 1, 0},
        {15, 0, 0, 0, -1, 0, -1},        // the middle stays
        {15, 0, 0, 0, 0.5, 0, 0.5},
        {15, 1, 0, 0.7, -1, 0.7, -1},    // c = 0: no bend at all
        {15, 1, 0, -0.2, 0.3, -0.2, 0.3},
        {16, 0, 0, 0, -1, 0, 0},         // the arc turned over
        {31, 0.5, 0, -1, -1, 1, 0},      // the top edge onto the unit circle
        {31, 0.5, 0, -0.5, -1, 0, 1},    // a quarter on: clockwise on screen
        {31, 0.5, 0, 0, -1, -1, 0},
        {31, 0.5, 0, 0, 1, 0, 0},        // the bottom edge to the centre (b = 0)
    };
    for (const auto& c : cases) {
        double adjusts[10] = {c.a, c.b, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
        EnvelopeWarp warp(c.kind, adjusts);
        const Point p = Map(warp, c.x, c.y);
        EXPECT_NEAR(c.wantX, p.x, 1e-6) << "kind " << c.kind << " at " << c.x << "," << c.y;
        EXPECT_NEAR(c.wantY, p.y, 1e-6) << "kind " << c.kind << " at " << c.x << "," << c.y;
    }
}

TEST(EnvelopeWarp, EveryKindStaysFiniteOverTheSquareAndReadsTheAdjustsEachTime) {
    double adjusts[10] = {0.3, 0.2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int kind = 0; kind < kEnvelopeWarpKinds; ++kind) {
        EnvelopeWarp warp(kind, adjusts);
        // Steps of 0.25 and 0.5 are exact in binary, so both loops reach the edge at 1 itself.
        for (double x = -1; x <= 1; x += 0.25)
            for (double y = -1; y <= 1; y += 0.5) {
                const Point p = Map(warp, x, y);
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << kind;
            }
    }
    EnvelopeWarp warp(15, adjusts);
    const double before = Map(warp, 0.8, -1).y;
    // The warp refers to the caller's array instead of copying it, so a changed adjust takes
    // effect without a new warp, and the array has to outlive the warp.
    adjusts[0] = 0.9;
    EXPECT_NE(before, Map(warp, 0.8, -1).y);
}

TEST(EnvelopeWarp, WarpedTransformBendsFirstThenPlaces) {
    double adjusts[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto* transform = new AffineMapping;
    transform->Set(1000, 500, 400, 200, 0, 0, 0);
    // The test deletes the chain alone, relying on it to take over the transform made with new.
    ComposedMapping* warped = NewWarpedTransform(transform, adjusts, 15);
    ASSERT_NE(nullptr, warped);
    // The warp takes (1, -1) to (1, 0), and the transform places that at 1000 + 200 and 500 + 0.
    // The other way round the warp would get figures in the hundreds, far outside the square it
    // bends.
    const Point end = Map(*warped, 1, -1);  // pinched to the middle line
    EXPECT_NEAR(1200, end.x, 1e-9);
    EXPECT_NEAR(500, end.y, 1e-9);
    delete warped;
}

}  // namespace
