// Small pieces the preset shapes' geometry shares: closed polygons, the
// frame's size in document units, the inset point whose distances from the
// left and the top edge are equal on the page, and the descriptor and text
// rectangle setters.
#pragma once
#include <cstdint>

#include "drawing/render/drawing_numbers.h"
#include "shapes/shape.h"

class PathBuilder;

// A quarter turn and an eighth of one, in the drawing code's decimals.
constexpr double kQuarterPi = 0.7853981633975;
// The side of the square inscribed in the unit circle, as the shapes write it.
constexpr double kInscribed = 0.7071;

// One closed figure: MoveTo the first of n points, LineTo the others and
// back to the first, CloseFigure.
void EmitPolygon(PathBuilder* builder, const double* xy, int n);
// The same over the points as they stand, without the return to the first.
void EmitPolyline(PathBuilder* builder, const double* xy, int n);

// The object's frame in document units (before rotation).
double FrameWidth(const DrawObject& object);
double FrameHeight(const DrawObject& object);

// The inner corner at a of half the shorter side from the left and the top
// edge, equal in document units; both coordinates in -1..0.
void EqualInsetPoint(double a, double w, double h, double* x, double* y);
// The adjust value that puts the equal inset point's corner at (x, y).
double EqualInsetAdjust(double x, double y, double w, double h);

void SetDescriptor(GeometryDescriptor* d, int refWidth, int refHeight, int partCount = 1, int allows3D = 1,
                   int hasLineEnds = 0);
void SetHandle(GeometryDescriptor* d, int i, double x, double y, int marker);
void SetRect(double rect[4], double left, double top, double right, double bottom);

// The point of a (x, y) pair table that Shape::GetConnectionPoint walks.
int TablePoint(const double* table, int count, int i, double* x, double* y);

// atan2 that answers 0 for the exact centre.
double SafeAtan2(double y, double x);

struct FillAttributes;
// A part painted in a darker (shade) or lighter (tint) solid form of the
// shape's fill colour; the kind turns solid only where the fill is on.
void ShadePart(FillAttributes* fill, int amount);
void TintPart(FillAttributes* fill, int amount);
