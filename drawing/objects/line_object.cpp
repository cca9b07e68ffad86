/*
 * Keeps a line, polyline or curve as a ring of linked vertices, and draws, hit-tests and edits it.
 * Vertices and handles are stored relative to the object's frame, which spans -1 to 1 on both
 * axes, and ObjectTransform takes them to the page and back. Most edits change the ring, let
 * UpdateHandles rework the curve handles and end in FitBoundsToVertices, which fits the frame to
 * the path and rewrites the coordinates to match. In a mouse drag HitTestHandles names the part,
 * DragHandle moves it and EndTracking does the fit. The ring is circular for an open path too;
 * closed tells whether the segment from the last vertex back to firstVertex counts.
 */
#include "drawing/objects/line_object.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/text_helpers.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/factory_clone.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "shapes/shape_factory.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr int32_t kMarkPixels = 3;

LineVertex* NewVertex(double x, double y) {
    auto* v = new (std::nothrow) LineVertex{};
    if (!v) return nullptr;
    v->x = v->inX = v->outX = x;
    v->y = v->inY = v->outY = y;
    v->next = v->prev = v;
    return v;
}

double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// The four control points of the segment from v to v->next.
void SegmentPoints(const LineVertex* v, double p[8]) {
    const LineVertex* w = v->next;
    p[0] = v->x, p[1] = v->y;
    // A straight end puts its control point on the vertex itself, so straight and curved segments
    // can both be treated as a cubic curve.
    p[2] = v->outCurved ? v->outX : v->x, p[3] = v->outCurved ? v->outY : v->y;
    p[4] = w->inCurved ? w->inX : w->x, p[5] = w->inCurved ? w->inY : w->y;
    p[6] = w->x, p[7] = w->y;
}

// Squares of the editing marks: the point plus and minus 3 device pixels.
void DrawMark(DeviceContext* dc, POINT p) {
    const int32_t w = DeviceToLogicalWidth(dc, kMarkPixels), h = DeviceToLogicalHeight(dc, kMarkPixels);
    DrawRectangleLogical(dc, p.x - w, p.y - h, p.x + w, p.y + h);
}

}  // namespace

LineObject::LineObject() {
    LineVertex* a = NewVertex(-1, -1);
    LineVertex* b = NewVertex(1, 1);
    // The starting path is the diagonal of the frame. If either vertex is missing the ring stays
    // empty, which is why firstVertex is tested for null throughout.
    if (a && b) {
        InsertVertex(a, nullptr, 0);
        InsertVertex(b, nullptr, 0);
    } else {
        delete a;
        delete b;
    }
}

LineObject::~LineObject() { ResetVertices(); }

LineObject* AsLineObject(DrawObject* object) { return dynamic_cast<LineObject*>(object); }
const LineObject* AsLineObject(const DrawObject* object) { return dynamic_cast<const LineObject*>(object); }

int32_t LineObject::GetTypeCode() const {
    const LineVertex* h = firstVertex;
    // The ring decides before the stored code: two vertices joined by a straight segment are a
    // line, whatever typeCode says. A stored line code that no longer fits the ring is reported as
    // a freeform.
    if (h && h->next != h && h->next->next == h && !h->outCurved && !h->next->inCurved) return kTypeLine;
    if (typeCode == kTypeLine) return kTypeFreeform;
    return typeCode;
}

DrawObject* LineObject::Clone() const { return CloneThroughFactory(*this); }

void LineObject::CopyFrom(const LineObject& other) {
    Shape::CopyFrom(other);
    CopyVertices(other);
}

// ---- the ring -----------------------------------------------------------

int LineObject::CountVertices() const {
    if (!firstVertex) return 0;
    int n = 0;
    const LineVertex* v = firstVertex;
    do {
        ++n;
        v = v->next;
    } while (v != firstVertex);
    return n;
}

LineVertex* LineObject::VertexAt(int i) const {
    if (!firstVertex || i < 0) return nullptr;
    LineVertex* v = firstVertex;
    for (int k = 0; k < i; ++k) {
        v = v->next;
        // Back at the start means i lies past the last vertex; an index does not wrap around.
        if (v == firstVertex) return nullptr;
    }
    return v;
}

void LineObject::ResetVertices() {
    if (firstVertex) {
        // The first vertex marks the end of the loop, so it is deleted last.
        LineVertex* v = firstVertex->next;
        while (v != firstVertex) {
            LineVertex* next = v->next;
            delete v;
            v = next;
        }
        delete firstVertex;
    }
    firstVertex = nullptr;
    closed = 0;
    selectedVertex = nullptr;
    verticesMoved = 0;
}

void LineObject::CopyVertices(const LineObject& other) {
    // Resetting would otherwise delete the very ring that is to be copied.
    if (&other == this) return;
    ResetVertices();
    closed = other.closed;
    const LineVertex* v = other.firstVertex;
    if (!v) return;
    do {
        LineVertex* copy = new (std::nothrow) LineVertex(*v);
        // Without memory the copy keeps the vertices made so far, which still form a proper ring.
        if (!copy) return;
        // The member-wise copy brought along links into the other object's ring, which must not
        // stay.
        copy->next = copy->prev = copy;
        InsertVertex(copy, nullptr, 0);
        if (v == other.selectedVertex) selectedVertex = copy;
        v = v->next;
    } while (v != other.firstVertex);
}

void LineObject::InsertVertex(LineVertex* vertex, LineVertex* after, int updateNeighbours) {
    if (!firstVertex) {
        vertex->next = vertex->prev = vertex;
        firstVertex = vertex;
        return;
    }
    // The vertex before the first is the last one, so a null position appends to the path.
    if (!after) after = firstVertex->prev;
    vertex->prev = after;
    vertex->next = after->next;
    after->next->prev = vertex;
    after->next = vertex;
    // The second vertex leaves all handles as they are; reworking them starts with the third.
    if (firstVertex->next->next == firstVertex) return;  // two vertices
    UpdateHandles(vertex, 0);
    if (updateNeighbours) {
        // An automatic vertex takes its handles from the positions of its neighbours, so a new
        // neighbour changes them. The other kinds do not depend on their neighbours.
        if (vertex->prev->kind == kVertexAutomatic) UpdateHandles(vertex->prev, 0);
        if (vertex->next->kind == kVertexAutomatic) UpdateHandles(vertex->next, 0);
    }
}

LineVertex* LineObject::AddVertex(double x, double y, LineVertex* after, int refit) {
    LineVertex* v = NewVertex(x, y);
    if (!v) return nullptr;
    // A vertex placed within a segment takes over the bend of that segment's two ends, and one
    // appended to the path is curved on both sides. This is read before the insertion, after which
    // after->next would be the new vertex itself.
    v->inCurved = after ? after->outCurved : 1;
    v->outCurved = after ? after->next->inCurved : 1;
    InsertVertex(v, after, 1);
    if (refit) FitBoundsToVertices();
    return v;
}

int LineObject::DeleteVertex(LineVertex* vertex, int updateNeighbours) {
    // Previous and next are the same vertex in a ring of one or two, so a path never drops below
    // two vertices this way.
    if (!vertex || vertex->prev == vertex->next) return 0;
    // The selection and the start of the ring must let go of the vertex before it is deleted.
    if (selectedVertex == vertex) selectedVertex = nullptr;
    if (firstVertex == vertex) firstVertex = vertex->next;
    LineVertex* prev = vertex->prev;
    LineVertex* next = vertex->next;
    prev->next = next;
    next->prev = prev;
    delete vertex;
    if (updateNeighbours) {
        if (prev->kind == kVertexAutomatic) UpdateHandles(prev, 0);
        if (next->kind == kVertexAutomatic) UpdateHandles(next, 0);
    }
    FitBoundsToVertices();
    return 1;
}

int LineObject::MergeIntoNext(LineVertex* vertex, int updateNeighbours) {
    if (!vertex || vertex->prev == vertex->next) return 0;
    LineVertex* next = vertex->next;
    // The next vertex inherits the incoming handle, so the segment before the deleted vertex still
    // arrives with its old bend.
    next->inCurved = vertex->inCurved;
    next->inX = vertex->inX;
    next->inY = vertex->inY;
    return DeleteVertex(vertex, updateNeighbours);
}

int LineObject::SetVertexKind(LineVertex* vertex, int32_t kind) {
    if (!vertex) return 0;
    vertex->kind = kind;
    // These kinds hold the two handles in line, so both sides have to be curved. Corner and
    // automatic vertices keep the flags they had.
    if (kind == kVertexSymmetric || kind == kVertexSmooth) vertex->inCurved = vertex->outCurved = 1;
    UpdateHandles(vertex, 0);
    FitBoundsToVertices();
    return 1;
}

int LineObject::OpenPath(LineVertex* vertex) {
    if (!closed) return 0;
    // The given vertex becomes the start, so the cut falls on the segment that led into it. With
    // null the path opens between its last and first vertex.
    if (vertex) firstVertex = vertex;
    closed = 0;
    TouchGeometry();
    return 1;
}

int LineObject::ClosePath(int join) {
    if (closed) return 0;
    // Set before the handles are reworked, because UpdateHandles reads it to tell whether the two
    // ends are neighbours.
    closed = 1;
    if (join && firstVertex) {
        LineVertex* head = firstVertex;
        LineVertex* last = head->prev;
        // Ends that differ by 1e-6 or more on either axis stay two vertices joined by a new
        // segment. Closer ends are merged, with the first vertex taking over the last one's
        // incoming handle.
        if (std::fabs(head->x - last->x) >= 1e-6 || std::fabs(head->y - last->y) >= 1e-6) {
            UpdateHandles(head, 0);
            UpdateHandles(last, 0);
            FitBoundsToVertices();
        } else {
            MergeIntoNext(last, join);
        }
    }
    TouchGeometry();
    return 1;
}

int LineObject::InsertVertexAtPoint(POINT point) {
    double x, y, t;
    {
        // The transform is gone before AddVertex refits the frame it was made from.
        ObjectTransform transform(*this, 0, 1.0);
        transform.MapPointBack(point, &x, &y);
    }
    LineVertex* start = FindSegmentAt(x, y, &t);
    if (!start) return 0;
    LineVertex* v = AddVertex(x, y, start, 1);
    if (!v) return 0;
    selectedVertex = v;
    return 1;
}

int LineObject::IsSegmentCurved(const LineVertex* vertex) const {
    return vertex && (vertex->outCurved || vertex->next->inCurved) ? 1 : 0;
}

int LineObject::StraightenSegment(LineVertex* vertex) {
    if (!IsSegmentCurved(vertex)) return 0;
    vertex->outCurved = 0;
    vertex->next->inCurved = 0;
    // The curved flags steer the direction of automatic handles, so both ends are reworked before
    // the frame is fitted.
    UpdateHandles(vertex, 0);
    UpdateHandles(vertex->next, 0);
    FitBoundsToVertices();
    return 1;
}

int LineObject::CurveSegment(LineVertex* vertex) {
    if (!vertex || IsSegmentCurved(vertex)) return 0;
    vertex->outCurved = 1;
    vertex->next->inCurved = 1;
    UpdateHandles(vertex, 0);
    UpdateHandles(vertex->next, 0);
    FitBoundsToVertices();
    return 1;
}

int LineObject::SetFromPoints(const POINT* points, const uint8_t* straightFlags, int count, int closePath,
                              int refit) {
    if (!points || count < 2 || count > kMaxLineVertices) return 0;
    ResetVertices();
    fill.present = closePath ? 1 : 0;
    // Has to follow ResetVertices, which clears it.
    closed = closePath ? 1 : 0;
    geometry.rotation = 0;
    geometry.flipHorizontal = geometry.flipVertical = 0;
    RECT box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    // A box without width or height would divide by zero below, so it grows by one unit on either
    // side.
    const bool narrow = box.right - box.left < 1, flat = box.bottom - box.top < 1;
    if (narrow) --box.left, ++box.right;
    if (flat) --box.top, ++box.bottom;
    SetBounds(box);
    const double w = double(box.right) - box.left, h = double(box.bottom) - box.top;
    for (int i = 0; i < count; ++i) {
        // Scales the box to -1 to 1: in a box from 100 to 300 a point at 150 becomes -0.5.
        double x = (points[i].x - box.left) * 2 / w - 1, y = (points[i].y - box.top) * 2 / h - 1;
        // On a widened axis every point would land at 0, so it takes the other coordinate and the
        // path runs from corner to corner. The points (10, 5) and (10, 25) give a box from 9 to 11
        // and the vertices (-1, -1) and (1, 1).
        if (narrow && flat) x = y = 0;
        else if (narrow) x = y;
        else if (flat) y = x;
        LineVertex* v = AddVertex(x, y, nullptr, 0);
        if (!v) break;
        // AddVertex makes an appended vertex curved on both sides; this undoes it. Without flags,
        // or with just two points, the whole path is straight.
        if (count == 2 || !straightFlags || straightFlags[i]) v->inCurved = v->outCurved = 0;
    }
    if (refit) FitBoundsToVertices();
    TouchGeometry();
    return 1;
}

int LineObject::GetVertexPoints(POINT* points, int capacity, int* closedOut) const {
    if (closedOut) *closedOut = closed;
    // On entry the first point holds the width and height to scale to, and the loop overwrites it.
    // With a width of 200 a vertex at x 0.5 comes out at 150.
    const double w = capacity > 0 ? points[0].x : 0, h = capacity > 0 ? points[0].y : 0;
    int n = 0;
    if (const LineVertex* v = firstVertex) {
        do {
            if (n < capacity) {
                points[n].x = LONG((v->x + 1) * w / 2);
                points[n].y = LONG((v->y + 1) * h / 2);
            }
            // Counts past the capacity too, so the result tells how much room the whole path
            // needs.
            ++n;
            v = v->next;
        } while (v != firstVertex);
    }
    return n;
}

int LineObject::GetStartCorner() const {
    int corner = 0;
    if (firstVertex) {
        // Bit 0 stands for the left half and bit 1 for the top half, and a flip toggles its bit. A
        // start at (-1, -1) gives 3, and with a horizontal flip 2, the top right. Rotation plays
        // no part.
        if (firstVertex->x < 0) corner |= 1;
        if (firstVertex->y < 0) corner |= 2;
    }
    if (geometry.flipHorizontal) corner ^= 1;
    if (geometry.flipVertical) corner ^= 2;
    return corner;
}

// ---- handles and bounds -------------------------------------------------

void LineObject::UpdateHandles(LineVertex* v, int fromIn) {
    if (!v) return;
    const double px = v->x, py = v->y;
    if (v->kind == kVertexCorner) return;
    if (v->kind == kVertexSymmetric || v->kind == kVertexSmooth) {
        // One handle leads and the other is turned to the opposite side of the vertex; fromIn
        // picks the incoming one as leader. It has no effect on automatic vertices.
        double* fromX = fromIn ? &v->inX : &v->outX;
        double* fromY = fromIn ? &v->inY : &v->outY;
        double* toX = fromIn ? &v->outX : &v->inX;
        double* toY = fromIn ? &v->outY : &v->inY;
        double dx = *fromX - px, dy = *fromY - py;
        if (v->kind == kVertexSmooth) {
            const double to = Length(*toX - px, *toY - py), from = Length(dx, dy);
            // A smooth vertex keeps the follower's own length. A leader at (0.3, 0.4) from the
            // vertex and a follower of length 1 give a scale of 2 and put the follower at (-0.6,
            // -0.8). A follower without length takes the leader's, and a leader without length
            // draws the follower onto the vertex.
            const double scale = to < 1e-6 ? 1 : from < 1e-6 ? 0 : to / from;
            dx *= scale;
            dy *= scale;
        }
        *toX = px - dx;
        *toY = py - dy;
        return;
    }
    // At the ends of an open path the ring still links to the far end, which is no neighbour; the
    // vertex itself stands in for it.
    const bool hasPrev = v != firstVertex || closed;
    const bool hasNext = v->next != firstVertex || closed;
    const double nx = hasNext ? v->next->x : px, ny = hasNext ? v->next->y : py;
    const double rx = hasPrev ? v->prev->x : px, ry = hasPrev ? v->prev->y : py;
    // With both sides curved the handles run parallel to the line between the neighbours. With one
    // side straight they follow that straight segment, so the curve meets it without a kink.
    const double dx = (v->inCurved ? nx : px) - (v->outCurved ? rx : px);
    const double dy = (v->inCurved ? ny : py) - (v->outCurved ? ry : py);
    const double c = Length(dx, dy), m = Length(nx - rx, ny - ry);
    // Each handle is 0.4 of the way to its neighbour, but at most 0.2 of the distance between the
    // neighbours. With neighbours at -1 and 0.5 on one axis and the vertex at 0, the limit is 0.3,
    // so the lengths are 0.3 in and 0.2 out.
    const double lenIn = std::fmin(0.2 * m, 0.4 * Length(px - rx, py - ry));
    const double lenOut = std::fmin(0.2 * m, 0.4 * Length(px - nx, py - ny));
    // Since c is at least as large as either component, this test also keeps the division away
    // from zero.
    if (std::fabs(dx) > 1e-6) {
        v->inX = px - dx * lenIn / c;
        v->outX = px + dx * lenOut / c;
    } else {
        v->inX = v->outX = px;
    }
    if (std::fabs(dy) > 1e-6) {
        v->inY = py - dy * lenIn / c;
        v->outY = py + dy * lenOut / c;
    } else {
        v->inY = v->outY = py;
    }
}

void LineObject::GetVertexBounds(RECT* rect) const {
    *rect = {0, 0, 0, 0};
    const LineVertex* v = firstVertex;
    if (!v) return;
    ObjectTransform t(*this, 0, 1.0);
    bool first = true;
    auto add = [&](double x, double y) {
        const POINT p = t.MapPoint(x, y);
        if (first) {
            *rect = {p.x, p.y, p.x, p.y};
            first = false;
            return;
        }
        rect->left = std::min(rect->left, p.x);
        rect->top = std::min(rect->top, p.y);
        rect->right = std::max(rect->right, p.x);
        rect->bottom = std::max(rect->bottom, p.y);
    };
    do {
        add(v->x, v->y);
        // A Bezier curve stays within the hull of its control points, so taking in the handles
        // covers the curve, though the box may be larger than the curve itself.
        if (InUseIn(v)) add(v->inX, v->inY);
        if (InUseOut(v)) add(v->outX, v->outY);
        v = v->next;
    } while (v != firstVertex);
}

void LineObject::FitBoundsToVertices() {
    if (!firstVertex) return;
    RECT box;
    GetVertexBounds(&box);
    // A frame without width or height could not be mapped back, so it is widened by one unit on
    // either side.
    if (box.right == box.left) --box.left, ++box.right;
    if (box.bottom == box.top) --box.top, ++box.bottom;
    // Rotation and flips are baked into the vertices: each goes through the
    // old transform to the page and back through the new one.
    AffineMapping* before = NewObjectMapping(geometry, 1.0);
    // Nothing has been changed up to here, so a failure leaves the object as it was.
    if (!before) return;
    SetFrame(box.left, box.top, box.right, box.bottom);
    geometry.rotation = 0;
    geometry.flipHorizontal = geometry.flipVertical = 0;
    {
        ObjectTransform after(*this, 0, 1.0);
        auto remap = [&](double* x, double* y) {
            double dx = *x, dy = *y;
            before->Apply(&dx, &dy);
            after.MapPointBack({LONG(RoundToNearest(dx)), LONG(RoundToNearest(dy))}, x, y);
        };
        LineVertex* v = firstVertex;
        do {
            // Asked before the point is remapped, while the point and its handles are still in the
            // same coordinates.
            const bool in = InUseIn(v), out = InUseOut(v);
            remap(&v->x, &v->y);
            if (in) remap(&v->inX, &v->inY);
            if (out) remap(&v->outX, &v->outY);
            v = v->next;
        } while (v != firstVertex);
    }
    delete before;
    RecomputeGeometry();
    TouchGeometry();
}

int LineObject::HitTestSegment(double x, double y, const LineVertex* v, double* t, double* distance) const {
    // The segment that would close an open path is not there to be hit.
    if (!v || (!closed && v->next == firstVertex)) return 0;
    double p[8];
    SegmentPoints(v, p);
    double minX = p[0], maxX = p[0], minY = p[1], maxY = p[1];
    for (int i = 2; i < 8; i += 2) {
        minX = std::fmin(minX, p[i]), maxX = std::fmax(maxX, p[i]);
        minY = std::fmin(minY, p[i + 1]), maxY = std::fmax(maxY, p[i + 1]);
    }
    // A cheap first test in the object's own coordinates, against the box around the four control
    // points. The distance itself is measured on the page.
    if (x < minX || x > maxX || y < minY || y > maxY) return 0;
    ObjectTransform tr(*this, 0, 1.0);
    const POINT at = tr.MapPoint(x, y);
    POINT q[4];
    for (int i = 0; i < 4; ++i) q[i] = tr.MapPoint(p[2 * i], p[2 * i + 1]);
    const POINT c0 = tr.MapPoint(minX, minY), c1 = tr.MapPoint(maxX, maxY);
    const double ddx = double(c1.x) - c0.x, ddy = double(c1.y) - c0.y;
    // About one sample for each page unit of the box's diagonal, so a box of 30 by 40 gives 51.
    // The limit of 1 << 20 bounds the work for huge objects, and there is at least one sample, so
    // best is always set.
    const int64_t steps = int64_t(RoundToNearest(std::sqrt(ddx * ddx + ddy * ddy))) + 1;
    const int n = int(std::min<int64_t>(steps, 1 << 20));
    double best = -1, bestT = 0;
    for (int i = 0; i < n; ++i) {
        const double s = double(i) / n, r = 1 - s;
        // The weights of a cubic Bezier curve, which add up to 1; halfway along they are 0.125,
        // 0.375, 0.375 and 0.125.
        const double a = r * r * r, b = 3 * s * r * r, c = 3 * s * s * r, d = s * s * s;
        const double bx = a * q[0].x + b * q[1].x + c * q[2].x + d * q[3].x;
        const double by = a * q[0].y + b * q[1].y + c * q[2].y + d * q[3].y;
        const double dist = (bx - at.x) * (bx - at.x) + (by - at.y) * (by - at.y);
        if (best < 0 || dist < best) best = dist, bestT = s;
    }
    *t = bestT;
    *distance = std::sqrt(best);
    return 1;
}

LineVertex* LineObject::FindSegmentAt(double x, double y, double* t) const {
    // The handle size is the reach: a segment at that distance or farther is not found. Of two
    // equally near segments the earlier in the ring wins.
    double best = GetHandleSize();
    LineVertex* found = nullptr;
    *t = 0;
    LineVertex* v = firstVertex;
    if (!v) return nullptr;
    do {
        double segmentT, distance;
        if (HitTestSegment(x, y, v, &segmentT, &distance) && distance < best) {
            best = distance;
            found = v;
            *t = segmentT;
        }
        v = v->next;
    } while (v != firstVertex);
    return found;
}

void SnapToOctant(POINT reference, POINT* point) {
    int32_t dx = point->x - reference.x, dy = point->y - reference.y;
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1) return;
    // The arguments are swapped, so the angle is measured from the vertical axis: 0 and 4 are
    // vertical, 2 is horizontal and odd values are diagonal. From (0, 0), the point (100, 30)
    // rounds to 2 and becomes (100, 0), while (100, 60) rounds to 1 and becomes (80, 80).
    const int k = RoundToNearest(std::fabs(std::atan2(double(dx), double(dy))) / kPi * 4);
    if (k == 0 || k == 4) {
        dx = 0;
    } else if (k == 2) {
        dy = 0;
    } else {
        const int32_t m = (std::abs(dx) + std::abs(dy)) / 2;
        dx = dx > 0 ? m : -m;
        dy = dy > 0 ? m : -m;
    }
    point->x = reference.x + dx;
    point->y = reference.y + dy;
}

// ---- outline ------------------------------------------------------------

int LineObject::HasLineEnds() const { return closed ? 0 : 1; }

int LineObject::BuildPath(PathBuilder* b, int) const {
    if (const LineVertex* v = firstVertex) {
        b->MoveTo(v->x, v->y);
        do {
            const LineVertex* w = v->next;
            if (w == firstVertex && !closed) break;
            // An end that is not curved uses its own vertex as control point, which matches the
            // curve SegmentPoints gives to hit testing.
            if (v->outCurved && w->inCurved) b->CurveTo(v->outX, v->outY, w->inX, w->inY, w->x, w->y);
            else if (v->outCurved) b->CurveTo(v->outX, v->outY, w->x, w->y, w->x, w->y);
            else if (w->inCurved) b->CurveTo(v->x, v->y, w->inX, w->inY, w->x, w->y);
            else b->LineTo(w->x, w->y);
            v = w;
        } while (v != firstVertex);
        if (closed) b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

int LineObject::GetConnectionPoint(int i, double* x, double* y) const {
    const LineVertex* v = VertexAt(i);
    if (!v) return 0;
    *x = v->x;
    *y = v->y;
    return 1;
}

// ---- point editing --------------------------------------------------------

void LineObject::BeginTracking(const DragState& mouse) {
    // Selects the first vertex in ring order that lies near the mouse. A miss keeps the earlier
    // selection.
    if (HostIsReadOnly() || !firstVertex) return;
    ObjectTransform t(*this, 0, 1.0);
    const POINT at = {mouse.x, mouse.y};
    LineVertex* v = firstVertex;
    do {
        if (IsPointNearPoint(t.MapPoint(v->x, v->y), at, 0)) {
            if (v != selectedVertex) {
                selectedVertex = v;
                Invalidate();
            }
            return;
        }
        v = v->next;
    } while (v != firstVertex);
}

void LineObject::EndTracking() {
    // DragHandle leaves the frame alone, so the mapping between mouse and path holds still during
    // the drag and the fit is done once here.
    if (verticesMoved) {
        FitBoundsToVertices();
        verticesMoved = 0;
    }
    Invalidate();
}

void LineObject::HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) {
    Shape::HitTestHandles(drag, hit, showExtras);
    // An adjust handle found by the base test wins over the path.
    if (!showExtras || hit->kind == kTrackAdjust || !firstVertex) return;
    const POINT at = {drag.x, drag.y};
    {
        ObjectTransform t(*this, 0, 1.0);
        auto isNear = [&](double x, double y) { return IsPointNearPoint(t.MapPoint(x, y), at, 0) != 0; };
        LineVertex* v = firstVertex;
        do {
            int32_t kind = kTrackNothing;
            // Handles can be grabbed only on the selected vertex, and they are tried before its
            // point, so a handle lying on the vertex can still be pulled out.
            if (v == selectedVertex && v->kind != kVertexAutomatic) {
                if (InUseIn(v) && isNear(v->inX, v->inY)) kind = kTrackVertexIn;
                else if (InUseOut(v) && isNear(v->outX, v->outY)) kind = kTrackVertexOut;
            }
            if (!kind && isNear(v->x, v->y)) kind = kTrackVertex;
            if (kind) {
                hit->kind = kind;
                hit->object = this;
                hit->vertex = v;
                return;
            }
            v = v->next;
        } while (v != firstVertex);
        double x, y, segmentT;
        t.MapPointBack(at, &x, &y);
        // Segments come after all the vertices; otherwise the path running through a vertex would
        // hide it.
        if (LineVertex* start = FindSegmentAt(x, y, &segmentT)) {
            hit->kind = kTrackSegment;
            hit->object = this;
            hit->vertex = start;
            return;
        }
    }
    // The path was not hit, so the base test runs once more from a cleared kind.
    hit->kind = kTrackNothing;
    Shape::HitTestHandles(drag, hit, showExtras);
}

int LineObject::DragHandle(const ObjectHit& hit, const DragState& drag) {
    LineVertex* v = hit.vertex;
    // Relies on the vertex and handle kinds being consecutive values. Any other drag drops the
    // vertex selection and goes to the base class.
    if (hit.object != this || !v || hit.kind < kTrackVertex || hit.kind > kTrackVertexOut) {
        selectedVertex = nullptr;
        return Shape::DragHandle(hit, drag);
    }
    ObjectTransform t(*this, 0, 1.0);
    POINT target = {drag.x, drag.y};
    if (drag.shift) {
        // With shift held, a vertex snaps to directions from the previous vertex and a handle to
        // directions from its own vertex.
        const LineVertex* reference = hit.kind == kTrackVertex ? v->prev : v;
        SnapToOctant(t.MapPoint(reference->x, reference->y), &target);
    }
    double x, y;
    t.MapPointBack(target, &x, &y);
    if (hit.kind == kTrackVertexIn) {
        v->inX = x, v->inY = y;
        UpdateHandles(v, 1);
    } else if (hit.kind == kTrackVertexOut) {
        v->outX = x, v->outY = y;
        UpdateHandles(v, 0);
    } else {
        const double dx = x - v->x, dy = y - v->y;
        v->x = x, v->y = y;
        // The handles are stored as positions, not offsets, so they have to move along with the
        // vertex. An automatic vertex works them out afresh.
        if (v->kind != kVertexAutomatic) {
            v->inX += dx, v->inY += dy;
            v->outX += dx, v->outY += dy;
        } else {
            UpdateHandles(v, 0);
        }
        if (v->prev->kind == kVertexAutomatic) UpdateHandles(v->prev, 0);
        if (v->next->kind == kVertexAutomatic) UpdateHandles(v->next, 0);
    }
    // Tells EndTracking that the frame has to be fitted again.
    verticesMoved = 1;
    TouchGeometry();
    return 1;
}

// ---- editing marks ----------------------------------------------------------

void LineObject::DrawVertexHandles(DeviceContext* dc) const {
    const LineVertex* v = selectedVertex;
    if (!v || v->kind == kVertexAutomatic) return;
    PenObject* pen = CreatePenObject(0, 1, 0xFF0000);
    if (!pen) return;
    BrushObject* oldBrush = SetDCBrush(dc, GetStockBrush(4));
    PenObject* oldPen = SetDCPen(dc, pen);
    ObjectTransform t(*this, 0, 1.0);
    const POINT at = t.MapPoint(v->x, v->y);
    auto handle = [&](double x, double y) {
        const POINT p = t.MapPoint(x, y);
        MoveToLogical(dc, at.x, at.y);
        LineToLogical(dc, p.x, p.y);
        DrawMark(dc, p);
    };
    if (InUseIn(v)) handle(v->inX, v->inY);
    if (InUseOut(v)) handle(v->outX, v->outY);
    // The old pen goes back before the new one is destroyed, so the device context is not left
    // holding a dead pen.
    SetDCPen(dc, oldPen);
    SetDCBrush(dc, oldBrush);
    DestroyPen(pen);
}

void LineObject::DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) {
    Shape::DrawSelectionFrame(request, showExtras);
    DeviceContext* dc = request.dc;
    if (!showExtras || !dc || !firstVertex) return;
    BrushObject* oldBrush = SetDCBrush(dc, GetStockBrush(5));
    PenObject* oldPen = SetDCPen(dc, GetStockPen(21));
    {
        ObjectTransform t(*this, 0, 1.0);
        const LineVertex* v = firstVertex;
        do {
            DrawMark(dc, t.MapPoint(v->x, v->y));
            v = v->next;
        } while (v != firstVertex);
    }
    SetDCPen(dc, oldPen);
    SetDCBrush(dc, oldBrush);
    DrawVertexHandles(dc);
}

void LineObject::DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) {
    const LineVertex* v = selectedVertex;
    // While a vertex or handle is dragged, the lines from the selected vertex to its handles join
    // the outline. An automatic vertex shows none, as its handles cannot be dragged.
    if (dc && hit && hit->kind >= kTrackVertex && hit->kind <= kTrackVertexOut && v && v->kind != kVertexAutomatic) {
        ObjectTransform t(*this, 0, 1.0);
        ShapePath path;
        path.subdivide = 0;
        const POINT at = t.MapPoint(v->x, v->y);
        auto add = [&](double x, double y) {
            const POINT p = t.MapPoint(x, y);
            path.MoveTo(at.x, at.y);
            path.LineTo(p.x, p.y);
        };
        if (InUseIn(v)) add(v->inX, v->inY);
        if (InUseOut(v)) add(v->outX, v->outY);
        if (path.count) DrawXorPath(dc, path, 255, 2);
    }
    Shape::DrawOutline(dc, hit, drag);
}
