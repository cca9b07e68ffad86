/*
 * Builds ribbons, scrolls and waves in a box running from -1 to 1 on both axes, with y pointing
 * down. Adjust values pass through small linear formulas that the paths, handles, text rectangles
 * and connection points share, and each handle setter inverts the formula its getter uses. Ribbons
 * and scrolls are drawn in three parts, one per BuildPath call: a plain fill, a shaded fill over
 * it and the lines on top. Their figures are written once for one orientation, and OrientedBuilder
 * flips or transposes them for the other.
 */
#include "shapes/presets/banner_shapes.h"

#include <algorithm>
#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

// Emits a figure written for one orientation in another: y times d (and
// arcs turned the other way when d is negative), or x and y exchanged (and
// arcs turned the other way).
struct OrientedBuilder {
    PathBuilder* b;
    double d;
    bool transpose;

    // Works on the callers' by-value copies. The scaling comes before the exchange, so d applies
    // to the y the figure was written with, not to the final one.
    void Map(double* x, double* y) const {
        *y *= d;
        if (transpose) std::swap(*x, *y);
    }
    // One mirroring reverses an arc's sense and two cancel out, hence the test for exactly one of
    // negative d and transpose.
    int Turn(int clockwise) const { return (d < 0) != transpose ? !clockwise : clockwise; }
    void MoveTo(double x, double y) const {
        Map(&x, &y);
        b->MoveTo(x, y);
    }
    void LineTo(double x, double y) const {
        Map(&x, &y);
        b->LineTo(x, y);
    }
    void QuarterArcTo(double x, double y, int clockwise) const {
        Map(&x, &y);
        b->QuarterArcTo(x, y, Turn(clockwise));
    }
    void ArcAroundTo(double cx, double cy, double x, double y, int clockwise) const {
        Map(&cx, &cy);
        Map(&x, &y);
        b->ArcAroundTo(cx, cy, x, y, Turn(clockwise));
    }
};

// Infinities give 0 as well as NaN, so a huge positive overflow does not end up at 1.
double Unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0; }

// The band's left edge; the right one is its negative. For a0 from 0 to 1 it runs from -0.25,
// where the two folds of width 0.25 meet in the middle, to -0.75, where it reaches the notches of
// the tails.
double BandEdge(double a0) { return -(a0 / 2 + 0.25); }
// How far the band's lower edge lies from the centre line: 0.34 at a1 = 0, 0.67 at 0.5 and the
// full 1 at 1.
double BandDepth(double a1) { return 0.66 * a1 + 0.34; }

// Lines come from part 2 alone, so edges shared by the two fills are not stroked under them.
void ThreePartAttributes(FillAttributes* fill, LineAttributes* line, int part) {
    if (part == 0) line->present = 0;
    if (part == 1) {
        line->present = 0;
        ShadePart(fill, 64);
    }
    if (part == 2) fill->present = 0;
}

}  // namespace

// ---- straight ribbon ----

void RibbonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 730, 3, 0);
    SetHandle(d, 0, -0.5, -d_, 2);
    SetHandle(d, 1, 0, 0.75 * d_, 3);
}

int RibbonShape::BuildPath(PathBuilder* builder, int part) const {
    const double X = BandEdge(GetAdjust(0)), m = BandDepth(GetAdjust(1));
    // The space between the band's edge m and the box edge is split into four equal arc heights,
    // so 1 - 4 * q is m again. The notch lies halfway down the tail, which spans -m to 1. With m =
    // 0.6, q is 0.1 and end is 0.2. At m = 1 both are 0 and the folds go flat.
    const double q = (1 - m) / 4, k = 0.055, end = (1 - m) / 2;
    const OrientedBuilder b{builder, d_, false};
    if (part == 0) {
        b.MoveTo(-1, 1);
        b.LineTo(-0.75, end);
        b.LineTo(-1, -m);
        b.LineTo(X, -m);
        b.LineTo(X, -1 + q);
        b.QuarterArcTo(X + k, -1, 1);
        b.LineTo(-X - k, -1);
        b.QuarterArcTo(-X, -1 + q, 1);
        b.LineTo(-X, -m);
        b.LineTo(1, -m);
        b.LineTo(0.75, end);
        b.LineTo(1, 1);
        b.LineTo(-X - 0.195, 1);
        b.QuarterArcTo(-X - 0.25, 1 - q, 1);
        b.LineTo(-X - 0.25, m);
        b.LineTo(X + 0.25, m);
        b.LineTo(X + 0.25, 1 - q);
        b.QuarterArcTo(X + 0.195, 1, 1);
        b.LineTo(-1, 1);
        builder->CloseFigure();
    } else if (part == 1) {
        b.MoveTo(-X - 0.25, 1 - q);
        b.QuarterArcTo(-X - 0.195, 1 - 2 * q, 1);
        b.LineTo(-X - k, 1 - 2 * q);
        b.QuarterArcTo(-X, 1 - 3 * q, 0);
        b.QuarterArcTo(-X - k, m, 0);
        b.LineTo(-X - 0.25, m);
        b.LineTo(-X - 0.25, 1 - q);
        builder->CloseFigure();
        // The second fold mirrors the first: x changes sign and every arc flag is inverted. A
        // change to one needs the same change in the other.
        b.MoveTo(X + 0.25, 1 - q);
        b.QuarterArcTo(X + 0.195, 1 - 2 * q, 0);
        b.LineTo(X + k, 1 - 2 * q);
        b.QuarterArcTo(X, 1 - 3 * q, 1);
        b.QuarterArcTo(X + k, m, 1);
        b.LineTo(X + 0.25, m);
        b.LineTo(X + 0.25, 1 - q);
        builder->CloseFigure();
    } else if (part == 2) {
        // This part is only stroked, so its runs stay open. The first goes round the right tail,
        // through the right fold, along the band's lower edge, through the left fold and round the
        // left tail.
        b.MoveTo(-X, -m);
        b.LineTo(1, -m);
        b.LineTo(0.75, end);
        b.LineTo(1, 1);
        b.LineTo(-X - 0.195, 1);
        b.QuarterArcTo(-X - 0.25, 1 - q, 1);
        b.QuarterArcTo(-X - 0.195, 1 - 2 * q, 1);
        b.LineTo(-X - k, 1 - 2 * q);
        b.QuarterArcTo(-X, 1 - 3 * q, 0);
        b.QuarterArcTo(-X - k, m, 0);
        b.LineTo(X + k, m);
        b.QuarterArcTo(X, 1 - 3 * q, 0);
        b.QuarterArcTo(X + k, 1 - 2 * q, 0);
        b.LineTo(X + 0.195, 1 - 2 * q);
        b.QuarterArcTo(X + 0.25, 1 - q, 1);
        b.QuarterArcTo(X + 0.195, 1, 1);
        b.LineTo(-1, 1);
        b.LineTo(-0.75, end);
        b.LineTo(-1, -m);
        b.LineTo(X, -m);
        // The short upright edges where the tails turn behind the band come next, then the band's
        // sides and top as one run.
        b.MoveTo(X + 0.25, 1 - q);
        b.LineTo(X + 0.25, m);
        b.MoveTo(-X - 0.25, 1 - q);
        b.LineTo(-X - 0.25, m);
        b.MoveTo(X, 1 - 3 * q);
        b.LineTo(X, -1 + q);
        b.QuarterArcTo(X + k, -1, 1);
        b.LineTo(-X - k, -1);
        b.QuarterArcTo(-X, -1 + q, 1);
        b.LineTo(-X, 1 - 3 * q);
    }
    builder->EndPart();
    return 1;
}

void RibbonShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    ThreePartAttributes(fill, line, part);
}

int RibbonShape::PartInOutline(int part) const { return part == 2; }

void RibbonShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = BandEdge(GetAdjust(0));
        *y = -d_;
    } else {
        *x = 0;
        *y = BandDepth(GetAdjust(1)) * d_;
    }
}

void RibbonShape::SetHandlePosition(int i, double x, double y) {
    if (i == 0)
        SetAdjust(0, 2 * (-x - 0.25));
    else if (i == 1)
        SetAdjust(1, (y * d_ - 0.34) / 0.66);
}

int RibbonShape::GetConnectionPoint(int i, double* x, double* y) const {
    // Side is the height of the tail notches, equal to end in BuildPath times d_: with m = 0.6 it
    // is 0.2 for d_ = 1 and -0.2 for d_ = -1. The sites run top, left, bottom, right.
    const double M = BandDepth(GetAdjust(1)) * d_, side = (d_ - M) / 2;
    const double sites[8] = {0, d_ < 0 ? M : -1, -0.75, side, 0, d_ > 0 ? M : 1, 0.75, side};
    return TablePoint(sites, 4, i, x, y);
}

void RibbonShape::GetTextRect(double rect[4]) const {
    const double X = BandEdge(GetAdjust(0)), M = BandDepth(GetAdjust(1)) * d_;
    rect[0] = X;
    rect[2] = -X;
    // Only the side at the band's inner edge is written; the opposite one keeps the caller's
    // value, so rect must already hold the full box on entry.
    if (M > 0)
        rect[3] = M;
    else
        rect[1] = M;
}

// ---- curved ribbon ----

namespace {

// The curved ribbon's bending circle and the points it bends.
struct RibbonBend {
    double R, S;
    // Lowers a point by the circle's sag at its x, which is 0 in the middle and largest at the
    // ends, then divides by S to squeeze the result back into the box. The max keeps the root real
    // if x lies beyond R.
    void Apply(double* x, double* y) const { *y = (R - std::sqrt(std::max(0.0, R * R - *x * *x)) + *y + 1) / S - 1; }
};

RibbonBend MakeBend(double a2) {
    // A is the sag wanted at x = 1, and this R is the radius that gives it. With A = 0.2, R is
    // 2.6, the root below is 2.4 and S is 1.1, so the corner (1, 1) maps to (0.2 + 2) / 1.1 - 1 =
    // 1, still on the box edge. Unit keeps A between 0.06 and 0.39, so 1 / A stays bounded and R
    // above 1.
    const double A = 1 - (0.33 * Unit(a2) + 0.61);
    const double R = (A + 1 / A) / 2;
    return {R, (R - std::sqrt(R * R - 1)) / 2 + 1};
}

}  // namespace

void EllipseRibbonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    // The base call fills in the two handles shared with the straight ribbon, so it has to precede
    // the new size values and the third handle.
    RibbonShape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 916, 3, 0);
    SetHandle(d, 2, -1, -0.75 * d_, 3);
}

int EllipseRibbonShape::BuildPath(PathBuilder* builder, int part) const {
    const double X = BandEdge(GetAdjust(0)), m = BandDepth(GetAdjust(1)), e = m + 1;
    const RibbonBend bend = MakeBend(GetAdjust(2));
    // These are the corners of the flat ribbon, bent in place by the loop below. The path code
    // refers to them by index, so reordering the table breaks all three parts.
    double T[16][2] = {{-1, 1},  {-0.75, (1 - m) / 2}, {-1, -m},        {X, -m},        {X, -1},        {-X, -1},
                       {-X, -m}, {1, -m},              {0.75, (1 - m) / 2}, {1, 1},     {-X - 0.25, 1}, {-X, m},
                       {-X - 0.25, m}, {X + 0.25, m},  {X, m},          {X + 0.25, 1}};
    for (auto& p : T) bend.Apply(&p[0], &p[1]);
    const double R1 = 1.16 * bend.R, S = bend.S;
    // One arc centre for each flat height: -m, m, 1 and -1 in this order. Each is the bent height
    // at x = 0 plus the common R1, so the four curves are one curve shifted down.
    const double cL = R1 + (2 - e) / S - 1, cM = R1 + e / S - 1, cB = R1 + 2 / S - 1, cT = R1 - 1;
    const OrientedBuilder b{builder, d_, false};
    auto mv = [&](int i) { b.MoveTo(T[i][0], T[i][1]); };
    auto ln = [&](int i) { b.LineTo(T[i][0], T[i][1]); };
    // The centres lie below the curves, so a run to the right passes 1 for clockwise and a run to
    // the left passes 0.
    auto arc = [&](double c, int i, int clockwise) { b.ArcAroundTo(0, c, T[i][0], T[i][1], clockwise); };
    if (part == 0) {
        mv(0);
        ln(1);
        ln(2);
        arc(cL, 3, 1);
        ln(4);
        arc(cT, 5, 1);
        ln(6);
        arc(cL, 7, 1);
        ln(8);
        ln(9);
        arc(cB, 10, 0);
        ln(11);
        arc(cM, 14, 0);
        ln(15);
        arc(cB, 0, 0);
        builder->CloseFigure();
    } else if (part == 1) {
        // A fold here is a three-cornered patch between the tail's lower edge and the band's lower
        // edge, without the rounded steps of the straight ribbon.
        mv(10);
        ln(11);
        arc(cM, 12, 0);
        ln(10);
        builder->CloseFigure();
        mv(15);
        ln(13);
        arc(cM, 14, 0);
        ln(15);
        builder->CloseFigure();
    } else if (part == 2) {
        mv(6);
        arc(cL, 7, 1);
        ln(8);
        ln(9);
        arc(cB, 10, 0);
        ln(11);
        arc(cM, 14, 0);
        ln(15);
        arc(cB, 0, 0);
        ln(1);
        ln(2);
        arc(cL, 3, 1);
        mv(10);
        ln(12);
        mv(15);
        ln(13);
        mv(14);
        ln(4);
        arc(cT, 5, 1);
        ln(11);
    }
    builder->EndPart();
    return 1;
}

void EllipseRibbonShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 2) {
        *x = -1;
        *y = -(0.33 * GetAdjust(2) + 0.61) * d_;
    } else {
        RibbonShape::GetHandlePosition(i, x, y);
    }
}

void EllipseRibbonShape::SetHandlePosition(int i, double x, double y) {
    if (i == 2)
        SetAdjust(2, (-y * d_ - 0.61) / 0.33);
    else
        RibbonShape::SetHandlePosition(i, x, y);
}

void EllipseRibbonShape::GetTextRect(double rect[4]) const {
    const double X = BandEdge(GetAdjust(0)), e = BandDepth(GetAdjust(1)) + 1;
    const RibbonBend bend = MakeBend(GetAdjust(2));
    const double R = bend.R, S = bend.S;
    // The band's lower curve is highest in the middle and its upper curve lowest at the band's
    // edges, so these two heights bound a rectangle that fits between them. A negative d_ reverses
    // their order, which the swap puts right.
    double bottom = (e / S - 1) * d_;
    double top = ((R - std::sqrt(std::max(0.0, R * R - X * X))) / S - 1) * d_;
    if (top > bottom) std::swap(top, bottom);
    SetRect(rect, X, top, -X, bottom);
}

// ---- scroll ----

void ScrollShape::RollSizes(double* h, double* v) const {
    const double dd = 0.5 - GetAdjust(0) / 2;
    const double w = FrameWidth(*this), ht = FrameHeight(*this);
    // P is the frame's size along the scroll and Q its size across. Both results are shares of
    // their own axis chosen so that h * Q equals v * P, which keeps the rolls round in an oblong
    // frame. With adjust 0.5, P = 200 and Q = 100, dd is 0.25, h is 0.25 and v is 0.125: 25 either
    // way. The size tests avoid dividing by zero.
    const double P = horizontal_ ? w : ht, Q = horizontal_ ? ht : w;
    if (Q > P) {
        *h = Q < 0.001 ? 0 : P * dd / Q;
        *v = dd;
    } else if (P >= 0.001) {
        *h = dd;
        *v = Q * dd / P;
    } else {
        *h = dd;
        *v = 0;
    }
}

void ScrollShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    if (horizontal_) {
        SetDescriptor(d, 1236, 1374, 3, 0);
        SetHandle(d, 0, -0.75, -1, 2);
    } else {
        SetDescriptor(d, 1374, 1236, 3, 0);
        SetHandle(d, 0, -1, -0.75, 3);
    }
}

int ScrollShape::BuildPath(PathBuilder* builder, int part) const {
    double h, V;
    RollSizes(&h, &V);
    // The figure is written for the horizontal scroll, and the upright one exchanges x and y.
    // RollSizes picks P and Q to match, so h and V are used here alike for both.
    const OrientedBuilder b{builder, 1, !horizontal_};
    if (part == 0) {
        b.MoveTo(1 - V, h - 1);
        b.LineTo(V / 2 - 1, h - 1);
        b.QuarterArcTo(-1, 3 * h / 2 - 1, 0);
        b.LineTo(-1, 1 - h / 2);
        b.QuarterArcTo(V / 2 - 1, 1, 0);
        b.QuarterArcTo(V - 1, 1 - h / 2, 0);
        b.LineTo(V - 1, 1 - h);
        b.LineTo(1 - V / 2, 1 - h);
        b.QuarterArcTo(1, 1 - 3 * h / 2, 0);
        b.LineTo(1, h / 2 - 1);
        // The body stops at the middle of the upper roll; the roll's upper half is filled by part
        // 1.
        b.LineTo(1 - V, h / 2 - 1);
        // The area closes itself when filled; part 0 has no line.
        b.MoveTo(1 - V, h - 1);
        builder->CloseFigure();
    } else if (part == 1) {
        b.MoveTo(1 - V / 2, h - 1);
        b.LineTo(1 - V / 2, h / 2 - 1);
        // The inner curl is a half circle of half the roll's radius, made of two quarter arcs; the
        // outer turn follows in three more.
        b.QuarterArcTo(1 - 3 * V / 4, 3 * h / 4 - 1, 1);
        b.QuarterArcTo(1 - V, h / 2 - 1, 1);
        b.QuarterArcTo(1 - V / 2, -1, 1);
        b.QuarterArcTo(1, h / 2 - 1, 1);
        b.QuarterArcTo(1 - V / 2, h - 1, 1);
        builder->CloseFigure();
        b.MoveTo(V / 2 - 1, 2 * h - 1);
        b.QuarterArcTo(V - 1, 3 * h / 2 - 1, 0);
        b.QuarterArcTo(3 * V / 4 - 1, 5 * h / 4 - 1, 0);
        b.QuarterArcTo(V / 2 - 1, 3 * h / 2 - 1, 0);
        b.LineTo(V / 2 - 1, 2 * h - 1);
        builder->CloseFigure();
    } else if (part == 2) {
        b.MoveTo(1 - V, h - 1);
        b.LineTo(1 - V, h / 2 - 1);
        b.MoveTo(1 - V / 2, h - 1);
        b.LineTo(1 - V / 2, h / 2 - 1);
        b.QuarterArcTo(1 - 3 * V / 4, 3 * h / 4 - 1, 1);
        b.QuarterArcTo(1 - V, h / 2 - 1, 1);
        b.QuarterArcTo(1 - V / 2, -1, 1);
        b.QuarterArcTo(1, h / 2 - 1, 1);
        b.QuarterArcTo(1 - V / 2, h - 1, 1);
        b.LineTo(V / 2 - 1, h - 1);
        b.QuarterArcTo(-1, 3 * h / 2 - 1, 0);
        b.QuarterArcTo(V / 2 - 1, 2 * h - 1, 0);
        b.QuarterArcTo(V - 1, 3 * h / 2 - 1, 0);
        b.QuarterArcTo(3 * V / 4 - 1, 5 * h / 4 - 1, 0);
        b.QuarterArcTo(V / 2 - 1, 3 * h / 2 - 1, 0);
        b.LineTo(V / 2 - 1, 2 * h - 1);
        b.MoveTo(-1, 3 * h / 2 - 1);
        b.LineTo(-1, 1 - h / 2);
        b.QuarterArcTo(V / 2 - 1, 1, 0);
        b.QuarterArcTo(V - 1, 1 - h / 2, 0);
        b.LineTo(V - 1, 3 * h / 2 - 1);
        // The last run is the sheet's lower edge, round its corner and up to the middle of the
        // roll.
        b.MoveTo(V - 1, 1 - h);
        b.LineTo(1 - V / 2, 1 - h);
        b.QuarterArcTo(1, 1 - 3 * h / 2, 0);
        b.LineTo(1, h / 2 - 1);
    }
    builder->EndPart();
    return 1;
}

void ScrollShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    ThreePartAttributes(fill, line, part);
}

int ScrollShape::PartInOutline(int part) const { return part == 2; }

void ScrollShape::GetHandlePosition(int, double* x, double* y) const {
    // Equals dd - 1 in terms of RollSizes, so adjust 0.5 puts the handle at -0.75, and the setter
    // turns -0.75 back into 0.5.
    const double along = -GetAdjust(0) / 2 - 0.5;
    *x = horizontal_ ? along : -1;
    *y = horizontal_ ? -1 : along;
}

void ScrollShape::SetHandlePosition(int, double x, double y) { SetAdjust(0, -2 * ((horizontal_ ? x : y) + 0.5)); }

int ScrollShape::GetConnectionPoint(int i, double* x, double* y) const {
    double h, V;
    RollSizes(&h, &V);
    const double across[8] = {0, h - 1, -1, 0, 0, 1 - h, 1, 0};
    // The same sites with x and y exchanged, reordered so that the list still starts at the top
    // and goes on to the left.
    const double upright[8] = {0, -1, h - 1, 0, 0, 1, 1 - h, 0};
    return TablePoint(horizontal_ ? across : upright, 4, i, x, y);
}

void ScrollShape::GetTextRect(double rect[4]) const {
    const double dd = 0.5 - GetAdjust(0) / 2;
    const double w = FrameWidth(*this), h = FrameHeight(*this);
    double ix, iy;
    // Insets are worked out directly for x and y here, not along and across. The half inset is on
    // the right for a horizontal scroll and at the bottom for an upright one.
    if (w > h) {
        ix = w < 0.001 ? 0 : h * dd / w;
        iy = dd;
    } else {
        ix = dd;
        iy = h < 0.001 ? 0 : w * dd / h;
    }
    if (horizontal_)
        SetRect(rect, -1 + ix, -1 + iy, 1 - ix / 2, 1 - iy);
    else
        SetRect(rect, -1 + ix, -1 + iy, 1 - ix, 1 - iy / 2);
}

// ---- wave ----

namespace {

// A start point and three cubic curves that make one full wave. Entry i is the negative of entry 9
// - i, and the slopes at both ends are equal, so repeated waves join smoothly and a wave run
// backwards has the same form.
const double kWaveTemplate[10][2] = {{-1, 0},     {-0.9, -0.54}, {-0.749, -1}, {-0.577, -1}, {-0.212, -1},
                                     {0.212, 1}, {0.577, 1},    {0.749, 1},   {0.9, 0.54},  {1, 0}};

// The mean height of the upper edge, from -0.6 to -1 as a0 goes from 0 to 1; at -1 the edge is
// straight.
double WaveTop(double a0) { return -(0.4 * a0 + 0.6); }
double WaveShift(double a1) { return (2 * a1 - 1) / 5; }

}  // namespace

void WaveShape::EmitWave(PathBuilder* b, double x0, double y0, double x1, double y1, int first) {
    double p[10][2];
    for (int i = 0; i < 10; ++i) {
        p[i][0] = x0 + (kWaveTemplate[i][0] + 1) / 2 * (x1 - x0);
        p[i][1] = y0 + (kWaveTemplate[i][1] + 1) / 2 * (y1 - y0);
    }
    // Only the first wave of an edge draws a line to its start, which also makes the slanted side;
    // later waves go on from the previous end.
    if (first) b->LineTo(p[0][0], p[0][1]);
    for (int i = 1; i < 10; i += 3) b->CurveTo(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1], p[i + 2][0], p[i + 2][1]);
}

void WaveShape::EmitWaves(PathBuilder* b, double x0, double y0, double x1, double y1, int n) {
    const double dx = (x1 - x0) / n;
    for (int i = 0; i < n; ++i) EmitWave(b, x0 + i * dx, y0, x0 + (i + 1) * dx, y1, i == 0);
}

void WaveShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, -1, -0.74, 3);
    SetHandle(d, 1, 0, 1, 2);
}

int WaveShape::BuildPath(PathBuilder* b, int) const {
    // t is the wave's full height, so the upper edge swings between -1 and t - 1 around Y0. With
    // a0 = 0.35, Y0 is -0.74 and t is 0.52.
    const double Y0 = WaveTop(GetAdjust(0)), t = 2 * (Y0 + 1), X1 = WaveShift(GetAdjust(1));
    // Both edges are 2 - |X1| wide and shifted apart, so the figure stays inside the box: X1 = 0.1
    // puts the upper edge at -1 to 0.9 and the lower at -0.9 to 1. The lower edge is emitted right
    // to left with both spans negative, which keeps it parallel to the upper one.
    if (X1 > 0) {
        b->MoveTo(X1 - 1, -Y0);
        EmitWaves(b, -1, -1, 1 - X1, t - 1, waves_);
        EmitWaves(b, 1, 1, X1 - 1, 1 - t, waves_);
    } else {
        b->MoveTo(-1, -Y0);
        EmitWaves(b, -X1 - 1, -1, 1, t - 1, waves_);
        EmitWaves(b, X1 + 1, 1, -1, 1 - t, waves_);
    }
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void WaveShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = -1;
        *y = WaveTop(GetAdjust(0));
    } else {
        *x = WaveShift(GetAdjust(1));
        *y = 1;
    }
}

void WaveShape::SetHandlePosition(int i, double x, double y) {
    if (i == 0)
        SetAdjust(0, (-y - 0.6) / 0.4);
    else
        SetAdjust(1, (5 * x + 1) / 2);
}

int WaveShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double Y0 = WaveTop(GetAdjust(0)), X1 = WaveShift(GetAdjust(1));
    // Each site is the midpoint of its edge or slanted side; the sides lean by |X1|, hence the
    // halves.
    const double sites[8] = {-X1 / 2, Y0, std::fabs(X1) / 2 - 1, 0, X1 / 2, -Y0, 1 - std::fabs(X1) / 2, 0};
    return TablePoint(sites, 4, i, x, y);
}

void WaveShape::GetTextRect(double rect[4]) const {
    const double t = 2 * (WaveTop(GetAdjust(0)) + 1), X1 = std::fabs(WaveShift(GetAdjust(1)));
    // Insetting by the whole lean and the whole wave height keeps the text clear of the slanted
    // sides and the troughs.
    SetRect(rect, -1 + X1, -1 + t, 1 - X1, 1 - t);
}
