/*
 * Draws four shapes in frame coordinates that run from -1 at the left and top to 1 at the right
 * and bottom. Path, handle and text rectangle all derive from adjust value 0, for the cube and
 * bevel together with the frame's size, so a change to one formula has to reach the others.
 * BuildPath emits and ends the part it is asked for, and AdjustPartAttributes goes by the same
 * part numbers. SetHandlePosition inverts GetHandlePosition.
 */
#include "shapes/presets/solid_shapes.h"

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

void Polygon(PathBuilder* b, const double* xy, int n) { EmitPolygon(b, xy, n); }

}  // namespace

// ---- can ----

void CanShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1100, 1465, 2, 0);
    SetHandle(d, 0, 0, -0.45, 3);
}

int CanShape::BuildPath(PathBuilder* b, int part) const {
    const double a0 = GetAdjust(0);
    // e is the lid's centre line and h half its height, so the body's arcs fit the lid's ellipse.
    // With a0 0.5 the lid spans -1 to -0.5, e is -0.75, h is 0.25 and the straight sides end at
    // 0.75.
    const double e = 0.5 - a0 / 2 - 1, h = (1 - a0) / 2;
    if (part == 0) {
        b->MoveTo(-1, e);
        b->QuarterArcTo(0, -1, 1);
        b->QuarterArcTo(1, e, 1);
        b->LineTo(1, 1 - h);
        b->QuarterArcTo(0, 1, 1);
        b->QuarterArcTo(-1, 1 - h, 1);
        b->LineTo(-1, e);
        b->CloseFigure();
    } else if (part == 1) {
        // The upper half repeats the body's top arc; the lower half adds the front rim.
        b->Ellipse(-1, -1, 1, -a0, 1);
    }
    b->EndPart();
    return 1;
}

void CanShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    if (part == 1 && fill->present) fill->kind = kFillSolid;
}

void CanShape::GetHandlePosition(int, double* x, double* y) const {
    *x = 0;
    *y = -GetAdjust(0);
}

void CanShape::SetHandlePosition(int, double, double y) { SetAdjust(0, -y); }

// Sets only top and bottom, to the lid's front rim and the end of the straight sides; left and
// right stay as the caller passed them.
void CanShape::GetTextRect(double rect[4]) const {
    const double a0 = GetAdjust(0);
    rect[1] = -a0;
    rect[3] = 1 - (1 - a0) / 2;
}

int CanShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double sites[10] = {0, -GetAdjust(0), 0, -1, -1, 0, 0, 1, 1, 0};
    return TablePoint(sites, 5, i, x, y);
}

// ---- cube ----

namespace {

// The front face's top-right corner: the depth 2 a0 of the shorter side,
// equal on the page along both axes.
void CubeCorner(double a0, double w, double h, double* x, double* y) {
    // The longer axis gets the scaled share, which makes the depth one length on the page. At 200
    // by 100 with a0 0.25, y is -0.5 and x is 0.75: 25 units from the top and 25 from the right.
    // The tests against 0.001 keep a frame without extent from dividing by zero.
    if (w > h) {
        *y = 2 * a0 - 1;
        *x = w < 0.001 ? -1 : 1 - 2 * a0 * h / w;
    } else {
        *x = 1 - 2 * a0;
        *y = h < 0.001 ? -1 : 2 * a0 * w / h - 1;
    }
}

}  // namespace

void CubeShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 1465, 5, 0);
    SetHandle(d, 0, 0.5, -0.5, 1);
}

int CubeShape::BuildPath(PathBuilder* b, int part) const {
    double X, Y;
    CubeCorner(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    switch (part) {
    case 0: {
        const double xy[8] = {-1, Y, X, Y, X, 1, -1, 1};
        Polygon(b, xy, 4);
        break;
    }
    case 1: {
        // -X is the left end of the back edge: the edge is shifted right by 1 - X, the same step
        // that leads from X to 1.
        const double xy[8] = {-X, -1, 1, -1, X, Y, -1, Y};
        Polygon(b, xy, 4);
        break;
    }
    case 2: {
        const double xy[8] = {1, -1, 1, -Y, X, 1, X, Y};
        Polygon(b, xy, 4);
        break;
    }
    case 3: {
        const double xy[12] = {-1, Y, -X, -1, 1, -1, 1, -Y, X, 1, -1, 1};
        Polygon(b, xy, 6);
        break;
    }
    case 4:
        b->MoveTo(-1, Y);
        b->LineTo(X, Y);
        b->LineTo(X, 1);
        b->MoveTo(X, Y);
        b->LineTo(1, -1);
        break;
    default:
        break;
    }
    b->EndPart();
    return 1;
}

// The three faces are fill only and the last two parts line only, so an edge shared by two faces
// is not stroked for each.
void CubeShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    switch (part) {
    case 0: line->present = 0; break;
    case 1: line->present = 0; TintPart(fill, 48); break;
    case 2: line->present = 0; ShadePart(fill, 48); break;
    case 3:
    case 4: fill->present = 0; break;
    default: break;
    }
}

int CubeShape::PartInOutline(int part) const { return part == 3 || part == 4; }

void CubeShape::GetHandlePosition(int, double* x, double* y) const {
    CubeCorner(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), x, y);
}

void CubeShape::SetHandlePosition(int, double x, double y) {
    // This test has to match the one in CubeCorner: each branch inverts the coordinate that does
    // not depend on the frame's size. On a wide frame y -0.5 gives 0.25.
    SetAdjust(0, FrameWidth(*this) > FrameHeight(*this) ? (y + 1) / 2 : (1 - x) / 2);
}

void CubeShape::GetTextRect(double rect[4]) const {
    double X, Y;
    CubeCorner(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    rect[1] = Y;
    rect[2] = X;
}

int CubeShape::GetConnectionPoint(int i, double* x, double* y) const {
    double X, Y;
    CubeCorner(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    const double sites[12] = {(X + 1) / 2, -1, (X - 1) / 2, Y, -1, (Y + 1) / 2, (X - 1) / 2, 1, X, (Y + 1) / 2,
                              1, -(Y + 1) / 2};
    return TablePoint(sites, 6, i, x, y);
}

// ---- bevel ----

void BevelShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1257, 1257, 5, 0);
    SetHandle(d, 0, -0.75, -0.75, 5);
}

int BevelShape::BuildPath(PathBuilder* b, int part) const {
    double X, Y;
    EqualInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    // Part 0 is the inner face; parts 1 to 4 are the left, top, bottom and right bevels, each
    // sharing one side with it.
    const double faces[5][8] = {
        {X, Y, -X, Y, -X, -Y, X, -Y},    {-1, -1, X, Y, X, -Y, -1, 1},  {-1, -1, 1, -1, -X, Y, X, Y},
        {-1, 1, X, -Y, -X, -Y, 1, 1},    {1, -1, 1, 1, -X, -Y, -X, Y},
    };
    if (part >= 0 && part < 5)
        Polygon(b, faces[part], 4);
    else
        b->CloseFigure();
    b->EndPart();
    return 1;
}

void BevelShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    switch (part) {
    case 1: TintPart(fill, 96); break;
    case 2: TintPart(fill, 32); break;
    case 3: ShadePart(fill, 64); break;
    case 4: ShadePart(fill, 96); break;
    default: break;
    }
}

void BevelShape::GetHandlePosition(int, double* x, double* y) const {
    EqualInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), x, y);
}

void BevelShape::SetHandlePosition(int, double x, double y) {
    SetAdjust(0, EqualInsetAdjust(x, y, FrameWidth(*this), FrameHeight(*this)));
}

void BevelShape::GetTextRect(double rect[4]) const {
    double X, Y;
    EqualInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    SetRect(rect, X, Y, -X, -Y);
}

int BevelShape::GetConnectionPoint(int i, double* x, double* y) const {
    double X, Y;
    EqualInsetPoint(GetAdjust(0), FrameWidth(*this), FrameHeight(*this), &X, &Y);
    // Midpoints of the outer and the inner edge in pairs: left, bottom, right, top.
    const double sites[16] = {-1, 0, X, 0, 0, 1, 0, -Y, 1, 0, -X, 0, 0, -1, 0, Y};
    return TablePoint(sites, 8, i, x, y);
}

// ---- folded corner ----

void FoldedCornerShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1100, 1100, 2, 0);
    SetHandle(d, 0, 0.8, 0.8, 1);
}

int FoldedCornerShape::BuildPath(PathBuilder* b, int part) const {
    const double c = 1 - GetAdjust(0);
    if (part == 0) {
        const double xy[10] = {-1, -1, 1, -1, 1, c, c, 1, -1, 1};
        Polygon(b, xy, 5);
    } else if (part == 1) {
        b->MoveTo(1, c);
        // The centre is equally far from (1, c) and (c, c) along each axis, so one arc passes
        // through both. With a0 0.25, c is 0.75 and the centre (0.875, 0.625), 0.125 from either
        // end in x and in y.
        b->ArcAroundTo((c + 1) / 2, c - (1 - c) / 2, c, c, 1);
        b->LineTo(c, 1);
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void FoldedCornerShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    if (part == 1) ShadePart(fill, 64);
}

void FoldedCornerShape::GetHandlePosition(int, double* x, double* y) const { *x = *y = 1 - GetAdjust(0); }

// The handle stays on the diagonal, so x alone decides and y is ignored.
void FoldedCornerShape::SetHandlePosition(int, double x, double) { SetAdjust(0, 1 - x); }

void FoldedCornerShape::GetTextRect(double rect[4]) const { rect[3] = 1 - GetAdjust(0); }
