#include "drawing/painting_shapes_least.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "drawing/frame_object_shapes.h"
#include "docstruct/drawing_host_context.h"
#include "drawing/picture_frame_paint.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "layout/paint_pages.h"
#include "view/view_cursor.h"
#include "drawing/text_box_paint.h"
#include "drawing/text_box_shape.h"
#include "drawing/wrap_shapes_least.h"

DrawObject* PaintedShape::Clone() const {
    auto* copy = new (std::nothrow) PaintedShape();
    if (!copy) return nullptr;
    copy->CopyCommonFrom(*this);
    copy->fillColour = fillColour;
    copy->lineColour = lineColour;
    copy->lineWidth = lineWidth;
    copy->transparency = transparency;
    copy->ellipse = ellipse;
    copy->line = line;
    copy->flipped = flipped;
    copy->arrowheads[0] = arrowheads[0];
    copy->arrowheads[1] = arrowheads[1];
    copy->outline = outline;
    copy->open = open;
    copy->pointer = pointer;
    copy->rounded = rounded;
    for (int i = 0; i < 4; ++i) copy->textInsets[i] = textInsets[i];
    return copy;
}

void PaintedShape::GetRenderInfo(DrawRenderInfo* out) const {
    DrawObject::GetRenderInfo(out);
    for (int i = 0; i < 4; ++i) out->insets[i] = textInsets[i];
}

namespace {

// A rectangle of the object's own space laid onto the target, as the
// object's bounds are laid onto it.
RECT MapInto(const RECT& r, const RECT& from, const RECT& to) {
    const int32_t fw = from.right - from.left, fh = from.bottom - from.top;
    const int32_t tw = to.right - to.left, th = to.bottom - to.top;
    auto x = [&](int32_t v) { return fw ? to.left + MulDiv(v - from.left, tw, fw) : to.left; };
    auto y = [&](int32_t v) { return fh ? to.top + MulDiv(v - from.top, th, fh) : to.top; };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

// The fill as it shows over white paper; on the print pass the device
// rectangle goes to the page's off-screen pass, which draws it again.
COLORREF TransparentFill(DrawContext* context, DeviceContext* dc, const RECT& r, COLORREF colour, int percent) {
    int32_t p[4] = {r.left, r.top, r.right, r.bottom};
    MapPointsToDevice(dc, p, 2);
    const RECT device = {p[0] < p[2] ? p[0] : p[2], p[1] < p[3] ? p[1] : p[3], p[0] < p[2] ? p[2] : p[0],
                         p[1] < p[3] ? p[3] : p[1]};
    View* view = context ? context->view : nullptr;
    if (view && view->printPass) SetViewPageClip(view, &device);
    auto mix = [&](int c) { return (c * (100 - percent) + 255 * percent) / 100; };
    return RGB(mix(GetRValue(colour)), mix(GetGValue(colour)), mix(GetBValue(colour)));
}

// An arrowhead at `tip`, pointing away from `from`: a filled triangle
// three line widths long (at least a device-independent minimum).
void PaintArrowhead(DeviceContext* dc, POINT from, POINT tip, int32_t width, PenObject* pen, BrushObject* brush) {
    const double dx = double(tip.x - from.x), dy = double(tip.y - from.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length < 1) return;
    const double size = std::max(3.0 * width, 60.0), ux = dx / length, uy = dy / length;
    const POINT base = {LONG(tip.x - ux * size), LONG(tip.y - uy * size)};
    const POINT head[3] = {tip, {LONG(base.x - uy * size / 2), LONG(base.y + ux * size / 2)},
                           {LONG(base.x + uy * size / 2), LONG(base.y - ux * size / 2)}};
    DrawPolygon(dc, head, 3, pen, brush);
}

int PaintLine(DeviceContext* dc, const PaintedShape* s, const RECT& r) {
    if (s->lineColour == COLORREF(-1)) return 0;
    const int32_t width = s->lineWidth > 0 ? s->lineWidth : DeviceToLogicalWidth(dc, 1);
    PenObject* pen = CreatePenObject(PS_SOLID, width, s->lineColour);
    if (!pen) return 0;
    const POINT start = {s->flipped ? r.right : r.left, r.top}, end = {s->flipped ? r.left : r.right, r.bottom};
    PenObject* oldPen = SetDCPen(dc, pen);
    MoveToLogical(dc, start.x, start.y);
    LineToLogical(dc, end.x, end.y);
    SetDCPen(dc, oldPen);
    if (s->arrowheads[0] || s->arrowheads[1]) {
        BrushObject* brush = CreateBrush(kBrushSolid, s->lineColour, 0, s->lineColour);
        if (s->arrowheads[0]) PaintArrowhead(dc, end, start, width, pen, brush);
        if (s->arrowheads[1]) PaintArrowhead(dc, start, end, width, pen, brush);
        if (brush) DestroyBrush(brush);
    }
    DestroyPen(pen);
    return 1;
}

// Points of the shape's path space laid onto the target.
std::vector<POINT> MapPath(const std::vector<POINT>& path, const RECT& r) {
    std::vector<POINT> points(path.size());
    const RECT space = {0, 0, kShapePathSpace, kShapePathSpace};
    for (size_t i = 0; i < points.size(); ++i) {
        const RECT at = MapInto({path[i].x, path[i].y, 0, 0}, space, r);
        points[i] = {at.left, at.top};
    }
    return points;
}

// An open line through the points.
void PaintOpenLine(DeviceContext* dc, const std::vector<POINT>& points, PenObject* pen) {
    if (!pen || points.size() < 2) return;
    PenObject* oldPen = SetDCPen(dc, pen);
    MoveToLogical(dc, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) LineToLogical(dc, points[i].x, points[i].y);
    SetDCPen(dc, oldPen);
}

int PaintShape(DrawContext* context, DeviceContext* dc, const PaintedShape* s, const RECT& r) {
    if (s->line) return PaintLine(dc, s, r);
    BrushObject* brush = nullptr;
    if (s->fillColour != COLORREF(-1)) {
        COLORREF fill = s->fillColour;
        if (s->transparency > 0 && s->transparency < 100) fill = TransparentFill(context, dc, r, fill, s->transparency);
        if (s->transparency < 100) brush = CreateBrush(kBrushSolid, fill, 0, fill);
    }
    PenObject* pen = nullptr;
    if (s->lineColour != COLORREF(-1))
        pen = CreatePenObject(PS_SOLID, s->lineWidth > 0 ? s->lineWidth : DeviceToLogicalWidth(dc, 1), s->lineColour);
    if (!brush && !pen) return 0;
    if (s->open && s->outline.size() >= 2) {
        const std::vector<POINT> points = MapPath(s->outline, r);
        if (brush && points.size() >= 3) DrawPolygon(dc, points.data(), int32_t(points.size()), nullptr, brush);
        PaintOpenLine(dc, points, pen);
    } else if (s->outline.size() >= 3) {
        const std::vector<POINT> points = MapPath(s->outline, r);
        DrawPolygon(dc, points.data(), int32_t(points.size()), pen, brush);
    } else if (s->ellipse) {
        DrawEllipse(dc, r.left, r.top, r.right, r.bottom, pen, brush);
    } else if (s->rounded) {
        // Corners rounded by a sixth of the shorter side.
        const int32_t corner = std::min(r.right - r.left, r.bottom - r.top) / 3;
        DrawRoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner, pen, brush);
    } else if (!pen) {
        FillLogicalRect(dc, &r, brush);
    } else {
        PenObject* oldPen = SetDCPen(dc, pen);
        BrushObject* oldBrush = SetDCBrush(dc, brush);
        DrawRectangleLogical(dc, r.left, r.top, r.right, r.bottom);
        SetDCPen(dc, oldPen);
        SetDCBrush(dc, oldBrush);
    }
    PaintOpenLine(dc, MapPath(s->pointer, r), pen);
    if (pen) DestroyPen(pen);
    if (brush) DestroyBrush(brush);
    return 1;
}

}  // namespace

int PaintDrawObject(DrawContext* context, DeviceContext* dc, DrawObject* object, const RECT* target) {
    if (!object || !target) return 0;
    if (const TextBoxShape* box = AsTextBox(object)) return PaintTextBoxLook(dc, box, *target);
    if (object->Kind() == kDrawGroupKind) {
        auto* group = static_cast<GroupObject*>(object);
        group->ComputeGroupGeometry();
        RECT all;
        group->GetBounds(&all);
        int painted = 0;
        for (int i = 0; i < group->MemberCount(); ++i) {
            DrawObject* member = group->Member(i);
            RECT own;
            member->GetBounds(&own);
            const RECT placed = MapInto(own, all, *target);
            painted |= PaintDrawObject(context, dc, member, &placed);
        }
        return painted;
    }
    // A wrap outline paints the object it stands for, if any.
    if (WrapShape* wrap = AsWrapShape(object)) return wrap->look ? PaintDrawObject(context, dc, wrap->look, target) : 0;
    // Other kinds carry no look of their own.
    if (object->Kind() == kPaintedShapeKind) return PaintShape(context, dc, static_cast<PaintedShape*>(object), *target);
    if (object->Kind() == kShapePictureFrame ||
        (object->Kind() >= kShapeOleFrameFirst && object->Kind() <= kShapeOleFrameLast))
        return PaintPictureFrame(dc, static_cast<PictureFrameShape*>(object), target);
    return 0;
}

void PaintDrawObjectHandles(DeviceContext* dc, const RECT* r, const RECT* limit) {
    const int32_t hx = DeviceToLogicalWidth(dc, 5), hy = DeviceToLogicalHeight(dc, 5);
    const int32_t mx = (r->left + r->right) / 2, my = (r->top + r->bottom) / 2;
    const POINT at[8] = {{r->left, r->top},    {mx, r->top},         {r->right, r->top}, {r->right, my},
                         {r->right, r->bottom}, {mx, r->bottom}, {r->left, r->bottom}, {r->left, my}};
    for (const POINT& c : at) {
        RECT handle = {c.x - hx / 2, c.y - hy / 2, c.x - hx / 2 + hx, c.y - hy / 2 + hy};
        RECT in;
        if (limit && !IntersectRect(&in, &handle, limit)) continue;
        FillLogicalRect(dc, &handle, GetStockBrush(5));
    }
}
