/*
 * Builds eight symbols in frame coordinates from -1 to 1, y downward; the smiley has three parts,
 * the others draw all their figures in one. Adjust values pass through small formulas that the
 * path, handle and text rectangle share, and SetHandlePosition applies the inverse without
 * limiting the result itself. The last argument of the arc and ellipse calls gives the direction,
 * 1 clockwise on the page and 0 counterclockwise; holes and inner edges run against the outer
 * outline.
 */
#include "shapes/presets/symbol_shapes.h"

#include <algorithm>
#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

void Inscribed(double rect[4]) { SetRect(rect, -kInscribed, -kInscribed, kInscribed, kInscribed); }

void Descriptor(const Shape& shape, GeometryDescriptor* d, int w, int h, int parts = 1, int allows3D = 1) {
    // The qualified call bypasses virtual dispatch. The overrides call this helper, so a plain
    // call would lead back into them without end.
    shape.Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, w, h, parts, allows3D);
}

}  // namespace

// ---- smiley ----

namespace {
double MouthMiddle(double a0) { return (1 - a0) * 0.18 + 0.44; }
}  // namespace

void SmileyFaceShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 1100, 3, 0);
    SetHandle(d, 0, 0, 0.62, 5);
}

int SmileyFaceShape::BuildPath(PathBuilder* b, int part) const {
    const double ym = MouthMiddle(GetAdjust(0));
    if (part == 0) {
        b->Ellipse(-1, -1, 1, 1, 1);
    } else if (part == 1) {
        // Both eyes belong to one part, so they take the same shade.
        for (double cx : {-0.32, 0.32}) b->Ellipse(cx - 0.1, -0.4, cx + 0.1, -0.2, 1);
    } else if (part == 2) {
        // Corners and middle mirror each other about 0.53. a0 0 puts the corners at 0.44 and the
        // middle at 0.62, a smile; 0.5 gives a straight line; 1 swaps the two heights.
        b->MoveTo(-0.53, 1.06 - ym);
        b->CurveTo(-0.38, 0.53, -0.19, ym, 0, ym);
        b->CurveTo(0.19, ym, 0.38, 0.53, 0.53, 1.06 - ym);
    }
    b->EndPart();
    return 1;
}

void SmileyFaceShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    if (part == 1) ShadePart(fill, 64);
}

void SmileyFaceShape::GetHandlePosition(int, double* x, double* y) const {
    *x = 0;
    *y = MouthMiddle(GetAdjust(0));
}

void SmileyFaceShape::SetHandlePosition(int, double, double y) { SetAdjust(0, 1 - (y - 0.44) / 0.18); }

void SmileyFaceShape::GetTextRect(double rect[4]) const { Inscribed(rect); }
const double* SmileyFaceShape::GetClassTable() const { return kCirclePointSites; }

// ---- donut ----

void DonutShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 1100);
    SetHandle(d, 0, -0.5, 0, 5);
}

int DonutShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0);
    b->Ellipse(-1, -1, 1, 1, 1);
    // Running against the outer ellipse keeps this a hole under a nonzero winding rule too.
    b->Ellipse(-a0, -a0, a0, a0, 0);
    b->EndPart();
    return 1;
}

void DonutShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -GetAdjust(0);
    *y = 0;
}

void DonutShape::SetHandlePosition(int, double x, double) { SetAdjust(0, -x); }
void DonutShape::GetTextRect(double rect[4]) const { Inscribed(rect); }
const double* DonutShape::GetClassTable() const { return kCirclePointSites; }

// ---- no smoking ----

namespace {
// Runs from 1/3 at a0 0 to 1 at a0 1. At 1/3 the ring's width, 2/3, equals the inner circle's
// diameter, so the bar fills the circle.
double InnerRadius(double a0) { return (2 * a0 + 1) / 3; }
}  // namespace

void NoSmokingShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 1100);
    SetHandle(d, 0, -0.8, 0, 5);
}

int NoSmokingShape::BuildPath(PathBuilder* b, int) const {
    const double r = InnerRadius(GetAdjust(0));
    // Half the bar's width over r is the cosine of the angle from the bar's normal to a chord's
    // end. a0 0.625 gives r 0.75, half about 0.167 and c about 1.40. A zero radius takes 2, which
    // is outside the range of acos and so leaves c at 0.
    const double half = r != 0 ? (1 - r) / 2 / r : 2;
    const double c = half >= -1 && half <= 1 ? std::acos(half) : 0;
    b->Ellipse(-1, -1, 1, 1, 1);
    // Each hole is the segment of the inner circle cut off by a chord
    // parallel to the bar. A bar as wide as the inner circle leaves no
    // hole (an arc from a point to itself would run the whole circle).
    for (double h : {c, c + kPi}) {
        if (c <= 0) break;
        // The eighth of a turn lays the bar from top left to bottom right: the first pass cuts the
        // upper right hole, the second the lower left.
        const double sx = r * std::cos(h - kQuarterPi), sy = r * std::sin(h - kQuarterPi);
        b->MoveTo(sx, sy);
        b->ArcAroundTo(0, 0, r * std::cos(-h - kQuarterPi), r * std::sin(-h - kQuarterPi), 0);
        b->LineTo(sx, sy);
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void NoSmokingShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -InnerRadius(GetAdjust(0));
    *y = 0;
}

void NoSmokingShape::SetHandlePosition(int, double x, double) { SetAdjust(0, (-3 * x - 1) / 2); }
void NoSmokingShape::GetTextRect(double rect[4]) const { Inscribed(rect); }
const double* NoSmokingShape::GetClassTable() const { return kCirclePointSites; }

// ---- block arc ----

void BlockArcShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 1100);
    SetHandle(d, 0, -0.8, 0, 6);
}

int BlockArcShape::BuildPath(PathBuilder* b, int) const {
    // phi is where the band starts, clockwise from the left, and a1 is the inner radius. a0 0
    // gives the upper half ring, 0.125 a quarter ring over the top, 0.5 the lower half.
    const double phi = kFullTurn * GetAdjust(0), a1 = GetAdjust(1);
    const double C = std::cos(phi), S = std::sin(phi);
    b->MoveTo(-a1 * C, -a1 * S);
    b->ArcAroundTo(0, 0, a1 * C, -a1 * S, 1);
    b->LineTo(C, -S);
    b->ArcAroundTo(0, 0, -C, -S, 0);
    b->LineTo(-a1 * C, -a1 * S);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void BlockArcShape::GetHandlePosition(int, double* x, double* y) const {
    const double phi = kFullTurn * GetAdjust(0), a1 = GetAdjust(1);
    *x = -a1 * std::cos(phi);
    *y = -a1 * std::sin(phi);
}

void BlockArcShape::SetHandlePosition(int, double x, double y) {
    // Adding pi makes the angle count from the left, as the path does. (-0.5, -0.5) gives 0.125
    // and a radius of about 0.707; the exact centre gives 0.5 and 0.
    SetAdjust(0, (SafeAtan2(y, x) + kPi) / kFullTurn);
    SetAdjust(1, std::sqrt(x * x + y * y));
}

void BlockArcShape::GetTextRect(double rect[4]) const {
    const double phi = kFullTurn * GetAdjust(0), a1 = GetAdjust(1);
    const double C = std::cos(phi), S = std::sin(phi);
    const double iy = -a1 * S, oy = -S, cx = -C;
    // A band over the top ends its text at the lower of its end corners; one through the bottom
    // starts it at the higher.
    if (cx < 0)
        rect[3] = std::max(iy, oy);
    else
        rect[1] = std::min(iy, oy);
    // Holds when the band is shorter than half a turn, and then its outer corners bound the width
    // as well; otherwise left and right stay as passed. With a0 0.125 and a1 0.5 the bottom is
    // about -0.354 and the sides are at -0.707 and 0.707.
    if (oy * cx > 0) {
        rect[0] = -std::fabs(cx);
        rect[2] = std::fabs(cx);
    }
}

int BlockArcShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double phi = kFullTurn * GetAdjust(0), a1 = GetAdjust(1);
    const double C = std::cos(phi), S = std::sin(phi);
    const bool over = -a1 * C < 0;
    const double sites[8] = {0, over ? -1.0 : 1.0, (-a1 * C - C) / 2, (-a1 * S - S) / 2,
                             0, over ? -a1 : a1, (C + a1 * C) / 2,  (-a1 * S - S) / 2};
    return TablePoint(sites, 4, i, x, y);
}

// ---- heart ----

void HeartShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 1254, 1100); }

int HeartShape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(0, -0.8);
    b->CurveTo(0.163, -0.935, 0.282, -1, 0.5, -1);
    b->CurveTo(0.72, -1, 1, -0.8, 1, -0.52);
    b->CurveTo(1, -0.417, 0.955, -0.318, 0.935, -0.28);
    b->CurveTo(0.5, 0.3, 0.3, 0.6, 0, 1);
    // From here the left half repeats the right one in reverse order with x negated, so both
    // halves have to change together.
    b->CurveTo(-0.3, 0.6, -0.5, 0.3, -0.935, -0.28);
    b->CurveTo(-0.955, -0.318, -1, -0.417, -1, -0.52);
    b->CurveTo(-1, -0.8, -0.72, -1, -0.5, -1);
    b->CurveTo(-0.282, -1, -0.163, -0.935, 0, -0.8);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void HeartShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.537, -0.777, 0.537, 0.265); }

const double* HeartShape::GetClassTable() const {
    static const double sites[] = {0, -0.8, -0.733, 0, 0, 1, 0.733, 0, 0, 0};
    return sites;
}

// ---- lightning bolt ----

int LightningBoltShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[22] = {-0.207, -1,   0.195,  -0.43, 0.0366, -0.37, 0.523,  0.12,
                                  0.366,  0.2,  1,      1,     -0.061, 0.38,  0.134,  0.29,
                                  -0.524, -0.1, -0.292, -0.23, -1,     -0.64};
    EmitPolygon(b, xy, 11);
    b->EndPart();
    return 1;
}

void LightningBoltShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.185, -0.3, 0.283, 0.3); }

const double* LightningBoltShape::GetClassTable() const {
    // Seven outline corners in the reverse of the path's order, then the closing 0, 0 pair.
    static const double sites[] = {-0.207, -1, -1, -0.64, -0.524, -0.1, -0.061, 0.38,
                                   1,      1,  0.366, 0.2, 0.0366, -0.37, 0, 0};
    return sites;
}

// ---- sun ----

namespace {

double DiscRadius(double a0) { return 0.67 * a0 + 0.07; }
// 4 to 16 rays; a stored value beyond 0..1 is held there.
int RayCount(double a1) { return int(std::clamp(std::isfinite(a1) ? a1 : 0, 0.0, 1.0) * 12 + 4 + 0.5); }

}  // namespace

void SunShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 1100);
    SetHandle(d, 0, -0.5, 0, 5);
    SetHandle(d, 1, std::sin(kQuarterPi), std::cos(kQuarterPi), 4);
}

int SunShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0);
    const double R = DiscRadius(a0);
    const int n = RayCount(GetAdjust(1));
    // The rays start 0.25 outside the disc at a0 0 and 0.05 outside at 1. half grows from a tenth
    // to a third of a step, which leaves a gap between neighbours. a0 0.25 gives R 0.2375 and R2
    // 0.4375.
    const double R2 = R + (1 - a0) * 0.2 + 0.05, step = kFullTurn / n, half = (0.7 * a0 + 0.3) * step / 3;
    b->Ellipse(-R, -R, R, R, 1);
    // Angles count from the downward axis.
    for (int i = 0; i < n; ++i) {
        const double t = i * step;
        b->MoveTo(R2 * std::sin(t + half), R2 * std::cos(t + half));
        b->LineTo(std::sin(t), std::cos(t));
        b->LineTo(R2 * std::sin(t - half), R2 * std::cos(t - half));
        b->LineTo(R2 * std::sin(t + half), R2 * std::cos(t + half));
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void SunShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = -DiscRadius(GetAdjust(0));
        *y = 0;
    } else {
        // The handle sits on the tip of the ray one step from the downward one, so its angle alone
        // tells the ray count.
        const double t = kFullTurn / RayCount(GetAdjust(1));
        *x = std::sin(t);
        *y = std::cos(t);
    }
}

void SunShape::SetHandlePosition(int i, double x, double y) {
    if (i == 0) {
        SetAdjust(0, -(x + 0.07) / 0.67);
    } else {
        const double t = SafeAtan2(x, y);
        // At 40 degrees the quotient is 9, stored as 5/12, which RayCount turns back into nine
        // rays. An angle of 0 cannot be a divisor and takes -1/12, which RayCount reads as four
        // rays.
        SetAdjust(1, t == 0 ? -1.0 / 12 : (std::trunc(kFullTurn / t) - 4) / 12);
    }
}

void SunShape::GetTextRect(double rect[4]) const {
    const double t = DiscRadius(GetAdjust(0)) * kInscribed;
    SetRect(rect, -t, -t, t, t);
}

// ---- moon ----

void MoonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 550, 1100);
    SetHandle(d, 0, 0, 0, 2);
}

int MoonShape::BuildPath(PathBuilder* b, int) const {
    // The inner arc's middle moves from -1 at a0 0, where it meets the outer arc, to 0.8 at a0 1.
    const double k = 1.8 * GetAdjust(0) - 1;
    b->MoveTo(1, -1);
    b->QuarterArcTo(k, 0, 0);
    b->QuarterArcTo(1, 1, 0);
    b->QuarterArcTo(-1, 0, 1);
    b->QuarterArcTo(1, -1, 1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void MoonShape::GetHandlePosition(int, double* x, double* y) const {
    *x = 1.8 * GetAdjust(0) - 1;
    *y = 0;
}

void MoonShape::SetHandlePosition(int, double x, double) { SetAdjust(0, (x + 1) / 1.8); }

void MoonShape::GetTextRect(double rect[4]) const {
    const double k = 1.8 * GetAdjust(0) - 1;
    const double l = k - (k + 1) * kInscribed;
    // Half the height of the outer ellipse at x = l; its centre is (1, 0) and its half width 2.
    // The max keeps the root's argument from going negative. a0 0.5 gives k -0.1, l about -0.736
    // and h about 0.496.
    const double h = std::sqrt(std::max(0.0, 1 - (l - 1) * (l - 1) / 4));
    SetRect(rect, l, -h, k, h);
}

int MoonShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double sites[8] = {1, -1, -1, 0, 1, 1, 1.8 * GetAdjust(0) - 1, 0};
    return TablePoint(sites, 4, i, x, y);
}

int MoonShape::GetConnectionSite(int32_t index, POINT* point, int32_t* side) const {
    // The base runs first so that the side set below stands. Index 3 is the fourth pair in
    // GetConnectionPoint, so the order there matters.
    const int found = Shape::GetConnectionSite(index, point, side);
    // The inner arc's middle takes lines from the right whatever the turn.
    if (found && side && index == 3) *side = 5;
    return found;
}
