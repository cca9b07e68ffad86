/*
 * Builds preset shapes and compares their outlines, text rectangles, handles and connection points
 * with expected values. The outline checks draw a part through PathBuilder into integer points at
 * 1000 to a shape unit and divide them back by kScale, so ExpectOutline and EndsClosed both judge
 * what BuildOutline returns. PartContains uses the same mapping but turns the path into a region
 * and asks that.
 */
#include "tests/drawing/preset_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "shapes/presets/preset_factory.h"

namespace {

constexpr double kScale = 1000;

}  // namespace

PresetHolder MakePreset(int32_t type, double w, double h) {
    DrawObject* object = CreatePresetShape(type);
    // The cast is unchecked, so the type must be one whose object is a Shape. A null object stays
    // null and gives an empty holder.
    auto* shape = static_cast<Shape*>(object);
    if (shape) {
        shape->typeCode = type;
        const RECT frame = {0, 0, LONG(w), LONG(h)};
        shape->SetBounds(frame);
    }
    return PresetHolder(shape);
}

PresetHolder MakeResetPreset(int32_t type, double w, double h) {
    PresetHolder shape = MakePreset(type, w, h);
    if (shape) shape->ResetAllAdjusts();
    return shape;
}

std::vector<OutlinePoint> BuildOutline(const Shape& shape, int part) {
    AffineMapping mapping;
    mapping.Set(0, 0, 2 * kScale, 2 * kScale, 0, 0, 0);
    ShapePath path;
    // Zero keeps curves as their control points, which is what the expected tables list;
    // PartContains leaves the default.
    path.subdivide = 0;
    PathBuilder builder(nullptr, &mapping, &path);
    shape.BuildPath(&builder, part);
    std::vector<OutlinePoint> out;
    for (int32_t i = 0; i < path.count; ++i)
        out.push_back({path.points[i].x / kScale, path.points[i].y / kScale, path.kinds[i]});
    return out;
}

void ExpectOutline(const Shape& shape, int part, std::initializer_list<XY> expected) {
    const std::vector<OutlinePoint> got = BuildOutline(shape, part);
    // A failed ASSERT leaves only this helper, not the calling test, and keeps got[i] below within
    // bounds.
    ASSERT_EQ(got.size(), expected.size()) << "part " << part;
    size_t i = 0;
    for (const XY& p : expected) {
        // Just above the worst rounding error: -251.4 plus 0.5 truncates to -250, which is 0.0014
        // off after the division.
        EXPECT_NEAR(got[i].x, p.x, 0.0016) << "point " << i << " of part " << part;
        EXPECT_NEAR(got[i].y, p.y, 0.0016) << "point " << i << " of part " << part;
        ++i;
    }
}

bool EndsClosed(const Shape& shape, int part) {
    const std::vector<OutlinePoint> got = BuildOutline(shape, part);
    return !got.empty() && (got.back().kind & kPathClose);
}

void ExpectTextRect(const Shape& shape, double left, double top, double right, double bottom) {
    double rect[4] = {-1, -1, 1, 1};
    shape.GetTextRect(rect);
    EXPECT_NEAR(rect[0], left, 1e-5);
    EXPECT_NEAR(rect[1], top, 1e-5);
    EXPECT_NEAR(rect[2], right, 1e-5);
    EXPECT_NEAR(rect[3], bottom, 1e-5);
}

void ExpectHandle(const Shape& shape, int i, double x, double y) {
    // A start value far outside the shape makes a position that was never written fail the check.
    double hx = 99, hy = 99;
    shape.GetHandlePosition(i, &hx, &hy);
    EXPECT_NEAR(hx, x, 1e-5) << "handle " << i;
    EXPECT_NEAR(hy, y, 1e-5) << "handle " << i;
}

void ExpectSites(const Shape& shape, std::initializer_list<XY> expected) {
    int i = 0;
    for (const XY& p : expected) {
        double x = 99, y = 99;
        ASSERT_TRUE(shape.GetConnectionPoint(i, &x, &y)) << "site " << i;
        EXPECT_NEAR(x, p.x, 1e-5) << "site " << i;
        EXPECT_NEAR(y, p.y, 1e-5) << "site " << i;
        ++i;
    }
    // Here i equals the table's length, so an empty table checks that site 0 is missing.
    double x, y;
    EXPECT_FALSE(shape.GetConnectionPoint(i, &x, &y)) << "site " << i << " should be missing";
}

bool PartContains(const Shape& shape, int part, double x, double y) {
    AffineMapping mapping;
    mapping.Set(0, 0, 2 * kScale, 2 * kScale, 0, 0, 0);
    ShapePath path;
    PathBuilder builder(nullptr, &mapping, &path);
    shape.BuildPath(&builder, part);
    ShapeRegion region;
    region.SetPolygons(path.count, path.points, path.kinds);
    // lround goes to the nearest integer where a bare cast would truncate: 299.6 becomes 300.
    return region.ContainsPoint(int32_t(std::lround(x * kScale)), int32_t(std::lround(y * kScale)));
}
