/*
 * Checks the area that a region takes from path points and how regions are combined, moved and
 * copied. Squares are built as closed figures in a path, handed over as points and kinds, and then
 * probed with single points inside and outside. Figures within one part cut holes into each other,
 * while a part end between them makes their areas add up.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"

namespace {

// Appends a closed figure without ending the part, so a caller decides whether the next square is
// a hole or an addition.
void AddSquare(ShapePath* path, int32_t l, int32_t t, int32_t r, int32_t b) {
    path->MoveTo(l, t);
    path->LineTo(r, t);
    path->LineTo(r, b);
    path->LineTo(l, b);
    path->CloseFigure();
}

TEST(ShapeRegion, FiguresOfOnePartMakeHolesWhilePartsUnite) {
    ShapePath ring;
    AddSquare(&ring, 0, 0, 100, 100);
    AddSquare(&ring, 25, 25, 75, 75);
    ShapeRegion r;
    r.SetPolygons(ring.count, ring.points, ring.kinds);
    EXPECT_EQ(1, r.ContainsPoint(10, 10));
    EXPECT_EQ(0, r.ContainsPoint(50, 50)) << "two closed figures of one part: a ring";

    ShapePath parts;
    AddSquare(&parts, 0, 0, 100, 100);
    // This mark before the second square is the sole difference from the ring above, and it turns
    // the hole at (50, 50) into area.
    parts.MarkPartEnd();
    AddSquare(&parts, 25, 25, 75, 75);
    ShapeRegion solid;
    solid.SetPolygons(parts.count, parts.points, parts.kinds);
    EXPECT_EQ(1, solid.ContainsPoint(50, 50));
    RECT b;
    ASSERT_EQ(1, solid.GetBounds(&b));
    EXPECT_EQ(100, b.right);
}

TEST(ShapeRegion, EmptyOpenAndPlainPointLists) {
    ShapeRegion empty;
    empty.SetPolygons(0, nullptr, nullptr);
    // The result alone says whether there is an area, so the output may be null.
    EXPECT_EQ(0, empty.GetBounds(nullptr));
    EXPECT_EQ(0, empty.ContainsPoint(0, 0));

    const POINT tri[3] = {{0, 0}, {40, 0}, {0, 40}};
    const uint8_t open[3] = {kPathMoveTo, kPathLineTo, kPathLineTo};
    ShapeRegion r;
    r.SetPolygons(3, tri, open);
    EXPECT_EQ(1, r.ContainsPoint(5, 5)) << "an open figure still has its area";
    // The slanted side runs where x + y = 40, so (35, 35) is within the bounds but outside the
    // triangle.
    EXPECT_EQ(0, r.ContainsPoint(35, 35));
    ShapeRegion plain;
    plain.SetPolygons(3, tri, nullptr);
    EXPECT_EQ(1, plain.ContainsPoint(5, 5));
    // Outside the bounds: refused before asking GDI.
    EXPECT_EQ(0, plain.ContainsPoint(-1, 5));
    // The second rectangle starts at x = -5, left of the triangle, so it is not wholly contained.
    const RECT inside = {2, 2, 4, 4}, across = {-5, 2, 4, 4};
    EXPECT_EQ(1, plain.ContainsRect(inside));
    EXPECT_EQ(0, plain.ContainsRect(across));
}

TEST(ShapeRegion, CombineIntersectUnionAndOffset) {
    ShapeRegion r;
    r.InitRect({0, 0, 50, 50});
    const RECT touching = {50, 0, 80, 50};
    r.Combine(&touching);
    EXPECT_EQ(1, r.GetBounds(nullptr)) << "an overlap on one edge keeps the region";
    // The overlap of 0 to 50 with 50 to 80 is the single edge x = 50.
    EXPECT_EQ(50, r.bounds.left);
    ShapeRegion s;
    s.InitRect({0, 0, 50, 50});
    const RECT apart = {60, 0, 80, 50};
    s.Combine(&apart);
    EXPECT_EQ(0, s.GetBounds(nullptr));
    // A null rectangle has to be accepted, here on a region that is already empty.
    s.Combine(nullptr);

    ShapeRegion a, b, empty;
    a.InitRect({0, 0, 20, 20});
    b.InitRect({10, 10, 40, 40});
    ShapeRegion u;
    u.Union(a);
    EXPECT_EQ(20, u.bounds.right) << "empty united with a region copies it";
    u.Union(empty);
    EXPECT_EQ(20, u.bounds.right);
    u.Union(b);
    EXPECT_EQ(40, u.bounds.bottom);
    EXPECT_EQ(1, u.ContainsPoint(5, 5));
    EXPECT_EQ(1, u.ContainsPoint(35, 35));
    // The squares share 10 to 20 on both axes. The union made before holds its own area and is not
    // touched.
    a.Intersect(b);
    EXPECT_EQ(10, a.bounds.left);
    EXPECT_EQ(1, a.ContainsPoint(15, 15));
    EXPECT_EQ(0, a.ContainsPoint(5, 5));
    a.Offset(100, 0);
    EXPECT_EQ(1, a.ContainsPoint(115, 15));
    ShapeRegion copy;
    copy.CopyFrom(a);
    a.Clear();
    // The copy still answers after its source was cleared, so the two do not share one area.
    EXPECT_EQ(1, copy.ContainsPoint(115, 15));
}

}  // namespace
