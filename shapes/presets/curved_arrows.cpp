/*
 * Builds curved, striped, notched, pentagon and chevron arrows from their adjust values, deriving
 * outlines, handles, text boxes and connection points afresh on each call. The curved arrow is
 * worked out once, pointing right, in coordinates (u, v); Place maps the results to the real
 * direction and Unplace maps handle drags back. The striped and notched arrows leave head and
 * shaft to an ArrowFrame and add their own tails. The pentagon and chevron share their descriptor
 * and site helpers and differ in their left side.
 */
#include "shapes/presets/curved_arrows.h"

#include <algorithm>
#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

// The quantities of the right-pointing curved arrow.
struct CurvedBand {
    double a0, a1, a2;
    // t is the band's thickness and w the tip's v. The front band's centre line starts at (-1, r)
    // and meets the head at (p, q), while e is where the rear band starts on the left.
    double t, e, w, r, p, q;
};

CurvedBand MakeBand(double a0, double a1, double a2) {
    CurvedBand k{a0, a1, a2, 0, 0, 0, 0, 0, 0};
    // With a0 = 0.2 and a2 = 0.847, t is 0.447 and w is 0.5765.
    k.t = a2 - 2 * a0;
    k.e = (a0 - a2) / 2;
    k.w = 1 - a2 / 2;
    k.r = a2 / 4 - a0;
    k.p = 2 * a1 - 1;
    // Height at u = p on a quarter ellipse centred on u = 1 with a half-width of 2: p = -1 gives
    // 0, so q = r, and p = 1 gives 1, so q = w. The max keeps the root real when p lies outside
    // the ellipse.
    const double s = std::sqrt(std::max(0.0, 1 - (k.p - 1) * (k.p - 1) / 4));
    k.q = k.r + (k.w - k.r) * s;
    return k;
}

}  // namespace

// Directions 3 and 7 are mirror images and direction 1 is a rotation. A tip at (1, 0.6) lands at
// (0.6, -1) for direction 1.
void CurvedArrowShape::Place(double u, double v, double* x, double* y) const {
    switch (direction_) {
    case 3: *x = -u; *y = v; break;
    case 1: *x = v; *y = -u; break;
    case 7: *x = v; *y = u; break;
    default: *x = u; *y = v; break;
    }
}

// Must stay the exact inverse of Place, or a dragged handle would jump.
void CurvedArrowShape::Unplace(double x, double y, double* u, double* v) const {
    switch (direction_) {
    case 3: *u = -x; *v = y; break;
    case 1: *u = -y; *v = x; break;
    case 7: *u = y; *v = x; break;
    default: *u = x; *v = y; break;
    }
}

// A mirror image reverses the sense of every arc, so directions 3 and 7 swap it; the rotation of
// direction 1 does not.
int CurvedArrowShape::Turn(int clockwise) const {
    return (direction_ == 3 || direction_ == 7) ? !clockwise : clockwise;
}

void CurvedArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    const bool across = direction_ == 5 || direction_ == 3;
    SetDescriptor(d, across ? 881 : 1465, across ? 1465 : 881, 2, 0);
    static const double defaults[3][2] = {{0.333, 1.0}, {1.0, 0.8}, {1.0, 0.153}};
    for (int i = 0; i < 3; ++i) {
        double x, y;
        Place(defaults[i][0], defaults[i][1], &x, &y);
        // The last value follows the axis the handle slides along, 2 for x and 3 for y, so it
        // swaps when the arrow stands upright.
        SetHandle(d, i, x, y, across ? (i == 0 ? 2 : 3) : (i == 0 ? 3 : 2));
    }
}

int CurvedArrowShape::BuildPath(PathBuilder* builder, int part) const {
    const CurvedBand k = MakeBand(GetAdjust(0), GetAdjust(1), GetAdjust(2));
    double x, y;
    auto move = [&](double u, double v) { Place(u, v, &x, &y); builder->MoveTo(x, y); };
    auto line = [&](double u, double v) { Place(u, v, &x, &y); builder->LineTo(x, y); };
    auto arc = [&](double u, double v, int clockwise) {
        Place(u, v, &x, &y);
        builder->QuarterArcTo(x, y, Turn(clockwise));
    };
    // Part 0 is the rear band, which AdjustPartAttributes shades; part 1 is the front band with
    // the head.
    if (part == 0) {
        move(-1, k.e);
        arc(1, -1, 1);
        line(1, k.t - 1);
        arc(-1, k.e + k.t, 0);
        builder->CloseFigure();
    } else if (part == 1) {
        move(-1, k.r - k.t / 2);
        arc(k.p, k.q - k.t / 2, 0);
        // Steps out from the band's half-thickness to the head's half-height, a2 / 2, before
        // running to the tip.
        line(k.p, k.q - k.a2 / 2);
        line(1, k.w);
        line(k.p, k.q + k.a2 / 2);
        line(k.p, k.q + k.t / 2);
        arc(-1, k.r + k.t / 2, 1);
        line(-1, k.r - k.t / 2);
        builder->CloseFigure();
    }
    builder->EndPart();
    return 1;
}

void CurvedArrowShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    if (part == 0) ShadePart(fill, 64);
}

void CurvedArrowShape::GetHandlePosition(int i, double* x, double* y) const {
    const CurvedBand k = MakeBand(GetAdjust(0), GetAdjust(1), GetAdjust(2));
    if (i == 0)
        Place(k.p, 1, x, y);
    else if (i == 1)
        Place(1, 1 - k.a0, x, y);
    else
        Place(1, 1 - k.a2, x, y);
}

// Both limits keep a2 at 2 * a0 or more, so the thickness t never goes negative through a drag.
// With a2 = 0.8, a drag asking for a0 = 0.5 stops at 0.4, where t is 0.
void CurvedArrowShape::SetHandlePosition(int i, double x, double y) {
    double u, v;
    Unplace(x, y, &u, &v);
    if (i == 0)
        SetAdjust(1, (u + 1) / 2);
    else if (i == 1)
        SetAdjust(0, std::min(1 - v, GetAdjust(2) / 2));
    else if (i == 2)
        SetAdjust(2, std::max(1 - v, 2 * GetAdjust(0)));
}

void CurvedArrowShape::GetTextRect(double rect[4]) const {
    const double h = (GetAdjust(0) - GetAdjust(2)) / 2;
    // With a0 = 0.2 and a2 = 0.847, h is -0.3235 and m about 0.676. The box is symmetrical, so the
    // four directions differ just in which axis m applies to.
    const double m = std::fabs((h + 1) * 0.479 - 1);
    if (direction_ == 5 || direction_ == 3)
        SetRect(rect, -kInscribed, -m, kInscribed, m);
    else
        SetRect(rect, -m, -kInscribed, m, kInscribed);
}

int CurvedArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    if (i < 0 || i > 4) return 0;
    const CurvedBand k = MakeBand(GetAdjust(0), GetAdjust(1), GetAdjust(2));
    const double sites[10] = {-1, (k.e + k.r) / 2, k.p, k.q + k.a2 / 2, 1, k.w, k.p, k.q - k.a2 / 2, 1, k.t / 2 - 1};
    // The rows for the mirrored directions 3 and 7 run backwards, so the points keep going round
    // the shape in the same sense. For direction 7, index 1 takes site 4.
    static const int orders[4][5] = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 3, 4, 0, 1}, {0, 4, 3, 2, 1}};
    const int which = direction_ == 3 ? 1 : direction_ == 1 ? 2 : direction_ == 7 ? 3 : 0;
    const int k2 = orders[which][i];
    Place(sites[2 * k2], sites[2 * k2 + 1], x, y);
    return 1;
}

// ---- striped ----

ArrowFrame StripedArrowShape::Frame() const {
    // Starts at -0.6875 and is 1.6875 long, so the tip still reaches x = 1 and the stripes get the
    // space on the left.
    return ArrowFrame{5, -0.6875, 0, 2, 1.6875, GetAdjust(0), GetAdjust(1)};
}

void StripedArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1179, 586);
    double x, y;
    Frame().GetHandlePoint(&x, &y);
    SetHandle(d, 0, x, y, 1);
}

int StripedArrowShape::BuildPath(PathBuilder* builder, int) const {
    const double a1 = GetAdjust(1);
    // The second stripe ends at -0.75, which leaves a gap of 0.0625 before the frame, the same as
    // between the stripes.
    const double stripes[2][2] = {{-1, -0.9375}, {-0.875, -0.75}};
    for (const auto& s : stripes) {
        const double box[8] = {s[0], -a1, s[1], -a1, s[1], a1, s[0], a1};
        EmitPolygon(builder, box, 4);
    }
    Frame().EmitOutline(builder, -1, -1);
    builder->EndPart();
    return 1;
}

void StripedArrowShape::GetHandlePosition(int, double* x, double* y) const { Frame().GetHandlePoint(x, y); }

void StripedArrowShape::SetHandlePosition(int, double x, double y) { DragFrameHandle(this, Frame(), x, y); }

void StripedArrowShape::GetTextRect(double rect[4]) const { Frame().GetTextRect(rect, 1); }

int StripedArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    // -1 marks the tail site, set by hand at the left edge because the frame begins further right.
    static const int kinds[4] = {2, -1, 4, 3};
    if (i < 0 || i > 3) return 0;
    if (kinds[i] < 0) {
        *x = -1;
        *y = 0;
    } else {
        Frame().PointAt(kinds[i], x, y);
    }
    return 1;
}

// ---- notched ----

ArrowFrame NotchedArrowShape::Frame() const { return ArrowFrame{5, -1, 0, 2, 2, GetAdjust(0), GetAdjust(1)}; }

double NotchedArrowShape::NotchX() const {
    double x5, y5;
    Frame().PointAt(5, &x5, &y5);
    // The depth is point 5's distance from x = 1 times its y: a point at (0.5, 0.5) gives 0.25 and
    // a notch at x = -0.75.
    return (1 - x5) * y5 - 1;
}

void NotchedArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1179, 586);
    double x, y;
    Frame().GetHandlePoint(&x, &y);
    SetHandle(d, 0, x, y, 1);
}

int NotchedArrowShape::BuildPath(PathBuilder* builder, int) const {
    const ArrowFrame f = Frame();
    double x0, y0;
    f.PointAt(0, &x0, &y0);
    // Stops after point 6 with the figure still open, so the notch can be added before the path
    // returns to point 0.
    f.EmitOutline(builder, -1, 6);
    builder->LineTo(NotchX(), 0);
    builder->LineTo(x0, y0);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void NotchedArrowShape::GetHandlePosition(int, double* x, double* y) const { Frame().GetHandlePoint(x, y); }

void NotchedArrowShape::SetHandlePosition(int, double x, double y) { DragFrameHandle(this, Frame(), x, y); }

void NotchedArrowShape::GetTextRect(double rect[4]) const {
    Frame().GetTextRect(rect, 1);
    // Text starts at the notch, not at the tail's corners.
    rect[0] = NotchX();
}

int NotchedArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    static const int kinds[4] = {2, -1, 4, 3};
    if (i < 0 || i > 3) return 0;
    if (kinds[i] < 0) {
        *x = NotchX();
        *y = 0;
    } else {
        Frame().PointAt(kinds[i], x, y);
    }
    return 1;
}

namespace {

// The notch of the notched arrow and of the chevron takes lines from the
// left whatever its position.
int NotchFacesLeft(int found, int32_t index, int32_t* side) {
    // Index 1 is the notch in both shapes' site lists. The side may be null, and it is left alone
    // when no site was found.
    if (found && side && index == 1) *side = 3;
    return found;
}

}  // namespace

int NotchedArrowShape::GetConnectionSite(int32_t index, POINT* point, int32_t* side) const {
    return NotchFacesLeft(Shape::GetConnectionSite(index, point, side), index, side);
}

// ---- pentagon and chevron ----

namespace {

void PointedDescriptor(const Shape& shape, GeometryDescriptor* d) {
    // The qualified call skips virtual dispatch; a plain one would reach the override that called
    // this helper and recurse.
    shape.Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1179, 583);
    SetHandle(d, 0, 0.5, -1, 2);
}

int PointedSite(double a0, double notch, int i, double* x, double* y) {
    // The top and bottom sites are midpoints of edges from -1 to 2 * a0 - 1, which is a0 - 1: for
    // a0 = 0.75 the edge ends at 0.5 and the site is at -0.25.
    const double sites[8] = {a0 - 1, -1, notch, 0, a0 - 1, 1, 1, 0};
    return TablePoint(sites, 4, i, x, y);
}

}  // namespace

void PentagonShape::GetGeometryDescriptor(GeometryDescriptor* d) const { PointedDescriptor(*this, d); }

int PentagonShape::BuildPath(PathBuilder* builder, int) const {
    const double k = 2 * GetAdjust(0) - 1;
    const double points[10] = {-1, -1, k, -1, 1, 0, k, 1, -1, 1};
    EmitPolygon(builder, points, 5);
    builder->EndPart();
    return 1;
}

void PentagonShape::GetHandlePosition(int, double* x, double* y) const {
    *x = 2 * GetAdjust(0) - 1;
    *y = -1;
}

// Inverts GetHandlePosition, so x = 0.5 gives 0.75; y is ignored because the handle slides along
// the top edge.
void PentagonShape::SetHandlePosition(int, double x, double) { SetAdjust(0, (x + 1) / 2); }

void PentagonShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -1, 2 * GetAdjust(0) - 1, 1); }

int PentagonShape::GetConnectionPoint(int i, double* x, double* y) const {
    return PointedSite(GetAdjust(0), -1, i, x, y);
}

void ChevronShape::GetGeometryDescriptor(GeometryDescriptor* d) const { PointedDescriptor(*this, d); }

int ChevronShape::BuildPath(PathBuilder* builder, int) const {
    const double k = 2 * GetAdjust(0) - 1;
    // The notch at -k is as deep as the point is long: for k = 0.5 it cuts from -1 to -0.5 while
    // the point runs from 0.5 to 1.
    const double points[12] = {-1, -1, k, -1, 1, 0, k, 1, -1, 1, -k, 0};
    EmitPolygon(builder, points, 6);
    builder->EndPart();
    return 1;
}

void ChevronShape::GetHandlePosition(int, double* x, double* y) const {
    *x = 2 * GetAdjust(0) - 1;
    *y = -1;
}

void ChevronShape::SetHandlePosition(int, double x, double) { SetAdjust(0, (x + 1) / 2); }

void ChevronShape::GetTextRect(double rect[4]) const {
    const double k = 2 * GetAdjust(0) - 1;
    // Spans from the notch to where the point begins, -0.5 to 0.5 for an adjust of 0.75.
    SetRect(rect, -k, -1, k, 1);
}

int ChevronShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double a0 = GetAdjust(0);
    return PointedSite(a0, -(2 * a0 - 1), i, x, y);
}

int ChevronShape::GetConnectionSite(int32_t index, POINT* point, int32_t* side) const {
    // Shape's call finishes before the helper's body runs, so the helper's side for the notch is
    // the one that remains.
    return NotchFacesLeft(Shape::GetConnectionSite(index, point, side), index, side);
}
