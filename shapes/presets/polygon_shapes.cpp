/*
 * Builds four shapes in frame coordinates from -1 to 1 with y downward, and turns handle drags
 * into stored adjusts and back. Each shape keeps only its adjusts: the path, handles and counts
 * are worked out from them on every call, so a handle snaps to the value actually drawn. Setting
 * and reading an adjust use paired formulas that must be changed together. Counts and the spiral's
 * radius are limited when read, because a stored adjust need not have come from a handle.
 */
#include "shapes/presets/polygon_shapes.h"

#include <algorithm>
#include <cmath>

#include "base/text_helpers.h"
#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

// Adjusts read for counts stay in 0..1 whatever a stored shape held.
double Unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0; }

// The adjust for the count that a handle at (x, y) asks: the whole part of
// a full turn over the handle's clockwise angle from the top.
double CountAdjust(double x, double y, double base, double scale) {
    // The swapped arguments measure the angle clockwise from the top instead of from the right. A
    // handle on the left half gives a negative angle and so a negative count, which Unit later
    // turns into the lowest one.
    const double w = SafeAtan2(x, -y);
    // A handle at the very top or at the centre has angle 0. The stand-by count 3 lies below the
    // base 4, so the adjust is negative and reads as the minimum, and no division by zero occurs.
    const double n = w != 0 ? std::trunc(kFullTurn / w) : 3;
    // For the polygon, a handle at (1, -1) has an eighth of a turn, so n is 8 and the adjust is (8
    // - 4) / 8 = 0.5. CornerCount then gets int(4 + 4 + 0.5) = 8.
    return (n - base) / scale;
}

// Angle 0 is the top and angles grow clockwise: a quarter turn with radius 1 gives (1, 0).
void TopPoint(double angle, double radius, double* x, double* y) {
    *x = radius * std::sin(angle);
    *y = -radius * std::cos(angle);
}

}  // namespace

// ---- regular polygon ----

int RegularPolygonShape::CornerCount() const { return int(8 * Unit(GetAdjust(0)) + 4 + 0.5); }

void RegularPolygonShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    // The base fills the descriptor first, since SetHandle then raises the handle count from the
    // value it finds.
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, std::sin(1.256637061436), -std::cos(1.256637061436), 4);
}

// Walks the corners clockwise from the top. With 4 corners the points are (0, -1), (1, 0), (0, 1)
// and (-1, 0).
int RegularPolygonShape::BuildPath(PathBuilder* b, int) const {
    const int n = CornerCount();
    const double e = kFullTurn / n;
    b->MoveTo(0, -1);
    for (int k = 1; k < n; ++k) {
        double x, y;
        TopPoint(k * e, 1, &x, &y);
        b->LineTo(x, y);
    }
    // Returns to the literal start point and not to a computed corner n, so rounding cannot leave
    // a tiny gap.
    b->LineTo(0, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void RegularPolygonShape::GetHandlePosition(int, double* x, double* y) const {
    // The handle sits on the first corner after the top. A drag to 50 degrees stores 7 corners,
    // and the handle then shows at 360 / 7, about 51.4 degrees.
    TopPoint(kFullTurn / CornerCount(), 1, x, y);
}

// Base 4 and scale 8 invert the formula in CornerCount, which yields 4 to 12 corners.
void RegularPolygonShape::SetHandlePosition(int, double x, double y) { SetAdjust(0, CountAdjust(x, y, 4, 8)); }

void RegularPolygonShape::GetTextRect(double rect[4]) const {
    SetRect(rect, -kInscribed, -kInscribed, kInscribed, kInscribed);
}

int RegularPolygonShape::GetConnectionPoint(int i, double* x, double* y) const {
    const int n = CornerCount();
    // There are as many sites as corners. An index outside them returns 0 and leaves x and y
    // untouched.
    if (i < 0 || i >= n) return 0;
    TopPoint(i * kFullTurn / n, 1, x, y);
    return 1;
}

// ---- polygon star ----

namespace {

// Stretches the star so that its outer points reach the frame's sides and
// its lowest points the bottom edge.
struct StarStretch {
    // The smallest y needs no field, because the first tip is always at -1. Apply divides by maxX
    // - minX and maxY + 1, which are above zero for the 4 or more points that PointCount gives.
    double minX, maxX, maxY;
    void Apply(double* x, double* y) const {
        *x = (*x - minX) / (maxX - minX) * 2 - 1;
        *y = (*y + 1) / (maxY + 1) * 2 - 1;
    }
};

// Measures only the outer tips. For 5 points it finds x from -0.951 to 0.951 and a lowest y of
// 0.809, which Apply moves to -1, 1 and 1.
StarStretch MakeStretch(int n) {
    StarStretch s{0, 0, -1};
    for (int i = 0; i < n; ++i) {
        double x, y;
        TopPoint(i * kFullTurn / n, 1, &x, &y);
        s.minX = std::min(s.minX, x);
        s.maxX = std::max(s.maxX, x);
        s.maxY = std::max(s.maxY, y);
    }
    return s;
}

}  // namespace

// Gives 4 to 32 points. An adjust of 1/28 makes int(1 + 4 + 0.5) = 5.
int PolygonStarShape::PointCount() const { return int(28 * Unit(GetAdjust(1)) + 4 + 0.5); }

void PolygonStarShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, -0.2, 0.0, 5);
    SetHandle(d, 1, std::sin(kQuarterPi), std::cos(kQuarterPi), 4);
}

int PolygonStarShape::BuildPath(PathBuilder* b, int) const {
    const int n = PointCount();
    // The inner radius runs from 0.1 at adjust 0 to 1 at adjust 1, so within that range the
    // notches neither meet in the centre nor pass the tips.
    const double e = kFullTurn / n, g = 0.9 * GetAdjust(0) + 0.1;
    const StarStretch stretch = MakeStretch(n);
    b->MoveTo(0, -1);
    for (int i = 0; i < n; ++i) {
        double x, y;
        TopPoint(i * e, 1, &x, &y);
        stretch.Apply(&x, &y);
        b->LineTo(x, y);
        // Each notch lies half a step after its tip: with 5 points at 36, 108, 180, 252 and 324
        // degrees. It goes through the same stretch as the tips, which keeps the star's
        // proportions.
        TopPoint((i + 0.5) * e, g, &x, &y);
        stretch.Apply(&x, &y);
        b->LineTo(x, y);
    }
    b->LineTo(0, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void PolygonStarShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = -(0.9 * GetAdjust(0) + 0.1);
        *y = 0;
    } else {
        const int n = PointCount();
        TopPoint(kFullTurn / n, 1, x, y);
        MakeStretch(n).Apply(x, y);
    }
}

void PolygonStarShape::SetHandlePosition(int i, double x, double y) {
    if (i == 0)
        SetAdjust(0, -(x + 0.1) / 0.9);
    else
        SetAdjust(1, CountAdjust(x, y, 4, 28));
}

void PolygonStarShape::GetTextRect(double rect[4]) const {
    // The text square shrinks with the inner radius, so it depends on adjust 0 but not on the
    // number of points.
    const double t = kInscribed * (0.9 * GetAdjust(0) + 0.1);
    SetRect(rect, -t, -t, t, t);
}

const double* PolygonStarShape::GetClassTable() const {
    // Five tips with the stretch already applied: the side tips lie at y = -0.309 on the circle,
    // and (-0.309 + 1) / 1.809 * 2 - 1 = -0.236. Changing StarStretch means changing these
    // numbers.
    static const double five[] = {0, -1, -1, -0.236, -0.611, 1, 0.611, 1, 1, -0.236, 0, 0};
    return PointCount() == 5 ? five : kSideMidpointSites;
}

// ---- grid ----

namespace {

// Cells across for an adjust: the handles keep it in 0..0.9 (2 to 20
// cells); stored values beyond are held there too, so that a hostile
// value cannot ask for millions of lines. Exactly 1 draws no cells.
int CellCount(double a) {
    // Tested before the clamp, which would otherwise turn 1 into 0.9 and draw 20 cells.
    if (a == 1) return 0;
    // The adjust is the position of the last inner line, one cell of width 2 / n before the edge
    // at 1. So n = 2 / (1 - a): 0 gives 2 cells and 0.5 gives 4.
    return RoundToNearest(2 / (1 - std::clamp(Unit(a), 0.0, 0.9)));
}

// Gives the line really drawn, not the raw adjust: 0.55 makes 4 cells, so the handle sits at 3 * 2
// / 4 - 1 = 0.5. Without cells it rests on the far edge.
double LastInnerLine(int cells, double a) { return a == 1 || cells <= 0 ? 1 : (cells - 1) * 2.0 / cells - 1; }

}  // namespace

int GridShape::Columns() const { return CellCount(GetAdjust(0)); }
int GridShape::Rows() const { return CellCount(GetAdjust(1)); }

void GridShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    // Two parts, so that the box can be filled while the lines are not.
    SetDescriptor(d, 1100, 1100, 2, 1, 1);
    SetHandle(d, 0, 0.5, -1.0, 2);
    SetHandle(d, 1, -1.0, 0.5, 3);
}

int GridShape::BuildPath(PathBuilder* b, int part) const {
    if (part == 0) {
        static const double box[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
        EmitPolygon(b, box, 4);
    } else if (part == 1) {
        const int cols = Columns(), rows = Rows();
        // If either count is 0, neither direction is drawn, and gx and gy never divide by zero.
        if (cols > 0 && rows > 0) {
            auto gx = [&](int i) { return 2.0 * i / cols - 1; };
            auto gy = [&](int j) { return 2.0 * j / rows - 1; };
            for (int i = 0; i < cols; ++i)
                for (int j = 0; j <= rows; ++j) {
                    // Every cell edge is a figure of its own. The full 20 by 20 grid makes 20 * 21
                    // + 21 * 20 = 840 of them.
                    b->MoveTo(gx(i), gy(j));
                    b->LineTo(gx(i + 1), gy(j));
                }
            for (int i = 0; i <= cols; ++i)
                for (int j = 0; j < rows; ++j) {
                    b->MoveTo(gx(i), gy(j));
                    b->LineTo(gx(i), gy(j + 1));
                }
        }
    }
    b->EndPart();
    return 1;
}

void GridShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    // Clears the fill of the line part only, leaving the box its fill.
    if (part == 1) fill->present = 0;
}

void GridShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = LastInnerLine(Columns(), GetAdjust(0));
        *y = -1;
    } else {
        *x = -1;
        *y = LastInnerLine(Rows(), GetAdjust(1));
    }
}

void GridShape::SetHandlePosition(int i, double x, double y) {
    const double v = i == 0 ? x : y;
    // The limit of 0.9 also means that a drag cannot store 1, the value for no cells.
    SetAdjust(i == 0 ? 0 : 1, v > 0.9 ? 0.9 : v < 0 ? 0 : v);
}

// ---- spiral ----

void SpiralShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1100, 1100, 1, 1, 1);
    SetHandle(d, 0, -0.75, 0.0, 5);
}

int SpiralShape::BuildPath(PathBuilder* b, int) const {
    // The handle keeps the inner radius in 0.2..0.94; a stored value
    // beyond would never let the line end.
    const double a0 = std::clamp(Unit(GetAdjust(0)), 0.2, 0.94);
    const double step = 0.10471975511966666;
    // The radius falls by the factor a0 in 30 steps, which is half a turn, so the line first
    // crosses the left side near the handle. For 0.5 the factor per step is about 0.977.
    double f = std::exp(2 * std::log(a0) / 60), r = 1, w = step;
    b->MoveTo(1, 0);
    while (r > 0.01) {
        b->LineTo(r * std::cos(w), r * std::sin(w));
        r *= f;
        // Past the inner radius the factor itself shrinks a little each step, so the windings
        // close in faster until the radius reaches 0.01.
        if (r < a0) f *= 0.99996;
        w += step;
    }
    b->EndPart();
    return 1;
}

// The line is open, so it is drawn without a fill.
void SpiralShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int) const { fill->present = 0; }

void SpiralShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -GetAdjust(0);
    *y = 0;
}

void SpiralShape::SetHandlePosition(int, double x, double) {
    double v = -x;
    if (v > 0.94) v = 0.94;
    // Written as a negation so that a NaN, which fails every comparison, also becomes 0.2.
    if (!(v >= 0.2)) v = 0.2;
    SetAdjust(0, v);
}
