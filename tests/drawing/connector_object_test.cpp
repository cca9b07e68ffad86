// Connectors: straight, elbow and curved layouts between free ends, escape
// routes out of glued objects, and ends that stay glued when their object
// moves.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>

#include "drawing/host/tracking_records.h"
#include "graphics/device_context.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

// Twelve digits are enough, as the rotations are compared to within 1e-9.
constexpr double kPi = 3.14159265359;

// Holds one reference to a created object and releases it at the end of the scope. o is null when
// the factory's object is not a T. Locals are destroyed in reverse order, so a connector declared
// after its boxes is released before them.
template <typename T>
struct Made {
    explicit Made(int32_t type) : o(dynamic_cast<T*>(CreateDrawObject(type, 0))) {}
    ~Made() {
        if (o) o->Release();
    }
    T* operator->() const { return o; }
    T* o;
};

// The path's points in document units.
void PathOf(const ConnectorObject& c, ShapePath* path) {
    // The mapping belongs to the caller, and the builder uses it during BuildPath, so it is
    // deleted only afterwards.
    CoordinateMapping* m = c.MakeTransform(0, 0);
    PathBuilder b(nullptr, m, path);
    c.BuildPath(&b, 0);
    delete m;
}

// Allows one unit per axis for rounding to integer points.
void ExpectPoint(POINT want, POINT got, const char* what) {
    EXPECT_NEAR(want.x, got.x, 1) << what;
    EXPECT_NEAR(want.y, got.y, 1) << what;
}

}  // namespace

TEST(Connector, LaysOutBetweenFreeEnds) {
    RecordingHost host;
    const struct {
        const char* name;
        int32_t type;
        POINT a, b;
        int bends;
        // Expected rotation in radians, with y growing downwards. The elbow and the curve follow
        // the longer axis: 1000 across against 400 down gives 0, the reverse direction gives pi,
        // and 400 across against 1000 down gives -pi/2. A straight connector turns by its vertical
        // direction instead, -pi/2 down and pi/2 up, even when it is wider than high.
        double rotation;
    } cases[] = {
        {"elbow", kTypeConnectorFirst + 1, {0, 0}, {1000, 400}, 1, 0},
        {"elbow backwards", kTypeConnectorFirst + 1, {1000, 400}, {0, 0}, 1, kPi},
        {"mostly vertical", kTypeConnectorFirst + 1, {0, 0}, {400, 1000}, 1, -kPi / 2},
        {"straight", kTypeConnectorFirst, {0, 0}, {1000, 400}, 0, -kPi / 2},
        {"straight upwards", kTypeConnectorFirst, {0, 1000}, {400, 0}, 0, kPi / 2},
        {"one point", kTypeConnectorFirst + 1, {300, 300}, {300, 300}, 0, -kPi / 2},
        {"curved", kTypeConnectorLast, {0, 0}, {1000, 400}, 1, 0},
    };
    for (const auto& c : cases) {
        Made<ConnectorObject> k(c.type);
        ASSERT_TRUE(k.o) << c.name;
        POINT points[2] = {c.a, c.b};
        DrawObject* none[2] = {nullptr, nullptr};
        // With no objects both ends stay free. AttachEnds also does the layout, so no Route call
        // is needed before the checks.
        k->AttachEnds(points, none);
        EXPECT_EQ(c.bends, k->bendCount) << c.name;
        EXPECT_NEAR(c.rotation, k->geometry.rotation, 1e-9) << c.name;
        ExpectPoint(c.a, k->EndPoint(0), c.name);
        ExpectPoint(c.b, k->EndPoint(1), c.name);
        // Coinciding ends leave no path worth checking; only the bend count, rotation and end
        // points count here.
        if (c.a.x == c.b.x && c.a.y == c.b.y) continue;
        ShapePath path;
        PathOf(*k.o, &path);
        ASSERT_GE(path.count, 2) << c.name;
        // The path must run from end 0 to end 1 even when the geometry is rotated by pi.
        ExpectPoint(c.a, path.points[0], c.name);
        ExpectPoint(c.b, path.points[path.count - 1], c.name);
        if (c.bends == 1 && c.type != kTypeConnectorLast) {
            // One bend at the midpoint: the elbow's middle segment passes it.
            POINT bend;
            // For the first elbow this is (500, 200), halfway between (0, 0) and (1000, 400).
            k->GetHandlePoint(0, &bend);
            ExpectPoint({(c.a.x + c.b.x) / 2, (c.a.y + c.b.y) / 2}, bend, c.name);
            for (int i = 1; i < path.count; ++i)
                EXPECT_TRUE(path.points[i].x == path.points[i - 1].x || path.points[i].y == path.points[i - 1].y)
                    << c.name << ": segment " << i << " is not axis-parallel";
        }
        if (c.type == kTypeConnectorLast) {
            // A one-bend elbow needs just four points: start, two corners and end. More than that
            // shows the corners were really rounded.
            EXPECT_GT(path.count, 4) << c.name << ": arcs flattened into many points";
        }
    }
}

TEST(Connector, LeavesAGluedObjectAndStaysGluedWhenItMoves) {
    RecordingHost host;
    Made<Shape> box(kTypeRectangle);
    box->SetBounds({0, 0, 1000, 1000});
    Made<ConnectorObject> k(kTypeConnectorFirst + 1);
    // The first point lies off the box, 100 right of and 50 above the right side's midpoint;
    // gluing pulls the end onto that site.
    POINT points[2] = {{1100, 450}, {3000, 500}};
    DrawObject* objects[2] = {box.o, nullptr};
    k->AttachEnds(points, objects);
    ASSERT_EQ(box.o, k->ends[0].object);
    EXPECT_EQ(3, k->ends[0].site);  // the right side's midpoint
    // Straight out of the right side: no turn.
    EXPECT_EQ(0, k->bendCount);
    ExpectPoint({1000, 500}, k->EndPoint(0), "start on the site");
    EXPECT_NEAR(0, k->geometry.rotation, 1e-9);
    EXPECT_EQ(0, k->IsEndDisplaced(-1));

    // The box moves down: the end is displaced until routed again, then
    // leaves the box horizontally and turns up to the free end.
    box->Move(0, 1000, 1);
    // The connector still holds its old layout at (1000, 500) while its site is now at (1000,
    // 1500). End 1 has no object that could move away from it.
    EXPECT_EQ(1, k->IsEndDisplaced(0));
    EXPECT_EQ(0, k->IsEndDisplaced(1));
    // Route works from the stored object and site, so the end follows the box without a new search
    // for a site.
    k->Route(nullptr);
    ExpectPoint({1000, 1500}, k->EndPoint(0), "start after the move");
    ExpectPoint({3000, 500}, k->EndPoint(1), "free end stays");
    ShapePath path;
    PathOf(*k.o, &path);
    ASSERT_GE(path.count, 3);
    EXPECT_EQ(path.points[0].y, path.points[1].y) << "first segment horizontal";
    // Going straight up from the site would run along the box's own side, so the path must first
    // move clear of x = 1000.
    EXPECT_GT(path.points[1].x, 1000);

    // Detaching frees the end; a missing glued object is never asked again.
    EXPECT_EQ(1, k->Detach(box.o));
    // The second call returns 0 because no end refers to the box any more.
    EXPECT_EQ(0, k->Detach(box.o));
    EXPECT_EQ(nullptr, k->ends[0].object);
}

TEST(Connector, GluesToLineVerticesAndLowersAStaleSite) {
    RecordingHost host;
    Made<LineObject> line(kTypePolyline);
    const POINT pts[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    ASSERT_EQ(1, line->SetFromPoints(pts, nullptr, 3, 0, 1));
    Made<ConnectorObject> k(kTypeConnectorFirst);
    // Sets the glue directly, without the site search of AttachEnds; the end point is valid only
    // after Route. A polyline's sites are its vertices, counted from 0.
    k->ends[1] = {line.o, 2};
    k->Route(nullptr);
    ExpectPoint({1000, 1000}, k->EndPoint(1), "third vertex");
    // A site that no longer exists falls back to the highest one that does.
    k->ends[1].site = 7;
    k->Route(nullptr);
    // The lowered site is written back to the end, not just used for this one layout.
    EXPECT_EQ(2, k->ends[1].site);
    // Dragging the end over empty space leaves it free at the mouse point.
    ObjectHit hit = {kTrackConnectorEnd, k.o, 1};
    DragState drag = {};
    // The line reaches only to x = 1000, so nothing lies under this point and the old glue is
    // dropped.
    drag.x = 2500, drag.y = 300;
    ASSERT_EQ(1, k->DragHandle(hit, drag));
    EXPECT_EQ(nullptr, k->ends[1].object);
    ExpectPoint({2500, 300}, k->EndPoint(1), "dragged end");
}

TEST(Connector, EscapeRoutesAndPairs) {
    const RECT box = {0, 0, 1000, 1000};
    EscapeRoute routes[13];
    ASSERT_EQ(13, BuildEscapeRoutes(1000, 500, 5, &box, routes, 200));
    EXPECT_EQ(1, routes[0].turnClass);
    // The last argument is the clearance: the first route leaves the right side at x = 1000 and
    // goes 200 further out.
    EXPECT_EQ(1200, routes[0].points[1].x);
    for (const EscapeRoute& r : routes) {
        EXPECT_GE(r.pointCount, 2);
        EXPECT_LE(r.pointCount, 5);
    }
    // Without a rectangle to go round, only four routes are built.
    EXPECT_EQ(4, BuildEscapeRoutes(5, 6, 0, nullptr, routes, 200));
    // A pair that would run back into itself does not join.
    EscapeRoute right = {1, 2, {{1000, 500}, {1200, 500}}, 1, 0, 0};
    EscapeRoute behind = {1, 1, {{0, 2000}}, 0, -1, 0};
    // The first route is at x = 1200 heading right, so reaching x = 0 would mean turning back over
    // itself; 0 means no join.
    EXPECT_EQ(0, EvaluateRoutePair(right, behind, nullptr));
    EscapeRoute ahead = {1, 1, {{3000, 2000}}, 0, -1, 0};
    POINT j;
    // The routes meet at (3000, 500): 1800 on from x = 1200 and 1500 up from y = 2000, giving
    // 134372. While the lengths sum to less than 65536, the multiple of 65536 decides first when
    // two results are compared.
    EXPECT_EQ(2 * 65536 + 1800 + 1500, EvaluateRoutePair(right, ahead, &j));
    EXPECT_EQ(3000, j.x);
    EXPECT_EQ(500, j.y);
    EXPECT_EQ(0, SegmentTouchesRect({1100, 0}, {1100, 900}, box));
    // Both ends lie outside the box, so testing the end points alone would miss this crossing.
    EXPECT_EQ(1, SegmentTouchesRect({-100, 500}, {1100, 500}, box));
}

TEST(Connector, ResettingABendMovesOnlyThatBend) {
    RecordingHost host;
    Made<ConnectorObject> k(kTypeConnectorFirst + 1);
    POINT points[2] = {{0, 0}, {1000, 400}};
    DrawObject* none[2] = {nullptr, nullptr};
    k->AttachEnds(points, none);
    ASSERT_EQ(1, k->bendCount);
    k->SetAdjust(0, 0.8);
    EXPECT_EQ(0.8, k->GetAdjust(0));  // stored unclamped too
    k->ResetAdjust(0);
    // Zero stands for the default position, so a reset takes the bend back from 0.8 to 0.
    EXPECT_NEAR(0, k->GetAdjust(0), 1e-3);
    k->ResetAdjust(5);  // no such bend
    EXPECT_EQ(1, k->bendCount);
    // The copy comes with its own reference and is not held by a Made, hence the Release at the
    // end.
    DrawObject* copy = k->Clone();
    ASSERT_TRUE(AsConnector(copy));
    EXPECT_EQ(1, AsConnector(copy)->bendCount);
    EXPECT_EQ(kTypeConnectorFirst + 1, copy->GetTypeCode());
    copy->Release();
}

TEST(Connector, RoutesAnElbowBetweenTwoGluedBoxes) {
    RecordingHost host;
    Made<Shape> a(kTypeRectangle), b(kTypeRectangle);
    a->SetBounds({0, 0, 1000, 1000});
    b->SetBounds({3000, 2000, 4000, 3000});
    Made<ConnectorObject> k(kTypeConnectorFirst + 1);
    k->ends[0] = {a.o, 3};  // right side
    k->ends[1] = {b.o, 1};  // left side
    k->Route(nullptr);
    ExpectPoint({1000, 500}, k->EndPoint(0), "start");
    ExpectPoint({3000, 2500}, k->EndPoint(1), "end");
    ShapePath path;
    PathOf(*k.o, &path);
    ASSERT_GE(path.count, 3);
    EXPECT_EQ(path.points[0].y, path.points[1].y) << "leaves the right side horizontally";
    EXPECT_GT(path.points[1].x, 1000);
    EXPECT_EQ(path.points[path.count - 1].y, path.points[path.count - 2].y) << "arrives at the left side horizontally";
    // The last corner must lie left of the box, so the final segment enters the site from outside.
    EXPECT_LT(path.points[path.count - 2].x, 3000);
    for (int i = 1; i < path.count; ++i) {
        EXPECT_TRUE(path.points[i].x == path.points[i - 1].x || path.points[i].y == path.points[i - 1].y) << i;
        // No segment runs through either box.
        const POINT p = path.points[i - 1], q = path.points[i];
        // The rectangles are one unit smaller on each side, because the connector's ends lie on
        // the boxes' borders and must not count as running through them.
        const RECT inner[2] = {{1, 1, 999, 999}, {3001, 2001, 3999, 2999}};
        for (const RECT& r : inner) EXPECT_EQ(0, SegmentTouchesRect(p, q, r)) << i;
    }
    // A picture to look at: the boxes and the elbow, then the curve.
    {
        GraphicsCanvas canvas(420, 320);
        ObjectPaintRequest request;
        InitPaintRequest(&request, canvas.dc(), nullptr, 0, kPaintInFront | kPaintBehind, 0, nullptr);
        k->line.present = 1, k->line.width = 20, k->line.color = RGB(200, 0, 0);
        a->Draw(request), b->Draw(request), k->Draw(request);
        // Changing the type keeps the glue, so the curve is drawn between the same two sites, over
        // the elbow.
        k->SetConnectorType(kTypeConnectorLast);
        k->line.color = RGB(0, 150, 0);
        k->Draw(request);
        EXPECT_TRUE(canvas.SavePng(L"connector_elbow_and_curve.png"));
        // Counted after the green curve was drawn on top, so the limit is low and only shows that
        // the elbow was painted.
        EXPECT_GT(canvas.CountPixels({0, 0, 420, 320}, RGB(200, 0, 0)), 50);
        // Back to an elbow, so the move below is routed with the same type as before.
        k->SetConnectorType(kTypeConnectorFirst + 1);
    }
    // Moving the end box keeps both ends on their sites.
    b->Move(-1000, 1000, 1);
    k->Route(nullptr);
    // The left side's midpoint moves with its box from (3000, 2500) by (-1000, 1000); the other
    // box did not move, so end 0 stays.
    ExpectPoint({2000, 3500}, k->EndPoint(1), "end after the move");
    ExpectPoint({1000, 500}, k->EndPoint(0), "start after the move");
}
