/*
 * Builds arrows from one part, an ArrowFrame: a head on a shaft given by a direction, the middle
 * of its tail, its full width and length, and two shares, a for where the head starts along the
 * length and b for the shaft's part of the width. Outlines with several heads chain frames, each
 * adding a range of its numbered points, so frame order and point ranges must fit at the joints.
 * As used here, points 0 and 6 are the tail corners, 1 and 5 the shaft's ends at the head, 2 and 4
 * the barbs, 3 the tip and 7 the tail's middle.
 */
#include "shapes/presets/block_arrows.h"

#include <algorithm>
#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

ArrowFrame MakeFrame(int direction, double cx, double cy, double width, double length, double a, double b) {
    return ArrowFrame{direction, cx, cy, width, length, a, b};
}

// The result 1 means a site was found, so the connection methods can return this call directly.
int FramePoint(const ArrowFrame& frame, int kind, double* x, double* y) {
    frame.PointAt(kind, x, y);
    return 1;
}

// Head start and shaft share of the quad and left-right-up arrows' arms.
void ArmShares(double a0, double a1, double a2, double* a, double* b) {
    *a = 1 - a1 < 1e-6 ? 0 : 1 - (1 - a0) / (1 - a1);
    *b = 2 * a2 < 1e-6 ? 0 : a1 / a2;
}

}  // namespace

// ---- one head ----

ArrowFrame BlockArrowShape::Frame() const {
    // Directions are cells of a 3 by 3 grid: 1 up, 3 left, 5 right, 7 down. The formula puts the
    // tail on the opposite side: 5 gives cx = 1 - 2 = -1 and cy = 1 - 1 = 0, the middle of the
    // left edge.
    return MakeFrame(direction_, 1 - direction_ % 3, 1 - direction_ / 3, 2, 2, GetAdjust(0), GetAdjust(1));
}

void BlockArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    const bool across = direction_ == 5 || direction_ == 3;
    SetDescriptor(d, across ? 1179 : 586, across ? 586 : 1179);
    ArrowFrame f = Frame();
    // Fixed shares replace the shape's own adjusts, so the described handle is the same for each
    // shape of this direction, while the frame still turns it to the right side.
    f.a = 0.725;
    f.b = 0.5;
    double x, y;
    f.GetHandlePoint(&x, &y);
    SetHandle(d, 0, x, y, 1);
}

int BlockArrowShape::BuildPath(PathBuilder* builder, int) const {
    Frame().EmitOutline(builder, -1, -1);
    builder->EndPart();
    return 1;
}

void BlockArrowShape::GetHandlePosition(int, double* x, double* y) const { Frame().GetHandlePoint(x, y); }

void BlockArrowShape::SetHandlePosition(int, double x, double y) { DragFrameHandle(this, Frame(), x, y); }

void BlockArrowShape::GetTextRect(double rect[4]) const { Frame().GetTextRect(rect, 1); }

int BlockArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    if (i < 0 || i > 3) return 0;
    static const int kinds[4] = {2, 7, 4, 3};
    // Rotates the list so that sites run counter-clockwise from the top in all four directions.
    // For the up arrow the offset 3 makes site 0 the tip (kind 3) and site 2 the tail's middle
    // (kind 7).
    const int offset = direction_ == 1 ? 3 : direction_ == 3 ? 2 : direction_ == 7 ? 1 : 0;
    return FramePoint(Frame(), kinds[(i + offset) % 4], x, y);
}

// ---- two heads ----

ArrowFrame DoubleArrowShape::Frame(int second) const {
    // Both halves have their tail at the centre and length 1. The first points right or up, the
    // second the opposite way, and they share the adjusts, which keeps the arrow symmetric.
    const int direction = variant_ ? (second ? 3 : 5) : (second ? 7 : 1);
    return MakeFrame(direction, 0, 0, 2, 1, GetAdjust(0), GetAdjust(1));
}

void DoubleArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, variant_ ? 1465 : 586, variant_ ? 586 : 1465);
    if (variant_)
        SetHandle(d, 0, 0.725, -0.5, 1);
    else
        SetHandle(d, 0, -0.5, -0.725, 1);
}

int DoubleArrowShape::BuildPath(PathBuilder* builder, int) const {
    // The halves' tail corners coincide at the centre, in the middle of a straight shaft edge.
    // Stopping at point 5 and resuming at point 1 lets one line run through there.
    Frame(0).EmitOutline(builder, -1, 5);
    Frame(1).EmitOutline(builder, 1, 6);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void DoubleArrowShape::GetHandlePosition(int, double* x, double* y) const { Frame(0).GetHandlePoint(x, y); }

void DoubleArrowShape::SetHandlePosition(int, double x, double y) { DragFrameHandle(this, Frame(0), x, y); }

void DoubleArrowShape::GetTextRect(double rect[4]) const {
    // This covers the first half alone; mirroring its far edge through the centre stretches the
    // box over both heads.
    Frame(0).GetTextRect(rect, 1);
    if (variant_)
        rect[0] = -rect[2];
    else
        rect[3] = -rect[1];
}

int DoubleArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    if (i < 0 || i > 7) return 0;
    // (second frame, kind) per site.
    static const int across[8][2] = {{0, 2}, {0, 0}, {1, 4}, {1, 3}, {1, 2}, {0, 6}, {0, 4}, {0, 3}};
    static const int upright[8][2] = {{0, 3}, {0, 2}, {0, 0}, {1, 4}, {1, 3}, {1, 2}, {0, 6}, {0, 4}};
    const int* site = variant_ ? across[i] : upright[i];
    return FramePoint(Frame(site[0]), site[1], x, y);
}

// ---- four arms ----

void QuadArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 1465);
    SetHandle(d, 0, -0.2, -0.6, 1);
    SetHandle(d, 1, -0.4, -1, 2);
}

int QuadArrowShape::BuildPath(PathBuilder* builder, int) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2);
    double a, b;
    // Page distances from the centre become shares of one arm. With a0 = 0.6, a1 = 0.2 and a2 =
    // 0.4 the arm runs from 0.2 to 1, the head starts at 0.6, so a = 0.5, and b = 0.2 / 0.4 = 0.5.
    // An arm without length or width gets 0 instead of a division by zero.
    ArmShares(a0, a1, a2, &a, &b);
    const double w = 2 * a2, h = 1 - a1;
    // The arms follow clockwise: up, right, down, left. Each tail sits a1 from the centre, so one
    // arm's point 6 is the next arm's point 0; it is left out at the end of an arm and drawn by
    // the next. The last arm runs to point 6 to come back to the start.
    MakeFrame(1, 0, -a1, w, h, a, b).EmitOutline(builder, -1, 5);
    MakeFrame(5, a1, 0, w, h, a, b).EmitOutline(builder, 0, 5);
    MakeFrame(7, 0, a1, w, h, a, b).EmitOutline(builder, 0, 5);
    MakeFrame(3, -a1, 0, w, h, a, b).EmitOutline(builder, 0, 6);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void QuadArrowShape::GetHandlePosition(int i, double* x, double* y) const {
    if (i == 0) {
        *x = -GetAdjust(1);
        *y = -GetAdjust(0);
    } else {
        *x = -GetAdjust(2);
        *y = -1;
    }
}

void QuadArrowShape::SetHandlePosition(int i, double x, double y) {
    const double a2 = GetAdjust(2);
    if (i == 0) {
        // Keeps a1 <= a2 <= a0: the shaft no wider than the head, and the head starting no nearer
        // the centre than its half width. With a2 = 0.4, a drag to (-0.5, -0.3) stores 0.4 for
        // both.
        SetAdjust(1, std::min(-x, a2));
        SetAdjust(0, std::max(-y, a2));
    } else {
        // The limits are the other two adjusts as stored, so this handle stops at them instead of
        // pushing them along.
        SetAdjust(2, std::min(std::max(-x, GetAdjust(1)), GetAdjust(0)));
    }
}

void QuadArrowShape::GetTextRect(double rect[4]) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2);
    double a, b;
    ArmShares(a0, a1, a2, &a, &b);
    // The right arm's box, mirrored below to span both horizontal arms.
    MakeFrame(5, a1, 0, 2 * a2, 1 - a1, a, b).GetTextRect(rect, 1);
    rect[0] = -rect[2];
}

// ---- three arms ----

namespace {

void LeftRightUpFrames(double a0, double a1, double a2, ArrowFrame* up, ArrowFrame* right, ArrowFrame* left) {
    double a, b;
    ArmShares(a0, a1, a2, &a, &b);
    // The figure is a quad arrow cut off a2 below its centre, and its height 1 + a2 is stretched
    // to fill the box. A height y maps to 2 * (y + 1) * s - 1: with a2 = 0.4 the centre lands at
    // 0.6 / 1.4 = 0.43. Vertical lengths thus carry the factor 2s while horizontal ones stay as
    // they are.
    const double s = 1 / (1 + a2);
    *up = MakeFrame(1, 0, (1 - 2 * a1 - a2) * s, 2 * a2, 2 * (1 - a1) * s, a, b);
    *right = MakeFrame(5, a1, (1 - a2) * s, 4 * a2 * s, 1 - a1, a, b);
    *left = MakeFrame(3, -a1, (1 - a2) * s, 4 * a2 * s, 1 - a1, a, b);
}

}  // namespace

void LeftRightUpArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1465, 1028);
    SetHandle(d, 0, -0.2, -0.428, 1);
    SetHandle(d, 1, -0.4, -1, 2);
}

int LeftRightUpArrowShape::BuildPath(PathBuilder* builder, int) const {
    ArrowFrame up, right, left;
    LeftRightUpFrames(GetAdjust(0), GetAdjust(1), GetAdjust(2), &up, &right, &left);
    // No arm points down, so the line from the right arm's point 5 to the left arm's point 0 forms
    // the straight lower edge.
    up.EmitOutline(builder, -1, 5);
    right.EmitOutline(builder, 0, 5);
    left.EmitOutline(builder, 0, 6);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void LeftRightUpArrowShape::GetHandlePosition(int i, double* x, double* y) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2);
    if (i == 0) {
        *x = -a1;
        *y = (1 - 2 * a0 - a2) / (1 + a2);
    } else {
        *x = -a2;
        *y = -1;
    }
}

void LeftRightUpArrowShape::SetHandlePosition(int i, double x, double y) {
    const double a2 = GetAdjust(2);
    if (i == 0) {
        SetAdjust(1, std::min(-x, a2));
        // Undoes the vertical stretch before the limits apply. With a2 = 0.4 and y = -0.4286 this
        // is 1.4 * 0.5714 / 2 - 1 = -0.6, so a0 becomes 0.6.
        const double unscaled = (1 + a2) * (1 + y) / 2 - 1;
        SetAdjust(0, std::max(-unscaled, a2));
    } else {
        SetAdjust(2, std::min(std::max(-x, GetAdjust(1)), GetAdjust(0)));
    }
}

void LeftRightUpArrowShape::GetTextRect(double rect[4]) const {
    ArrowFrame up, right, left;
    LeftRightUpFrames(GetAdjust(0), GetAdjust(1), GetAdjust(2), &up, &right, &left);
    right.GetTextRect(rect, 1);
    rect[0] = -rect[2];
}

int LeftRightUpArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    const double a1 = GetAdjust(1), a2 = GetAdjust(2);
    const double sites[8] = {0, -1, -1, 1 - a2, 0, a1 + 1 - a2, 1, 1 - a2};
    return TablePoint(sites, 4, i, x, y);
}

// ---- bent ----

ArrowFrame BentArrowShape::Frame() const {
    // The head's frame touches the box: its top is -0.434 - 0.566 = -1 and its tip 0.148 + 0.852 =
    // 1.
    return MakeFrame(5, 0.148, -0.434, 1.132, 0.852, GetAdjust(0), GetAdjust(1));
}

void BentArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 985, 1041);
    SetHandle(d, 0, 0.4, -0.73, 1);
}

int BentArrowShape::BuildPath(PathBuilder* builder, int) const {
    const double a1 = GetAdjust(1);
    // The shaft's upper edge, where the outer arc must end to meet the frame's point 0. The stem's
    // width w uses the same share: a1 = 0.5 gives y0 = -0.717 and w = 0.566.
    const double y0 = -0.434 - 0.566 * a1;
    const double w = 1.132 * a1;
    Frame().EmitOutline(builder, -1, 6);
    // The inner arc starts at the frame's point 6, the shaft's lower tail corner, so the outline
    // before it has to run that far. The outer arc turns the other way, hence the flag 1.
    builder->QuarterArcTo(-1 + w, 0.125, 0);
    builder->LineTo(-1 + w, 1);
    builder->LineTo(-1, 1);
    builder->LineTo(-1, 0.125);
    builder->QuarterArcTo(0.148, y0, 1);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void BentArrowShape::GetHandlePosition(int, double* x, double* y) const { Frame().GetHandlePoint(x, y); }

void BentArrowShape::SetHandlePosition(int, double x, double y) { DragFrameHandle(this, Frame(), x, y); }

void BentArrowShape::GetTextRect(double rect[4]) const { Frame().GetTextRect(rect, 1); }

int BentArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    switch (i) {
    case 0: return FramePoint(Frame(), 2, x, y);
    case 1: return FramePoint(Frame(), 4, x, y);
    case 2:
        *x = -1 + 1.132 * GetAdjust(1);
        *y = 1;
        return 1;
    case 3: return FramePoint(Frame(), 3, x, y);
    default: return 0;
    }
}

// ---- U-turn ----

void UTurnArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1062, 1062);
}

// The outline has no adjusts. It goes round the head first, back along the inner bend and down the
// left leg, then over the outer bend; the two bends run in opposite directions, so their arc flags
// differ.
int UTurnArrowShape::BuildPath(PathBuilder* builder, int) const {
    builder->MoveTo(0.725, -0.23);
    builder->LineTo(1, -0.23);
    builder->LineTo(0.45, 0.323);
    builder->LineTo(-0.1, -0.23);
    builder->LineTo(0.16, -0.23);
    builder->QuarterArcTo(-0.143, -0.46, 0);
    builder->QuarterArcTo(-0.434, -0.23, 0);
    builder->LineTo(-0.434, 1);
    builder->LineTo(-1, 1);
    builder->LineTo(-1, -0.23);
    builder->QuarterArcTo(-0.143, -1, 1);
    builder->QuarterArcTo(0.725, -0.23, 1);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void UTurnArrowShape::GetTextRect(double rect[4]) const {
    // The box is the straight left leg below the bend; its left and bottom edges stay as the
    // caller set them.
    rect[1] = -0.23;
    rect[2] = -0.434;
}

const double* UTurnArrowShape::GetClassTable() const {
    // The closing 0, 0 pair ends the list, so no real site may lie at the centre.
    static const double sites[] = {-0.143, -1, -0.714, 1, -0.1, -0.23, 0.45, 0.323, 1, -0.23, 0, 0};
    return sites;
}

int UTurnArrowShape::GetConnectionSite(int32_t index, POINT* point, int32_t* side) const {
    // The base call has to come first because it fills in the side that is then replaced. A null
    // side is accepted, and a failed lookup leaves the outputs as the base left them.
    const int found = Shape::GetConnectionSite(index, point, side);
    // The head's two sites take lines from below, whatever their position.
    if (found && side && (index == 2 || index == 3)) *side = 7;
    return found;
}

// ---- left-up and bent-up ----

namespace {

// The up head of the left-up (length factor 2) and bent-up (4) arrows.
ArrowFrame UpHead(double a0, double a1, double a2, double factor) {
    // Sets the tail where the shaft meets the other arm. For a1 = 0.1 and a2 = 0.6 the shaft is
    // 0.8 wide: factor 2 gives length 1 and a tail at y = 0, the left arrow's upper shaft edge;
    // factor 4 gives 1.2 and a tail at 0.2, leaving a bar 0.8 thick.
    const double length = factor * a1 + 2 - 2 * a2;
    ArrowFrame up = MakeFrame(1, 1 - a2, length - 1, 2 * a2, length, 0, 0);
    // The shares come from the shaft's left edge at the height where the head starts, the mirror
    // image of the handle shown to the user. In the example above the centre is 0.4 and the edges
    // are 0 and 0.8.
    up.SetFromHandle(1 - 2 * (a2 - a1), 1 - 2 * a0);
    // A head without width or length has no shares to divide out.
    if (!std::isfinite(up.a)) up.a = 0;
    if (!std::isfinite(up.b)) up.b = 0;
    return up;
}

// The adjusts are measured from the right and bottom edges as shares of the full box, so a
// position is 1 - 2a. The first handle is the shaft's right edge at the head's base, the second
// the left barb's x on the top edge.
void UpHeadHandle(double a0, double a1, double a2, int i, double* x, double* y) {
    if (i == 0) {
        *x = 1 - 2 * a1;
        *y = 1 - 2 * a0;
    } else {
        *x = 1 - 2 * a2;
        *y = -1;
    }
}

void DragUpHead(Shape* shape, int i, double x, double y) {
    const double a2 = shape->GetAdjust(2);
    if (i == 0) {
        // Holds 2 * a1 <= a2 <= a0. The shaft's half width is a2 - 2 * a1, so a larger a1 would
        // turn it negative: with a2 = 0.6, x = 0.2 asks for 0.4 and stores 0.3.
        shape->SetAdjust(1, std::min((1 - x) / 2, a2 / 2));
        shape->SetAdjust(0, std::max((1 - y) / 2, a2));
    } else {
        shape->SetAdjust(2, std::min(std::max((1 - x) / 2, 2 * shape->GetAdjust(1)), shape->GetAdjust(0)));
    }
}

}  // namespace

// The left head is the up head with x and y exchanged. It takes its length and shares from the
// finished up frame, which must therefore be built first.
void LeftUpArrowShape::Frames(ArrowFrame* up, ArrowFrame* left) const {
    const double a0 = GetAdjust(0), a1 = GetAdjust(1), a2 = GetAdjust(2);
    *up = UpHead(a0, a1, a2, 2);
    *left = MakeFrame(3, up->length - 1, 1 - a2, 2 * a2, up->length, up->a, up->b);
}

void LeftUpArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1028, 1028);
    SetHandle(d, 0, 0.714, -0.428, 1);
    SetHandle(d, 1, -0.143, -1, 2);
}

int LeftUpArrowShape::BuildPath(PathBuilder* builder, int) const {
    ArrowFrame up, left;
    Frames(&up, &left);
    double x5, y5, x1, y1;
    up.PointAt(5, &x5, &y5);
    left.PointAt(1, &x1, &y1);
    up.EmitOutline(builder, -1, 5);
    // The outer corner belongs to neither frame: its x is the up shaft's right edge, its y the
    // left shaft's lower edge. The left frame then resumes at point 1 and ends at point 6, which
    // is the up frame's point 0.
    builder->LineTo(x5, y1);
    left.EmitOutline(builder, 1, 6);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void LeftUpArrowShape::GetHandlePosition(int i, double* x, double* y) const {
    UpHeadHandle(GetAdjust(0), GetAdjust(1), GetAdjust(2), i, x, y);
}

void LeftUpArrowShape::SetHandlePosition(int i, double x, double y) { DragUpHead(this, i, x, y); }

void LeftUpArrowShape::GetTextRect(double rect[4]) const {
    ArrowFrame up, left;
    Frames(&up, &left);
    left.GetTextRect(rect, 1);
}

int LeftUpArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    ArrowFrame up, left;
    Frames(&up, &left);
    double x5, y5, x1, y1;
    up.PointAt(5, &x5, &y5);
    left.PointAt(1, &x1, &y1);
    // Sites run counter-clockwise from the up tip. Cases 5 and 6 are the middles of the two outer
    // shaft edges, between each head and the shared corner.
    switch (i) {
    case 0: return FramePoint(up, 3, x, y);
    case 1: return FramePoint(up, 2, x, y);
    case 2: return FramePoint(left, 4, x, y);
    case 3: return FramePoint(left, 3, x, y);
    case 4: return FramePoint(left, 2, x, y);
    case 5:
        *x = (x5 + x1) / 2;
        *y = y1;
        return 1;
    case 6:
        *x = x5;
        *y = (y5 + y1) / 2;
        return 1;
    case 7: return FramePoint(up, 4, x, y);
    default: return 0;
    }
}

ArrowFrame BentUpArrowShape::Frame() const { return UpHead(GetAdjust(0), GetAdjust(1), GetAdjust(2), 4); }

void BentUpArrowShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, 1028, 881);
    SetHandle(d, 0, 0.714, -0.336, 1);
    SetHandle(d, 1, -0.143, -1, 2);
}

int BentUpArrowShape::BuildPath(PathBuilder* builder, int) const {
    const ArrowFrame up = Frame();
    double x0, y0, x5, y5;
    up.PointAt(0, &x0, &y0);
    up.PointAt(5, &x5, &y5);
    // The top of the horizontal bar, equal to the up frame's tail, so the last line to (x0, bar)
    // closes exactly at the outline's first point.
    const double bar = up.length - 1;
    up.EmitOutline(builder, -1, 5);
    builder->LineTo(x5, 1);
    builder->LineTo(-1, 1);
    builder->LineTo(-1, bar);
    builder->LineTo(x0, bar);
    builder->CloseFigure();
    builder->EndPart();
    return 1;
}

void BentUpArrowShape::GetHandlePosition(int i, double* x, double* y) const {
    UpHeadHandle(GetAdjust(0), GetAdjust(1), GetAdjust(2), i, x, y);
}

void BentUpArrowShape::SetHandlePosition(int i, double x, double y) { DragUpHead(this, i, x, y); }

void BentUpArrowShape::GetTextRect(double rect[4]) const {
    const ArrowFrame up = Frame();
    double x5, y5;
    up.PointAt(5, &x5, &y5);
    // The text goes in the bar, from the box's left edge to the shaft's right edge; rect[0] and
    // rect[3] are kept from the caller.
    rect[1] = up.length - 1;
    rect[2] = x5;
}

int BentUpArrowShape::GetConnectionPoint(int i, double* x, double* y) const {
    const ArrowFrame up = Frame();
    double x5, y5;
    up.PointAt(5, &x5, &y5);
    // Sites run counter-clockwise from the tip. Cases 2, 3 and 4 are the middles of the bar's left
    // end, its bottom edge and the right edge below the head.
    switch (i) {
    case 0: return FramePoint(up, 3, x, y);
    case 1: return FramePoint(up, 2, x, y);
    case 2:
        *x = -1;
        *y = (up.length - 1 + 1) / 2;
        return 1;
    case 3:
        *x = (x5 - 1) / 2;
        *y = 1;
        return 1;
    case 4:
        *x = x5;
        *y = (1 + y5) / 2;
        return 1;
    case 5: return FramePoint(up, 4, x, y);
    default: return 0;
    }
}
