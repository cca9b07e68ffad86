// Shadow quads, the shadow handle and its drag, with figures from the
// formulas.
#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing/render/attribute_records.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/shadow_geometry.h"

namespace {

ShadowAttributes PresentShadow() {
    ShadowAttributes s;
    InitShadowAttributes(&s);
    s.present = 1;
    return s;
}

void ExpectQuad(const ShadowQuad& q, int bl, int br, int bottom, int tr, int tl, int top) {
    EXPECT_EQ(bl, q.bottomLeftX);
    EXPECT_EQ(br, q.bottomRightX);
    EXPECT_EQ(bottom, q.bottomY);
    EXPECT_EQ(tr, q.topRightX);
    EXPECT_EQ(tl, q.topLeftX);
    EXPECT_EQ(top, q.topY);
}

const RECT kRect = {0, 0, 1000, 800};

TEST(ShadowGeometry, DefaultsOffsetTheRectanglePerLayer) {
    ShadowAttributes s = PresentShadow();
    ShadowQuad q;
    ASSERT_EQ(1, ComputeShadowQuad(s, kRect, 0, &q));
    ExpectQuad(q, 33, 1033, 833, 1033, 33, 33);
    ASSERT_EQ(1, ComputeShadowQuad(s, kRect, 1, &q));
    ExpectQuad(q, 33, 1033, 833, 1033, 33, 33);  // one layer always blends at 0
    POINT h0, h1;
    ASSERT_EQ(1, ShadowHandlePoint(s, kRect, 0, &h0));
    ASSERT_EQ(1, ShadowHandlePoint(s, kRect, 1, &h1));
    EXPECT_EQ(h0.x, h1.x);
    EXPECT_EQ(h0.y, h1.y);
    EXPECT_EQ(533, h0.x);
    EXPECT_EQ(433, h0.y);
    s.layerCount = 2;
    ASSERT_EQ(1, ComputeShadowQuad(s, kRect, 1, &q));
    ExpectQuad(q, 66, 1066, 866, 1066, 66, 66);
    EXPECT_DOUBLE_EQ(1, GetShadowLayer(s, 0).t) << "the first layer uses set 1";
    EXPECT_DOUBLE_EQ(0, GetShadowLayer(s, 1).t);
    s.present = 0;
    EXPECT_EQ(0, ComputeShadowQuad(s, kRect, 0, &q));
    EXPECT_EQ(0, ShadowHandlePoint(s, kRect, 0, &h0));
}

TEST(ShadowGeometry, ScaleAndSkewAboutTheAnchor) {
    ShadowAttributes s = PresentShadow();
    s.anchor = 6;  // bottom-left
    s.sets[0] = {0, 0, 0, 0, 100, 50, 4500};
    ShadowQuad q;
    ASSERT_EQ(1, ComputeShadowQuad(s, kRect, 0, &q));
    // Halved toward the bottom edge and leaning 45 degrees to the left; pi
    // as 3.14159265359 makes the tangent a hair above 1, so the top right
    // truncates to 199.
    ExpectQuad(q, 0, 1000, 800, 199, -800, 400);
}

TEST(ShadowGeometry, PerspectiveFactorsAndTheirCap) {
    const struct {
        double a, b, want;
    } cases[] = {{1, 3, 0.75}, {-1, 3, 1 + 1.0 / 3}, {2, -2, 2}, {-2, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.want, PerspectiveFactor(c.a, c.b)) << c.a << " " << c.b;

    ShadowAttributes s = PresentShadow();
    s.perspective = 1;
    s.anchor = 7;  // bottom middle: the shadow thrown from the base line
    s.perspectiveDistance = 800;
    s.sets[0] = {0, 0, 0, 0, 100, -100, 0};
    ShadowQuad q;
    ASSERT_EQ(1, ComputeShadowQuad(s, kRect, 0, &q));
    // Turned down: D = -800, the vanishing point (500, 0); the top edge
    // (factor 1 - 800 / -800 = 2) lands at twice the distance.
    ExpectQuad(q, 0, 1000, 800, 1500, -500, 1600);
    s.perspectiveDistance = 2;
    s.sets[0].scaleY = 100;
    ASSERT_EQ(1, ComputeShadowQuad(s, kRect, 0, &q));
    // The factor 1 - (-800) / 2 = 401 is held to 50.
    EXPECT_EQ(800, q.bottomY);
    EXPECT_EQ(802 + (800 - 802) * 50, q.topY);
}

TEST(ShadowGeometry, DraggingTheHandle) {
    ShadowAttributes s = PresentShadow();
    // Centre anchor: the offset follows the handle.
    DragShadowHandle(&s, kRect, 0, 700, 300, 0);
    POINT h;
    ASSERT_EQ(1, ShadowHandlePoint(s, kRect, 0, &h));
    EXPECT_EQ(700, h.x);
    EXPECT_EQ(300, h.y);
    // Top-left anchor: a drag to the centre plus the offset is scale 100.
    s = PresentShadow();
    s.anchor = 0;
    s.sets[0].scaleX = s.sets[0].scaleY = 40;
    DragShadowHandle(&s, kRect, 0, 500 + 33, 400 + 33, 0);
    EXPECT_EQ(100, s.sets[0].scaleX);
    EXPECT_EQ(100, s.sets[0].scaleY);
    DragShadowHandle(&s, kRect, 0, 100000, -100000, 0);
    EXPECT_EQ(500, s.sets[0].scaleX) << "held to 500 %";
    EXPECT_EQ(-500, s.sets[0].scaleY);
    // Bottom anchor: the vertical scale and the skew are searched.
    s = PresentShadow();
    s.anchor = 7;
    DragShadowHandle(&s, kRect, 0, 900, 500, 0);
    ASSERT_EQ(1, ShadowHandlePoint(s, kRect, 0, &h));
    EXPECT_LE(std::abs(h.y - 500), 1);
    EXPECT_LE(std::abs(h.x - 900), 10) << s.sets[0].skew;
    EXPECT_LT(s.sets[0].skew, 0) << "leaning right means a negative skew";
}

TEST(ShadowGeometry, HostileRecordsStayFinite) {
    ShadowAttributes s = PresentShadow();
    s.anchor = 1234;
    s.layerCount = -5;
    s.perspective = 1;
    s.perspectiveDistance = 0;
    s.sets[0] = {0, 0, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 9000};
    const RECT huge = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    ShadowQuad q;
    EXPECT_EQ(1, ComputeShadowQuad(s, huge, 0.5, &q));
    FourCornerMapping m;
    EXPECT_EQ(1, SetShadowMapping(s, huge, 0.5, &m));
    DragShadowHandle(&s, huge, 0, 5, 5, 0);
    DragShadowHandle(&s, huge, 7, 5, 5, 0);  // no such set: nothing
    SUCCEED();
}

}  // namespace
