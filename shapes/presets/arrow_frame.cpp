/*
 * Works out block arrow corners as fractions along and across the arrow, then turns them into
 * shape space around the tail centre. The outline and the drag handle both go through PointAt, so
 * they cannot drift apart, and SetFromHandle is its inverse for point 1.
 */
#include "shapes/presets/arrow_frame.h"

#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/shape.h"

namespace {

// The arrow's own (along, across) offsets turned into shape space.
void Turn(int direction, double cx, double cy, double along, double across, double* x, double* y) {
    // Each case is a pure rotation, not a mirror image, so the outline runs the same way round in
    // every direction.
    switch (direction) {
    case 3:
        *x = cx - along;
        *y = cy - across;
        break;
    case 1:
        *x = cx + across;
        *y = cy - along;
        break;
    case 7:
        *x = cx - across;
        *y = cy + along;
        break;
    default:
        *x = cx + along;
        *y = cy + across;
        break;
    }
}

}  // namespace

void ArrowFrame::PointAt(int kind, double* x, double* y) const {
    double u = 0, v = 0;
    switch (kind) {
    case 0: u = 0; v = -b; break;
    case 1: u = a; v = -b; break;
    case 2: u = a; v = -1; break;
    case 3: u = 1; v = 0; break;
    case 4: u = a; v = 1; break;
    case 5: u = a; v = b; break;
    case 6: u = 0; v = b; break;
    default: break;
    }
    Turn(direction, cx, cy, u * length, v * width / 2, x, y);
}

void ArrowFrame::SetFromHandle(double x, double y) {
    double f, g;
    switch (direction) {
    case 3: f = cx - x; g = cy - y; break;
    case 1: f = cy - y; g = x - cx; break;
    case 7: f = y - cy; g = cx - x; break;
    default: f = x - cx; g = y - cy; break;
    }
    // With direction 5, tail (-1, 0), length 2 and width 2, a handle at (0.5, -0.5) gives a = 0.75
    // and b = 0.5. Length and width must not be zero.
    a = f / length;
    b = -2 * g / width;
}

void ArrowFrame::EmitOutline(PathBuilder* builder, int from, int to) const {
    // Point 7 falls to PointAt's default, the tail centre, which lies on the straight edge between
    // points 6 and 0 and so leaves the outline's form unchanged.
    const int last = to > 0 ? to : 7;
    for (int i = from < 0 ? 0 : from; i <= last; ++i) {
        double x, y;
        PointAt(i, &x, &y);
        if (i == 0 && from < 0)
            builder->MoveTo(x, y);
        else
            builder->LineTo(x, y);
    }
    if (to <= 0) {
        double x, y;
        PointAt(0, &x, &y);
        builder->LineTo(x, y);
        builder->CloseFigure();
    }
}

void ArrowFrame::GetTextRect(double rect[4], int withTail) const {
    // The head's edge falls from across 1 at a to 0 at the tip, so it meets the shaft's edge at 1
    // - b * (1 - a): 0.875 for a = 0.75, b = 0.5.
    const double t = std::fabs(width / 2) < 0.0001 ? 1 : 1 - b * (1 - a);
    const double half = b * width / 2;
    switch (direction) {
    case 3:
        rect[0] = cx - t * length;
        rect[1] = cy - half;
        if (withTail) rect[2] = cx;
        rect[3] = cy + half;
        break;
    case 1:
        rect[0] = cx - half;
        rect[1] = cy - t * length;
        rect[2] = cx + half;
        if (withTail) rect[3] = cy;
        break;
    case 7:
        rect[0] = cx - half;
        if (withTail) rect[1] = cy;
        rect[2] = cx + half;
        rect[3] = cy + t * length;
        break;
    default:
        if (withTail) rect[0] = cx;
        rect[1] = cy - half;
        rect[2] = cx + t * length;
        rect[3] = cy + half;
        break;
    }
}

// The frame is a copy, so the caller's own a and b stay as they were.
void DragFrameHandle(Shape* shape, ArrowFrame frame, double x, double y) {
    frame.SetFromHandle(x, y);
    shape->SetAdjust(0, frame.a);
    shape->SetAdjust(1, frame.b);
}
