/*
 * Builds the plain figures in a box that runs from -1 to 1 on both axes, with y growing downward,
 * and places their handles, text boxes and connection sites in the same box. What varies lies in
 * the adjusts: BuildPath turns them into corners or arcs, GetHandlePosition into a point, and
 * SetHandlePosition reverses that formula, so the three must change together. Some GetTextRect
 * methods shrink the caller's rect or set part of it, so it must hold a box on entry. The plus and
 * the plaque also depend on the frame's current size.
 */
#include "shapes/presets/basic_shapes.h"

#include <algorithm>
#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

// Takes n corners as x, y pairs and ends the part too, so a caller must not call EndPart again.
void Polygon(PathBuilder* b, const double* xy, int n) {
    EmitPolygon(b, xy, n);
    b->EndPart();
}

// Works in place on the box the caller passed in; a rect that was not filled first gives a
// meaningless result.
void Inset(double rect[4], double dx, double dy) {
    rect[0] += dx;
    rect[2] -= dx;
    rect[1] += dy;
    rect[3] -= dy;
}

// The point of the ellipse at the fraction a of a turn: 0 the top, 0.25 the left.
void EllipsePoint(double a, double* x, double* y) {
    *x = -std::sin(kFullTurn * a);
    *y = -std::cos(kFullTurn * a);
}

// Reverses EllipsePoint. Passing x before y measures the angle from the vertical: the left point
// (-1, 0) gives (-pi/2 + pi) / 2pi = 0.25. Just the direction counts, so the point need not lie on
// the curve.
double EllipseFraction(double x, double y) { return (SafeAtan2(x, y) + kPi) / kFullTurn; }

}  // namespace

// ---- rounded rectangle ----

void RoundRectShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    // The positions are constants, not read from the adjusts: x = -0.6 is where GetHandlePosition
    // puts the first handle when a0 is 0.4.
    SetHandle(d, 0, -0.6, -1, 2);
    SetHandle(d, 1, -1, -0.6, 3);
}

// Despite being const, this stores the resolved radii the first time either is read while a1 is
// negative. BuildPath, the handles and the text box must therefore read through here and not from
// adjusts directly.
double RoundRectShape::GetAdjust(int i) const {
    if (i >= 0 && i < 10 && adjusts[1] < 0) {
        ObjectTransform transform(*this, 0, 0);
        const double w = transform.Width(), h = transform.Height();
        if (w > 0 && h > 0 && std::fabs(w - h) > 1e-6) {
            // One radius for both directions, circular on the page.
            auto* self = const_cast<RoundRectShape*>(this);
            // Kept in a local because the pair is rewritten below. For a 200 by 100 box and a0 =
            // 0.4, a1 becomes 0.4 and a0 becomes 0.2: both are 20 units on the page, 0.4 of 50 and
            // 0.2 of 100.
            const double a0 = adjusts[0];
            if (w > h) {
                self->SetAdjust(1, a0);
                self->SetAdjust(0, a0 * h / w);
            } else {
                self->SetAdjust(1, a0 * w / h);
            }
        } else if (i == 1) {
            // A square or empty box stores nothing, so a1 stays negative and a later read, after
            // the box has changed shape, can still resolve it. Until then a1 reads as a0.
            return adjusts[0];
        }
    }
    return Shape::GetAdjust(i);
}

// Runs clockwise from the left edge, just below the top left corner. The last argument 1 makes the
// arcs bulge outward; the plaque passes 0 for arcs that cut inward.
int RoundRectShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1);
    b->MoveTo(-1, a1 - 1);
    b->QuarterArcTo(a0 - 1, -1, 1);
    b->LineTo(1 - a0, -1);
    b->QuarterArcTo(1, a1 - 1, 1);
    b->LineTo(1, 1 - a1);
    b->QuarterArcTo(1 - a0, 1, 1);
    b->LineTo(a0 - 1, 1);
    b->QuarterArcTo(-1, 1 - a1, 1);
    b->LineTo(-1, a1 - 1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void RoundRectShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = GetAdjust(0) - 1;
        *y = -1;
    } else {
        *x = -1;
        *y = GetAdjust(1) - 1;
    }
}

void RoundRectShape::SetHandlePosition(int i, double x, double y) {
    if (i == 0)
        SetAdjust(0, x + 1);
    else
        SetAdjust(1, y + 1);
}

// 0.2929 is 1 - 1/sqrt(2), the distance from the box edge to the middle of a quarter arc of radius
// 1, so the text corners touch the rounded corners.
void RoundRectShape::GetTextRect(double rect[4]) const { Inset(rect, 0.2929 * GetAdjust(0), 0.2929 * GetAdjust(1)); }

// ---- ellipse ----

void EllipseShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, 0, -1, 4);
    SetHandle(d, 1, 0, -1, 4);
}

int EllipseShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1);
    // The full ellipse is marked by both adjusts being exactly 1. Any other pair, equal angles
    // included, is drawn as a pie with lines to the centre.
    if (a0 == 1 && a1 == 1) {
        b->Ellipse(-1, -1, 1, 1, 1);
    } else {
        double x0, y0, x1, y1;
        EllipsePoint(a0, &x0, &y0);
        EllipsePoint(a1, &x1, &y1);
        b->MoveTo(0, 0);
        b->LineTo(x0, y0);
        b->ArcAroundTo(0, 0, x1, y1, 1);
        b->LineTo(0, 0);
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void EllipseShape::GetHandlePosition(int i, double* x, double* y) const { EllipsePoint(GetAdjust(i ? 1 : 0), x, y); }

// The inverse goes through the angle, so the handle returns to the curve at the next read even
// when the pointer was dragged off it.
void EllipseShape::SetHandlePosition(int i, double x, double y) { SetAdjust(i ? 1 : 0, EllipseFraction(x, y)); }

// The box is the same for a pie as for the full ellipse; the angles are not consulted.
void EllipseShape::GetTextRect(double rect[4]) const {
    SetRect(rect, -kInscribed, -kInscribed, kInscribed, kInscribed);
}

const double* EllipseShape::GetClassTable() const { return kCirclePointSites; }

// ---- parallelogram ----

void ParallelogramShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 1100);
    SetHandle(d, 0, -0.5, -1, 2);
}

int ParallelogramShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0);
    // a0 is the share of the width taken by the slant. With a0 = 0.25 the top edge starts at -0.5
    // and the bottom edge ends at 0.5.
    const double xy[8] = {2 * a0 - 1, -1, 1, -1, 1 - 2 * a0, 1, -1, 1};
    Polygon(b, xy, 4);
    return 1;
}

void ParallelogramShape::GetHandlePosition(int, double* x, double* y) const {
    *x = 2 * GetAdjust(0) - 1;
    *y = -1;
}

void ParallelogramShape::SetHandlePosition(int, double x, double) { SetAdjust(0, (x + 1) / 2); }

void ParallelogramShape::GetTextRect(double rect[4]) const {
    // t is where the left side crosses the diagonal x = y, so two opposite corners of the box
    // touch the slanted sides. a0 = 0.25 gives t = -0.6, and a0 = 0 gives the whole box.
    const double a0 = GetAdjust(0), t = (a0 - 1) / (a0 + 1);
    SetRect(rect, t, t, -t, -t);
}

int ParallelogramShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double a0 = GetAdjust(0);
    // The sites start at the middle of the top edge. From a0 = 0.5 up the bottom edge no longer
    // reaches x = 0, so the second site's y drops from 1 towards 0; the fifth mirrors it.
    const double sites[12] = {a0, -1, 0, a0 < 0.5 ? 1 : 2 - 2 * a0, 1 - a0, 0, -a0, 1, 0, a0 < 0.5 ? -1 : 2 * a0 - 2,
                              a0 - 1, 0};
    return TablePoint(sites, 6, i, x, y);
}

// ---- trapezoid ----

void TrapezoidShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 1100);
    SetHandle(d, 0, -0.5, 1, 2);
}

int TrapezoidShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0);
    // a0 is half the bottom edge's width; the handle sits on that edge's left end, hence the minus
    // sign in both handle methods.
    const double xy[8] = {-1, -1, 1, -1, a0, 1, -a0, 1};
    Polygon(b, xy, 4);
    return 1;
}

void TrapezoidShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -GetAdjust(0);
    *y = 1;
}

void TrapezoidShape::SetHandlePosition(int, double x, double) { SetAdjust(0, -x); }

void TrapezoidShape::GetTextRect(double rect[4]) const {
    // The lower corners of the box lie on the slanted sides. With a0 = 0.5, t is -1.5 / 2.5 =
    // -0.6, and the left side is at x = -0.6 where y = 0.6.
    const double a0 = GetAdjust(0), t = -(1 + a0) / (3 - a0);
    SetRect(rect, t, t, -t, -t);
}

int TrapezoidShape::GetConnectionPoint(int i, double* x, double* y) const {
    // Half the width at mid-height, the mean of the top's 1 and the bottom's a0.
    const double h = (GetAdjust(0) + 1) / 2;
    const double sites[8] = {0, -1, -h, 0, 0, 1, h, 0};
    return TablePoint(sites, 4, i, x, y);
}

// ---- diamond ----

void DiamondShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 1465);
}

int DiamondShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[8] = {0, -1, 1, 0, 0, 1, -1, 0};
    Polygon(b, xy, 4);
    return 1;
}

// The corners are the middles of the four sides, where |x| + |y| = 1.
void DiamondShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.5, -0.5, 0.5, 0.5); }

// ---- isosceles triangle ----

void TriangleShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1270, 1100);
    SetHandle(d, 0, 0, -1, 2);
}

int TriangleShape::BuildPath(PathBuilder* b, int) const {
    const double xy[6] = {2 * GetAdjust(0) - 1, -1, 1, 1, -1, 1};
    Polygon(b, xy, 3);
    return 1;
}

void TriangleShape::GetHandlePosition(int, double* x, double* y) const {
    *x = 2 * GetAdjust(0) - 1;
    *y = -1;
}

void TriangleShape::SetHandlePosition(int, double x, double) { SetAdjust(0, (x + 1) / 2); }

void TriangleShape::GetTextRect(double rect[4]) const {
    const double a0 = GetAdjust(0);
    // At y = 0 the sides stand at a0 - 1 and a0, so the upper corners touch them and the box is 1
    // wide wherever the apex is.
    SetRect(rect, a0 - 1, 0, a0, 0.7);
}

int TriangleShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double a0 = GetAdjust(0);
    const double sites[12] = {2 * a0 - 1, -1, a0 - 1, 0, -1, 1, 0, 1, 1, 1, a0, 0};
    return TablePoint(sites, 6, i, x, y);
}

// ---- right triangle ----

int RightTriangleShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[6] = {-1, -1, 1, 1, -1, 1};
    Polygon(b, xy, 3);
    return 1;
}

// The upper right corner (0.147, 0.175) lies just below the hypotenuse y = x, which keeps the box
// inside the triangle.
void RightTriangleShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.83, 0.175, 0.147, 0.83); }

const double* RightTriangleShape::GetClassTable() const {
    // The hypotenuse's middle sits off (0, 0), which would end the list.
    static const double sites[] = {-1, -1, -1, 0, -1, 1, 0, 1, 1, 1, 0.0001, 0, 0, 0};
    return sites;
}

// ---- hexagon and octagon ----

void HexagonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1270, 1100);
    SetHandle(d, 0, -0.57735, -1, 2);
}

int HexagonShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0);
    const double xy[12] = {-a0, -1, a0, -1, 1, 0, a0, 1, -a0, 1, -1, 0};
    Polygon(b, xy, 6);
    return 1;
}

void HexagonShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -GetAdjust(0);
    *y = -1;
}

void HexagonShape::SetHandlePosition(int, double x, double) { SetAdjust(0, -x); }

void HexagonShape::GetTextRect(double rect[4]) const {
    // Solves for the point of the slanted side where |x| = |y|. a0 = 0.5 gives 0.667, and the side
    // is there at 1 - 0.5 * 0.667 = 0.667.
    const double t = 1 / (2 - GetAdjust(0));
    SetRect(rect, -t, -t, t, t);
}

void OctagonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, -0.3964, -1, 2);
}

int OctagonShape::BuildPath(PathBuilder* b, int) const {
    const double a0 = GetAdjust(0);
    const double xy[16] = {-a0, -1, a0, -1, 1, -a0, 1, a0, a0, 1, -a0, 1, -1, a0, -1, -a0};
    Polygon(b, xy, 8);
    return 1;
}

void OctagonShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -GetAdjust(0);
    *y = -1;
}

void OctagonShape::SetHandlePosition(int, double x, double) { SetAdjust(0, -x); }

void OctagonShape::GetTextRect(double rect[4]) const {
    // The middle of a cut corner, halfway between (a0, -1) and (1, -a0); a0 = 0.4 gives 0.7.
    const double t = 0.5 * GetAdjust(0) + 0.5;
    SetRect(rect, -t, -t, t, t);
}

// ---- regular pentagon ----

void RegularPentagonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1153, 1100);
}

int RegularPentagonShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[10] = {0, -1, 1, -0.236, 0.611, 1, -0.611, 1, -1, -0.236};
    Polygon(b, xy, 5);
    return 1;
}

void RegularPentagonShape::GetTextRect(double rect[4]) const {
    // The box is as wide as the base, and at x = 0.611 the upper sides are at about y = -0.534.
    // The bottom, rect[3], stays as the caller set it.
    rect[0] = -0.611;
    rect[1] = -0.534;
    rect[2] = 0.611;
}

const double* RegularPentagonShape::GetClassTable() const {
    static const double sites[] = {0, -1, -1, -0.236, -0.611, 1, 0, 1, 0.611, 1, 1, -0.236, 0, 0};
    return sites;
}

// ---- plus and plaque ----

namespace {

// Turns the handle's x into an adjust measured against half the shorter side. In a 200 by 100
// frame x = -0.75 is 25 units in, which is 0.5 of 50. A frame with almost no height yields 0
// instead of dividing by it.
double InsetDragAdjust(double x, double w, double h) {
    if (w > h) return h < 0.001 ? 0 : (x + 1) * w / h;
    return x + 1;
}

}  // namespace

void PlusShape::GetInsetPoint(double a, double w, double h, double* x, double* y) { EqualInsetPoint(a, w, h, x, y); }

void PlusShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, -0.5, -1, 2);
}

int PlusShape::BuildPath(PathBuilder* b, int) const {
    double X, Y;
    GetInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    // All twelve corners are mirror images of the one inner corner (X, Y), whose coordinates are
    // negative in the upper left quarter.
    const double xy[24] = {-1, Y, X, Y, X, -1, -X, -1, -X, Y, 1, Y, 1, -Y, -X, -Y, -X, 1, X, 1, X, -Y, -1, -Y};
    Polygon(b, xy, 12);
    return 1;
}

void PlusShape::GetHandlePosition(int, double* x, double* y) const {
    double X, Y;
    GetInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    *x = X;
    *y = -1;
}

void PlusShape::SetHandlePosition(int, double x, double) {
    SetAdjust(0, InsetDragAdjust(x, FrameWidth(*this), FrameHeight(*this)));
}

void PlusShape::GetTextRect(double rect[4]) const {
    double X, Y;
    GetInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    // Covers just the middle where the two bars cross, not the arms.
    SetRect(rect, X, Y, -X, -Y);
}

void PlaqueShape::GetInsetPoint(double a, double w, double h, double* x, double* y) {
    EqualInsetPoint(a, w, h, x, y);
}

void PlaqueShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, -0.7, -1, 2);
}

// The same walk as the rounded rectangle, with (X, Y) giving the arc ends. The frame size is read
// anew on each build, so resizing alone can change the path.
int PlaqueShape::BuildPath(PathBuilder* b, int) const {
    double X, Y;
    GetInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    b->MoveTo(-1, Y);
    b->QuarterArcTo(X, -1, 0);
    b->LineTo(-X, -1);
    b->QuarterArcTo(1, Y, 0);
    b->LineTo(1, -Y);
    b->QuarterArcTo(-X, 1, 0);
    b->LineTo(X, 1);
    b->QuarterArcTo(-1, -Y, 0);
    b->LineTo(-1, Y);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void PlaqueShape::GetHandlePosition(int, double* x, double* y) const {
    double X, Y;
    GetInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    *x = X;
    *y = -1;
}

void PlaqueShape::SetHandlePosition(int, double x, double) {
    SetAdjust(0, InsetDragAdjust(x, FrameWidth(*this), FrameHeight(*this)));
}

void PlaqueShape::GetTextRect(double rect[4]) const {
    double X, Y;
    GetInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    // Each cut is a quarter circle or ellipse around the box corner, and its middle lies this far
    // in along both axes. The incoming rect is shrunk, not replaced.
    Inset(rect, (1 + X) * kInscribed, (1 + Y) * kInscribed);
}
