// Callouts: the wedge tip as adjusts, kept on the page when the box moves,
// and the line callouts whose leader keeps fixed gaps to the box.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/host/drawing_host.h"
#include "drawing/render/attribute_records.h"
#include "shapes/presets/callouts.h"
#include "tests/drawing/preset_test_support.h"
#include "tests/drawing/recording_host.h"

namespace {

void TipOnPage(const Shape& shape, double* x, double* y) {
    double u, v;
    shape.GetHandlePosition(0, &u, &v);
    const ObjectGeometry& g = shape.geometry;
    *x = (g.left + g.right) / 2 + u * (g.right - g.left) / 2;
    *y = (g.top + g.bottom) / 2 + v * (g.bottom - g.top) / 2;
}

}  // namespace

TEST(PresetCallouts, RectangularWedgeInsertsThePointerOnTheTipsSide) {
    PresetHolder callout = MakeResetPreset(500);
    ExpectHandle(*callout, 0, -0.8, 1.6);
    callout->SetAdjust(0, 0);
    callout->SetAdjust(1, 2);  // straight below: the quotient falls just below 6
    ExpectOutline(*callout, 0,
                  {{-1, -0.7}, {-1, -1},  {-0.7, -1}, {-0.2, -1}, {0.2, -1}, {0.7, -1}, {1, -1},  {1, -0.7},
                   {1, -0.2},  {1, 0.2},  {1, 0.7},   {1, 1},     {0.7, 1},  {0, 2},    {0.2, 1}, {-0.2, 1},
                   {-0.7, 1},  {-1, 1},   {-1, 0.7},  {-1, 0.2},  {-1, -0.2}, {-1, -0.7}});
    ExpectSites(*callout, {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, 2}});
    EXPECT_TRUE(PartContains(*callout, 0, 0.2, 1.5));
    EXPECT_FALSE(PartContains(*callout, 0, 0, 1.5));

    callout->SetAdjust(1, 0.5);  // inside the frame: no pointer
    EXPECT_EQ(BuildOutline(*callout, 0).size(), 21u);
    callout->SetAdjust(0, 1);  // on the frame line counts as outside (straight right)
    callout->SetAdjust(1, 0);
    const auto right = BuildOutline(*callout, 0);
    ASSERT_EQ(right.size(), 22u);
    EXPECT_NEAR(right[10].x, 1, 0.0016);
    EXPECT_NEAR(right[10].y, 0, 0.0016);
    EXPECT_NEAR(right[11].y, 0.7, 0.0016);

    // The tip is not clamped to 0..1.
    callout->SetAdjust(0, -3.5);
    EXPECT_DOUBLE_EQ(callout->GetAdjust(0), -3.5);
}

TEST(PresetCallouts, EllipticalWedgeAndTheCloudsBubbles) {
    PresetHolder oval = MakePreset(502);
    oval->SetAdjust(0, 0.9);
    oval->SetAdjust(1, 0.9);  // inside the square, outside the ellipse
    EXPECT_EQ(BuildOutline(*oval, 0).size(), 13u);
    oval->SetAdjust(1, 2);
    const auto pointer = BuildOutline(*oval, 0);
    EXPECT_NEAR(pointer[0].x, 0.9, 0.0016);
    EXPECT_NEAR(pointer[0].y, 2, 0.0016);
    double x, y;
    EXPECT_TRUE(oval->GetConnectionPoint(8, &x, &y));
    EXPECT_DOUBLE_EQ(y, 2);
    EXPECT_FALSE(oval->GetConnectionPoint(9, &x, &y));

    PresetHolder cloud = MakeResetPreset(503);
    const auto body = BuildOutline(*cloud, 0), billows = BuildOutline(*cloud, 1);
    cloud->SetAdjust(0, 2);
    cloud->SetAdjust(1, -1.5);
    EXPECT_EQ(BuildOutline(*cloud, 0).size(), body.size());
    EXPECT_EQ(BuildOutline(*cloud, 1).size(), billows.size());
    // The smallest bubble sits on the tip: its ellipse starts at its left.
    const auto last = BuildOutline(*cloud, 4);
    EXPECT_NEAR(last[0].x, 2 - 0.0555, 0.0016);
    EXPECT_NEAR(last[0].y, -1.5, 0.0016);
    FillAttributes fill = {};
    LineAttributes line = {};
    fill.present = line.present = 1;
    cloud->AdjustPartAttributes(&fill, &line, 0);
    EXPECT_EQ(line.present, 0);
    EXPECT_EQ(cloud->PartInOutline(0), 0);
    ExpectSites(*cloud, {{0, -0.89}, {-1, 0}, {0, 1}, {1, 0}, {2, -1.5}});
    // A tip on the centre leaves the bubbles there, finite.
    cloud->SetAdjust(0, 0);
    cloud->SetAdjust(1, 0);
    for (const auto& p : BuildOutline(*cloud, 2)) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(PresetCallouts, MovingTheBoxKeepsTheTipOnThePage) {
    PresetHolder callout = MakeResetPreset(500);
    double x0, y0;
    TipOnPage(*callout, &x0, &y0);
    EXPECT_DOUBLE_EQ(x0, 200);
    EXPECT_DOUBLE_EQ(y0, 2600);
    callout->Move(100, 50, 0);
    double x1, y1;
    TipOnPage(*callout, &x1, &y1);
    EXPECT_NEAR(x1, 200, 1e-6);
    EXPECT_NEAR(y1, 2600, 1e-6);
    EXPECT_NEAR(callout->GetAdjust(0), -0.9, 1e-9);
    EXPECT_NEAR(callout->GetAdjust(1), 1.55, 1e-9);
    callout->Move(100, 0, 1);  // the whole object, tip included
    EXPECT_NEAR(callout->GetAdjust(0), -0.9, 1e-9);
    TipOnPage(*callout, &x1, &y1);
    EXPECT_NEAR(x1, 300, 1e-6);
    callout->Resize(2, 1, nullptr);
    TipOnPage(*callout, &x1, &y1);
    EXPECT_NEAR(x1, 300, 1e-6);
    EXPECT_NEAR(y1, 2600, 1e-6);
}

TEST(PresetCallouts, LineCalloutKindsAndParts) {
    struct Row {
        int type, accent, border, kind, handles;
        double a0, a1;
    };
    const Row rows[] = {{504, 0, 0, 0, 2, -1.1, 2.0}, {507, 1, 1, 0, 2, -1.1, 2.0}, {509, 1, 0, 1, 2, -2, -2},
                        {514, 0, 1, 2, 3, -2, -2},    {517, 1, 0, 3, 4, 0, -2},     {519, 1, 1, 3, 4, 0, -2}};
    for (const Row& row : rows) {
        PresetHolder shape = MakePreset(row.type, 1000, 500);
        auto* callout = static_cast<LineCalloutShape*>(shape.get());
        EXPECT_EQ(callout->accent, row.accent) << row.type;
        EXPECT_EQ(callout->border, row.border) << row.type;
        EXPECT_EQ(callout->kind, row.kind) << row.type;
        EXPECT_EQ(callout->GetHandleCount(), row.handles) << row.type;
        EXPECT_DOUBLE_EQ(callout->GetAdjust(0), row.a0) << row.type;
        EXPECT_DOUBLE_EQ(callout->GetAdjust(1), row.a1) << row.type;
        EXPECT_DOUBLE_EQ(callout->GetAdjust(2), -1.5) << row.type;
        EXPECT_EQ(callout->HasLineEnds(), 1) << row.type;
        EXPECT_EQ(callout->PartCastsShadow(2), 1) << row.type;
        EXPECT_EQ(callout->PartCastsShadow(0), 0) << row.type;
        EXPECT_EQ(callout->PartCastsShadow(1), 0) << row.type;
        EXPECT_EQ(BuildOutline(*callout, 1).empty(), !row.accent) << row.type;
        FillAttributes fill = {};
        LineAttributes line = {};
        fill.present = line.present = 1;
        line.startArrow = line.endArrow = 2;
        callout->AdjustPartAttributes(&fill, &line, 1);
        EXPECT_EQ(line.startArrow, 0);  // the accent bar never carries arrowheads
        EXPECT_EQ(line.endArrow, 0);
        LineAttributes box = {};
        box.present = 1;
        callout->AdjustPartAttributes(&fill, &box, 2);
        EXPECT_EQ(box.present, row.border) << row.type;
    }
}

TEST(PresetCallouts, LineCalloutAttachPointAndLeader) {
    PresetHolder shape = MakePreset(512, 1000, 500);  // two segments
    auto* callout = static_cast<LineCalloutShape*>(shape.get());
    // 140 units below the top of a 500 high box; 90 units left of a 1000 wide box.
    EXPECT_NEAR(callout->GetAttachY(), -0.44, 1e-12);
    EXPECT_NEAR(callout->GetAttachX(), -1.18, 1e-12);
    ExpectHandle(*callout, 1, -1.18, -0.44);
    ExpectHandle(*callout, 2, -1.5, -0.44);
    ExpectOutline(*callout, 0, {{-2, -2}, {-1.5, -0.44}, {-1.18, -0.44}});
    ExpectSites(*callout, {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-2, -2}});
    // Without a drawing host context a reset changes nothing.
    callout->ResetAllAdjusts();
    EXPECT_DOUBLE_EQ(callout->GetAdjust(0), -2);
}

TEST(PresetCallouts, OneSegmentCalloutTurnsTheBoxWhenTheTipCrosses) {
    RecordingHost host;  // a page without limits: the box may move anywhere
    PresetHolder shape = MakePreset(508, 1000, 500);
    auto* callout = static_cast<LineCalloutShape*>(shape.get());
    const double attachX = callout->geometry.left + 500 + callout->GetAttachX() * 500;
    callout->SetHandlePosition(0, 3, -2);  // the tip to the right, past the attach point
    double tx, ty;
    TipOnPage(*callout, &tx, &ty);
    EXPECT_NEAR(tx, 2000, 1e-6);  // where it was dragged to
    EXPECT_NEAR(ty, -250, 1e-6);
    EXPECT_GT(callout->GetAttachX(), 0);  // the leader now leaves the right side
    const ObjectGeometry& g = callout->geometry;
    EXPECT_NEAR(g.left + 500 + callout->GetAttachX() * 500, attachX, 1e-6);  // the attach point stayed
    EXPECT_NEAR(callout->GetAdjust(2), callout->GetAttachX(), 1e-9);

    // Dragging the attach point moves the box and leaves the tip.
    callout->SetHandlePosition(1, callout->GetAttachX() + 0.2, callout->GetAttachY() + 0.4);
    TipOnPage(*callout, &tx, &ty);
    EXPECT_NEAR(tx, 2000, 1e-6);
    EXPECT_NEAR(ty, -250, 1e-6);
}

TEST(PresetCallouts, StraightCalloutSnapsVerticalOrHorizontal) {
    RecordingHost host;
    PresetHolder shape = MakePreset(504, 1000, 500);
    auto* callout = static_cast<LineCalloutShape*>(shape.get());
    auto ends = [&](double* x0, double* y0, double* x1, double* y1) {
        const ObjectGeometry& g = callout->geometry;
        auto page = [&](double u, double v, double* x, double* y) {
            *x = (g.left + g.right) / 2 + u * (g.right - g.left) / 2;
            *y = (g.top + g.bottom) / 2 + v * (g.bottom - g.top) / 2;
        };
        page(callout->GetAdjust(0), callout->GetAdjust(1), x0, y0);
        page(callout->GetAdjust(2), callout->GetAdjust(3), x1, y1);
    };
    double x0, y0, x1, y1;
    callout->SetHandlePosition(0, -1.3, 3);  // mostly vertical
    ends(&x0, &y0, &x1, &y1);
    EXPECT_NEAR(x0, x1, 0.5);
    callout->SetHandlePosition(1, 4, 1.5);  // the other end far to the right: horizontal
    ends(&x0, &y0, &x1, &y1);
    EXPECT_NEAR(y0, y1, 0.5);
}

TEST(PresetCallouts, ResetWithAHostContextSnapsTheStraightLeader) {
    RecordingHost host;
    int context = 0;  // any context: the drags only need one installed
    HostSetContext(reinterpret_cast<DrawContext*>(&context));
    PresetHolder shape = MakePreset(504, 1000, 500);
    shape->ResetAllAdjusts();
    HostClearContext();
    const ObjectGeometry& g = shape->geometry;
    auto pageX = [&](double u) { return (g.left + g.right) / 2 + u * (g.right - g.left) / 2; };
    auto pageY = [&](double v) { return (g.top + g.bottom) / 2 + v * (g.bottom - g.top) / 2; };
    const double dx = pageX(shape->GetAdjust(0)) - pageX(shape->GetAdjust(2));
    const double dy = pageY(shape->GetAdjust(1)) - pageY(shape->GetAdjust(3));
    EXPECT_TRUE(std::abs(dx) < 0.5 || std::abs(dy) < 0.5) << dx << " " << dy;
    EXPECT_NE(shape->GetAdjust(0), -1.1);  // the drags moved the box
}
