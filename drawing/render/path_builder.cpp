/*
 * Turns outline commands given in a shape's own space into whole-unit points of a ShapePath. Every
 * point passes through Map, which remembers it unmapped as the current point, so arcs are computed
 * before any mapping and may come out stretched or turned by it. The first point that maps badly
 * cuts the path back to its length at construction, and later commands then add nothing.
 */
#include "drawing/render/path_builder.h"

#include <cmath>

#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/drawing_numbers.h"
#include "drawing/render/shape_path.h"
#include "graphics/device_context.h"

namespace {

// Start and end angle about a centre (0 for a point on the centre) and the
// sweep in the asked direction.
double ArcSweep(double cx, double cy, double x0, double y0, double x, double y, int clockwise, double* a0) {
    const double dx0 = x0 - cx, dy0 = y0 - cy, dx1 = x - cx, dy1 = y - cy;
    *a0 = (dx0 == 0 && dy0 == 0) ? 0 : std::atan2(dy0, dx0);
    const double a1 = (dx1 == 0 && dy1 == 0) ? 0 : std::atan2(dy1, dx1);
    double d = a1 - *a0;
    // Clockwise sweeps are positive, since y grows downwards. From 170 to -170 degrees the
    // difference is -340, which becomes +20 clockwise and stays -340 the other way. Equal angles
    // give 0, not a full turn.
    if (clockwise && d < 0) d += kFullTurn;
    if (!clockwise && d > 0) d -= kFullTurn;
    return d;
}

// 50 segments a full turn, and five more.
int32_t ArcSegments(double sweep) {
    const double n = std::fabs(sweep) / kFullTurn * 50;
    // A quarter turn gives 12 + 5 = 17. A sweep that is not finite falls back to 5, because
    // converting it to an integer would be undefined.
    return (std::isfinite(n) && n < 1000 ? int32_t(n) : 0) + 5;
}

}  // namespace

PathBuilder::PathBuilder(DeviceContext* dc, const CoordinateMapping* mapping, ShapePath* path)
    : dc_(dc), mapping_(mapping), path_(path), startCount_(path ? path->count : 0) {}

void PathBuilder::Fail() {
    failed_ = true;
    // Points that were in the path before this builder was made stay.
    if (path_ && path_->count > startCount_) path_->count = startCount_;
}

bool PathBuilder::Map(double x, double y, int32_t* px, int32_t* py) {
    // Recorded before any check, so the current point moves on even when the builder has failed.
    x_ = x;
    y_ = y;
    if (failed_ || !path_) return false;
    if (mapping_) mapping_->Apply(&x, &y);
    // Written as a negated "within" test so that NaN, which fails every comparison, is refused
    // too.
    if (!(std::fabs(x) <= kMaxMappedCoordinate) || !(std::fabs(y) <= kMaxMappedCoordinate)) {
        Fail();
        return false;
    }
    int32_t p[2] = {RoundCoordinate(x), RoundCoordinate(y)};
    if (dc_) MapPointsToDevice(dc_, p, 1);
    *px = p[0];
    *py = p[1];
    return true;
}

void PathBuilder::MoveTo(double x, double y) {
    int32_t px, py;
    if (Map(x, y, &px, &py)) path_->MoveTo(px, py);
}

void PathBuilder::LineTo(double x, double y) {
    int32_t px, py;
    if (Map(x, y, &px, &py)) path_->LineTo(px, py);
}

void PathBuilder::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    int32_t p[6];
    // All three are mapped without short-circuiting, so that the current point ends at the curve's
    // end whatever happens.
    const bool ok = Map(x1, y1, &p[0], &p[1]);
    const bool ok2 = Map(x2, y2, &p[2], &p[3]);
    const bool ok3 = Map(x3, y3, &p[4], &p[5]);
    if (ok && ok2 && ok3) path_->CurveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
}

void PathBuilder::QuarterArcTo(double x, double y, int clockwise) {
    const double x0 = x_, y0 = y_, k = kQuarterArcFactor;
    // Direction and the sign of the slope decide whether the arc leaves along x or along y. From
    // (0, 0) to (10, 10) clockwise it leaves along x, with control points near (5.5, 0) and (10,
    // 4.5).
    const int s = (x - x0) * (y - y0) < 0 ? 1 : 0;
    if ((clockwise ? 1 : 0) == s)
        CurveTo(x0, y0 + (y - y0) * k, x + (x0 - x) * k, y, x, y);
    else
        CurveTo(x0 + (x - x0) * k, y0, x, y + (y0 - y) * k, x, y);
}

void PathBuilder::QuarterArcLinesTo(double x, double y, int clockwise) {
    const double x0 = x_, y0 = y_;
    const double h = (x - x0) * (y - y0);
    double cx, cy;
    // Picks the corner of the box that is the arc's centre: (0, 10) for the clockwise arc from (0,
    // 0) to (10, 10). Both ends then lie on the axes through it, so the angles hold even when the
    // two radii differ.
    if (clockwise) {
        cx = h < 0 ? x : x0;
        cy = h > 0 ? y : y0;
    } else {
        cx = h > 0 ? x : x0;
        cy = h < 0 ? y : y0;
    }
    double a0;
    const double d = ArcSweep(cx, cy, x0, y0, x, y, clockwise, &a0);
    const int32_t n = ArcSegments(d);
    const double rx = std::fabs(x0 - x), ry = std::fabs(y0 - y);
    for (int32_t i = 1; i < n; ++i) {
        const double t = a0 + d / n * i;
        LineTo(cx + std::cos(t) * rx, cy + std::sin(t) * ry);
    }
    // Ends on the exact point given rather than on a computed one with rounding errors.
    LineTo(x, y);
}

void PathBuilder::ArcAroundTo(double cx, double cy, double x, double y, int clockwise) {
    const double x0 = x_, y0 = y_;
    double a0;
    const double d = ArcSweep(cx, cy, x0, y0, x, y, clockwise, &a0);
    const int32_t n = ArcSegments(d);
    const double r0 = std::hypot(x0 - cx, y0 - cy), r1 = std::hypot(x - cx, y - cy);
    for (int32_t i = 1; i < n; ++i) {
        // The radius slides from the start's distance to the end's, so ends at unequal distances
        // are joined by a spiral. There are at least 5 segments, so the divisor is not zero.
        const double r = r0 + (r1 - r0) * i / (n - 1);
        const double t = a0 + d / n * i;
        LineTo(cx + std::cos(t) * r, cy + std::sin(t) * r);
    }
    LineTo(x, y);
}

void PathBuilder::Ellipse(double x1, double y1, double x2, double y2, int clockwise) {
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2, k = kQuarterArcFactor;
    MoveTo(x1, my);
    if (clockwise) {
        CurveTo(x1, my + (y1 - my) * k, mx + (x1 - mx) * k, y1, mx, y1);
        CurveTo(mx + (x2 - mx) * k, y1, x2, my + (y1 - my) * k, x2, my);
        CurveTo(x2, my + (y2 - my) * k, mx + (x2 - mx) * k, y2, mx, y2);
        CurveTo(mx + (x1 - mx) * k, y2, x1, my + (y2 - my) * k, x1, my);
    } else {
        CurveTo(x1, my + (y2 - my) * k, mx + (x1 - mx) * k, y2, mx, y2);
        CurveTo(mx + (x2 - mx) * k, y2, x2, my + (y2 - my) * k, x2, my);
        CurveTo(x2, my + (y1 - my) * k, mx + (x2 - mx) * k, y1, mx, y1);
        CurveTo(mx + (x1 - mx) * k, y1, x1, my + (y1 - my) * k, x1, my);
    }
    CloseFigure();
}

void PathBuilder::CloseFigure() {
    // After a failure the path ends with earlier figures, which must not be closed by this one.
    if (!failed_ && path_) path_->CloseFigure();
}

void PathBuilder::EndPart() {
    if (!failed_ && path_) path_->MarkPartEnd();
}
