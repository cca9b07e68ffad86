/*
 * Shared helpers for the preset shapes: they emit point lists, convert insets between adjusts and
 * frame coordinates, fill descriptors and recolour parts. They keep no state and write only
 * through the pointers they are given. Points are x, y pairs in coordinates where -1 and 1 are the
 * frame's edges.
 */
#include "shapes/presets/preset_geometry.h"

#include <cmath>

#include "drawing/render/fill_paint.h"
#include "drawing/render/path_builder.h"

// Leaves the figure open and emits nothing for n of 0 or less.
void EmitPolyline(PathBuilder* builder, const double* xy, int n) {
    for (int i = 0; i < n; ++i) {
        if (i == 0)
            builder->MoveTo(xy[0], xy[1]);
        else
            builder->LineTo(xy[2 * i], xy[2 * i + 1]);
    }
}

void EmitPolygon(PathBuilder* builder, const double* xy, int n) {
    // Guards the read of the first point below, which an empty list does not have.
    if (n <= 0) return;
    EmitPolyline(builder, xy, n);
    builder->LineTo(xy[0], xy[1]);
    builder->CloseFigure();
}

double FrameWidth(const DrawObject& object) { return object.geometry.right - object.geometry.left; }
double FrameHeight(const DrawObject& object) { return object.geometry.bottom - object.geometry.top; }

// Gives a point equally far from the left and top edges in real units, with a measured against the
// shorter side. For a = 0.4 on 200 by 100 it is (-0.8, -0.6), 20 units from both.
void EqualInsetPoint(double a, double w, double h, double* x, double* y) {
    if (w > h) {
        *y = a - 1;
        *x = w < 0.001 ? -1 : a * h / w - 1;
    } else {
        *x = a - 1;
        *y = h < 0.001 ? -1 : a * w / h - 1;
    }
}

// Inverts EqualInsetPoint from the longer axis alone: x = -0.8 on 200 by 100 gives 0.2 * 200 / 100
// = 0.4. A side near zero yields 0 instead of a division.
double EqualInsetAdjust(double x, double y, double w, double h) {
    if (w > h) return h < 0.001 ? 0 : (x + 1) * w / h;
    return w < 0.001 ? 0 : (y + 1) * h / w;
}

void SetDescriptor(GeometryDescriptor* d, int refWidth, int refHeight, int partCount, int allows3D,
                   int hasLineEnds) {
    d->refWidth = refWidth;
    d->refHeight = refHeight;
    d->partCount = partCount;
    d->allows3D = allows3D;
    d->hasLineEnds = hasLineEnds;
}

void SetHandle(GeometryDescriptor* d, int i, double x, double y, int marker) {
    d->handles[i].x = x;
    d->handles[i].y = y;
    d->handles[i].marker = marker;
    // Only ever raises the count, so handles may be set in any order.
    if (d->handleCount < i + 1) d->handleCount = i + 1;
}

void SetRect(double rect[4], double left, double top, double right, double bottom) {
    rect[0] = left;
    rect[1] = top;
    rect[2] = right;
    rect[3] = bottom;
}

int TablePoint(const double* table, int count, int i, double* x, double* y) {
    if (i < 0 || i >= count) return 0;
    *x = table[2 * i];
    *y = table[2 * i + 1];
    return 1;
}

// At the centre, CountAdjust passes a negative zero as x, for which atan2 can return pi; the test
// gives 0 instead.
double SafeAtan2(double y, double x) { return (x == 0 && y == 0) ? 0 : std::atan2(y, x); }

void ShadePart(FillAttributes* fill, int amount) {
    fill->color = ShadeColor(fill->color, amount);
    // Forces a present fill to solid so that the new colour is what shows. An absent fill stays
    // absent, though its colour still changes.
    if (fill->present) fill->kind = kFillSolid;
}

void TintPart(FillAttributes* fill, int amount) {
    fill->color = TintColor(fill->color, amount);
    if (fill->present) fill->kind = kFillSolid;
}
