// The shape base and the factory: what a new shape holds, adjust values,
// inheriting attribute groups, copies, connection sites, painting in
// painter's order (shadow layers, solid, fill, line), handle drags, redraw
// bounds and wrap contours.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <limits>

#include "drawing/host/tracking_records.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(220, 30, 30);
constexpr COLORREF kBlue = RGB(20, 40, 230);

// A shape from the factory, released at the end.
struct Made {
    // The members start in the order of their declaration, o before s, so AsShape sees the
    // finished object. Swapping the two fields would hand it an unset pointer.
    explicit Made(int32_t type, int32_t variant = 0) : o(CreateDrawObject(type, variant)), s(AsShape(o)) {}
    ~Made() {
        if (o) o->Release();
    }
    DrawObject* o;
    Shape* s;
};

// One adjust handle whose x position is adjust 0: enough of a class to
// drag and reset a handle.
class OneHandleShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override {
        Shape::GetGeometryDescriptor(d);
        d->handleCount = 1;
        // The leading 0.5 is the default x of the handle in frame units from -1 to 1. A reset
        // turns it into the adjust value (0.5 + 1) / 2 = 0.75.
        d->handles[0] = {0.5, -1, 1};
    }
    // Handle positions run from -1 to 1 across the frame while adjust values run from 0 to 1.
    // Adjust 0.75 gives x = 0.5, which is 750 on a frame from 0 to 1000, and y = -1 is the top
    // edge.
    void GetHandlePosition(int, double* x, double* y) const override {
        *x = adjusts[0] * 2 - 1;
        *y = -1;
    }
    // The exact inverse of GetHandlePosition, so a handle put back where it was read keeps its
    // value. SetAdjust holds the result to 0 to 1 when the pointer leaves the frame, and y has no
    // effect.
    void SetHandlePosition(int, double x, double) override { SetAdjust(0, (x + 1) / 2); }
};

// Reads the red channel, which stands for the whole colour when that colour is a grey.
int Channel(COLORREF c) { return GetRValue(c); }

}  // namespace

TEST(ShapeFactory, CodesWithoutAClassMakeNothing) {
    for (int32_t type : {19, 23, 25, 99, 132, 228, 416, 520, 604, 712, -1, 0, 1, 9, 59}) {
        EXPECT_EQ(nullptr, CreateDrawObject(type, 0)) << type;
        // The query has to agree with the factory itself, so both are asked about the same code.
        EXPECT_EQ(0, CanCreateDrawObject(type, 0)) << type;
    }
    EXPECT_EQ(0, CanCreateDrawObject(399, 0));
    EXPECT_EQ(1, CanCreateDrawObject(100, 0));
}

TEST(ShapeFactory, EveryServedCodeKeepsItsCodeAndVariant) {
    // (A new freeform or polyline is a straight two-vertex line and reports
    // 10 until it is more; the line object's own tests show that.)
    for (int32_t type : {10, 13, 14, 15, 17, 18, 50, 54, 58, 100}) {
        // A variant other than the default 0 shows that the value really reaches the shape and its
        // copy.
        Made m(type, 5);
        ASSERT_NE(nullptr, m.s) << type;
        EXPECT_EQ(type, m.o->GetTypeCode());
        EXPECT_EQ(5, m.s->variant);
        DrawObject* copy = m.o->Clone();
        ASSERT_NE(nullptr, copy) << type;
        EXPECT_EQ(type, copy->GetTypeCode());
        EXPECT_EQ(5, AsShape(copy)->variant);
        // The copy carries a reference of its own. Made releases the original and knows nothing of
        // this one.
        copy->Release();
    }
}

TEST(ShapeFactory, TextBoxAndRectangleShareTheirClassAndKeepTheirCodes) {
    Made box(kTypeTextBox, 3), rectangle(kTypeRectangle);
    ASSERT_NE(nullptr, box.s);
    ASSERT_NE(nullptr, rectangle.s);
    EXPECT_NE(nullptr, dynamic_cast<RectangleShape*>(box.o));
    EXPECT_NE(nullptr, dynamic_cast<RectangleShape*>(rectangle.o));
    EXPECT_EQ(18, box.o->GetTypeCode());
    EXPECT_EQ(100, rectangle.o->GetTypeCode());
    EXPECT_EQ(3, box.s->variant);
    // One reference after creation means that the single Release in Made gives the object up.
    EXPECT_EQ(1, box.o->RefCount());
}

TEST(ShapeBase, ANewShapeHoldsTheDefaults) {
    RecordingHost host;
    Made m(kTypeRectangle);
    Shape& s = *m.s;
    for (double a : s.adjusts) EXPECT_EQ(0.5, a);
    // With the full mask a new shape counts its attribute groups as set, so a test of inheritance
    // must clear the mask first.
    EXPECT_EQ(kAttrAll, s.attributeMask);
    int32_t w = 0, h = 0;
    s.GetDefaultSize(&w, &h);
    EXPECT_EQ(1888, w);
    EXPECT_EQ(1888, h);
    EXPECT_EQ(1, s.GetPartCount());
    EXPECT_EQ(0, s.GetHandleCount());
    EXPECT_EQ(0, s.HasLineEnds());
    EXPECT_EQ(1, s.Allows3D());

    // The outline is the frame itself; the sites are its side midpoints.
    s.SetBounds({100, 200, 1100, 700});
    ShapePath path;
    s.BuildBoundsPath(nullptr, &path);
    RECT box;
    ASSERT_TRUE(path.GetBounds(&box));
    EXPECT_EQ(100, box.left);
    EXPECT_EQ(200, box.top);
    EXPECT_EQ(1100, box.right);
    EXPECT_EQ(700, box.bottom);
    // The order is top, left, bottom, right. The frame spans 100 to 1100 and 200 to 700, so the
    // midpoints lie at x = 600 and y = 450.
    const POINT want[4] = {{600, 200}, {100, 450}, {600, 700}, {1100, 450}};
    // The side codes fit a three by three grid counted row by row from 0: 1 is top centre, 3 left,
    // 5 right and 7 bottom centre.
    const int32_t sides[4] = {1, 3, 7, 5};
    for (int i = 0; i < 4; ++i) {
        POINT p;
        int32_t side = -1;
        ASSERT_EQ(1, s.GetConnectionSite(i, &p, &side)) << i;
        EXPECT_EQ(want[i].x, p.x) << i;
        EXPECT_EQ(want[i].y, p.y) << i;
        EXPECT_EQ(sides[i], side) << i;
    }
    // The sites are numbered 0 to 3, so 4 is the first index refused, here with null outputs.
    EXPECT_EQ(0, s.GetConnectionSite(4, nullptr, nullptr));

    ObjectRenderRecord info;
    s.line.width = 25;
    s.GetRenderInfo(&info, nullptr, nullptr);
    // Half of the line width 25 is 12.5, which is reported as 13.
    EXPECT_EQ(13, info.lineInset);
}

TEST(ShapeBase, AdjustValuesAreHeldToTheirRange) {
    Made m(kTypeRectangle);
    const struct {
        // Values very close to an end snap onto it, so 0.00005 becomes exactly 0 and 0.99995
        // exactly 1. NaN fails ordinary comparisons, so a plain clamp could let it through; it has
        // to end as 0.
        double in, out;
    } cases[] = {{0.00005, 0.0}, {0.99995, 1.0}, {0.5, 0.5}, {-3, 0.0}, {7, 1.0},
                 {std::numeric_limits<double>::quiet_NaN(), 0.0}, {std::numeric_limits<double>::infinity(), 1.0}};
    for (const auto& c : cases) {
        m.s->SetAdjust(0, c.in);
        EXPECT_EQ(c.out, m.s->GetAdjust(0)) << c.in;
    }
    m.s->SetAdjust(10, 0.3);  // past the ten values: ignored
    m.s->SetAdjust(-1, 0.3);
    // Adjust 0 still holds 1.0 from the last case, so this 0.0 is the answer for a bad index and
    // not a value read from the array.
    EXPECT_EQ(0.0, m.s->GetAdjust(-1));
}

TEST(ShapeBase, InheritsOnlyTheGroupsItDidNotSet) {
    Made mine(kTypeRectangle), theirs(kTypeRectangle), other(kTypeTextBox);
    theirs.s->fill.color = kRed;
    theirs.s->fill.color2 = kBlue;
    theirs.s->line.width = 77;
    theirs.s->adjusts[0] = 0.1;
    // Two masks decide together: the giver's bit must be set and the receiver's clear. With just
    // the fill colour bit set here, color2 and the line width stay at the receiver's defaults
    // although they differ in the giver.
    theirs.s->attributeMask = kAttrFillColor;
    mine.s->attributeMask = 0;
    mine.s->InheritAttributes(theirs.o);
    EXPECT_EQ(kRed, mine.s->fill.color);
    EXPECT_EQ(COLORREF(0), mine.s->fill.color2);
    EXPECT_EQ(1, mine.s->line.width);
    EXPECT_EQ(0u, mine.s->attributeMask);  // the bits themselves stay

    // Adjust values only between shapes of one type.
    theirs.s->attributeMask = kAttrAll;
    other.s->adjusts[0] = 0.2;
    other.s->attributeMask = kAttrAll;
    // The text box shares the rectangle's class but has type code 18 instead of 100. Its 0.2 is
    // therefore not taken, which shows that the code decides and not the class.
    mine.s->InheritAttributes(other.o);
    EXPECT_EQ(0.5, mine.s->adjusts[0]);
    mine.s->InheritAttributes(theirs.o);
    EXPECT_EQ(77, mine.s->line.width);
    EXPECT_EQ(0.1, mine.s->adjusts[0]);

    // From an object that is no shape only the object's own part.
    DrawObject plain;
    plain.verticalAnchor = 2;
    mine.s->fill.color = kWhite;
    // Clearing this mask marks the object's own part as not set, so the anchor can be taken over
    // from the plain object.
    mine.s->presenceMask = 0;
    mine.s->InheritAttributes(&plain);
    EXPECT_EQ(kWhite, mine.s->fill.color);
    EXPECT_EQ(2, mine.s->verticalAnchor);
}

TEST(ShapeBase, ACloneComesFromTheFactoryWithEverythingCopied) {
    RecordingHost host;
    Made m(kTypeTextBox, 7);
    m.s->SetBounds({0, 0, 500, 300});
    m.s->fill.color = kRed;
    m.s->shadow.present = 1;
    m.s->volume.depth = 1234;
    m.s->adjusts[3] = 0.25;
    // A new shape starts with kAttrAll, so an unusual pattern shows that the clone takes the mask
    // from its source and does not keep the factory's default.
    m.s->attributeMask = 0x55;
    DrawObject* copy = m.s->Clone();
    ASSERT_NE(nullptr, copy);
    const Shape* c = AsShape(copy);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(18, c->GetTypeCode());
    EXPECT_EQ(7, c->variant);
    EXPECT_EQ(kRed, c->fill.color);
    EXPECT_EQ(1, c->shadow.present);
    EXPECT_EQ(1234, c->volume.depth);
    EXPECT_EQ(0.25, c->adjusts[3]);
    EXPECT_EQ(0x55u, c->attributeMask);
    RECT r;
    c->GetBounds(&r);
    EXPECT_EQ(500, r.right);
    copy->Release();
}

TEST(ShapeBase, ConnectionSitesFollowTheTurn) {
    RecordingHost host;
    Made m(kTypeRectangle);
    m.s->SetBounds({0, 0, 1000, 1000});
    // A quarter turn clockwise on the screen: the top midpoint now faces right.
    m.s->geometry.rotation = -kPi / 2;
    POINT p;
    int32_t side = 0;
    // Site 0 starts at (500, 0) and turns about the centre (500, 500) to (1000, 500), so its side
    // changes from 1 to 5. The loose limits leave room for rounding.
    ASSERT_EQ(1, m.s->GetConnectionSite(0, &p, &side));
    EXPECT_EQ(5, side);
    EXPECT_GT(p.x, 900);
    EXPECT_NEAR(500, p.y, 2);
    // A shape marked as a comment frame offers no connection sites, even for an index that was
    // valid a moment ago.
    m.s->flags |= kDrawFlagCommentFrame;
    EXPECT_EQ(0, m.s->GetConnectionSite(0, &p, &side));
}

namespace {

// A 160 x 160 pixel canvas (12.5 document units a pixel) with the shape
// on (20, 20)-(120, 120), painted as a view paints it.
struct ShapeOnCanvas {
    ShapeOnCanvas() : canvas(160, 160), m(kTypeRectangle) {
        // At 12.5 units a pixel, 250 lands on pixel 20 and 1500 on pixel 120.
        m.s->SetBounds({250, 250, 1500, 1500});
        m.s->fill.color = kRed;
        m.s->line.present = 0;
    }
    void Paint() {
        // Clearing first lets a test paint twice and see just the second state.
        canvas.Clear();
        ObjectPaintRequest request;
        InitPaintRequest(&request, canvas.dc(), nullptr, 1, kPaintInFront | kPaintBehind, 0, nullptr);
        m.s->Draw(request);
    }
    // The order of these fields matters: the host is built first and destroyed last, so it is
    // there for the whole life of the shape.
    RecordingHost host;
    GraphicsCanvas canvas;
    Made m;
};

}  // namespace

TEST(ShapePainting, ShadowLayersGoFromTheFarthestToTheNearestBeforeTheFill) {
    ShapeOnCanvas p;
    ShadowAttributes& sh = p.m.s->shadow;
    sh.present = 1;
    // Three layers come from two sets: the sets give the two ends and the middle layer is blended
    // between them. Offsets of 20, 30 and 40 pixels put the layers on 40 to 140, 50 to 150 and 60
    // to 160, so each probe below lands where a different layer is the topmost.
    sh.layerCount = 3;
    sh.sets[0] = {RGB(127, 127, 127), 0, 250, 250, 100, 100, 0};  // 20 pixels
    sh.sets[1] = {RGB(204, 204, 204), 0, 500, 500, 100, 100, 0};  // 40 pixels
    p.Paint();
    EXPECT_EQ(kRed, p.canvas.Pixel(100, 100));                   // the fill covers every layer
    EXPECT_EQ(RGB(127, 127, 127), p.canvas.Pixel(135, 135));     // the nearest layer, painted last
    EXPECT_NEAR(165, Channel(p.canvas.Pixel(145, 145)), 2);      // the middle one, half way
    EXPECT_EQ(RGB(204, 204, 204), p.canvas.Pixel(155, 155));     // the farthest, painted first
    // This point is right of the fill, which ends at 120, and above the nearest layer, which
    // starts at 40.
    EXPECT_EQ(kWhite, p.canvas.Pixel(130, 30));
    EXPECT_EQ(kWhite, p.canvas.Pixel(10, 10));
}

TEST(ShapePainting, TheLineGoesOverTheFillAndASolidPaintsNeither) {
    ShapeOnCanvas p;
    p.m.s->line.present = 1;
    p.m.s->line.color = kBlue;
    p.m.s->line.width = 100;  // 8 pixels
    p.Paint();
    EXPECT_EQ(kBlue, p.canvas.Pixel(20, 70));
    // The top edge is at 20, so row 22 belongs to the fill as well. Blue here shows that the line
    // was painted after it.
    EXPECT_EQ(kBlue, p.canvas.Pixel(70, 22));
    EXPECT_EQ(kRed, p.canvas.Pixel(70, 70));

    p.m.s->volume.present = 1;
    p.m.s->volume.depth = 500;
    p.Paint();
    EXPECT_EQ(0, p.canvas.CountPixels({0, 0, 160, 160}, kBlue));
    EXPECT_EQ(0, p.canvas.CountPixels({0, 0, 160, 160}, kRed));  // the front is lit, so shaded
    const RECT ink = p.canvas.InkBounds();
    // The two zero counts would also hold on a blank canvas, so this checks that the solid did
    // leave ink.
    EXPECT_LT(ink.left, ink.right);
}

TEST(ShapePainting, PrintingLeavesOutObjectsThatAreNotPrinted) {
    ShapeOnCanvas p;
    p.m.s->flags &= ~kDrawFlagPrinted;
    ObjectPaintRequest request;
    // The fourth argument is 0 where the view helper passes 1, and that makes this a print
    // request. The same request serves both draws, so the flag alone accounts for the difference.
    InitPaintRequest(&request, p.canvas.dc(), nullptr, 0, kPaintInFront, 0, nullptr);
    p.canvas.Clear();
    p.m.s->Draw(request);
    EXPECT_EQ(kWhite, p.canvas.Pixel(70, 70));
    p.m.s->flags |= kDrawFlagPrinted;
    p.m.s->Draw(request);
    EXPECT_EQ(kRed, p.canvas.Pixel(70, 70));
}

TEST(ShapeHandles, TheFarShadowHandleDragsTheNearLayerAlong) {
    RecordingHost host;
    const struct {
        int32_t nearX, nearY;  // the first set's offsets before the drag
        // When both near offsets are positive, the near layer goes half way to the far one: 70
        // gives 35 and 41 gives 20, without the half. When either is negative, it goes to the
        // mirrored position (-70, -41).
        POINT want;
    } cases[] = {{33, 33, {35, 20}}, {-33, 33, {-70, -41}}, {33, -1, {-70, -41}}};
    for (const auto& c : cases) {
        Made m(kTypeRectangle);
        m.s->SetBounds({0, 0, 1000, 1000});
        m.s->shadow.present = 1;
        m.s->shadow.layerCount = 2;
        m.s->shadow.sets[0].offsetX = c.nearX;
        m.s->shadow.sets[0].offsetY = c.nearY;
        m.s->attributeMask = 0;
        POINT handle;
        m.s->GetHandlePoint(-1, &handle);
        // A reference, so the lines below read the offsets before the drag and the checks after it
        // see the new ones.
        const ShadowSet& farSet = m.s->shadow.sets[1];
        DragState drag = {};
        // The handle moves along with the offset, so adding 70 minus the present offset makes the
        // drag end on exactly 70, whatever the default was.
        drag.x = handle.x + 70 - farSet.offsetX;
        drag.y = handle.y + 41 - farSet.offsetY;
        drag.shift = kDragShift;
        ObjectHit hit = {};
        hit.kind = kTrackAdjust;
        hit.object = m.o;
        hit.handle = -1;
        const int32_t counter = m.s->changeCounter;
        EXPECT_EQ(1, m.s->DragHandle(hit, drag));
        // The near layer is derived from these two values, so the test stops here if they are off.
        ASSERT_EQ(70, farSet.offsetX);
        ASSERT_EQ(41, farSet.offsetY);
        EXPECT_EQ(c.want.x, m.s->shadow.sets[0].offsetX) << c.nearX << "," << c.nearY;
        EXPECT_EQ(c.want.y, m.s->shadow.sets[0].offsetY) << c.nearX << "," << c.nearY;
        EXPECT_EQ(kAttrShadowGeometry, m.s->attributeMask);
        // A shadow drag leaves the change counter alone, unlike the drag of an adjust handle,
        // which raises it.
        EXPECT_EQ(counter, m.s->changeCounter);
    }
}

TEST(ShapeHandles, AdjustHandlesAreHitDraggedAndReset) {
    RecordingHost host;
    OneHandleShape s;
    // This shape does not come from the factory, so it gets its type code by hand.
    s.typeCode = 999;
    s.SetBounds({0, 0, 1000, 1000});
    s.ResetAllAdjusts();
    EXPECT_EQ(0.75, s.adjusts[0]);  // the default handle position 0.5
    POINT p;
    s.GetHandlePoint(0, &p);
    EXPECT_EQ(750, p.x);
    EXPECT_EQ(0, p.y);

    DragState at = {};
    at.x = p.x;
    at.y = p.y;
    ObjectHit hit = {};
    s.HitTestHandles(at, &hit, 1);
    EXPECT_EQ(kTrackAdjust, hit.kind);
    EXPECT_EQ(0, hit.handle);
    EXPECT_EQ(&s, hit.object);

    // With the mask empty, the check below shows exactly which group the drag marks as set.
    s.attributeMask = 0;
    const int32_t counter = s.changeCounter;
    // 250 on a frame 1000 wide is -0.5 in handle units, and (-0.5 + 1) / 2 gives 0.25.
    at.x = 250;
    EXPECT_EQ(1, s.DragHandle(hit, at));
    EXPECT_DOUBLE_EQ(0.25, s.adjusts[0]);
    EXPECT_EQ(kAttrAdjusts, s.attributeMask);
    EXPECT_GT(s.changeCounter, counter);

    // Away from every special handle the object's own handles answer.
    at.x = 1000;
    at.y = 1000;
    s.HitTestHandles(at, &hit, 1);
    EXPECT_EQ(kTrackResize, hit.kind);
    // The bottom right corner is cell 8 of the grid of resize handles.
    EXPECT_EQ(8, hit.gridIndex);
    s.Release(0);  // on the stack: its last reference goes without delete
}

TEST(ShapeBounds, RedrawBoundsAndWrapSpansTakeTheShadowAndTheLine) {
    RecordingHost host;
    Made m(kTypeRectangle);
    m.s->SetBounds({1000, 1000, 2000, 2000});
    m.s->line.width = 10;
    for (int32_t& d : m.s->wrapDistances) d = 50;
    RECT r;
    m.s->GetRedrawBounds(&r, 0);
    // The redraw bounds grow by the full line width of 10 on each side, not by half of it.
    EXPECT_EQ(990, r.left);
    EXPECT_EQ(2010, r.right);
    int32_t left = 0, right = 0;
    ASSERT_EQ(1, m.s->GetWrapExtent(nullptr, nullptr, 1400, 1600, &left, &right));
    // The wrap distance is measured from the frame without the line: 1000 - 50 on the left and
    // 2000 + 50 on the right.
    EXPECT_EQ(950, left);
    EXPECT_EQ(2050, right);
    // The band starts at 2300, below the frame's bottom of 2000 plus the distance of 50, so there
    // is nothing to wrap around.
    EXPECT_EQ(0, m.s->GetWrapExtent(nullptr, nullptr, 2300, 2400, &left, &right));

    m.s->shadow.present = 1;
    m.s->shadow.sets[0].offsetX = 400;
    m.s->shadow.sets[0].offsetY = 400;
    m.s->GetRedrawBounds(&r, 0);
    // 2000 + 400 for the shadow + 10 for the line. The top stays at 990 because the shadow falls
    // down and to the right.
    EXPECT_EQ(2410, r.right);
    EXPECT_EQ(2410, r.bottom);
    EXPECT_EQ(990, r.top);
    ASSERT_EQ(1, m.s->GetWrapExtent(nullptr, nullptr, 2300, 2350, &left, &right));
    // At this height just the shadow is met. It spans 1400 to 2400, and the distance of 50 widens
    // that to 1350 and 2450.
    EXPECT_EQ(1350, left);
    EXPECT_EQ(2450, right);

    // A given rectangle stands in for the frame, which stays as it was.
    const RECT elsewhere = {5000, 0, 5500, 3000};
    ASSERT_EQ(1, m.s->GetWrapExtent(nullptr, &elsewhere, 100, 200, &left, &right));
    EXPECT_EQ(4950, left);
    EXPECT_EQ(1000, m.s->geometry.left);
}
