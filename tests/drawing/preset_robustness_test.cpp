// Every preset type code: made by the factory, and sound under hostile
// adjust values and frames (finite outlines, handles, text rectangles and
// sites; no hang).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "shapes/presets/preset_factory.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/preset_test_support.h"

namespace {

std::vector<int32_t> PresetTypes() {
    std::vector<int32_t> types;
    // Both ends of a range are included, which makes 140 codes in all. A new preset code has to be
    // added here to be covered by the tests that loop over this list.
    const int ranges[][2] = {{101, 131}, {200, 227}, {300, 328}, {400, 415}, {500, 519}, {600, 603}, {700, 711}};
    for (const auto& r : ranges)
        for (int t = r[0]; t <= r[1]; ++t) types.push_back(t);
    return types;
}

bool Finite(double v) { return std::isfinite(v); }

// Builds every part, asks every handle, the text rectangle and the sites,
// and drags each handle to (x, y); all answers must stay finite.
void ExpectSound(Shape& shape, double dragX, double dragY, const char* what) {
    const int32_t type = shape.GetTypeCode();
    GeometryDescriptor d = {};
    d.partCount = 1;
    shape.GetGeometryDescriptor(&d);
    // A failed assertion leaves only this helper, so the calling test goes on with its next type
    // or value.
    ASSERT_LE(d.handleCount, 5) << type;
    AffineMapping mapping;
    // The mapping is the same whatever frame the shape has, so a degenerate frame can affect the
    // path only through the shape's own calculations.
    mapping.Set(0, 0, 2000, 2000, 0, 0, 0);
    for (int part = 0; part < shape.GetPartCount(); ++part) {
        ShapePath path;
        path.subdivide = 0;
        PathBuilder builder(nullptr, &mapping, &path);
        EXPECT_EQ(shape.BuildPath(&builder, part), 1) << type << " " << what;
        // The limit catches a point count blown up by a huge adjust. It is checked after the
        // build, so a loop that never ends shows up as a hang and not as a failure here.
        ASSERT_LT(path.count, 200000) << type << " " << what;
    }
    for (int i = 0; i < shape.GetHandleCount(); ++i) {
        double x = 0, y = 0;
        shape.GetHandlePosition(i, &x, &y);
        EXPECT_TRUE(Finite(x) && Finite(y)) << type << " handle " << i << " " << what;
    }
    double rect[4] = {-1, -1, 1, 1};
    shape.GetTextRect(rect);
    for (double v : rect) EXPECT_TRUE(Finite(v)) << type << " text " << what;
    // The sites end at the first index that is refused; 20 only bounds the loop.
    for (int i = 0; i < 20; ++i) {
        double x = 0, y = 0;
        if (!shape.GetConnectionPoint(i, &x, &y)) break;
        EXPECT_TRUE(Finite(x) && Finite(y)) << type << " site " << i << " " << what;
    }
    // The drags come last because they change the adjusts, so every answer above belongs to the
    // state the caller set up. The shape is left dragged when the helper returns.
    for (int i = 0; i < shape.GetHandleCount(); ++i) shape.SetHandlePosition(i, dragX, dragY);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Finite(shape.GetAdjust(i))) << type << " adjust " << i << " " << what;
}

}  // namespace

TEST(PresetFactory, EveryPresetCodeMakesItsShape) {
    for (int32_t type : PresetTypes()) {
        DrawObject* object = CreateDrawObject(type, 0);
        ASSERT_NE(object, nullptr) << type;
        EXPECT_EQ(object->GetTypeCode(), type);
        object->Release();
    }
    for (int32_t type : {99, 132, 199, 228, 299, 329, 399, 416, 499, 520, 599, 604, 699, 712, -1})
        EXPECT_EQ(CreatePresetShape(type), nullptr) << type;
}

TEST(PresetFactory, CloneKeepsTheClassAndAdjusts) {
    PresetHolder callout = MakePreset(517);
    callout->SetAdjust(0, 3.25);
    PresetHolder copy(static_cast<Shape*>(callout->Clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTypeCode(), 517);
    // 3.25 differs from this type's default of 0, so a copy that was merely built anew would fail.
    EXPECT_DOUBLE_EQ(copy->GetAdjust(0), 3.25);
    EXPECT_EQ(copy->GetHandleCount(), 4);
}

TEST(PresetRobustness, HostileAdjustsStayFinite) {
    const double values[] = {double(INT32_MIN), -1e9, -1, 0, 0.5, 1, 1e9, double(INT32_MAX)};
    for (int32_t type : PresetTypes()) {
        for (double v : values) {
            // A fresh shape for each value keeps the drags of one round out of the next.
            PresetHolder shape = MakePreset(type, 2000, 1000);
            ASSERT_TRUE(shape) << type;
            // Ten indices are set on every type, whether or not it uses that many adjusts, so
            // setting an unused index must do no harm either.
            for (int i = 0; i < 10; ++i) shape->SetAdjust(i, v);
            ExpectSound(*shape, v, -v, "adjust");
        }
        // Values a stored shape may carry past the setter's clamp.
        for (double v : {double(INT32_MIN), double(INT32_MAX)}) {
            PresetHolder raw = MakePreset(type, 2000, 1000);
            // Writing the array directly goes round SetAdjust, so here the reading code has to
            // cope with the extremes by itself.
            for (double& a : raw->adjusts) a = v;
            ExpectSound(*raw, 0.5, 0.5, "raw adjust");
        }
        PresetHolder nan = MakePreset(type);
        // Comparisons with NaN are false, so a clamp made of plain comparisons can let it through;
        // any NaN that reaches an answer then fails the finite checks.
        for (int i = 0; i < 10; ++i) nan->SetAdjust(i, std::nan(""));
        ExpectSound(*nan, 0.3, 0.3, "nan");
    }
}

TEST(PresetRobustness, ZeroAndNegativeFramesStayFinite) {
    // The pairs cover one side zero, both zero, a single unit and each side negative, since corner
    // sizes and ratios divide by a side or take the shorter one.
    const int frames[][2] = {{0, 0}, {0, 1000}, {1000, 0}, {1, 1}, {-500, 300}, {300, -500}};
    for (int32_t type : PresetTypes()) {
        for (const auto& f : frames) {
            PresetHolder shape = MakeResetPreset(type, f[0], f[1]);
            ASSERT_TRUE(shape) << type;
            ExpectSound(*shape, 0.25, -0.75, "frame");
            // This second call starts from the adjusts and geometry that the first call's drags
            // left behind, not from a new shape.
            ExpectSound(*shape, 1e7, -1e7, "frame far drag");
        }
    }
}
