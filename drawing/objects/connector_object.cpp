/*
 * Routes and paints a line between two ends, each free or glued to a connection site of another
 * object. Route fixes the end points, looks for the cheapest right-angled way between them and
 * stores the result as a frame (rotation, flips, bounds) plus one adjust value per bend. BuildPath
 * and the handles work from that stored form, in frame units where the start is (-1, -1) and the
 * end (1, 1). Gluing, dragging an end and changing the type all finish with Route; Detach just
 * clears ends and leaves the line as it lies.
 */
#include "drawing/objects/connector_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "drawing/host/drawing_host.h"
#include "drawing/objects/factory_clone.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/selection_handles.h"
#include "shapes/shape_factory.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kHalfPi = 1.570796326795;
constexpr int32_t kEndTolerance = 8;
constexpr int kMaxRoutes = 13;

// Directions are cells of a 3 by 3 grid, numbered row by row: 3 is the middle of the left side, 5
// the middle of the right.
bool FacesSideways(int32_t d) { return d == 3 || d == 5; }

// Moves the point past the side it heads for and leaves the other coordinate alone, so a route
// stays right-angled.
void OffsetFromRect(POINT* p, const RECT& r, int32_t dx, int32_t dy, int32_t margin) {
    if (dx > 0) p->x = r.right + margin;
    if (dx < 0) p->x = r.left - margin;
    if (dy > 0) p->y = r.bottom + margin;
    if (dy < 0) p->y = r.top - margin;
}

int32_t Manhattan(POINT a, POINT b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// The Manhattan length of a route's segments after its first.
int32_t LaterLength(const EscapeRoute& r) {
    int32_t n = 0;
    // Starting at 2 leaves out the stretch from points[0] to points[1]; routes of one or two
    // points give 0.
    for (int i = 2; i < r.pointCount; ++i) n += Manhattan(r.points[i - 1], r.points[i]);
    return n;
}

// Whether a route's last segment is horizontal; a one-point route says nothing.
int LastSegmentHorizontal(const EscapeRoute& r) {
    if (r.pointCount < 2) return -1;
    return r.points[r.pointCount - 1].y == r.points[r.pointCount - 2].y ? 1 : 0;
}

}  // namespace

ConnectorObject::ConnectorObject() {
    typeCode = kTypeConnectorFirst;
    fill.present = 0;
}

ConnectorObject::~ConnectorObject() = default;

ConnectorObject* AsConnector(DrawObject* object) { return dynamic_cast<ConnectorObject*>(object); }
const ConnectorObject* AsConnector(const DrawObject* object) { return dynamic_cast<const ConnectorObject*>(object); }

DrawObject* ConnectorObject::Clone() const { return CloneThroughFactory(*this); }

// The copy stays glued to the same objects as the original until its ends are detached or
// replaced.
void ConnectorObject::CopyFrom(const ConnectorObject& other) {
    Shape::CopyFrom(other);
    typeCode = other.typeCode;
    bendCount = other.bendCount;
    ends[0] = other.ends[0];
    ends[1] = other.ends[1];
}

// ---- adjust values and handles --------------------------------------------

int ConnectorObject::GetHandleCount() const { return bendCount; }

void ConnectorObject::SetAdjust(int i, double value) {
    if (i >= 0 && i < kShapeAdjustCount) adjusts[i] = value;
}

void ConnectorObject::GetHandlePosition(int i, double* x, double* y) const {
    if (i < 0 || i >= kShapeAdjustCount) {
        *x = *y = 0;
        return;
    }
    // Even bends hold an x, odd ones a y; the missing coordinate is the middle between the
    // neighbouring values, with -1 before the first bend and 1 after the last. With two bends of
    // 0.2 and -0.4, handle 0 lies at (0.2, -0.7) and handle 1 at (0.6, -0.4).
    const double prev = i == 0 ? -1 : adjusts[i - 1];
    const double next = i + 1 >= bendCount || i + 1 >= kShapeAdjustCount ? 1 : adjusts[i + 1];
    if (i % 2 == 0) {
        *x = adjusts[i];
        *y = (prev + next) / 2;
    } else {
        *x = (prev + next) / 2;
        *y = adjusts[i];
    }
}

// The coordinate that follows from the neighbours is dropped, so a handle slides along one axis.
void ConnectorObject::SetHandlePosition(int i, double x, double y) { SetAdjust(i, i % 2 == 0 ? x : y); }

// Gets the default for one bend by routing afresh, reading that bend's handle and then putting the
// other values and the count back. If the fresh route has fewer bends than i needs, the old value
// stays.
void ConnectorObject::ResetAdjust(int i) {
    if (i < 0 || i >= bendCount) return;
    double saved[kShapeAdjustCount];
    std::copy(adjusts, adjusts + kShapeAdjustCount, saved);
    const int32_t savedCount = bendCount;
    Route(nullptr);
    double x = 0, y = 0;
    const bool have = i < bendCount;
    if (have) GetHandlePosition(i, &x, &y);
    std::copy(saved, saved + kShapeAdjustCount, adjusts);
    bendCount = savedCount;
    if (have) SetHandlePosition(i, x, y);
}

void ConnectorObject::GetGeometryDescriptor(GeometryDescriptor* descriptor) const { descriptor->hasLineEnds = 1; }

void ConnectorObject::AdjustPartAttributes(FillAttributes* f, LineAttributes*, int) const { f->present = 0; }

int ConnectorObject::GetConnectionSite(int32_t, POINT*, int32_t*) const { return 0; }

// Adjust values may lie outside -1 to 1, which carries the line beyond its frame, so the box is
// widened to take in each handle.
void ConnectorObject::GetExtendedBounds(RECT* out) const {
    GetBounds(out);
    ObjectTransform t(*this, 0, 1.0);
    for (int i = 0; i < bendCount; ++i) {
        double x, y;
        GetHandlePosition(i, &x, &y);
        const POINT p = t.MapPoint(x, y);
        out->left = std::min(out->left, p.x);
        out->top = std::min(out->top, p.y);
        out->right = std::max(out->right, p.x);
        out->bottom = std::max(out->bottom, p.y);
    }
}

// ---- the path -------------------------------------------------------------

int ConnectorObject::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(-1, -1);
    if (typeCode == kTypeConnectorFirst) {
        b->LineTo(1, 1);
    } else {
        double px = -1, py = -1;
        bool horizontal = true;
        // The clamp keeps the loop within the possible bends even if the stored count is out of
        // range.
        const int n = std::clamp(bendCount, 0, kMaxConnectorBends);
        // The extra pass at i == n runs to the end point (1, 1). With no bends it is the single
        // pass, and an elbow connector becomes one corner at (1, -1).
        for (int i = 0; i <= n; ++i) {
            double hx = 1, hy = 1;
            if (i < n) GetHandlePosition(i, &hx, &hy);
            if (typeCode == kTypeConnectorLast) {
                // Each curve leaves along the current direction and arrives across it, so
                // consecutive curves meet without a kink.
                const double k = kQuarterArcFactor;
                if (horizontal)
                    b->CurveTo(px + (hx - px) * k, py, hx, hy + (py - hy) * k, hx, hy);
                else
                    b->CurveTo(px, py + (hy - py) * k, hx + (px - hx) * k, hy, hx, hy);
            } else {
                // With one bend at 0 the points are (-1, -1), (0, -1), (0, 0), (0, 1) and (1, 1):
                // the handle lies in the middle of the upright leg.
                if (horizontal) b->LineTo(hx, py);
                else b->LineTo(px, hy);
                b->LineTo(hx, hy);
            }
            px = hx, py = hy;
            horizontal = !horizontal;
        }
    }
    b->EndPart();
    return 1;
}

// ---- gluing ---------------------------------------------------------------

int FindNearestSite(const DrawObject* object, POINT* point, int32_t* siteOut) {
    // Sites are numbered from 0 without gaps as far as this search goes: it stops at the first
    // index that fails. On a tie the lower index wins, and when there is no site at all neither
    // the point nor the index is written.
    POINT best;
    if (!object || !object->GetConnectionSite(0, &best, nullptr)) return 0;
    int32_t bestIndex = 0, bestDistance = Manhattan(best, *point);
    POINT p;
    for (int32_t i = 1; i < 4096 && object->GetConnectionSite(i, &p, nullptr); ++i) {
        const int32_t d = Manhattan(p, *point);
        if (d < bestDistance) bestDistance = d, bestIndex = i, best = p;
    }
    *siteOut = bestIndex;
    *point = best;
    return 1;
}

POINT ConnectorObject::EndPoint(int i) const {
    // Grid points 0 and 8 are opposite corners of the frame, mapped through its rotation and
    // flips; Route chooses those so that the corners fall on the start and the end.
    ObjectTransform t(*this, 0, 0);
    return t.MapGridPoint(i == 0 ? 0 : 8);
}

// Snaps each point to the nearest site of its object, in the caller's array too. A null object, or
// one without sites, leaves that end free at the given point.
void ConnectorObject::AttachEnds(POINT points[2], DrawObject* objects[2]) {
    for (int i = 0; i < 2; ++i) {
        int32_t site = 0;
        if (FindNearestSite(objects[i], &points[i], &site))
            ends[i] = {objects[i], site};
        else
            ends[i] = {nullptr, 0};
    }
    Route(points);
}

// Null releases both ends. The geometry is left alone, so a caller that wants a new route must ask
// for it.
int ConnectorObject::Detach(const DrawObject* object) {
    int changed = 0;
    for (ConnectorEnd& e : ends)
        if (e.object && (!object || e.object == object)) {
            e = {nullptr, 0};
            changed = 1;
        }
    return changed;
}

// A negative index checks both ends. Free ends and sites that no longer exist do not count as
// displaced, and a Manhattan distance of up to 10 is tolerated.
int ConnectorObject::IsEndDisplaced(int endIndex) const {
    for (int i = 0; i < 2; ++i) {
        if ((endIndex >= 0 && endIndex != i) || !ends[i].object) continue;
        POINT site;
        if (!ends[i].object->GetConnectionSite(ends[i].site, &site, nullptr)) continue;
        if (Manhattan(site, EndPoint(i)) > 10) return 1;
    }
    return 0;
}

void ConnectorObject::SetConnectorType(int32_t type) {
    if (type == typeCode) return;
    // The new type must be in place first, because Route reads it to decide whether there are
    // bends.
    typeCode = type;
    Route(nullptr);
    TouchGeometry();
}

void ConnectorObject::PickSiteTowardOtherEnd(int i) {
    const DrawObject* other = ends[1 - i].object;
    DrawObject* own = ends[i].object;
    if (!own || !other) return;  // without a target the current site stays
    POINT target;
    {
        ObjectTransform t(*other, 0, 0);
        // Grid point 4 is the centre of the other object.
        target = t.MapGridPoint(4);
    }
    POINT p;
    if (!own->GetConnectionSite(0, &p, nullptr)) {
        ends[i] = {nullptr, 0};
        return;
    }
    auto distance = [&](POINT q) {
        // Squares are taken in double, since coordinate differences squared can overflow 32 bits.
        const double dx = double(q.x) - target.x, dy = double(q.y) - target.y;
        return dx * dx + dy * dy;
    };
    int32_t best = 0;
    double bestDistance = distance(p);
    for (int32_t k = 1; k < 4096 && own->GetConnectionSite(k, &p, nullptr); ++k)
        if (distance(p) < bestDistance) bestDistance = distance(p), best = k;
    ends[i].site = best;
}

void ConnectorObject::Reroute() {
    if (!ends[0].object || !ends[1].object) return;
    // On two different objects each end moves to the site nearest the other object's centre. On
    // one object that would be pointless, so the ends are just kept apart: both at site 0 puts the
    // second at 1, both at site 2 puts it at 0.
    if (ends[0].object != ends[1].object) {
        PickSiteTowardOtherEnd(0);
        PickSiteTowardOtherEnd(1);
    } else if (ends[0].site == ends[1].site) {
        const int32_t other = ends[0].site == 0 ? 1 : 0;
        if (ends[1].object->GetConnectionSite(other, nullptr, nullptr)) ends[1].site = other;
    }
    Route(nullptr);
    TouchGeometry();
}

void ConnectorObject::ReplaceGluedObject(DrawObject* old, DrawObject* replacement) {
    for (int i = 0; i < 2; ++i)
        if (ends[i].object == old) {
            ends[i].object = replacement;
            // When the other end is free there is no target and the old site number is kept; Route
            // then lowers it if the replacement has fewer sites.
            PickSiteTowardOtherEnd(i);
        }
    Route(nullptr);
}

// ---- routing ----------------------------------------------------------------

int BuildEscapeRoutes(int32_t x, int32_t y, int32_t d, const RECT* rect, EscapeRoute* routes, int32_t margin) {
    // A free end has no object to go around, so it may leave in any of the four directions from
    // its own point, all in the cheapest class.
    if (!rect) {
        static const int32_t kDirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int i = 0; i < 4; ++i) routes[i] = {1, 1, {{x, y}}, kDirs[i][0], kDirs[i][1], 0};
        return 4;
    }
    // Splits the grid index into a direction: 5 gives (1, 0), to the right, and 1 gives (0, -1),
    // upward.
    int32_t dx = d % 3 - 1, dy = d / 3 - 1;
    EscapeRoute base = {1, 2, {{x, y}, {x, y}}, dx, dy, 0};
    OffsetFromRect(&base.points[1], *rect, dx, dy, margin);
    int n = 0;
    routes[n++] = base;
    EscapeRoute work = base;
    // Walks around the rectangle, three quarter turns one way and then, from the base again, three
    // the other way. Each step yields two routes, so the total is 1 + 6 * 2 = 13, which is what
    // kMaxRoutes must hold. Leaving the right side of (0, 0, 100, 50) at (100, 25) with margin m,
    // the first walk passes (100 + m, 25), (100 + m, 50 + m), (-m, 50 + m) and (-m, -m).
    for (int j = 0; j < 6; ++j) {
        const int32_t s = j < 3 ? 1 : -1;
        if (j == 3) work = base;
        const int32_t ndx = -s * work.dirY, ndy = s * work.dirX;
        work.dirX = ndx, work.dirY = ndy;
        work.turnClass = uint8_t(j % 3 + 2);
        // This version turns before clearing the next corner, so it may bend only away from the
        // rectangle; the one pushed below has passed the corner and takes the other side.
        work.turn = -s;
        routes[n++] = work;
        if (work.pointCount >= 5) continue;
        POINT next = work.points[work.pointCount - 1];
        OffsetFromRect(&next, *rect, ndx, ndy, margin);
        work.points[work.pointCount++] = next;
        work.turn = s;
        routes[n++] = work;
    }
    return n;
}

// Answers the cost of joining two routes with one corner, or 0 when they cannot meet. A real cost
// is at least 2 * 65536, so 0 cannot be mistaken for one.
int32_t EvaluateRoutePair(const EscapeRoute& A, const EscapeRoute& B, POINT* junction) {
    if (A.turnClass + B.turnClass > 5) return 0;
    const POINT a = A.points[A.pointCount - 1], b = B.points[B.pointCount - 1];
    // The sign limits the side on which a route may bend, and turn 0 allows both. Heading down
    // with turn -1 gives 1, which rules out a partner heading right; turn 1 gives -1 and rules out
    // one heading left.
    const int32_t hA = A.turn * (A.dirX ? A.dirX : -A.dirY), hB = B.turn * (B.dirX ? B.dirX : -B.dirY);
    POINT j;
    if (A.dirX) {
        j = {b.x, a.y};
        // Parallel last directions have no single corner, so one route must run along x and the
        // other along y.
        if (B.dirY == A.dirY || A.dirX * hB > 0 || B.dirY * hA > 0) return 0;
        // The corner must lie ahead of both routes, or level with their last points; otherwise one
        // would have to double back.
        if ((A.dirX > 0 && b.x < a.x) || (A.dirX < 0 && b.x > a.x)) return 0;
        if ((B.dirY > 0 && a.y < b.y) || (B.dirY < 0 && a.y > b.y)) return 0;
    } else {
        j = {a.x, b.y};
        if (B.dirX == A.dirX || A.dirY * hB > 0 || B.dirX * hA > 0) return 0;
        if ((A.dirY > 0 && b.y < a.y) || (A.dirY < 0 && b.y > a.y)) return 0;
        if ((B.dirX > 0 && a.x < b.x) || (B.dirX < 0 && a.x > b.x)) return 0;
    }
    if (junction) *junction = j;
    // The turn classes weigh most: one class more costs as much as 65536 units of length. The
    // first stretch of each route is not counted.
    return (A.turnClass + B.turnClass) * 65536 + LaterLength(A) + std::abs(b.x - a.x) + std::abs(b.y - a.y) +
           LaterLength(B);
}

// Compares bounding boxes, which is exact for the upright and level segments Route passes;
// touching an edge counts.
int SegmentTouchesRect(POINT a, POINT b, const RECT& r) {
    if ((a.x < r.left && b.x < r.left) || (a.x > r.right && b.x > r.right)) return 0;
    if ((a.y < r.top && b.y < r.top) || (a.y > r.bottom && b.y > r.bottom)) return 0;
    return 1;
}

void ConnectorObject::Route(const POINT* points) {
    POINT E[2];
    int32_t d[2] = {0, 0};
    RECT R[2] = {};
    bool glued[2] = {false, false};
    // Taken before anything changes, since the end points come from the frame that is rewritten
    // further down.
    const POINT own[2] = {EndPoint(0), EndPoint(1)};
    for (int i = 0; i < 2; ++i) {
        if (DrawObject* o = ends[i].object) {
            o->GetBounds(&R[i]);
            // An object may have lost sites since it was glued, so the number is lowered until one
            // answers. If none does, the end becomes free. A glued end's site overrides the point
            // passed in.
            int32_t site = std::max(0, ends[i].site);
            while (site >= 0 && !o->GetConnectionSite(site, &E[i], &d[i])) --site;
            if (site >= 0) {
                ends[i].site = site;
                glued[i] = true;
                continue;
            }
            ends[i] = {nullptr, 0};
        }
        E[i] = points ? points[i] : own[i];
    }
    bool horizontal = false;
    POINT bends[kMaxConnectorBends];
    int bendsMade = 0;
    // A straight connector, or one whose ends coincide, has no bends and skips the search.
    if (typeCode == kTypeConnectorFirst || (E[0].x == E[1].x && E[0].y == E[1].y)) {
        horizontal = false;
    } else if (!glued[0] && !glued[1]) {
        // Two free ends get one bend halfway: from (0, 0) to (100, 40) it lies at (50, 20), and
        // the first leg is level because the width is larger.
        bends[bendsMade++] = {(E[0].x + E[1].x) / 2, (E[0].y + E[1].y) / 2};
        horizontal = std::abs(E[0].x - E[1].x) > std::abs(E[0].y - E[1].y);
    } else {
        EscapeRoute A[kMaxRoutes], B[kMaxRoutes];
        const int na = BuildEscapeRoutes(E[0].x, E[0].y, d[0], glued[0] ? &R[0] : nullptr, A, kConnectorMargin);
        const int nb = BuildEscapeRoutes(E[1].x, E[1].y, d[1], glued[1] ? &R[1] : nullptr, B, kConnectorMargin);
        int32_t best = 0;
        int ba = 0, bb = 0, sa = 0, sb = 0, ties = 0;
        POINT bestJ = {}, secondJ = {};
        for (int i = 0; i < na; ++i)
            for (int k = 0; k < nb; ++k) {
                POINT j;
                const int32_t score = EvaluateRoutePair(A[i], B[k], &j);
                if (!score) continue;
                if (!best || score < best) {
                    // Pairs that cost the same as the best are counted, and the last one's corner
                    // is remembered. The longest detours, class 4, do not take part.
                    best = score, ba = i, bb = k, bestJ = j, ties = 1;
                } else if (score == best && A[i].turnClass < 4 && B[k].turnClass < 4) {
                    ++ties, sa = i, sb = k, secondJ = j;
                }
            }
        (void)sa, (void)sb;
        // No pair fits, so the first leg follows the direction of a glued site where one faces
        // sideways. A level site paired with an upright one needs just a corner, and ends in line
        // need nothing; otherwise one middle bend is used.
        if (!best) {
            if (glued[0] && FacesSideways(d[0])) horizontal = true;
            else if (glued[1] && FacesSideways(d[1])) horizontal = true;
            else horizontal = std::abs(E[0].x - E[1].x) > std::abs(E[0].y - E[1].y);
            const bool two = glued[0] && glued[1] && FacesSideways(d[0]) != FacesSideways(d[1]);
            const bool inLine = horizontal ? E[0].y == E[1].y : E[0].x == E[1].x;
            if (!two && !inLine) bends[bendsMade++] = {(E[0].x + E[1].x) / 2, (E[0].y + E[1].y) / 2};
        } else {
            // Room for the worst case: five points from each route and two corners between them.
            POINT Q[5 + 2 + 5];
            int nq = 0;
            const EscapeRoute& ra = A[ba];
            const EscapeRoute& rb = B[bb];
            for (int i = 0; i < ra.pointCount; ++i) Q[nq++] = ra.points[i];
            // Exactly two equal ways usually mean the same Z turned early or late, so the middle
            // leg is put halfway. Between (120, 25) and (280, 125) the corners (280, 25) and (120,
            // 125) become (200, 25) and (200, 125).
            if (ties == 2) {
                int lastHorizontal = LastSegmentHorizontal(ra);
                if (lastHorizontal < 0) lastHorizontal = LastSegmentHorizontal(rb);
                if (lastHorizontal < 0) lastHorizontal = 1;
                POINT j1 = bestJ, j2 = secondJ;
                if (lastHorizontal) j1.x = j2.x = (j1.x + j2.x) / 2;
                else j1.y = j2.y = (j1.y + j2.y) / 2;
                // The halfway leg was not part of the search and may run into a glued object; then
                // the best corner is used as found.
                const bool touches = (glued[0] && SegmentTouchesRect(j1, j2, R[0])) ||
                                     (glued[1] && SegmentTouchesRect(j1, j2, R[1]));
                if (touches) {
                    Q[nq++] = bestJ;
                } else {
                    // The corner in line with the route's last point has to come first, or the
                    // path would contain a slanted step.
                    const POINT last = Q[nq - 1];
                    if (last.x == j1.x || last.y == j1.y) Q[nq++] = j1, Q[nq++] = j2;
                    else Q[nq++] = j2, Q[nq++] = j1;
                }
            } else {
                Q[nq++] = bestJ;
            }
            // The second route was built outward from the end, so it is added backwards to keep
            // the points in order from start to end.
            for (int i = rb.pointCount - 1; i >= 0; --i) Q[nq++] = rb.points[i];
            // Runs of points on one line; the inner runs' midpoints are the bends.
            horizontal = Q[0].y == Q[1].y;
            bool dir = horizontal, failed = false;
            int s = 0, runs = 0;
            POINT mids[12];
            while (s < nq - 1) {
                int e = s;
                auto onLine = [&](int k) { return dir ? Q[k].y == Q[s].y : Q[k].x == Q[s].x; };
                while (e + 1 < nq && onLine(e + 1)) ++e;
                if (e == s) {
                    // Nothing lies along the expected axis, so the other one is tried before
                    // giving up.
                    dir = !dir;
                    while (e + 1 < nq && onLine(e + 1)) ++e;
                    if (e == s) {
                        failed = true;  // a step off both lines: not an elbow
                        break;
                    }
                }
                mids[runs++] = {(Q[s].x + Q[e].x) / 2, (Q[s].y + Q[e].y) / 2};
                s = e;
                dir = !dir;
            }
            // The first and last runs are fixed by the ends and give no bend. The points (100,
            // 25), (120, 25), (200, 25), (200, 125), (280, 125), (300, 125) form three runs, and
            // only the middle one's (200, 75) is kept. A failed or overlong path leaves no bends
            // at all.
            if (!failed && runs - 2 <= kMaxConnectorBends)
                for (int r = 1; r + 1 < runs; ++r) bends[bendsMade++] = mids[r];
        }
    }
    bendCount = bendsMade;

    const int32_t x0 = E[0].x, y0 = E[0].y, x1 = E[1].x, y1 = E[1].y;
    // Rotation and flip are chosen so that frame corner (-1, -1) falls on the start, (1, 1) on the
    // end, and the first leg runs along the frame's own x axis.
    if (horizontal) {
        geometry.rotation = x0 > x1 ? kPi : 0;
        geometry.flipVertical = (y0 <= y1) != (x0 <= x1) ? 1 : 0;
        geometry.flipHorizontal = 0;
    } else {
        geometry.rotation = y0 > y1 ? kHalfPi : -kHalfPi;
        geometry.flipHorizontal = (y0 <= y1) == (x0 <= x1) ? 1 : 0;
        geometry.flipVertical = 0;
    }
    double l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    if (!horizontal) {
        // A quarter turn swaps width and height, so the unrotated frame is swapped about the same
        // centre. Ends (0, 0) and (40, 100) give the frame (-30, 30, 70, 70), which covers 40 by
        // 100 once turned.
        const double sx = l + r, sy = t + b, w = r - l, h = b - t;
        l = (sx - h) / 2, r = (sx + h) / 2, t = (sy - w) / 2, b = (sy + w) / 2;
    }
    SetFrame(l, t, r, b);
    RecomputeGeometry();
    // Built after the frame is set, because the bends, still in document units, must be mapped
    // back through the new geometry. From each one SetHandlePosition keeps the coordinate that its
    // index calls for.
    ObjectTransform tr(*this, 0, 0);
    for (int k = 0; k < bendCount; ++k) {
        double x, y;
        tr.MapPointBack(bends[k], &x, &y);
        SetHandlePosition(k, x, y);
    }
}

// ---- handles and their drags ------------------------------------------------

void ConnectorObject::HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) {
    Shape::HitTestHandles(drag, hit, showExtras);
    // The ends determine the frame, so its resize and rotate handles are not offered.
    if (hit->kind == kTrackResize || hit->kind == kTrackRotate) hit->kind = kTrackNothing;
    const POINT at = {drag.x, drag.y};
    // Tested last, so an end wins over whatever the base class found; if both ends are within
    // reach the start is taken.
    for (int i = 0; i < 2; ++i)
        if (IsPointNearPoint(EndPoint(i), at, kEndTolerance)) {
            hit->kind = kTrackConnectorEnd;
            hit->object = this;
            hit->handle = i;
            return;
        }
}

int ConnectorObject::DragHandle(const ObjectHit& hit, const DragState& drag) {
    if (hit.kind != kTrackConnectorEnd || hit.object != this) return Shape::DragHandle(hit, drag);
    const int i = hit.handle == 1 ? 1 : 0;
    POINT mouse = {drag.x, drag.y};
    int32_t site = 0;
    // A connector cannot be glued to itself.
    DrawObject* under = drag.hoverObject != this ? drag.hoverObject : nullptr;
    if (FindNearestSite(under, &mouse, &site))
        ends[i] = {under, site};
    else
        ends[i] = {nullptr, 0};
    POINT points[2];
    points[i] = mouse;
    // The other end is read before Route moves the frame; if it is glued, Route uses its site
    // instead.
    points[1 - i] = EndPoint(1 - i);
    Route(points);
    return 1;
}

// ---- painting of marks -----------------------------------------------------

void ConnectorObject::DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) {
    if (dc && hit && hit->kind == kTrackConnectorEnd && hit->object == this) {
        // While an end is dragged, the object it is currently glued to shows its sites.
        const DrawObject* glued = ends[hit->handle == 1 ? 1 : 0].object;
        if (glued) glued->DrawConnectionSites(dc);
    }
    Shape::DrawOutline(dc, hit, drag);
}

void ConnectorObject::DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    POINT p;
    if (showExtras) {
        if (volume.present) {
            GetHandlePoint(-3, &p);
            DrawHandleAt(dc, kHandleVolume, p, &geometry, 0);
        }
        if (shadow.present) {
            GetHandlePoint(shadow.layerCount > 1 ? -1 : -2, &p);
            DrawHandleAt(dc, kHandleShadow, p, &geometry, 0);
        }
        for (int i = 0; i < bendCount; ++i) {
            GetHandlePoint(i, &p);
            DrawHandleAt(dc, kHandleAdjust, p, &geometry, i % 2 == 0 ? 2 : 3);
        }
    }
    // Both ends are marked even without the extras, and a glued end gets a different mark from a
    // free one.
    for (int i = 0; i < 2; ++i)
        DrawHandleAt(dc, ends[i].object ? kHandleVertexSet : kHandleVertex, EndPoint(i), &geometry, 0);
}
