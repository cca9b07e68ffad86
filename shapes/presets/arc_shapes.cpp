/*
 * Builds the open line shapes: the arc, the bracket and brace pairs, and the single bracket and
 * brace. BuildPath emits nearly the same outline for both parts, joined up for the fill in part 0
 * and left open for the stroke in part 1, while AdjustPartAttributes and PartInOutline keep the
 * two roles apart. The brackets and braces work in the object's own -1..1 square. The arc works in
 * the square of its whole ellipse, and MakeTransform maps the piece held in adjusts 2 to 5 onto
 * the object's rectangle. After its angles change, RefitBounds must bring that piece and the
 * rectangle back into step.
 */
#include "shapes/presets/arc_shapes.h"

#include <algorithm>
#include <cmath>

#include "drawing/host/tracking_records.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

// The point of the whole ellipse at the fraction a of a turn: 0 the top,
// 0.25 the left, 0.5 the bottom, 0.75 the right.
void ArcPoint(double a, double* x, double* y) {
    *x = -std::sin(kFullTurn * a);
    *y = -std::cos(kFullTurn * a);
}

// The fill area stays without a line; otherwise its closing edges would show beside the stroke of
// part 1.
void LineOffPart0(LineAttributes* line, int part) {
    if (part == 0) line->present = 0;
}

// The lines of a single bracket or brace and their sites turn one way for
// the left one and the other for the right one.
int LeftTurn(int variant) { return variant ? 0 : 1; }

// The single bracket's and brace's text height.
double SideTextReach(double a0) { return (1 - a0) * kInscribed + a0; }

}  // namespace

// ---- arc ----

ArcShape::ArcShape() {
    // The top right quarter of the ellipse, which is the frame FitFrame finds for the angles 0 and
    // 0.75.
    adjusts[2] = 0;
    adjusts[3] = -1;
    adjusts[4] = 1;
    adjusts[5] = 0;
}

void ArcShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1100, 1100, 2, 1, 1);
    SetHandle(d, 0, 0, -1, 1);
    SetHandle(d, 1, 1, 0, 1);
}

void ArcShape::SetAdjust(int i, double v) {
    // A value that is not finite becomes 0, so it cannot spread through the sines and the frame.
    // Indices outside 0 to 9 are ignored.
    if (i >= 0 && i < 10) adjusts[i] = std::isfinite(v) ? v : 0;
}

void ArcShape::ResetAdjust(int i) {
    if (i < 0) return;
    // The angle has to be stored before the refit, because FitFrame reads it.
    SetAdjust(i, i == 0 ? 0 : 0.75);
    RefitBounds();
}

void ArcShape::ResetAllAdjusts() {
    // Angles and frame are set as a matching set, so no fit is run and the object's rectangle
    // stays as it is.
    const double values[6] = {0, 0.75, 0, -1, 1, 0};
    for (int i = 0; i < 6; ++i) SetAdjust(i, values[i]);
}

CoordinateMapping* ArcShape::MakeTransform(int warp, double minimumSize) const {
    if (!warp) return Shape::MakeTransform(warp, minimumSize);
    // Geometry in the whole ellipse's space lands in the object's rectangle.
    auto* mapping = static_cast<AffineMapping*>(DrawObject::MakeTransform(0, minimumSize));
    // Makes the frame's corners land on the corners of the object's rectangle, which lets
    // BuildPath draw on the full ellipse. A null mapping is passed on as null.
    if (mapping) mapping->SetSourceRect(adjusts[2], adjusts[3], adjusts[4], adjusts[5]);
    return mapping;
}

int ArcShape::DragHandle(const ObjectHit& hit, const DragState& drag) {
    const int result = Shape::DragHandle(hit, drag);
    // While drag.active is set the frame stays still, since SetHandlePosition converts through it.
    // The refit follows once an adjust drag of this object is no longer active.
    if (result && hit.kind == kTrackAdjust && hit.object == this && hit.handle >= 0 && !drag.active)
        RefitBounds();
    return result;
}

int ArcShape::BuildPath(PathBuilder* b, int part) const {
    double x0, y0, x1, y1;
    ArcPoint(GetAdjust(0), &x0, &y0);
    ArcPoint(GetAdjust(1), &x1, &y1);
    b->MoveTo(x0, y0);
    // Runs clockwise from the a0 point to the a1 point; FitFrame describes the same curve from the
    // other end.
    b->ArcAroundTo(0, 0, x1, y1, 1);
    // The fill goes on to the centre and back, giving a pie slice. Part 1 stops at the arc and
    // keeps two free ends.
    if (part == 0) {
        b->LineTo(0, 0);
        b->LineTo(x0, y0);
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void ArcShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    LineOffPart0(line, part);
    // Part 0 has already painted the area, so the stroke carries no fill.
    if (part == 1) fill->present = 0;
}

int ArcShape::PartInOutline(int part) const { return part == 1; }

void ArcShape::GetHandlePosition(int i, double* x, double* y) const { ArcPoint(GetAdjust(i ? 1 : 0), x, y); }

void ArcShape::SetHandlePosition(int i, double x, double y) {
    // The drag comes in the object's own square; the angle is the ellipse's.
    const double a2 = adjusts[2], a3 = adjusts[3], a4 = adjusts[4], a5 = adjusts[5];
    // Maps x from -1..1 to a2..a4, and y likewise to a3..a5. In the frame 0, -1, 1, 0 the corner
    // (1, 1) becomes the ellipse point (1, 0).
    const double ex = (x * (a4 - a2) + a2 + a4) / 2, ey = (y * (a5 - a3) + a3 + a5) / 2;
    // Inverts ArcPoint: both its coordinates are negated, which puts the angle half a turn off,
    // and kPi restores it. For (1, 0) this is (kPi / 2 + kPi) / kFullTurn = 0.75, the right.
    SetAdjust(i ? 1 : 0, (SafeAtan2(ex, ey) + kPi) / kFullTurn);
}

int ArcShape::GetConnectionPoint(int i, double* x, double* y) const {
    // The two ends, then the centre. Other indices return 0 and leave x and y untouched.
    if (i == 0 || i == 1) {
        ArcPoint(GetAdjust(i), x, y);
        return 1;
    }
    if (i != 2) return 0;
    *x = *y = 0;
    return 1;
}

void ArcShape::FitFrame() {
    const double t0 = kFullTurn * GetAdjust(0), t1 = kFullTurn * GetAdjust(1);
    // Starting from 0 keeps the centre inside the frame, as the pie slice needs.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Whether the arc, running from t1 with growing angle to t0 (past a
    // full turn), passes the angle.
    auto passes = [&](double phi) { return (t1 < phi && t0 > phi) || (t1 < phi && t1 > t0) || (t0 > phi && t0 < t1); };
    // An extreme point of the ellipse widens the frame to the full radius if the arc crosses it:
    // left, bottom, right in turn. The top is angle 0, so it is crossed exactly when the arc wraps
    // past a full turn, t1 > t0.
    if (passes(1.570796326795)) minX = -1;
    if (passes(kPi)) maxY = 1;
    if (passes(4.7123889803850005)) maxX = 1;
    if (t1 > t0) minY = -1;
    for (int i = 0; i < 2; ++i) {
        double x, y;
        ArcPoint(GetAdjust(i), &x, &y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    adjusts[2] = minX;
    adjusts[3] = minY;
    adjusts[4] = maxX;
    adjusts[5] = maxY;
}

void ArcShape::RefitBounds() {
    // Saved before FitFrame overwrites the adjusts; the old frame is needed both for the scale and
    // for putting things back.
    const double f[4] = {adjusts[2], adjusts[3], adjusts[4], adjusts[5]};
    const double L = geometry.left, T = geometry.top, R = geometry.right, B = geometry.bottom;
    auto mapping = [&](double l, double t, double r, double b, const double* frame) {
        AffineMapping m;
        m.Set((l + r) / 2, (t + b) / 2, r - l, b - t, geometry.rotation, geometry.flipHorizontal,
              geometry.flipVertical);
        m.SetSourceRect(frame[0], frame[1], frame[2], frame[3]);
        return m;
    };
    // The ellipse's centre on the page under the old frame is the point that must not move.
    double cx = 0, cy = 0;
    mapping(L, T, R, B, f).Apply(&cx, &cy);
    FitFrame();
    const double g[4] = {adjusts[2], adjusts[3], adjusts[4], adjusts[5]};
    const double fw = f[2] - f[0], fh = f[3] - f[1];
    // Also keeps the divisions below from meeting a zero width or height.
    if (fw == 0 || fh == 0 || g[2] - g[0] == 0 || g[3] - g[1] == 0) {
        // An arc on an axis with both ends together has no frame to show:
        // the previous one stays.
        std::copy(f, f + 4, adjusts + 2);
        return;
    }
    // Extends the rectangle at the old scale. If the frame 0..1 covers 100..200 and the new one is
    // -1..1, left becomes 0 and right 200, so one ellipse unit still measures 100.
    double left = L + (g[0] - f[0]) / fw * (R - L), right = L + (g[2] - f[0]) / fw * (R - L);
    double top = T + (g[1] - f[1]) / fh * (B - T), bottom = T + (g[3] - f[1]) / fh * (B - T);
    double nx = 0, ny = 0;
    // Rotation and flips act about the rectangle's centre, which has just moved, so the ellipse's
    // centre can land elsewhere. Shifting all four sides by the difference brings it back.
    mapping(left, top, right, bottom, g).Apply(&nx, &ny);
    left -= nx - cx;
    right -= nx - cx;
    top -= ny - cy;
    bottom -= ny - cy;
    geometry.left = left;
    geometry.top = top;
    geometry.right = right;
    geometry.bottom = bottom;
    // Comes last because it has to see the finished rectangle.
    RecomputeGeometry();
}

void ArcShape::GetPointFraction(int i, double* u, double* v) const {
    // Zero stands for the centre, so an index other than 0 or 1 needs no branch of its own.
    double qx = 0, qy = 0;
    if (i == 0 || i == 1) ArcPoint(GetAdjust(i), &qx, &qy);
    auto* plain = static_cast<AffineMapping*>(DrawObject::MakeTransform(0, 0));
    if (!plain) {
        *u = *v = 0.5;
        return;
    }
    // Goes to the page through the ellipse mapping and back through the plain one, which leaves
    // the point in the object's own square. In the frame 0, -1, 1, 0 the top of the ellipse (0,
    // -1) comes back as (-1, -1), fractions 0 and 0.
    AffineMapping inEllipse(*plain);
    inEllipse.SetSourceRect(adjusts[2], adjusts[3], adjusts[4], adjusts[5]);
    inEllipse.Apply(&qx, &qy);
    plain->ApplyInverse(&qx, &qy);
    // The mapping from MakeTransform belongs to the caller.
    delete plain;
    *u = (qx + 1) / 2;
    *v = (qy + 1) / 2;
}

// ---- bracket pair and brace pair ----

namespace {

// The corner radius along x that makes the corners circular on the page.
double PairRadiusX(const DrawObject& object, double a0) {
    // a0 is measured in half heights. With a0 = 0.5, w = 200 and h = 100 the radius is 25 on the
    // page, so along x it is 0.25 of the half width 100. The cap at 1 stops the two sides from
    // crossing in a narrow frame.
    const double w = FrameWidth(object), h = FrameHeight(object);
    return w == 0 ? 0 : std::min(a0 * h / w, 1.0);
}

}  // namespace

BracketPairShape::BracketPairShape() { fill.present = 0; }

void BracketPairShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1279, 1100, 2, 1, 1);
    SetHandle(d, 0, -0.72, -1, 2);
}

int BracketPairShape::BuildPath(PathBuilder* b, int part) const {
    const double a0 = GetAdjust(0), rx = PairRadiusX(*this, a0);
    // Goes clockwise from the bottom of the left bracket. Part 0 joins the brackets with lines at
    // top and bottom; part 1 jumps across the top, so they remain two separate strokes.
    b->MoveTo(-1 + rx, 1);
    b->QuarterArcTo(-1, 1 - a0, 1);
    b->LineTo(-1, -1 + a0);
    b->QuarterArcTo(-1 + rx, -1, 1);
    if (part == 0)
        b->LineTo(1 - rx, -1);
    else
        b->MoveTo(1 - rx, -1);
    b->QuarterArcTo(1, -1 + a0, 1);
    b->LineTo(1, 1 - a0);
    b->QuarterArcTo(1 - rx, 1, 1);
    if (part == 0) {
        b->LineTo(-1 + rx, 1);
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void BracketPairShape::AdjustPartAttributes(FillAttributes*, LineAttributes* line, int part) const {
    LineOffPart0(line, part);
}

int BracketPairShape::PartInOutline(int part) const { return part == 1; }

void BracketPairShape::GetHandlePosition(int, double* x, double* y) const {
    *x = -1 + PairRadiusX(*this, GetAdjust(0));
    *y = -1;
}

void BracketPairShape::SetHandlePosition(int, double x, double) {
    const double w = FrameWidth(*this), h = FrameHeight(*this);
    // Undoes PairRadiusX: x = -0.75 with w = 200 and h = 100 gives 0.25 * 2 = 0.5. A frame without
    // height gives 0.
    SetAdjust(0, h == 0 ? 0 : (x + 1) * w / h);
}

void BracketPairShape::GetTextRect(double rect[4]) const {
    // 0.2929 is 1 - cos 45°, the inset at which the rectangle's corner touches the rounded corner.
    // The insets are applied to the rectangle passed in, so it must already hold the full one.
    const double a0 = GetAdjust(0), dx = 0.2929 * PairRadiusX(*this, a0), dy = 0.2929 * a0;
    rect[0] += dx;
    rect[2] -= dx;
    rect[1] += dy;
    rect[3] -= dy;
}

int BracePairShape::BuildPath(PathBuilder* b, int part) const {
    const double a0 = GetAdjust(0), rx = PairRadiusX(*this, a0);
    b->MoveTo(-1 + rx, 1);
    // Four curls share the height of a side, each a0 / 2 high and rx / 2 wide. The straight pieces
    // run from 1 - a0 / 2 to a0 / 2 and shrink to nothing at a0 = 1. The curls at the middle tip
    // turn against those at the ends.
    b->QuarterArcTo(-1 + rx / 2, 1 - a0 / 2, 1);
    b->LineTo(-1 + rx / 2, a0 / 2);
    b->QuarterArcTo(-1, 0, 0);
    b->QuarterArcTo(-1 + rx / 2, -a0 / 2, 0);
    b->LineTo(-1 + rx / 2, -1 + a0 / 2);
    b->QuarterArcTo(-1 + rx, -1, 1);
    if (part == 0)
        b->LineTo(1 - rx, -1);
    else
        b->MoveTo(1 - rx, -1);
    b->QuarterArcTo(1 - rx / 2, -1 + a0 / 2, 1);
    b->LineTo(1 - rx / 2, -a0 / 2);
    b->QuarterArcTo(1, 0, 0);
    b->QuarterArcTo(1 - rx / 2, a0 / 2, 0);
    b->LineTo(1 - rx / 2, 1 - a0 / 2);
    b->QuarterArcTo(1 - rx, 1, 1);
    if (part == 0) {
        b->LineTo(-1 + rx, 1);
        b->CloseFigure();
    }
    b->EndPart();
    return 1;
}

void BracePairShape::GetTextRect(double rect[4]) const {
    // Half the radius reaches the brace's upright, and 0.2929 of another half clears the curl.
    const double a0 = GetAdjust(0), dx = PairRadiusX(*this, a0) / 2 * 1.2929, dy = 0.2929 * a0;
    rect[0] += dx;
    rect[2] -= dx;
    rect[1] += dy;
    rect[3] -= dy;
}

// ---- single bracket ----

BracketShape::BracketShape(int right) : variant_(right) { fill.present = 0; }

void BracketShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 91, 1100, 2, 1, 1);
    SetHandle(d, 0, variant_ ? 1 : -1, -0.83, 3);
}

int BracketShape::BuildPath(PathBuilder* b, int part) const {
    // p mirrors the shape and f reverses its arcs; one without the other would bulge the curls the
    // wrong way. a0 is half the length of the upright: 0 gives a half ellipse, 1 square corners.
    const double a0 = GetAdjust(0), p = variant_ ? -1 : 1;
    const int f = LeftTurn(variant_);
    b->MoveTo(p, 1);
    b->QuarterArcTo(-p, a0, f);
    b->LineTo(-p, -a0);
    b->QuarterArcTo(p, -1, f);
    if (part == 0) b->CloseFigure();
    b->EndPart();
    return 1;
}

void BracketShape::AdjustPartAttributes(FillAttributes*, LineAttributes* line, int part) const {
    LineOffPart0(line, part);
}

int BracketShape::PartInOutline(int part) const { return part == 1; }

void BracketShape::GetHandlePosition(int, double* x, double* y) const {
    *x = variant_ ? 1 : -1;
    *y = -GetAdjust(0);
}

void BracketShape::SetHandlePosition(int, double, double y) { SetAdjust(0, -y); }

void BracketShape::GetTextRect(double rect[4]) const {
    // The reach is the height where the curl, centred at a0 with radius 1 - a0, passes 45°.
    // Across, the curl is 2 wide, so the same point lies at 1 - 2 cos 45° = -0.4142. The side
    // facing the opening keeps the value passed in.
    const double reach = SideTextReach(GetAdjust(0));
    rect[1] = -reach;
    rect[3] = reach;
    if (variant_)
        rect[2] = 0.4142;
    else
        rect[0] = -0.4142;
}

const double* BracketShape::GetClassTable() const {
    // Pairs of x and y: the ends and the middle of the upright. For the right bracket the lower
    // end comes before the middle, unlike in BraceShape's table, so the indices do not match
    // between the two.
    static const double left[] = {1, -1, -1, 0, 1, 1, 0, 0};
    static const double right[] = {-1, -1, -1, 1, 1, 0, 0, 0};
    return variant_ ? right : left;
}

// ---- single brace ----

BraceShape::BraceShape(int right) : variant_(right) { fill.present = 0; }

void BraceShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 182, 1100, 2, 1, 1);
    SetHandle(d, 0, 0, -0.83, 3);
    SetHandle(d, 1, variant_ ? 1 : -1, 0, 3);
}

int BraceShape::BuildPath(PathBuilder* b, int part) const {
    // c is the height of a curl and m the y of the middle tip. With a0 = 0.8 and a1 = 0.5, c is
    // 0.1 and m is 0, so the upright runs from 0.9 to 0.1 and from -0.1 to -0.9.
    const double a0 = GetAdjust(0), c = (1 - a0) / 2, m = 2 * GetAdjust(1) - 1, p = variant_ ? -1 : 1;
    const int f = LeftTurn(variant_), g = !f;
    b->MoveTo(p, 1);
    b->QuarterArcTo(0, 1 - c, f);
    b->LineTo(0, m + c);
    b->QuarterArcTo(-p, m, g);
    b->QuarterArcTo(0, m - c, g);
    b->LineTo(0, -1 + c);
    b->QuarterArcTo(p, -1, f);
    if (part == 0) b->CloseFigure();
    b->EndPart();
    return 1;
}

void BraceShape::AdjustPartAttributes(FillAttributes*, LineAttributes* line, int part) const {
    LineOffPart0(line, part);
}

int BraceShape::PartInOutline(int part) const { return part == 1; }

void BraceShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = 0;
        *y = -0.5 - 0.5 * GetAdjust(0);
    } else {
        *x = variant_ ? 1 : -1;
        *y = 2 * GetAdjust(1) - 1;
    }
}

void BraceShape::SetHandlePosition(int i, double, double y) {
    if (i == 0) {
        // The end curls must fit beside the middle.
        const double reach = 1 - std::fabs(2 * GetAdjust(1) - 1);
        if (2 * (y + 1) > reach) y = reach / 2 - 1;
        SetAdjust(0, -2 * y - 1);
    } else {
        const double a0 = GetAdjust(0);
        // The same limit seen from the tip: beyond a0 either way, a straight piece would run
        // backwards. With a0 = 0.4, y = 0.9 stops at 0.4 and a1 is 0.7.
        if (y < -a0) y = -a0;
        if (y > a0) y = a0;
        SetAdjust(1, (y + 1) / 2);
    }
}

void BraceShape::GetTextRect(double rect[4]) const {
    const double reach = SideTextReach(GetAdjust(0));
    rect[1] = -reach;
    rect[3] = reach;
    if (variant_)
        rect[2] = -0.3;
    else
        rect[0] = 0.3;
}

const double* BraceShape::GetClassTable() const {
    static const double left[] = {1, -1, -1, 0, 1, 1, 0, 0};
    static const double right[] = {-1, -1, 1, 0, -1, 1, 0, 0};
    return variant_ ? right : left;
}
