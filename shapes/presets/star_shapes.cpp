/*
 * Emits each star as one closed figure in a single part, in frame coordinates from -1 to 1 with y
 * downward. Three shapes read fixed point tables; the regular star computes its corners from its
 * point count and adjust value 0, and its handle and text rectangle use the same inner radius. The
 * connection sites and text rectangles of the fixed shapes are separate constants that have to
 * follow the outline by hand.
 */
#include "shapes/presets/star_shapes.h"

#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

void Polygon(PathBuilder* b, const double* xy, int n) {
    // Ends the part as well, so the callers must not end it again.
    EmitPolygon(b, xy, n);
    b->EndPart();
}

}  // namespace

int IrregularSeal1Shape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-0.95, -0.79, -0.3, -0.41, -0.2, -0.8,  0.02,  -0.47, 0.36,  -1,   0.33,  -0.51,
                                0.72,  -0.59, 0.57, -0.33, 0.97, -0.25, 0.66,  -0.03, 1,     0.23, 0.58,  0.2,
                                0.7,   0.66,  0.32, 0.34,  0.24, 0.82,  0,     0.4,   -0.2,  1,    -0.27, 0.45,
                                -0.54, 0.62,  -0.46, 0.29, -0.97, 0.35, -0.63, 0.09,  -1,    -0.2, -0.56, -0.3};
    // The count is in points, half of the table's 48 numbers, and has to follow the table.
    Polygon(b, xy, 24);
    return 1;
}

void IrregularSeal1Shape::GetTextRect(double rect[4]) const { SetRect(rect, -0.56, -0.4, 0.52, 0.29); }

const double* IrregularSeal1Shape::GetClassTable() const {
    // The four sites before the closing 0, 0 pair repeat outline points, so a moved tip has to be
    // moved here too. The table is static because its address outlives the call.
    static const double sites[] = {0.36, -1, -1, -0.2, -0.2, 1, 1, 0.23, 0, 0};
    return sites;
}

int IrregularSeal2Shape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-0.58, -0.68, -0.2,  -0.42, -0.1,  -0.82, 0.06,  -0.6,  0.37,  -1,   0.34,  -0.47,
                                0.57,  -0.71, 0.52,  -0.4,  1,     -0.39, 0.57,  -0.13, 0.7,   0.03, 0.52,  0.13,
                                0.75,  0.43,  0.36,  0.32,  0.39,  0.6,   0.13,  0.47,  0.08,  0.73, -0.09, 0.6,
                                -0.19, 0.81,  -0.3,  0.67,  -0.54, 1,     -0.55, 0.68,  -0.88, 0.65, -0.69, 0.42,
                                -1,    0.18,  -0.64, 0.07,  -0.9,  -0.24, -0.5,  -0.29};
    Polygon(b, xy, 28);
    return 1;
}

void IrregularSeal2Shape::GetTextRect(double rect[4]) const { SetRect(rect, -0.49, -0.4, 0.33, 0.47); }

const double* IrregularSeal2Shape::GetClassTable() const {
    static const double sites[] = {-0.1, -0.82, -1, 0.18, 0.08, 0.73, 1, -0.39, 0, 0};
    return sites;
}

void StarShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1153, 1100);
}

int StarShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {0,     -1,   0.23,   -0.236, 1,      -0.236, 0.373, 0.241, 0.611,  1,
                                0,     0.534, -0.611, 1,     -0.373, 0.241,  -1,    -0.236, -0.23, -0.236};
    Polygon(b, xy, 10);
    return 1;
}

void StarShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.373, -0.236, 0.373, 0.43); }

const double* StarShape::GetClassTable() const {
    static const double sites[] = {0, -1, -1, -0.236, -0.611, 1, 0.611, 1, 1, -0.236, 0, 0};
    return sites;
}

// ---- seals ----

namespace {
// For a0 in 0..1 the radius runs from 0.1 to 1, so the inner corners do not collapse into the
// centre.
double SealInner(double a0) { return 0.9 * a0 + 0.1; }
}  // namespace

void SealShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetHandle(d, 0, points_ == 4 ? -0.25 : -0.78, 0, 5);
}

int SealShape::BuildPath(PathBuilder* b, int) const {
    const double r = SealInner(GetAdjust(0)), step = kFullTurn / points_;
    b->MoveTo(0, -1);
    for (int i = 0; i < points_; ++i) {
        // Clockwise from the top: a tip at t, then an inner corner half a step on. Four points
        // with a0 0.25 give r 0.325 and a first inner corner near (0.23, -0.23).
        const double t = i * step;
        b->LineTo(std::sin(t), -std::cos(t));
        b->LineTo(r * std::sin(t + step / 2), -r * std::cos(t + step / 2));
    }
    b->LineTo(0, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void SealShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -SealInner(GetAdjust(0));
    *y = 0;
}

// x -0.55 gives 0.5, which SealInner turns back into 0.55. Right of -0.1 the value passed on is
// negative.
void SealShape::SetHandlePosition(int, double x, double) { SetAdjust(0, -(x + 0.1) / 0.9); }

void SealShape::GetTextRect(double rect[4]) const {
    const double t = kInscribed * SealInner(GetAdjust(0));
    SetRect(rect, -t, -t, t, t);
}

const double* SealShape::GetClassTable() const { return kSideMidpointSites; }
