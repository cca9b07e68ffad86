/*
 * Draws callouts, boxes whose pointer tip is held in shape space, where the box spans -1 to 1 and
 * y grows downwards, and keeps that tip at its document point while the box moves or resizes. The
 * base class reads handle 0 in document units, lets Shape change the box, then writes handle 0
 * back through the new transform. The wedge, ellipse and cloud shapes keep the tip in adjusts 0
 * and 1 and build their outlines from it. The line callouts also place bends and an attach point,
 * and setting one of their handles can shift the box itself.
 */
#include "shapes/presets/callouts.h"

#include <algorithm>
#include <cmath>

#include "drawing/host/drawing_host.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

// Adjusts that hold points are kept as given, only non-finite values are
// refused.
double FiniteOrZero(double v) { return std::isfinite(v) ? v : 0; }

// Strict comparisons make a tip exactly on the edge count as outside, so (1, 0) still gets a
// pointer.
bool InsideFrame(double x, double y) { return x > -1 && x < 1 && y > -1 && y < 1; }

// Only ever widens, so the rectangle must already hold real bounds; an all-zero one would pull in
// the origin.
void Include(RECT* rect, double x, double y) {
    const LONG px = RoundCoordinate(x), py = RoundCoordinate(y);
    rect->left = std::min(rect->left, px);
    rect->right = std::max(rect->right, px);
    rect->top = std::min(rect->top, py);
    rect->bottom = std::max(rect->bottom, py);
}

}  // namespace

// ---- the tip stays put ----

void CalloutShape::ToDocument(double* x, double* y) const {
    // The transform is made for each call and deleted here, so a point converted after a move uses
    // the new placement. Without a transform the point stays unchanged.
    auto* mapping = MakeTransform(0, 1.0);
    if (mapping) mapping->Apply(x, y);
    delete mapping;
}

void CalloutShape::FromDocument(double* x, double* y) const {
    auto* mapping = MakeTransform(0, 1.0);
    if (mapping) mapping->ApplyInverse(x, y);
    delete mapping;
}

void CalloutShape::TipDocumentPoint(double* x, double* y) const {
    GetHandlePosition(0, x, y);
    ToDocument(x, y);
}

// Goes through the virtual SetHandlePosition, which for line callouts may move the box as well as
// the adjusts.
void CalloutShape::PutTipAt(double x, double y) {
    FromDocument(&x, &y);
    SetHandlePosition(0, x, y);
}

void CalloutShape::IncludeShapePoint(RECT* rect, double x, double y) const {
    ToDocument(&x, &y);
    Include(rect, x, y);
}

void CalloutShape::Move(double dx, double dy, int whole) {
    // The adjusts are relative to the box, so moving the box alone carries the tip along.
    if (whole) {
        Shape::Move(dx, dy, whole);
        return;
    }
    double x, y;
    // Read the tip before the box moves; afterwards the same adjusts name another document point.
    // For an unrotated box 200 units wide, a move of 50 to the right turns a tip x of -2 into
    // -2.5.
    TipDocumentPoint(&x, &y);
    Shape::Move(dx, dy, 0);
    PutTipAt(x, y);
}

// Unlike Move and Resize, this does not put the tip back.
void CalloutShape::Rotate(double angle, const ObjectPivot* pivot) { Shape::Rotate(angle, pivot); }

void CalloutShape::Resize(double fx, double fy, const ObjectPivot* fixed) {
    double x, y;
    TipDocumentPoint(&x, &y);
    Shape::Resize(fx, fy, fixed);
    PutTipAt(x, y);
}

// ---- wedge callouts ----

void WedgeCalloutShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    // The default tip is left of centre and 0.6 half-heights under the bottom edge at y = 1.
    SetHandle(d, 0, -0.8, 1.6, 1);
}

void WedgeCalloutShape::SetAdjust(int i, double v) {
    // An index outside 0 to 9 is ignored.
    if (i >= 0 && i < 10) adjusts[i] = FiniteOrZero(v);
}

void WedgeCalloutShape::GetHandlePosition(int, double* x, double* y) const {
    *x = GetAdjust(0);
    *y = GetAdjust(1);
}

void WedgeCalloutShape::SetHandlePosition(int i, double x, double y) {
    if (i != 0) return;
    SetAdjust(0, x);
    SetAdjust(1, y);
}

void WedgeCalloutShape::GetExtendedBounds(RECT* out) const {
    // Shape fills in the box first, then the tip can widen it.
    Shape::GetExtendedBounds(out);
    IncludeShapePoint(out, GetAdjust(0), GetAdjust(1));
}

// ---- rectangular ----

int WedgeRectCalloutShape::BuildPath(PathBuilder* b, int) const {
    const double px = GetAdjust(0), py = GetAdjust(1);
    // No sector has the number -1, so a tip inside the box leaves the outline plain.
    int side = -1;
    if (!InsideFrame(px, py)) {
        // Counts eight 45-degree sectors clockwise from the left. A tip at (-0.8, 1.6) has t near
        // 2.03, which gives 6.59 and so side 6, the left half of the bottom edge. A tip straight
        // to the left can give t = pi and the value 8, which the clamp brings back to 7.
        const double t = SafeAtan2(py, px);
        side = std::clamp(int((t + kPi) * 4 / kPi), 0, 7);
    }
    // Called between the two ends of a pointer's base, so the outline detours to the tip: for side
    // 6 it runs (-0.2, 1), tip, (-0.7, 1).
    auto tip = [&](int k) {
        if (side == k) b->LineTo(px, py);
    };
    // Expects the pen at the near end of the corner. The corner point itself is used for square
    // corners alone; the rounded form arcs directly to (ex, ey).
    auto corner = [&](double cx, double cy, double ex, double ey) {
        if (variant_) {
            b->QuarterArcTo(ex, ey, 1);
        } else {
            b->LineTo(cx, cy);
            b->LineTo(ex, ey);
        }
    };
    b->MoveTo(-1, -0.7);
    corner(-1, -1, -0.7, -1);
    tip(1);
    b->LineTo(-0.2, -1);
    b->LineTo(0.2, -1);
    tip(2);
    b->LineTo(0.7, -1);
    corner(1, -1, 1, -0.7);
    tip(3);
    b->LineTo(1, -0.2);
    b->LineTo(1, 0.2);
    tip(4);
    b->LineTo(1, 0.7);
    corner(1, 1, 0.7, 1);
    tip(5);
    b->LineTo(0.2, 1);
    b->LineTo(-0.2, 1);
    tip(6);
    b->LineTo(-0.7, 1);
    corner(-1, 1, -1, 0.7);
    tip(7);
    b->LineTo(-1, 0.2);
    b->LineTo(-1, -0.2);
    tip(0);
    b->LineTo(-1, -0.7);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

void WedgeRectCalloutShape::GetTextRect(double rect[4]) const {
    // A corner arc of radius 0.3 reaches 0.7 + 0.3 * 0.707 = 0.912 on the diagonal, so a text
    // corner at 0.9 stays just inside it.
    if (variant_)
        SetRect(rect, -0.9, -0.9, 0.9, 0.9);
    else
        SetRect(rect, -1, -1, 1, 1);
}

const double* WedgeRectCalloutShape::GetClassTable() const { return kSideMidpointSites; }

int WedgeRectCalloutShape::GetConnectionPoint(int i, double* x, double* y) const {
    // The tip comes after the four side midpoints, as index 4.
    if (i == 4) {
        *x = GetAdjust(0);
        *y = GetAdjust(1);
        return 1;
    }
    return TablePoint(kSideMidpointSites, 4, i, x, y);
}

// ---- elliptical ----

int WedgeEllipseCalloutShape::BuildPath(PathBuilder* b, int) const {
    const double px = GetAdjust(0), py = GetAdjust(1);
    if (InsideFrame(px, py)) {
        b->Ellipse(-1, -1, 1, 1, 1);
    } else {
        // d is half the angle of the pointer's base, about 15 degrees either side of the tip's
        // direction.
        const double t = SafeAtan2(py, px), d = 0.26179938779916667;
        b->MoveTo(px, py);
        b->LineTo(std::cos(t + d), std::sin(t + d));
        // The arc has to take the long way from t + d round to t - d, which leaves a 30-degree gap
        // for the pointer.
        b->ArcAroundTo(0, 0, std::cos(t - d), std::sin(t - d), 1);
        b->LineTo(px, py);
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void WedgeEllipseCalloutShape::GetTextRect(double rect[4]) const {
    SetRect(rect, -kInscribed, -kInscribed, kInscribed, kInscribed);
}

const double* WedgeEllipseCalloutShape::GetClassTable() const { return kCirclePointSites; }

int WedgeEllipseCalloutShape::GetConnectionPoint(int i, double* x, double* y) const {
    if (i == 8) {
        *x = GetAdjust(0);
        *y = GetAdjust(1);
        return 1;
    }
    return TablePoint(kCirclePointSites, 8, i, x, y);
}

// ---- cloud ----

namespace {

// Two control points and an end point; the start is wherever the pen stands.
struct CurveSegment {
    double x1, y1, x2, y2, x3, y3;
};

// A chain: each curve starts where the one before ended, and the last ends at (-0.82, -0.33), the
// point BuildPath starts from. Changing one end point also moves the start of the next curve.
const CurveSegment kCloudOutline[11] = {
    {-0.83, -0.67, -0.6, -0.94, -0.35, -0.76}, {-0.29, -0.92, -0.07, -1.02, 0.04, -0.84},
    {0.14, -1.03, 0.26, -1.06, 0.38, -0.89},   {0.52, -1.09, 0.73, -0.99, 0.77, -0.75},
    {0.9, -0.7, 1.0, -0.51, 0.94, -0.29},      {1.08, -0.02, 0.95, 0.36, 0.73, 0.39},
    {0.73, 0.68, 0.51, 0.85, 0.32, 0.7},       {0.22, 1.07, -0.09, 1.09, -0.24, 0.81},
    {-0.41, 0.95, -0.61, 0.87, -0.73, 0.64},   {-0.92, 0.65, -1.01, 0.37, -0.9, 0.18},
    {-1.08, 0.02, -0.98, -0.32, -0.82, -0.33},
};

// Each billow's inner arc: its start, then the curve.
const double kBillowStarts[11][2] = {{-0.81, -0.26}, {-0.35, -0.76}, {0.02, -0.78}, {0.35, -0.81},
                                     {0.77, -0.75},  {0.94, -0.29},  {0.7, 0.21},   {0.34, 0.61},
                                     {-0.24, 0.81},  {-0.68, 0.61},  {-0.78, 0.23}};
// Paired by index with kBillowStarts, because these arcs do not all begin where the previous one
// ended.
const CurveSegment kBillowArcs[11] = {
    {-0.88, -0.7, -0.53, -1.0, -0.29, -0.69}, {-0.29, -0.92, -0.07, -1.02, 0.04, -0.84},
    {0.12, -1.1, 0.31, -1.01, 0.38, -0.89},   {0.47, -1.13, 0.77, -1.0, 0.78, -0.69},
    {0.97, -0.66, 1.02, -0.37, 0.87, -0.17},  {1.08, -0.02, 0.95, 0.36, 0.73, 0.39},
    {0.83, 0.64, 0.51, 0.87, 0.32, 0.7},      {0.28, 1.09, -0.14, 1.12, -0.27, 0.73},
    {-0.41, 0.95, -0.61, 0.87, -0.73, 0.64},  {-0.86, 0.72, -1.04, 0.42, -0.9, 0.18},
    {-1.11, 0.16, -1.02, -0.32, -0.82, -0.33},
};

void Curve(PathBuilder* b, const CurveSegment& c) { b->CurveTo(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3); }

}  // namespace

void CloudCalloutShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    WedgeCalloutShape::GetGeometryDescriptor(d);
    // Part 0 is the filled body, part 1 the billow lines and parts 2 to 4 the bubbles, matching
    // the branches of BuildPath.
    d->partCount = 5;
    d->allows3D = 0;
}

int CloudCalloutShape::BuildPath(PathBuilder* b, int part) const {
    if (part == 0) {
        b->MoveTo(-0.82, -0.33);
        for (const CurveSegment& c : kCloudOutline) Curve(b, c);
        b->CloseFigure();
    } else if (part == 1) {
        for (int i = 0; i < 11; ++i) {
            b->MoveTo(kBillowStarts[i][0], kBillowStarts[i][1]);
            Curve(b, kBillowArcs[i]);
        }
    } else if (part <= 4) {
        // The thought bubbles run from the cloud's edge toward the tip; a
        // tip on the centre gives no direction, and they sit there.
        const double px = GetAdjust(0), py = GetAdjust(1);
        const double r = std::sqrt(px * px + py * py);
        const double ux = r > 0 ? px / r : 0, uy = r > 0 ? py / r : 0;
        static const double along[3] = {0.29, 0.71, 1.0};
        const double f = along[part - 2];
        // Goes from the unit circle toward the tip. For a tip at (-0.8, 1.6) the circle point is
        // about (-0.45, 0.89), and part 2, at 0.29 of the way, lands near (-0.55, 1.10). Part 4
        // sits on the tip.
        const double cx = ux + (px - ux) * f, cy = uy + (py - uy) * f;
        // Half-sizes shrink toward the tip: 0.1665, 0.111 and 0.0555.
        const double q = (5 - part) * 0.111 / 2;
        b->Ellipse(cx - q, cy - q, cx + q, cy + q, 1);
    }
    b->EndPart();
    return 1;
}

void CloudCalloutShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    // The body gives up its line because the open billow arcs of part 1 draw the visible edge;
    // those in turn must not be filled.
    if (part == 0) line->present = 0;
    if (part == 1) fill->present = 0;
}

int CloudCalloutShape::PartInOutline(int part) const { return part != 0; }

void CloudCalloutShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.71, -0.68, 0.57, 0.6); }

const double* CloudCalloutShape::GetClassTable() const { return kSideMidpointSites; }

int CloudCalloutShape::GetConnectionPoint(int i, double* x, double* y) const {
    // Index 4 is the tip. The top site is at -0.89, since the cloud does not fill its box there.
    const double sites[10] = {0, -0.89, -1, 0, 0, 1, 1, 0, GetAdjust(0), GetAdjust(1)};
    return TablePoint(sites, 5, i, x, y);
}

void CloudCalloutShape::GetExtendedBounds(RECT* out) const {
    WedgeCalloutShape::GetExtendedBounds(out);
    const double x = GetAdjust(0), y = GetAdjust(1);
    // The margin of 0.17, added away from the centre, is a little more than the largest bubble's
    // half-size of 0.1665.
    IncludeShapePoint(out, x + (x < 0 ? -0.17 : 0.17), y + (y < 0 ? -0.17 : 0.17));
}

// ---- line callouts ----

LineCalloutShape::LineCalloutShape(int accentBar, int bordered, int segments)
    : accent(accentBar), border(bordered), kind(segments) {
    // Adjusts 0 and 1 hold the tip. Adjusts 2 and 3 hold the bend, or the leader's other end for
    // kind 0.
    adjusts[0] = kind == 0 ? -1.1 : kind == 3 ? 0.0 : -2.0;
    adjusts[1] = kind == 0 ? 2.0 : -2.0;
    adjusts[2] = adjusts[3] = -1.5;
}

int LineCalloutShape::GetHandleCount() const { return kind <= 1 ? 2 : kind == 2 ? 3 : 4; }

void LineCalloutShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1279, 730, 3, 0, 1);
    SetHandle(d, 0, kind == 0 ? -1.1 : kind == 3 ? 0.0 : -2.0, kind == 0 ? 2.0 : -2.0, 1);
    SetHandle(d, 1, -1.1, -0.8, 1);
    SetHandle(d, 2, -1.5, -0.8, 1);
    SetHandle(d, 3, -1.5, -1.5, 1);
    // Four handles are described above whatever the kind; this limits them to those in use, such
    // as two for kind 1.
    d->handleCount = GetHandleCount();
}

int LineCalloutShape::PartCastsShadow(int part) const { return part == 2; }

void LineCalloutShape::ResetAllAdjusts() {
    // The drags move the box, which needs the host's placement.
    if (HostHasContext()) Shape::ResetAllAdjusts();
}

void LineCalloutShape::SetAdjust(int i, double v) {
    if (i >= 0 && i < 10) adjusts[i] = FiniteOrZero(v);
}

double LineCalloutShape::GetAttachY() const {
    // The box is 2 high in shape space, so a gap of 140 in a height of 1000 gives -0.72. Counting
    // the height as at least 50 avoids a division by zero and keeps the result at 4.6 or less for
    // that gap.
    return 2.0 * gapY / std::max(FrameHeight(*this), 50.0) - 1;
}

double LineCalloutShape::GetAttachX() const {
    const double a0 = GetAdjust(0), a2 = GetAdjust(2);
    // Kinds 1 and 2 leave on the tip's side. Kind 3 leaves on the bend's side and turns back, so a
    // bend at -1.5 with the tip at 0 means left.
    const bool left = ((kind == 1 || kind == 2) && a0 < 0) || (kind == 3 && a2 < a0);
    return (left ? -1 : 1) * (1 + 2.0 * gapX / std::max(FrameWidth(*this), 50.0));
}

// The first segment is level with the attach point, so handle 2 takes its y from there. For kind
// 3, handles 2 and 3 share adjust 2 as x, which keeps the middle segment upright.
void LineCalloutShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = GetAdjust(0);
        *y = GetAdjust(1);
    } else if (kind == 0 || i == 3) {
        *x = GetAdjust(2);
        *y = GetAdjust(3);
    } else if (i == 1) {
        *x = GetAttachX();
        *y = GetAttachY();
    } else {
        *x = GetAdjust(2);
        *y = GetAttachY();
    }
}

int LineCalloutShape::BuildPath(PathBuilder* b, int part) const {
    double x, y;
    if (part == 0) {
        GetHandlePosition(0, &x, &y);
        b->MoveTo(x, y);
        // Drawn from the tip inward, so kind 3 visits handles 0, 3, 2 and 1.
        for (int i = kind > 2 ? 3 : kind > 1 ? 2 : 1; i >= 1; --i) {
            GetHandlePosition(i, &x, &y);
            b->LineTo(x, y);
        }
    } else if (part == 1) {
        if (accent) {
            GetHandlePosition(1, &x, &y);
            b->MoveTo(x, -1);
            b->LineTo(x, 1);
        }
    } else if (part == 2) {
        static const double box[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
        EmitPolygon(b, box, 4);
    }
    b->EndPart();
    return 1;
}

void LineCalloutShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    if (part == 0 || part == 1) fill->present = 0;
    // Arrowheads belong to the leader, not to the accent bar.
    if (part == 1) line->startArrow = line->endArrow = 0;
    if (part == 2 && !border) line->present = 0;
}

const double* LineCalloutShape::GetClassTable() const { return kSideMidpointSites; }

int LineCalloutShape::GetConnectionPoint(int i, double* x, double* y) const {
    if (i == 4) {
        GetHandlePosition(0, x, y);
        return 1;
    }
    return TablePoint(kSideMidpointSites, 4, i, x, y);
}

void LineCalloutShape::GetExtendedBounds(RECT* out) const {
    Shape::GetExtendedBounds(out);
    double x, y;
    for (int i = 0; i < GetHandleCount(); ++i) {
        GetHandlePosition(i, &x, &y);
        IncludeShapePoint(out, x, y);
    }
    if (accent) {
        GetHandlePosition(1, &x, &y);
        IncludeShapePoint(out, x, -1);
        IncludeShapePoint(out, x, 1);
    }
}

void LineCalloutShape::MoveByShapeOffset(double dx, double dy) {
    double x0 = 0, y0 = 0;
    // Subtracting the mapped origin removes the transform's translation and leaves a pure document
    // vector.
    ToDocument(&x0, &y0);
    ToDocument(&dx, &dy);
    // Calls DrawObject directly, since CalloutShape::Move would restore the tip through
    // SetHandlePosition and come back here. The tip therefore travels with the box, and callers
    // correct the adjusts.
    DrawObject::Move(dx - x0, dy - y0, 0);
}

// Snaps the leader to vertical or horizontal, then moves the box to keep its gaps from it.
void LineCalloutShape::DragStraight(int i, double x, double y) {
    double p0x = i == 0 ? x : GetAdjust(0), p0y = i == 0 ? y : GetAdjust(1);
    double p1x = i == 1 ? x : GetAdjust(2), p1y = i == 1 ? y : GetAdjust(3);
    ToDocument(&p0x, &p0y);
    ToDocument(&p1x, &p1y);
    double d0x = RoundCoordinate(p0x), d0y = RoundCoordinate(p0y);
    double d1x = RoundCoordinate(p1x), d1y = RoundCoordinate(p1y);
    double cx = 0, cy = 0;
    ToDocument(&cx, &cy);
    double bx, by, sx, sy;
    if (std::fabs(d0y - d1y) > std::fabs(d0x - d1x)) {
        // The dragged end decides the shared coordinate; the other end lines up with it.
        const double shared = i == 0 ? d0x : d1x;
        d0x = d1x = shared;
        sy = d1y < d0y ? -1 : 1;
        sx = shared < cx ? -1 : 1;
        // Finds where the box corner (sx, sy) must go. With the line at x = 100, its box end at y
        // = 300, the tip at y = 700 and the box centre to the right, the top left corner goes to
        // (190, 160).
        bx = shared - gapX * sx;
        by = d1y + gapY * sy;
    } else {
        const double shared = i == 0 ? d0y : d1y;
        d0y = d1y = shared;
        sx = d1x < d0x ? -1 : 1;
        sy = shared < cy ? -1 : 1;
        bx = d1x + gapY * sx;
        by = shared - gapX * sy;
    }
    bx = ToCoordinate(bx);
    by = ToCoordinate(by);
    FromDocument(&bx, &by);
    MoveByShapeOffset(bx - sx, by - sy);
    // Convert the ends after the move, because the adjusts must be relative to the box's new
    // place.
    FromDocument(&d0x, &d0y);
    FromDocument(&d1x, &d1y);
    SetAdjust(0, d0x);
    SetAdjust(1, d0y);
    SetAdjust(2, d1x);
    SetAdjust(3, d1y);
}

// Works on local copies of the adjusts. Whenever the box is shifted, the copies are shifted back
// by the same amount so that the other points stay put in the document.
void LineCalloutShape::SetHandlePosition(int i, double x, double y) {
    if (kind == 0) {
        DragStraight(i, x, y);
        return;
    }
    double X = GetAttachX();
    const double Y = GetAttachY();
    double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2), a3 = GetAdjust(3);
    // Where the bends sit along the leader, kept while the tip moves; a tip
    // level with the attach point leaves the bend half way.
    const double k = a0 - X != 0 ? (a2 - X) / (a0 - X) : 0.5;
    const double k3 = a1 - Y != 0 ? (a3 - Y) / (a1 - Y) : 0.5;
    // The x one gap beyond the attach point: 1.4 for X = 1.2.
    auto z = [&] { return X >= 0 ? 2 * X - 1 : 2 * X + 1; };
    // Mirrors the box about the line x = m, moving its centre from 0 to 2m. With m = X = -1.2 and
    // the tip at 0, the box moves by -2.4, the tip becomes 2.4 and the attach point 1.2.
    auto turnOver = [&](double m) {
        MoveByShapeOffset(2 * m, 0);
        a0 -= 2 * m;
        if (kind >= 2) a2 -= 2 * m;
        X = -X;
    };
    auto moveAttach = [&] {
        const double dx = x - X, dy = y - Y;
        a0 -= dx;
        a1 -= dy;
        if (kind == 3) a2 -= dx;
        MoveByShapeOffset(dx, dy);
    };
    // The first segment never gets shorter than one gap.
    auto keepFirstSegment = [&] {
        // With X = -1.2 and the bend at -1.3, the box moves right by 0.1, which puts the bend at
        // -1.4.
        const double d = a2 - z();
        if ((X < 0) == (d > 0)) {
            MoveByShapeOffset(d, 0);
            a2 = z();
            a0 -= d;
        }
    };
    // The bend shares its y with the attach point, so a vertical drag moves the box.
    auto lowerBend = [&] {
        const double dy = y - Y;
        a1 -= dy;
        MoveByShapeOffset(0, dy);
    };
    if (kind == 1) {
        if (i == 0) {
            a0 = x;
            a1 = y;
        } else if (i == 1) {
            moveAttach();
        }
        // A tip on the box's side of the attach point sends the box across. Afterwards the sign of
        // a0 again tells GetAttachX the right side.
        if ((X < 0) == (a0 > X)) turnOver(X);
        a2 = X;
    } else if (kind == 2) {
        if (i == 0 || i == 1) {
            if (i == 0) {
                a0 = x;
                a1 = y;
            } else {
                moveAttach();
            }
            if ((X < 0) == (a0 > z())) turnOver(z());
            // With X = -1.2, the tip at -2 and the bend at -1.5, k is 0.375; a tip dragged to -2.8
            // takes the bend to -1.8.
            a2 = X + (a0 - X) * k;
        } else if (i == 2) {
            a2 = x;
            // A bend pulled past the tip mirrors the box about the tip, which puts the bend back
            // between them.
            if ((X < 0) == (x < a0)) turnOver(a0);
            keepFirstSegment();
            lowerBend();
        }
        SetAdjust(4, X);
    } else {
        if (i == 0) {
            a0 = x;
            a1 = y;
            // For kind 3 the tip must stay on the box's side of the bend.
            if ((X < 0) == (a0 < a2)) turnOver(a2);
            a3 = Y + (a1 - Y) * k3;
        } else if (i == 1) {
            moveAttach();
            if ((X < 0) == (z() < a2)) a2 = z();
            a3 = Y + (a1 - Y) * k3;
        } else if (i == 2) {
            a2 = x;
            if ((X < 0) == (a0 < a2)) turnOver(a0);
            keepFirstSegment();
            lowerBend();
            a3 = Y + (a1 - Y) * k3;
        } else if (i == 3) {
            a2 = x;
            a3 = y;
            // The bend went past the tip vertically, so the box crosses over the tip's y. With a1
            // = -2 and a3 = -2.5 it moves by -4, giving a3 = 1.5 and a1 = 2.
            if ((Y < a1) == (a1 < a3)) {
                MoveByShapeOffset(0, 2 * a1);
                // a3 has to be corrected first, as the next line changes a1.
                a3 -= 2 * a1;
                a1 -= 2 * a1;
            }
            const double d = a3 - Y;
            // Here the bend is on the wrong side of the attach height; the box moves until the two
            // are level.
            if ((Y < a1) == (d < 0)) {
                MoveByShapeOffset(0, d);
                a3 = Y;
                a1 -= d;
            }
            if ((X < 0) == (a0 < a2)) turnOver(a0);
            keepFirstSegment();
        }
        SetAdjust(4, a2);
        SetAdjust(6, X);
    }
    SetAdjust(0, a0);
    SetAdjust(1, a1);
    SetAdjust(2, a2);
    SetAdjust(3, a3);
}
