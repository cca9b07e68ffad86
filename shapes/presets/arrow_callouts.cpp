/*
 * Builds boxes with one, two or four arrows growing out of them, and a ring-shaped arrow. The box
 * shapes turn four adjusts into one polygon, and their handles, text rectangles and connection
 * points are worked out from the same adjusts. SetHandlePosition holds the limits between the
 * adjusts that keep shaft, head and box from crossing, so BuildPath can use them unchecked after a
 * drag. The single arrow is laid out pointing right in (u, v) and turned by Place; the double one
 * swaps its axes by variant_. The ring works in angles and radii instead.
 */
#include "shapes/presets/arrow_callouts.h"

#include <algorithm>
#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

// ---- one arrow ----

void ArrowCalloutShape::Place(double u, double v, double* x, double* y) const {
    // Each case is a rotation and not a mirror, so the outline keeps its sense of turning.
    // SetHandlePosition holds the inverse of every case, and the two must change together.
    switch (direction_) {
    case 3: *x = -u; *y = -v; break;
    case 1: *x = v; *y = -u; break;
    case 7: *x = -v; *y = u; break;
    default: *x = u; *y = v; break;
    }
}

void ArrowCalloutShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    const bool across = direction_ == 5 || direction_ == 3;
    SetDescriptor(d, across ? 1100 : 730, across ? 730 : 1100);
    static const double defaults[3][2] = {{0.666, -0.25}, {1.0, -0.5}, {0.333, -1.0}};
    // Handles 1 and 2 slide along different page axes, and these axes change places when the arrow
    // turns upright, so their markers do too.
    const int markers[3] = {1, across ? 3 : 2, across ? 2 : 3};
    for (int i = 0; i < 3; ++i) {
        double x, y;
        Place(defaults[i][0], defaults[i][1], &x, &y);
        SetHandle(d, i, x, y, markers[i]);
    }
}

int ArrowCalloutShape::BuildPath(PathBuilder* builder, int) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2);
    // The adjusts along the arrow run from 0 to 1 and the outline from -1 to 1: a3 = 0.7 puts the
    // box edge b at 0.4. a1 is half the shaft's thickness and a2 half the head's width.
    const double b = 2 * GetAdjust(3) - 1, h = 2 * a0 - 1;
    const double points[][2] = {{b, -a1}, {h, -a1}, {h, -a2}, {1, 0},  {h, a2}, {h, a1},
                                {b, a1},  {b, 1},   {-1, 1},  {-1, -1}, {b, -1}};
    double x, y;
    for (int i = 0; i < 11; ++i) {
        Place(points[i][0], points[i][1], &x, &y);
        if (i == 0)
            builder->MoveTo(x, y);
        else
            builder->LineTo(x, y);
    }
    Place(b, -a1, &x, &y);
    builder->LineTo(x, y);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void ArrowCalloutShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0)
        Place(2 * GetAdjust(0) - 1, -GetAdjust(1), x, y);
    else if (i == 1)
        Place(1, -GetAdjust(2), x, y);
    else
        Place(2 * GetAdjust(3) - 1, -1, x, y);
}

void ArrowCalloutShape::SetHandlePosition(int i, double x, double y) {
    double u, v;
    // Turns the page position back into the layout that points right, so the limits below serve
    // all directions.
    switch (direction_) {
    case 3: u = -x; v = -y; break;
    case 1: u = -y; v = x; break;
    case 7: u = y; v = -x; break;
    default: u = x; v = y; break;
    }
    if (i == 0) {
        // The head may not start before the box ends, nor the shaft be thicker than the head. With
        // a3 = 0.7, dragging to u = 0.2 asks for 0.6 and leaves a0 at 0.7.
        SetAdjust(0, std::max((u + 1) / 2, GetAdjust(3)));
        SetAdjust(1, std::min(-v, GetAdjust(2)));
    } else if (i == 1) {
        SetAdjust(2, std::max(-v, GetAdjust(1)));
    } else if (i == 2) {
        SetAdjust(3, std::min((u + 1) / 2, GetAdjust(0)));
    }
}

void ArrowCalloutShape::GetTextRect(double rect[4]) const {
    const double b = 2 * GetAdjust(3) - 1;
    SetRect(rect, -1, -1, 1, 1);
    // The text keeps to the box, so the side the arrow leaves from is the one that moves.
    switch (direction_) {
    case 3: rect[0] = -b; break;
    case 1: rect[1] = -b; break;
    case 7: rect[3] = b; break;
    default: rect[2] = b; break;
    }
}

int ArrowCalloutShape::GetConnectionPoint(int i, double* x, double* y) const {
    // The middle of the box along the arrow, (b - 1) / 2. With a3 = 0.7 the box spans -1 to 0.4
    // and m is -0.3.
    const double m = GetAdjust(3) - 1;
    double sites[8];
    // Written out for each direction instead of going through Place, so that the sites stay in the
    // order top, left, bottom, right on the page. Turning one list would turn the order with it.
    switch (direction_) {
    case 3: { const double s[8] = {-m, -1, -1, 0, -m, 1, 1, 0}; std::copy(s, s + 8, sites); break; }
    case 1: { const double s[8] = {0, -1, -1, -m, 0, 1, 1, -m}; std::copy(s, s + 8, sites); break; }
    case 7: { const double s[8] = {0, -1, -1, m, 0, 1, 1, m}; std::copy(s, s + 8, sites); break; }
    default: { const double s[8] = {m, -1, -1, 0, m, 1, 1, 0}; std::copy(s, s + 8, sites); break; }
    }
    return TablePoint(sites, 4, i, x, y);
}

// ---- two arrows ----

void DoubleArrowCalloutShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, variant_ ? 1465 : 730, variant_ ? 730 : 1465);
    static const double defaults[3][2] = {{-0.25, -0.666}, {-0.5, -1.0}, {-1.0, -0.5}};
    const int markers[3] = {1, variant_ ? 3 : 2, variant_ ? 2 : 3};
    for (int i = 0; i < 3; ++i) {
        const double u = defaults[i][0], v = defaults[i][1];
        SetHandle(d, i, variant_ ? v : u, variant_ ? u : v, markers[i]);
    }
}

int DoubleArrowCalloutShape::BuildPath(PathBuilder* builder, int) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2), a3 = GetAdjust(3);
    const double points[18][2] = {{-a0, -a3}, {-a0, -a1}, {-a2, -a1}, {0, -1},    {a2, -a1}, {a0, -a1},
                                  {a0, -a3},  {1, -a3},   {1, a3},    {a0, a3},   {a0, a1},  {a2, a1},
                                  {0, 1},     {-a2, a1},  {-a0, a1},  {-a0, a3},  {-1, a3},  {-1, -a3}};
    double xy[36];
    for (int i = 0; i < 18; ++i) {
        const double u = points[i][0], v = points[i][1];
        // The outline makes a quarter turn while the handles just swap their axes. As the shape is
        // symmetric, the handles still lie on it.
        xy[2 * i] = variant_ ? v : u;
        xy[2 * i + 1] = variant_ ? -u : v;
    }
    EmitPolygon(builder, xy, 18);
    builder->EndPart();
    return 1;
}

void DoubleArrowCalloutShape::GetHandlePosition(int i, double* x, double* y) const {
    double u, v;
    if (i == 0) {
        u = -GetAdjust(0);
        v = -GetAdjust(1);
    } else if (i == 1) {
        u = -GetAdjust(2);
        v = -1;
    } else {
        u = -1;
        v = -GetAdjust(3);
    }
    *x = variant_ ? v : u;
    *y = variant_ ? u : v;
}

void DoubleArrowCalloutShape::SetHandlePosition(int i, double x, double y) {
    // Swapping the axes is its own inverse, so this matches GetHandlePosition.
    const double u = variant_ ? y : x, v = variant_ ? x : y;
    if (i == 0) {
        // Keeps a0 <= a2, shaft within head, and a1 >= a3, head outside the box. The signs turn
        // because the handles sit on the negative side.
        SetAdjust(0, std::min(-u, GetAdjust(2)));
        SetAdjust(1, std::max(-v, GetAdjust(3)));
    } else if (i == 1) {
        SetAdjust(2, std::max(-u, GetAdjust(0)));
    } else if (i == 2) {
        SetAdjust(3, std::min(-v, GetAdjust(1)));
    }
}

void DoubleArrowCalloutShape::GetTextRect(double rect[4]) const {
    const double a3 = GetAdjust(3);
    if (variant_)
        SetRect(rect, -a3, -1, a3, 1);
    else
        SetRect(rect, -1, -a3, 1, a3);
}

// ---- four arrows ----

void QuadArrowCalloutShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 1465);
    SetHandle(d, 0, -0.124, -0.751, 1);
    SetHandle(d, 1, -0.25, -1.0, 2);
    SetHandle(d, 2, -1.0, -0.5, 3);
}

int QuadArrowCalloutShape::BuildPath(PathBuilder* builder, int) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2), s = GetAdjust(3);
    // Clockwise from the box's top left corner, with the shaft a1 and the head a2 to either side
    // of an axis, and the head starting a0 from the centre. The number of points is taken from the
    // array size, so a row can be changed without adjusting a count.
    const double xy[] = {
        -s, -s,                                                                      //
        -a1, -s, -a1, -a0, -a2, -a0, 0, -1, a2, -a0, a1, -a0, a1, -s, s, -s,        // up
        s, -a1, a0, -a1, a0, -a2, 1, 0, a0, a2, a0, a1, s, a1, s, s,                 // right
        a1, s, a1, a0, a2, a0, 0, 1, -a2, a0, -a1, a0, -a1, s, -s, s,                // down
        -s, a1, -a0, a1, -a0, a2, -1, 0, -a0, -a2, -a0, -a1, -s, -a1,               // left
    };
    EmitPolygon(builder, xy, int(sizeof(xy) / sizeof(xy[0]) / 2));
    builder->EndPart();
    return 1;
}

void QuadArrowCalloutShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = -GetAdjust(1);
        *y = -GetAdjust(0);
    } else if (i == 1) {
        *x = -GetAdjust(2);
        *y = -1;
    } else {
        *x = -1;
        *y = -GetAdjust(3);
    }
}

void QuadArrowCalloutShape::SetHandlePosition(int i, double x, double y) {
    const double a2 = GetAdjust(2), a3 = GetAdjust(3);
    if (i == 0) {
        // The three branches together keep a1 <= a2 <= a3 <= a0: shaft, head, box, start of the
        // head. With the default handles, dragging handle 1 to x = -0.6 stops at a3 = 0.5.
        SetAdjust(1, std::min({-x, a2, a3}));
        SetAdjust(0, std::max({-y, a2, a3}));
    } else if (i == 1) {
        SetAdjust(2, std::min({std::max(-x, GetAdjust(1)), GetAdjust(0), a3}));
    } else if (i == 2) {
        SetAdjust(3, std::min(std::max(-y, a2), GetAdjust(0)));
    }
}

void QuadArrowCalloutShape::GetTextRect(double rect[4]) const {
    const double s = GetAdjust(3);
    SetRect(rect, -s, -s, s, s);
}

// ---- circular arrow ----

namespace {

// The point at radius r for the fraction f of a turn (0 the left, 0.25 the top).
void RingPoint(double f, double r, double* x, double* y) {
    *x = -r * std::cos(kFullTurn * f);
    *y = -r * std::sin(kFullTurn * f);
}

// Inverts RingPoint, whose coordinates are both negated and so half a turn off. The top (0, -1)
// gives (-kPi / 2 + kPi) / kFullTurn = 0.25.
double RingFraction(double x, double y) { return (SafeAtan2(y, x) + kPi) / kFullTurn; }

}  // namespace

void CircularArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1179, 1179);
    SetHandle(d, 0, 0.5, 0.0, 6);
    SetHandle(d, 1, -1.0, 0.0, 4);
}

int CircularArrowShape::BuildPath(PathBuilder* builder, int) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2);
    double ux, uy, vx, vy;
    RingPoint(a0, 1, &ux, &uy);
    RingPoint(a2, 1, &vx, &vy);
    // Follows the outer edge from the head at a0 back to the tail at a2, crosses the band to
    // radius a1 and returns along the inner edge. The head comes last, from its inner corner over
    // the tip to its outer corner.
    builder->MoveTo(ux, uy);
    builder->ArcAroundTo(0, 0, vx, vy, 0);
    builder->LineTo(a1 * vx, a1 * vy);
    builder->ArcAroundTo(0, 0, a1 * ux, a1 * uy, 1);
    builder->LineTo((a1 - 0.247) * ux, (a1 - 0.247) * uy);
    // The tip lies ahead of the ring's end by an angle that shrinks as the band gets thinner. With
    // a1 = 0.5 it is 0.606 radians ahead at radius 0.9695. GetConnectionPoint repeats this formula
    // in fractions of a turn, 0.97384 / kFullTurn being 0.155, so both must change together.
    const double angle = kFullTurn * a0 + 0.97384 - 0.73614 * a1;
    const double tip = 0.143 * a1 + 0.898;
    builder->LineTo(-tip * std::cos(angle), -tip * std::sin(angle));
    builder->LineTo(1.247 * ux, 1.247 * uy);
    builder->LineTo(ux, uy);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void CircularArrowShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0)
        RingPoint(GetAdjust(0), GetAdjust(1), x, y);
    else
        RingPoint(GetAdjust(2), 1, x, y);
}

void CircularArrowShape::SetHandlePosition(int i, double x, double y) {
    if (i == 0) {
        // One drag sets two adjusts: the angle places the head and the distance from the centre
        // becomes the inner radius.
        SetAdjust(0, RingFraction(x, y));
        SetAdjust(1, std::sqrt(x * x + y * y));
    } else if (i == 1) {
        SetAdjust(2, RingFraction(x, y));
    }
}

void CircularArrowShape::GetTextRect(double rect[4]) const {
    SetRect(rect, -kInscribed, -kInscribed, kInscribed, kInscribed);
}

int CircularArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2);
    // The ring runs clockwise from a2 to a0. If a2 is the larger, it wraps past the left, and the
    // mean of the two fractions falls opposite the ring; a negative radius brings the point back.
    // With a0 = 0.25 and a2 = 0.75 the mean 0.5 is the right, and radius -1 gives the left, the
    // ring's true middle.
    const bool over = !(a2 > a0);
    double f, r;
    switch (i) {
    case 0: f = (a0 + a2) / 2; r = over ? 1 : -1; break;
    case 1: f = a2; r = (a1 + 1) / 2; break;
    case 2: f = (a0 + a2) / 2; r = over ? a1 : -a1; break;
    case 3: f = a0; r = 1.247; break;
    case 4: f = a0 + 0.155 - 0.11716 * a1; r = 0.143 * a1 + 0.898; break;
    case 5: f = a0; r = a1 - 0.247; break;
    default: return 0;
    }
    RingPoint(f, r, x, y);
    return 1;
}

void CircularArrowShape::GetExtendedBounds(RECT* out) const {
    Shape::GetExtendedBounds(out);
    // The head's outer corner reaches 1.247 half sizes from the centre, outside the frame. A width
    // of 1000 gains 247 on each side, where the corner needs 123.5. Both margins are taken before
    // any side moves, or the later ones would grow with the earlier.
    const LONG dx = LONG(0.247 * (out->right - out->left));
    const LONG dy = LONG(0.247 * (out->bottom - out->top));
    out->left -= dx;
    out->right += dx;
    out->top -= dy;
    out->bottom += dy;
}
