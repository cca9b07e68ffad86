// Lines and freeforms: the type they report, building from points, the
// vertex ring's editing operations, segment hits, vertex drags and the
// refit of the bounds, and a painted freeform.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <vector>

#include "drawing/host/tracking_records.h"
#include "drawing/objects/line_object.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"

namespace {

struct Line {
    explicit Line(int32_t type = kTypeLine) : o(AsLineObject(CreateDrawObject(type, 0))) {}
    ~Line() {
        if (o) o->Release();
    }
    LineObject* operator->() const { return o; }
    LineObject* o;
};

DragState At(int32_t x, int32_t y, int shift = 0) {
    DragState d = {};
    d.active = 1;
    d.x = x;
    d.y = y;
    d.shift = shift ? kDragShift : 0;
    return d;
}

RECT Bounds(const DrawObject* o) {
    RECT r;
    o->GetBounds(&r);
    return r;
}

}  // namespace

TEST(LineObject, TypeFollowsTheRing) {
    RecordingHost host;
    Line line;
    ASSERT_TRUE(line.o);
    line->SetBounds({0, 0, 1000, 1000});
    EXPECT_EQ(2, line->CountVertices());
    EXPECT_EQ(-1, line->firstVertex->x);
    EXPECT_EQ(1, line->firstVertex->next->y);
    EXPECT_EQ(10, line->GetTypeCode());
    EXPECT_EQ(1, line->HasLineEnds());

    // A curved segment, then a third vertex: a freeform; back to two
    // straight vertices: a line again.
    ASSERT_EQ(1, line->CurveSegment(line->firstVertex));
    EXPECT_EQ(11, line->GetTypeCode());
    EXPECT_EQ(0, line->CurveSegment(line->firstVertex));
    ASSERT_EQ(1, line->StraightenSegment(line->firstVertex));
    EXPECT_EQ(0, line->StraightenSegment(line->firstVertex));
    EXPECT_EQ(10, line->GetTypeCode());
    LineVertex* middle = line->AddVertex(0.5, -0.5, line->firstVertex, 1);
    ASSERT_TRUE(middle);
    EXPECT_EQ(11, line->GetTypeCode());
    ASSERT_EQ(1, line->DeleteVertex(middle, 1));
    EXPECT_EQ(0, line->DeleteVertex(line->firstVertex, 1));  // two are kept
    EXPECT_EQ(2, line->CountVertices());

    // A polyline reports its own type once it is more than a straight line.
    Line polyline(kTypePolyline);
    EXPECT_EQ(10, polyline->GetTypeCode());
    const POINT corner[] = {{0, 0}, {100, 0}, {100, 100}};
    ASSERT_EQ(1, polyline->SetFromPoints(corner, nullptr, 3, 0, 0));
    EXPECT_EQ(12, polyline->GetTypeCode());
}

TEST(LineObject, BuildsFromPoints) {
    RecordingHost host;
    Line line(kTypeFreeform);
    const POINT square[] = {{100, 100}, {500, 100}, {500, 300}, {100, 300}};
    ASSERT_EQ(1, line->SetFromPoints(square, nullptr, 4, 1, 0));
    const RECT b = Bounds(line.o);
    EXPECT_EQ(100, b.left);
    EXPECT_EQ(300, b.bottom);
    EXPECT_EQ(1, line->fill.present);
    EXPECT_EQ(0, line->HasLineEnds());
    POINT out[4] = {{400, 200}};
    int closedOut = 0;
    EXPECT_EQ(4, line->GetVertexPoints(out, 4, &closedOut));
    EXPECT_EQ(1, closedOut);
    EXPECT_EQ(400, out[1].x);
    EXPECT_EQ(200, out[2].y);

    // Points on one vertical line: a box two units wide, both coordinates
    // of each vertex the one computed for y.
    const POINT vertical[] = {{50, 0}, {50, 100}, {50, 40}};
    ASSERT_EQ(1, line->SetFromPoints(vertical, nullptr, 3, 0, 0));
    EXPECT_EQ(49, Bounds(line.o).left);
    EXPECT_EQ(51, Bounds(line.o).right);
    const LineVertex* v = line->VertexAt(2);
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(-0.2, v->y);
    EXPECT_DOUBLE_EQ(v->y, v->x);

    // Refused: too few points, too many; the ring is kept.
    EXPECT_EQ(0, line->SetFromPoints(vertical, nullptr, 1, 0, 0));
    std::vector<POINT> many(kMaxLineVertices + 1, POINT{1, 1});
    EXPECT_EQ(0, line->SetFromPoints(many.data(), nullptr, int(many.size()), 0, 0));
    EXPECT_EQ(3, line->CountVertices());
}

TEST(LineObject, ClosingWithJoinDropsACoincidentLastVertex) {
    RecordingHost host;
    Line line(kTypeFreeform);
    line->SetBounds({0, 0, 1000, 1000});
    line->ResetVertices();
    const double pts[][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}};
    for (const auto& p : pts) {
        LineVertex* v = line->AddVertex(p[0], p[1], nullptr, 0);
        ASSERT_TRUE(v);
        v->kind = kVertexCorner;
        v->inCurved = v->outCurved = 0;
    }
    LineVertex* last = line->firstVertex->prev;
    last->inCurved = 1;
    last->inX = 0.25;
    last->inY = 0.75;
    ASSERT_EQ(1, line->ClosePath(1));
    EXPECT_EQ(0, line->ClosePath(1));
    EXPECT_EQ(3, line->CountVertices());
    EXPECT_EQ(1, line->firstVertex->inCurved);
    EXPECT_EQ(0.25, line->firstVertex->inX);
    ASSERT_EQ(1, line->OpenPath(line->VertexAt(1)));
    EXPECT_EQ(0, line->OpenPath(nullptr));
    EXPECT_EQ(1, line->firstVertex->x);
    EXPECT_EQ(-1, line->firstVertex->y);
}

TEST(LineObject, HandlesFollowTheVertexKind) {
    RecordingHost host;
    Line line(kTypeFreeform);
    line->SetBounds({0, 0, 1000, 1000});
    line->ResetVertices();
    line->AddVertex(-1, 0, nullptr, 0);
    LineVertex* v = line->AddVertex(0, 0, nullptr, 0);
    line->AddVertex(1, 0, nullptr, 0);
    // Automatic: opposite handles along the neighbours, 0.2 of their distance.
    EXPECT_NEAR(-0.4, v->inX, 1e-9);
    EXPECT_NEAR(0.4, v->outX, 1e-9);
    // Symmetric keeps both the same length; smooth keeps each its own.
    v->kind = kVertexSymmetric;
    v->inX = -0.2, v->inY = -0.1;
    line->UpdateHandles(v, 1);
    EXPECT_NEAR(0.2, v->outX, 1e-9);
    EXPECT_NEAR(0.1, v->outY, 1e-9);
    v->kind = kVertexSmooth;
    v->outX = 0.6, v->outY = 0;
    v->inX = -0.1, v->inY = 0;
    line->UpdateHandles(v, 1);
    EXPECT_NEAR(0.6, v->outX, 1e-9);
    v->kind = kVertexCorner;
    v->inX = 5;
    line->UpdateHandles(v, 1);
    EXPECT_EQ(5, v->inX);
}

TEST(LineObject, SegmentHitsAreExactAndVertexDragsRefitAtTheEnd) {
    RecordingHost host;
    Line line(kTypePolyline);
    const POINT pts[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    ASSERT_EQ(1, line->SetFromPoints(pts, nullptr, 3, 0, 0));
    double x, y, t;
    {
        ObjectTransform tr(*line.o, 0, 1.0);
        tr.MapPointBack({400, 0}, &x, &y);
    }
    LineVertex* start = line->FindSegmentAt(x, y, &t);
    EXPECT_EQ(line->firstVertex, start);
    EXPECT_NEAR(0.4326, t, 0.01);  // 3t^2 - 2t^3 = 0.4: the straight segment as a cubic
    EXPECT_FALSE(line->FindSegmentAt(x, y - 0.01, &t));  // beside it: outside the box

    // The hit on a segment, then on a vertex.
    ObjectHit hit = {};
    line->HitTestHandles(At(400, 0), &hit, 1);
    EXPECT_EQ(kTrackSegment, hit.kind);
    hit = {};
    line->HitTestHandles(At(1000, 1000), &hit, 1);
    ASSERT_EQ(kTrackVertex, hit.kind);
    EXPECT_EQ(line->VertexAt(2), hit.vertex);

    // Dragging the last vertex out: the bounds follow at the end.
    ASSERT_EQ(1, line->DragHandle(hit, At(2000, 1000)));
    EXPECT_EQ(1000, Bounds(line.o).right);
    line->EndTracking();
    EXPECT_EQ(2000, Bounds(line.o).right);
    POINT site;
    int32_t side;
    ASSERT_EQ(1, line->GetConnectionSite(2, &site, &side));
    EXPECT_EQ(2000, site.x);
    EXPECT_EQ(1000, site.y);
    EXPECT_EQ(0, line->GetConnectionSite(3, &site, &side));

    // Inserting at a point on a segment adds and selects a vertex.
    EXPECT_EQ(0, line->InsertVertexAtPoint({500, 300}));
    ASSERT_EQ(1, line->InsertVertexAtPoint({500, 0}));
    EXPECT_EQ(4, line->CountVertices());
    EXPECT_EQ(line->VertexAt(1), line->selectedVertex);
}

TEST(LineObject, RotationAndFlipsAreBakedIntoTheVertices) {
    RecordingHost host;
    Line line;
    line->SetBounds({0, 0, 1000, 500});
    line->Flip(1, 0);
    POINT before;
    {
        ObjectTransform t(*line.o, 0, 1.0);
        before = t.MapPoint(line->firstVertex->x, line->firstVertex->y);
    }
    line->FitBoundsToVertices();
    EXPECT_EQ(0, line->geometry.flipHorizontal);
    ObjectTransform t(*line.o, 0, 1.0);
    const POINT after = t.MapPoint(line->firstVertex->x, line->firstVertex->y);
    EXPECT_NEAR(before.x, after.x, 1);
    EXPECT_NEAR(before.y, after.y, 1);
}

TEST(LineObject, SnapsToTheEightDirections) {
    const struct {
        POINT in, want;
    } cases[] = {
        {{10, 300}, {0, 300}}, {{300, -10}, {300, 0}}, {{100, 120}, {110, 110}},
        {{-100, 120}, {-110, 110}}, {{1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        POINT p = c.in;
        SnapToOctant({0, 0}, &p);
        EXPECT_EQ(c.want.x, p.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(c.want.y, p.y) << c.in.x << "," << c.in.y;
    }
}

TEST(LineObject, BuildsCurvesIntoThePath) {
    RecordingHost host;
    Line line(kTypeFreeform);
    line->SetBounds({0, 0, 1200, 1200});
    ASSERT_EQ(1, line->CurveSegment(line->firstVertex));
    // Handles pulled to the top-right corner: a real bow, flattened.
    line->firstVertex->outX = 1, line->firstVertex->outY = -1;
    line->firstVertex->next->inX = 1, line->firstVertex->next->inY = -1;
    ShapePath path;
    CoordinateMapping* m = line->MakeTransform(0, 0);
    PathBuilder builder(nullptr, m, &path);
    ASSERT_EQ(1, line->BuildPath(&builder, 0));
    ASSERT_GE(path.count, 4);
    EXPECT_EQ(kPathMoveTo, path.kinds[0] & kPathKindMask);
    RECT box;
    ASSERT_TRUE(path.GetBounds(&box));
    EXPECT_EQ(1200, box.right);
    EXPECT_LT(path.points[path.count / 2].y, 600) << "bows towards the top-right corner";
    delete m;

    // A copy keeps the ring and the selection.
    line->selectedVertex = line->firstVertex->next;
    DrawObject* copy = line->Clone();
    ASSERT_TRUE(AsLineObject(copy));
    EXPECT_EQ(2, AsLineObject(copy)->CountVertices());
    EXPECT_EQ(AsLineObject(copy)->firstVertex->next, AsLineObject(copy)->selectedVertex);
    EXPECT_EQ(1, AsLineObject(copy)->firstVertex->outCurved);
    copy->Release();
}
