/*
 * Stores an outline as parallel arrays of points and kind bytes, and turns it into straight
 * segments for measuring, hit testing and offsetting. Curves are flattened by repeated halving in
 * fixed point, and the pieces go to a callback in curve order. ForEachSegment is the common walk
 * over a stored path: the distance and band queries hang their own state on it. With subdivision
 * on, lines are stored in short steps and curves as lines. BuildOffsetPath makes a parallel
 * outline corner by corner, with OffsetMiterPoint deciding between a single point and a two-point
 * bevel.
 */
#include "drawing/render/shape_path.h"

#include <cmath>
#include <cstring>
#include <new>

#include "drawing/render/drawing_numbers.h"

namespace {

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// ---- flattening -------------------------------------------------------

struct Flattener {
    PixelCallback callback;
    void* user;
    int walkPixels;
};

// Coordinates come in sixteenths of a unit and are shifted back to whole units. A piece reports
// its end and not its start, so joined pieces do not repeat points. When pixels are walked, a
// callback returning 0 ends the current piece, and later pieces still run; otherwise its result is
// not looked at.
int32_t DeliverPiece(const Flattener& f, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int32_t ex = ToCoordinate(double(x1 >> 4)), ey = ToCoordinate(double(y1 >> 4));
    if (f.walkPixels) return WalkLine(ToCoordinate(double(x0 >> 4)), ToCoordinate(double(y0 >> 4)), ex, ey, f.callback, f.user);
    f.callback(ex, ey, f.user);
    return 1;
}

bool Between(int64_t v, int64_t a, int64_t b) { return a <= b ? (a <= v && v <= b) : (b <= v && v <= a); }

// The control point lies within one unit of the chord P0-Pn.
bool NearChord(int64_t x0, int64_t y0, int64_t xn, int64_t yn, int64_t xi, int64_t yi) {
    // The gap is measured along the shorter axis of the chord, so the division is by the longer
    // extent. The ends must differ, which the callers ensure by skipping this test for small
    // pieces. For a chord (0,0)-(160,80) and control point (80,50) the offset is 40 - 50 = -10
    // sixteenths, near enough.
    int64_t offset;
    if (Abs64(y0 - yn) < Abs64(x0 - xn))
        offset = (xi - x0) * (yn - y0) / (xn - x0) + y0 - yi;
    else
        offset = (yi - y0) * (xn - x0) / (yn - y0) + x0 - xi;
    return -16 < offset && offset < 16;
}

// Delivers the curve as one line when it is flat, and otherwise splits it at its middle and
// handles both halves. Flat means that both control points lie within the box of the end points
// and, unless the piece is under two units in size, close to the chord. The depth limit bounds the
// recursion for curves that do not settle.
int32_t CubicStep(const Flattener& f, const int64_t* x, const int64_t* y, int depth) {
    const bool small = Abs64(x[0] - x[3]) < 32 && Abs64(y[0] - y[3]) < 32;
    bool flat = Between(x[1], x[0], x[3]) && Between(y[1], y[0], y[3]) && Between(x[2], x[0], x[3]) &&
                Between(y[2], y[0], y[3]);
    if (flat && !small)
        flat = NearChord(x[0], y[0], x[3], y[3], x[1], y[1]) && NearChord(x[0], y[0], x[3], y[3], x[2], y[2]);
    if (flat || depth >= kMaxFlattenDepth) return DeliverPiece(f, x[0], y[0], x[3], y[3]);
    int64_t ax[4], ay[4], bx[4], by[4];
    // De Casteljau's halving: x values 0, 0, 160, 160 split into 0, 0, 40, 80 and 80, 120, 160,
    // 160. Both halves share the middle point, so no gap can open between them.
    const int64_t m01x = (x[0] + x[1]) >> 1, m01y = (y[0] + y[1]) >> 1;
    const int64_t m12x = (x[1] + x[2]) >> 1, m12y = (y[1] + y[2]) >> 1;
    const int64_t m23x = (x[2] + x[3]) >> 1, m23y = (y[2] + y[3]) >> 1;
    const int64_t m012x = (m01x + m12x) >> 1, m012y = (m01y + m12y) >> 1;
    const int64_t m123x = (m12x + m23x) >> 1, m123y = (m12y + m23y) >> 1;
    const int64_t midx = (m012x + m123x) >> 1, midy = (m012y + m123y) >> 1;
    ax[0] = x[0], ax[1] = m01x, ax[2] = m012x, ax[3] = midx;
    ay[0] = y[0], ay[1] = m01y, ay[2] = m012y, ay[3] = midy;
    bx[0] = midx, bx[1] = m123x, bx[2] = m23x, bx[3] = x[3];
    by[0] = midy, by[1] = m123y, by[2] = m23y, by[3] = y[3];
    // The first half must run first: LineToCallback and CurveSegmentCallback both connect a new
    // point to the one delivered before it.
    return CubicStep(f, ax, ay, depth + 1) + CubicStep(f, bx, by, depth + 1);
}

// The same scheme as CubicStep with a single control point; the return value is again the number
// of points or pixels delivered.
int32_t QuadStep(const Flattener& f, const int64_t* x, const int64_t* y, int depth) {
    const bool small = Abs64(x[0] - x[2]) < 32 && Abs64(y[0] - y[2]) < 32;
    bool flat = Between(x[1], x[0], x[2]) && Between(y[1], y[0], y[2]);
    if (flat && !small) flat = NearChord(x[0], y[0], x[2], y[2], x[1], y[1]);
    if (flat || depth >= kMaxFlattenDepth) return DeliverPiece(f, x[0], y[0], x[2], y[2]);
    const int64_t m01x = (x[0] + x[1]) >> 1, m01y = (y[0] + y[1]) >> 1;
    const int64_t m12x = (x[1] + x[2]) >> 1, m12y = (y[1] + y[2]) >> 1;
    const int64_t midx = (m01x + m12x) >> 1, midy = (m01y + m12y) >> 1;
    const int64_t ax[3] = {x[0], m01x, midx}, ay[3] = {y[0], m01y, midy};
    const int64_t bx[3] = {midx, m12x, x[2]}, by[3] = {midy, m12y, y[2]};
    return QuadStep(f, ax, ay, depth + 1) + QuadStep(f, bx, by, depth + 1);
}

// ---- path building helpers -------------------------------------------

struct LineSink {
    ShapePath* path;
};

int LineToCallback(int32_t x, int32_t y, void* user) {
    static_cast<LineSink*>(user)->path->LineTo(x, y);
    return 1;
}

struct SegmentWalk {
    SegmentCallback callback;
    void* user;
    int32_t lastX, lastY;
};

// Turns a stream of points into segments by remembering the last one, which must be set to the
// curve's start before flattening begins.
int CurveSegmentCallback(int32_t x, int32_t y, void* user) {
    auto* w = static_cast<SegmentWalk*>(user);
    w->callback(w->lastX, w->lastY, x, y, w->user);
    w->lastX = x;
    w->lastY = y;
    return 1;
}

bool SamePoint(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

constexpr double kHalfPi = 1.570796326795;
constexpr double kTwoPi = 6.28318530718;

// A zero vector gets direction 0 by rule here, without relying on atan2 for it.
double Direction(double dx, double dy) { return dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx); }

// The turn from direction t0 to t1, taken the short way round.
double Turn(double t0, double t1) {
    // From 3 to -3 radians the plain difference is -6; moving t0 down by a full turn gives -3 -
    // (-3.28) = 0.28, the short way across the half-turn mark.
    if (t1 - t0 > kPi)
        t1 -= kTwoPi;
    else if (t0 - t1 > kPi)
        t0 -= kTwoPi;
    return t1 - t0;
}

}  // namespace

// ---- walking and flattening ------------------------------------------

int32_t WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, PixelCallback callback, void* user) {
    // Walks the line by error accumulation, one pixel per step of the longer axis, leaving out the
    // start and including the end. (0,0) to (5,2) gives (1,0), (2,1), (3,1), (4,2), (5,2) and
    // returns 5. Differences are 64-bit because two 32-bit coordinates can lie further apart than
    // 32 bits hold.
    const int64_t dx = Abs64(int64_t(x1) - x0), dy = Abs64(int64_t(y1) - y0);
    if (dx == 0 && dy == 0) return 0;
    if (dx < 2 && dy < 2) return callback(x1, y1, user) ? 1 : 0;
    const int32_t sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    int32_t result = 0;
    if (dx < dy) {
        int64_t y = int64_t(y0) + sy, x = x0, e = 2 * dx - dy;
        for (int64_t i = 1; i <= dy; ++i) {
            const bool up = e > 0;
            if (up) x += sx;
            // A callback returning 0 stops the walk, and the refused pixel is not counted.
            if (!callback(int32_t(x), int32_t(y), user)) break;
            ++result;
            y += sy;
            e += 2 * dx;
            if (up) e -= 2 * dy;
        }
    } else {
        int64_t x = int64_t(x0) + sx, y = y0, e = 2 * dy - dx;
        for (int64_t i = 1; i <= dx; ++i) {
            const bool up = e > 0;
            if (up) y += sy;
            if (!callback(int32_t(x), int32_t(y), user)) break;
            ++result;
            x += sx;
            e += 2 * dy;
            if (up) e -= 2 * dx;
        }
    }
    return result;
}

int32_t WalkLineInclusive(int32_t x0, int32_t y0, int32_t x1, int32_t y1, PixelCallback callback, void* user) {
    // Adds the start that WalkLine leaves out, so a line of zero length still delivers its one
    // point. A refusal here ends the walk with 0.
    if (!callback(x0, y0, user)) return 0;
    return 1 + WalkLine(x0, y0, x1, y1, callback, user);
}

int32_t FlattenCubic(const int32_t xs[4], const int32_t ys[4], PixelCallback callback, void* user, int walkPixels) {
    // Scaling by 16 gives the repeated halvings four fraction bits to round in. The curve's own
    // end points are kept unrounded through the splits, so the last piece ends on the last input
    // point.
    int64_t x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = int64_t(xs[i]) * 16;
        y[i] = int64_t(ys[i]) * 16;
    }
    return CubicStep({callback, user, walkPixels}, x, y, 0);
}

int32_t FlattenCubicInclusive(const int32_t xs[4], const int32_t ys[4], PixelCallback callback, void* user,
                              int walkPixels) {
    if (!callback(xs[0], ys[0], user)) return 0;
    return 1 + FlattenCubic(xs, ys, callback, user, walkPixels);
}

int32_t FlattenQuadratic(const int32_t xs[3], const int32_t ys[3], PixelCallback callback, void* user,
                         int walkPixels) {
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = int64_t(xs[i]) * 16;
        y[i] = int64_t(ys[i]) * 16;
    }
    return QuadStep({callback, user, walkPixels}, x, y, 0);
}

// ---- storage ------------------------------------------------------------

void ShapePath::InitFromPoints(int32_t n, const POINT* source, const uint8_t* sourceKinds) {
    // Subdivision is switched off, but the old arrays are still freed by SetPoints, so the path
    // must already be in a valid state.
    subdivide = 0;
    stepX = stepY = 0;
    SetPoints(n, source, sourceKinds);
}

void ShapePath::SetSubdivision(int32_t x, int32_t y) {
    stepX = x;
    stepY = y;
    subdivide = 1;
}

void ShapePath::SetPoints(int32_t n, const POINT* source, const uint8_t* sourceKinds) {
    // The old arrays go first, so source must not point into this path. A count out of range, a
    // null source or a failed allocation leaves the path empty.
    Destroy();
    if (n <= 0 || n > kMaxPathPoints || !source) return;
    points = new (std::nothrow) POINT[size_t(n)];
    kinds = new (std::nothrow) uint8_t[size_t(n)];
    if (!points || !kinds) {
        Destroy();
        return;
    }
    std::memcpy(points, source, sizeof(POINT) * size_t(n));
    if (sourceKinds) {
        std::memcpy(kinds, sourceKinds, size_t(n));
    } else {
        // Without kinds the points form one open polyline: a move to the first, then lines.
        std::memset(kinds, kPathLineTo, size_t(n));
        kinds[0] = kPathMoveTo;
    }
    count = capacity = n;
}

bool ShapePath::Reserve(int32_t n) {
    if (capacity >= n) return true;
    if (n > kMaxPathPoints) return false;
    // The 100 spare slots keep point-by-point building from reallocating at each call. On failure
    // the old arrays and the count stay as they were.
    const int32_t grown = n + 100;
    auto* newPoints = new (std::nothrow) POINT[size_t(grown)];
    auto* newKinds = new (std::nothrow) uint8_t[size_t(grown)];
    if (!newPoints || !newKinds) {
        delete[] newPoints;
        delete[] newKinds;
        return false;
    }
    if (capacity > 0) {
        std::memcpy(newPoints, points, sizeof(POINT) * size_t(capacity));
        std::memcpy(newKinds, kinds, size_t(capacity));
    }
    delete[] points;
    delete[] kinds;
    points = newPoints;
    kinds = newKinds;
    capacity = grown;
    return true;
}

void ShapePath::Destroy() {
    delete[] points;
    delete[] kinds;
    points = nullptr;
    kinds = nullptr;
    count = capacity = 0;
}

void DestroyShapePath(ShapePath* path) {
    if (path) path->Destroy();
}

// Source must be a different path, because SetPoints frees this one's arrays before copying. The
// transform holds a, b, c, d, dx, dy: x becomes a*x + b*y + dx and y becomes c*x + d*y + dy, with
// half a unit added before conversion.
void ShapePath::CopyFrom(const ShapePath& source, const float* transform) {
    subdivide = source.subdivide;
    stepX = source.stepX;
    stepY = source.stepY;
    SetPoints(source.count, source.points, source.kinds);
    if (!transform || count == 0) return;
    const double a = transform[0], b = transform[1], c = transform[2], d = transform[3];
    const double dx = transform[4], dy = transform[5];
    for (int32_t i = 0; i < count; ++i) {
        const double x = points[i].x, y = points[i].y;
        points[i].x = ToCoordinate(x * a + y * b + dx + 0.5);
        points[i].y = ToCoordinate(x * c + y * d + dy + 0.5);
    }
}

void ShapePath::Append(const ShapePath& other) {
    // Space is secured before anything is written, so a failure leaves the path unchanged. The
    // other path's pointers are read after Reserve, which lets a path be appended to itself.
    if (other.count <= 0 || !Reserve(count + other.count)) return;
    std::memcpy(points + count, other.points, sizeof(POINT) * size_t(other.count));
    std::memcpy(kinds + count, other.kinds, size_t(other.count));
    count += other.count;
}

bool ShapePath::AppendPoint(int32_t x, int32_t y, uint8_t kind) {
    if (!Reserve(count + 1)) return false;
    points[count] = {x, y};
    kinds[count] = kind;
    ++count;
    return true;
}

// ---- building figures ----------------------------------------------------

void ShapePath::MoveTo(int32_t x, int32_t y) { AppendPoint(x, y, kPathMoveTo); }

void ShapePath::LineTo(int32_t x, int32_t y) {
    if (count == 0) {  // no current point: the line starts a figure
        MoveTo(x, y);
        return;
    }
    const int32_t x0 = points[count - 1].x, y0 = points[count - 1].y;
    // A line to the current point is dropped, so flattened curves do not fill the path with
    // repeats.
    if (x == x0 && y == y0) return;
    const int64_t dx = int64_t(x) - x0, dy = int64_t(y) - y0;
    int64_t n = 1;
    if (subdivide) {
        const int64_t nx = stepX <= 0 ? 1 : Abs64(dx) / stepX + 1;
        const int64_t ny = stepY <= 0 ? 1 : Abs64(dy) / stepY + 1;
        n = nx > ny ? nx : ny;
        if (n > kMaxLineSteps) n = kMaxLineSteps;
    }
    // Reserving the whole run first means a line is stored complete or not at all. Positions are
    // computed from the start rather than added up, so rounding does not build up and step n lands
    // on the end.
    if (!Reserve(count + int32_t(n))) return;
    for (int64_t i = 1; i <= n; ++i)
        AppendPoint(int32_t(x0 + dx * i / n), int32_t(y0 + dy * i / n), kPathLineTo);
}

void ShapePath::CurveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    // Without a current point the first control point becomes the start of the curve.
    if (count == 0) MoveTo(x1, y1);
    if (subdivide) {
        // The points are copied out first, since the sink's LineTo may reallocate this path's
        // arrays during flattening.
        const int32_t xs[4] = {points[count - 1].x, x1, x2, x3};
        const int32_t ys[4] = {points[count - 1].y, y1, y2, y3};
        LineSink sink = {this};
        FlattenCubic(xs, ys, LineToCallback, &sink, 0);
        return;
    }
    // The three points are reserved together because readers of the path take a stored curve as a
    // complete group of three.
    if (!Reserve(count + 3)) return;
    AppendPoint(x1, y1, kPathCurveTo);
    AppendPoint(x2, y2, kPathCurveTo);
    AppendPoint(x3, y3, kPathCurveTo);
}

// Stored as lines even without subdivision, unlike CurveTo, which keeps its control points in that
// case.
void ShapePath::QuadTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (count == 0) MoveTo(x1, y1);
    const int32_t xs[3] = {points[count - 1].x, x1, x2};
    const int32_t ys[3] = {points[count - 1].y, y1, y2};
    LineSink sink = {this};
    FlattenQuadratic(xs, ys, LineToCallback, &sink, 0);
}

void ShapePath::CloseFigure() {
    if (count == 0) return;
    if (subdivide) {
        // Goes back to the point that began the figure and draws the closing edge as real,
        // subdivided points. Without subdivision the close flag alone stands for that edge, and
        // ForEachSegment supplies it.
        int32_t i = count - 1;
        while (i > 0 && kinds[i] == kPathLineTo) --i;
        LineTo(points[i].x, points[i].y);
    }
    kinds[count - 1] |= kPathClose;
}

void ShapePath::MarkPartEnd() {
    if (count > 0) kinds[count - 1] |= kPathPartEnd;
}

void ShapePath::Offset(int32_t dx, int32_t dy) {
    for (int32_t i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
}

// ---- queries ----------------------------------------------------------------

int ShapePath::HasClosedFigure() const {
    for (int32_t i = 0; i < count; ++i)
        if (kinds[i] & kPathClose) return 1;
    return 0;
}

// Control points of stored curves count too, so the box can be larger than the curve itself. A
// null rect just asks whether there are points; an empty path leaves rect untouched.
int ShapePath::GetBounds(RECT* rect) const {
    if (count <= 0) return 0;
    if (rect) {
        RECT r = {points[0].x, points[0].y, points[0].x, points[0].y};
        for (int32_t i = 1; i < count; ++i) {
            if (points[i].x < r.left) r.left = points[i].x;
            if (points[i].x > r.right) r.right = points[i].x;
            if (points[i].y < r.top) r.top = points[i].y;
            if (points[i].y > r.bottom) r.bottom = points[i].y;
        }
        *rect = r;
    }
    return 1;
}

// Curves are delivered as flattened segments, and a close flag adds a segment back to the figure's
// start, even one of zero length when the figure already ends there. The result is the number of
// segments delivered.
int32_t ShapePath::ForEachSegment(SegmentCallback callback, void* user) const {
    int32_t delivered = 0, start = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = kinds[i] & kPathKindMask;
        int32_t reached = i;
        if (kind == kPathMoveTo) {
            start = i;
            continue;
        }
        if (i == 0) continue;  // no previous point to start from
        if (kind == kPathCurveTo) {
            if (i + 2 >= count) break;  // a curve without its two further points
            const int32_t xs[4] = {points[i - 1].x, points[i].x, points[i + 1].x, points[i + 2].x};
            const int32_t ys[4] = {points[i - 1].y, points[i].y, points[i + 1].y, points[i + 2].y};
            SegmentWalk walk = {callback, user, xs[0], ys[0]};
            delivered += FlattenCubic(xs, ys, CurveSegmentCallback, &walk, 0);
            // The curve's two further points are consumed here, and the close flag is looked for
            // on its last point.
            reached = i + 2;
            i = reached;
        } else {
            callback(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, user);
            ++delivered;
        }
        if (kinds[reached] & kPathClose) {
            callback(points[reached].x, points[reached].y, points[start].x, points[start].y, user);
            ++delivered;
        }
    }
    return delivered;
}

// ---- measurements ---------------------------------------------------------

namespace {

struct NearestState {
    double px, py;
    double best;
};

void NearestSegmentDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* user) {
    auto* s = static_cast<NearestState*>(user);
    double d2;
    if (x0 == x1 && y0 == y1) {
        const double dx = s->px - x0, dy = s->py - y0;
        d2 = dx * dx + dy * dy;
    } else {
        const double bx = double(x1) - x0, by = double(y1) - y0;
        // Projects the point onto the segment as a fraction t and holds it between the ends. For
        // (0,0)-(10,0) and point (13,4), t = 1.3 becomes 1 and the squared distance is 9 + 16 =
        // 25. Squares are compared so that a single root is taken at the end.
        double t = ((s->px - x0) * bx + (s->py - y0) * by) / (bx * bx + by * by);
        if (!(t >= 0)) t = 0;  // negative or not a number
        if (t > 1) t = 1;
        const double cx = x0 + t * bx - s->px, cy = y0 + t * by - s->py;
        d2 = cx * cx + cy * cy;
    }
    if (s->best < 0 || s->best > d2) s->best = d2;
}

struct BandState {
    int32_t lo, hi;
    const RECT* margins;
    int found;
    int32_t minX, maxX;
};

void Widen(BandState* s, int32_t x) {
    if (!s->found) {
        s->found = 1;
        s->minX = s->maxX = x;
    } else {
        if (x < s->minX) s->minX = x;
        if (x > s->maxX) s->maxX = x;
    }
}

// The x of the segment at its end y, or, when y lies outside the band, where
// the segment crosses the band edge that y is beyond.
int64_t BandX(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x, int64_t y, int32_t lo, int32_t hi) {
    // The division is sound only after ClipSegmentToBand's check: an end outside the band then has
    // its other end at a different y. For band 10..20 the segment (0,0)-(30,30) gives x = 10 and x
    // = 20.
    if (y >= lo && y <= hi) return x;
    const int64_t e = y < lo ? lo : hi;
    return x0 + (e - y0) * (x1 - x0) / (y1 - y0);
}

void ClipSegmentToBand(BandState* s, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // A segment wholly above or wholly below the band adds nothing. For the rest, the two x values
    // found are the extremes, since x runs evenly along a line.
    if ((y0 < s->lo && y1 < s->lo) || (y0 > s->hi && y1 > s->hi)) return;
    Widen(s, int32_t(BandX(x0, y0, x1, y1, x0, y0, s->lo, s->hi)));
    Widen(s, int32_t(BandX(x0, y0, x1, y1, x1, y1, s->lo, s->hi)));
}

void SpanBandSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, void* user) {
    auto* s = static_cast<BandState*>(user);
    const RECT* m = s->margins;
    if (!m) {
        ClipSegmentToBand(s, x0, y0, x1, y1);
        return;
    }
    // With side margins alone, a copy shifted left and one shifted right already hold the widest
    // extent. Otherwise eight copies are clipped, shifted to the sides, the corners, the top and
    // the bottom of the margins.
    if (m->top == 0 && m->bottom == 0) {
        ClipSegmentToBand(s, int64_t(x0) - m->left, y0, int64_t(x1) - m->left, y1);
        ClipSegmentToBand(s, int64_t(x0) + m->right, y0, int64_t(x1) + m->right, y1);
        return;
    }
    const int32_t ymin = y0 < y1 ? y0 : y1, ymax = y0 < y1 ? y1 : y0;
    if (s->hi < int64_t(ymin) - m->top || int64_t(ymax) + m->bottom < s->lo) return;
    const int64_t shifts[8][2] = {{-m->left, 0},        {m->right, 0},         {-m->left, -m->top}, {-m->left, m->bottom},
                                  {m->right, -m->top}, {m->right, m->bottom}, {0, -m->top},        {0, m->bottom}};
    for (const auto& d : shifts) ClipSegmentToBand(s, x0 + d[0], y0 + d[1], x1 + d[0], y1 + d[1]);
}

}  // namespace

int32_t ShapePath::DistanceToPoint(int32_t x, int32_t y) const {
    NearestState s = {double(x), double(y), -1.0};
    ForEachSegment(NearestSegmentDistance, &s);
    // A path with no segments, such as an empty one or a single move, gives -1. The cap below
    // keeps a large distance from overflowing the conversion to int32_t.
    if (s.best < 0) return -1;
    const double d = std::sqrt(s.best) + 0.5;
    return d > 2147483647.0 ? 2147483647 : int32_t(d);
}

int ShapePath::GetSpanInBand(int32_t y0, int32_t y1, int32_t* minX, int32_t* maxX, const RECT* margins) const {
    RECT b;
    if (!GetBounds(&b) || y1 < b.top || b.bottom < y0) return 0;
    BandState s = {y0 < y1 ? y0 : y1, y0 < y1 ? y1 : y0, margins, 0, 0, 0};
    ForEachSegment(SpanBandSegment, &s);
    // When no segment meets the band the outputs are left as they were, so callers must look at
    // the result first. Either output pointer may be null.
    if (!s.found) return 0;
    if (minX) *minX = s.minX;
    if (maxX) *maxX = s.maxX;
    return 1;
}

int ShapePath::IsFigureClockwise(int32_t start) const {
    // Adds up the turns between successive edges, with a and b as the last two vertices kept. As y
    // grows downwards, a positive sum is clockwise on the screen: (0,0), (10,0), (10,10) turns by
    // +90 degrees and gives 1. A curve counts by its end point, and a sum of 0 gives 0.
    int32_t a = -1, b = -1;
    double sum = 0;
    for (int32_t i = start < 0 ? 0 : start; i < count; ++i) {
        const uint8_t byte = kinds[i];
        const uint8_t kind = byte & kPathKindMask;
        if (kind == kPathMoveTo) {
            a = -1;
            b = i;
        } else if (kind == kPathLineTo || kind == kPathCurveTo) {
            int32_t at = i;
            if (kind == kPathCurveTo) {
                if (i + 2 >= count) break;
                at = i + 2;
            }
            if (a == -1 || b == -1) {
                a = b;
                b = at;
            } else if (std::abs(points[at].x - points[b].x) < 2 && std::abs(points[at].y - points[b].y) < 2) {
                // too close to the previous vertex to count
            } else {
                const double t1 = Direction(double(points[at].x) - points[b].x, double(points[at].y) - points[b].y);
                const double t0 = Direction(double(points[b].x) - points[a].x, double(points[b].y) - points[a].y);
                sum += Turn(t0, t1);
                a = b;
                b = at;
            }
            i = at;
        }
        if (byte & (kPathClose | kPathPartEnd)) break;
    }
    return sum > 0 ? 1 : 0;
}

int IsPolygonClockwise(const POINT* points, int32_t n) {
    if (!points || n <= 0) return 1;
    // Leading repeats of point 0 are skipped to find an edge with a direction. If there is none
    // the answer is 1, as it is for a sum of 0, unlike IsFigureClockwise.
    int32_t first = 1;
    while (first < n && SamePoint(points[first], points[0])) ++first;
    if (first >= n) return 1;
    int32_t prev2 = 0, prev1 = first;
    double sum = 0;
    // Running to n wraps round to point 0, so the turn into the closing edge counts. A square run
    // clockwise adds three quarter turns.
    for (int32_t k = first; k <= n; ++k) {
        const POINT& cur = points[k % n];
        if (SamePoint(cur, points[prev1])) continue;
        const double t0 = Direction(double(points[prev1].x) - points[prev2].x, double(points[prev1].y) - points[prev2].y);
        const double t1 = Direction(double(cur.x) - points[prev1].x, double(cur.y) - points[prev1].y);
        sum += Turn(t0, t1);
        prev2 = prev1;
        prev1 = k % n;
    }
    return sum >= 0 ? 1 : 0;
}

void PerpendicularPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, double distance, int left, POINT* out) {
    const double t = Direction(double(x1) - x0, double(y1) - y0);
    // Left means a quarter turn added to the angle. Heading along +x with distance 5 this lies 5
    // further down in y, before the half unit. Looking from the other end with the flag reversed
    // gives the same side, which the offset code relies on.
    const double a = left ? t + kHalfPi : t - kHalfPi;
    out->x = ToCoordinate(x0 + distance * std::cos(a) + 0.5);
    out->y = ToCoordinate(y0 + distance * std::sin(a) + 0.5);
}

int PointsOnOppositeSides(double a, double b, double c, double d, POINT lineStart, POINT lineEnd) {
    // A vertical line has no slope, so the x values are compared instead. A point on the line
    // makes the product 0 and does not count as opposite.
    if (lineStart.x == lineEnd.x) return (a - lineStart.x) * (c - lineStart.x) < 0 ? 1 : 0;
    const double slope = double(lineEnd.y - lineStart.y) / double(lineEnd.x - lineStart.x);
    const double o1 = b - (lineStart.y + (a - lineStart.x) * slope);
    const double o2 = d - (lineStart.y + (c - lineStart.x) * slope);
    const double product = o1 * o2;
    return (product < 0 || std::isnan(product)) ? 1 : 0;
}

int OffsetMiterPoint(POINT p0, POINT p1, POINT p2, double d, POINT* out) {
    const double t1 = Direction(double(p1.x) - p0.x, double(p1.y) - p0.y);
    const double t2 = Direction(double(p2.x) - p1.x, double(p2.y) - p1.y);
    // For a positive d this is the corner's angle on the side away from the offset. Below 75
    // degrees the mitre would run out into a long spike, so the caller is told to use two points
    // instead.
    double u = t2 + kPi - t1;
    if (d < 0) u = -u;
    if (u < 0)
        u += kTwoPi;
    else if (u >= kTwoPi)
        u -= kTwoPi;
    if (0 < u && u < 1.3089969389958334) return 0;
    const int64_t f = (int64_t(p1.y) - p0.y) * (int64_t(p2.x) - p1.x) - (int64_t(p2.y) - p1.y) * (int64_t(p1.x) - p0.x);
    // Parallel edges, a straight run included, have no single crossing point.
    if (f == 0) return 0;
    const double A = std::cos(t1 + kHalfPi), B = std::sin(t1 + kHalfPi);
    const double D = d * std::cos(t2 + kHalfPi), E = d * std::sin(t2 + kHalfPi);
    const double ax = double(p1.x) - p0.x, ay = double(p1.y) - p0.y;
    // Crosses the two offset lines; m is the fraction along the second edge where they meet. For
    // (0,0), (100,0), (100,100) and d = 10, f is -10000 and m is -1000 / -10000 = 0.1, so the
    // corner is (90, 10).
    const double m = (ax * (ay + E - d * B) - ay * (ax + D - d * A)) / double(f);
    double g = (double(p2.x) - p1.x) * m + p1.x + D;
    double h = (double(p2.y) - p1.y) * m + p1.y + E;
    auto length = [](double x, double y) { return std::sqrt(x * x + y * y); };
    const double chord = length(double(p0.x) - p2.x, double(p0.y) - p2.y);
    // In a narrow corner the crossing can fall beyond the line from p0 to p2. When that line is
    // also shorter than both edges, the middle of its own offset is used in place of the crossing.
    if (PointsOnOppositeSides(g, h, p1.x, p1.y, p0, p2) && chord < length(ax, ay) &&
        chord < length(double(p2.x) - p1.x, double(p2.y) - p1.y)) {
        POINT s, e;
        PerpendicularPoint(p0.x, p0.y, p2.x, p2.y, d, 1, &s);
        PerpendicularPoint(p2.x, p2.y, p0.x, p0.y, d, 0, &e);
        out->x = int32_t((int64_t(s.x) + e.x) / 2);
        out->y = int32_t((int64_t(s.y) + e.y) / 2);
        return 1;
    }
    out->x = ToCoordinate(g + 0.5);
    out->y = ToCoordinate(h + 0.5);
    return 1;
}

// Writes the corner at i1 as one mitre point or, when there is none, as the offset ends of the two
// edges. Passing first makes the first point written start a figure and hands it back, so the
// caller can close the outline on it later.
void ShapePath::AddOffsetJoin(ShapePath* out, int32_t i0, int32_t i1, int32_t i2, double d, POINT* first) const {
    auto emit = [&](POINT p, bool firstPoint) {
        if (firstPoint && first) {
            out->AppendPoint(p.x, p.y, kPathMoveTo);
            *first = p;
        } else {
            out->AppendPoint(p.x, p.y, kPathLineTo);
        }
    };
    POINT corner;
    if (OffsetMiterPoint(points[i0], points[i1], points[i2], d, &corner)) {
        emit(corner, true);
        return;
    }
    POINT endOfFirst, startOfSecond;
    PerpendicularPoint(points[i1].x, points[i1].y, points[i0].x, points[i0].y, d, 0, &endOfFirst);
    PerpendicularPoint(points[i1].x, points[i1].y, points[i2].x, points[i2].y, d, 1, &startOfSecond);
    emit(endOfFirst, true);
    emit(startOfSecond, false);
}

void ShapePath::AddOffsetStart(ShapePath* out, int32_t i0, int32_t i1, double d) const {
    POINT p;
    PerpendicularPoint(points[i0].x, points[i0].y, points[i1].x, points[i1].y, d, 1, &p);
    out->AppendPoint(p.x, p.y, kPathMoveTo);
}

void ShapePath::AddOffsetEnd(ShapePath* out, int32_t i0, int32_t i1, double d) const {
    POINT p;
    // Seen from the end the direction is reversed, so the distance is negated to stay on the side
    // AddOffsetStart uses.
    PerpendicularPoint(points[i1].x, points[i1].y, points[i0].x, points[i0].y, -d, 1, &p);
    out->AppendPoint(p.x, p.y, kPathLineTo);
}

void ShapePath::BuildOffsetPath(ShapePath* out, double d) const {
    // Points are added to whatever out already holds, and out must be another path. Fewer than two
    // points produce nothing.
    if (!out || count < 2) return;
    if (count == 2) {
        POINT s, e;
        PerpendicularPoint(points[0].x, points[0].y, points[1].x, points[1].y, d, 1, &s);
        PerpendicularPoint(points[1].x, points[1].y, points[0].x, points[0].y, d, 0, &e);
        out->AppendPoint(s.x, s.y, kPathMoveTo);
        out->AppendPoint(e.x, e.y, kPathLineTo);
        return;
    }
    // cur is the latest distinct vertex and prev the one before it; a corner can be written once a
    // third vertex shows where the next edge goes. firstJoin is the vertex of the figure's first
    // corner, or -1 before there is one.
    int32_t prev = -1, cur = -1, firstJoin = -1;
    const bool closedPath = HasClosedFigure() != 0;
    POINT firstPoint = {0, 0};
    // An open figure ends with the offset of its last point (and its start
    // when no join was made).
    auto finishOpen = [&]() {
        if (prev < 0 || cur < 0) return;
        if (firstJoin == -1) AddOffsetStart(out, prev, cur, d);
        AddOffsetEnd(out, prev, cur, d);
    };
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = kinds[i] & kPathKindMask;
        if (kind == kPathCurveTo) return;  // stored curves are not offset
        if (kind == kPathMoveTo) {
            finishOpen();
            prev = -1;
            cur = i;
            firstJoin = -1;
            continue;
        }
        if (cur < 0) {  // a line without a figure start begins one
            cur = i;
            continue;
        }
        // A repeated point is passed over because an edge of zero length has no direction to
        // offset.
        if (!SamePoint(points[i], points[cur])) {
            if (prev >= 0) {
                // A closed outline starts at its first corner, since the offset of its start
                // depends on the closing edge, which comes last. An open one starts beside its
                // first point.
                if (closedPath) {
                    AddOffsetJoin(out, prev, cur, i, d, firstJoin == -1 ? &firstPoint : nullptr);
                } else {
                    if (firstJoin == -1) AddOffsetStart(out, prev, cur, d);
                    AddOffsetJoin(out, prev, cur, i, d, nullptr);
                }
                if (firstJoin == -1) firstJoin = cur;
            }
            prev = cur;
            cur = i;
        }
        if (kinds[i] & kPathClose) {
            // For P0, P1, P2, P0 with the close flag on the last point, corners were written at P1
            // and P2. cur is now back at P0 and firstJoin is P1, so this writes the corner at P0,
            // and the line below returns to the first point written.
            if (prev >= 0 && firstJoin >= 0) AddOffsetJoin(out, prev, cur, firstJoin, d, nullptr);
            // Cleared so that a following move does not finish the closed figure a second time as
            // an open one.
            prev = -1;
            if (firstJoin >= 0) out->AppendPoint(firstPoint.x, firstPoint.y, kPathLineTo);
        }
    }
    if (!(kinds[count - 1] & kPathClose)) finishOpen();
}
