/*
 * Paints the fill first and the frame line over it, so the line stays visible where the two
 * overlap. Line widths and the gap are raised to at least one device pixel, converted to logical
 * units, so that thin lines do not vanish at small scales.
 */
#include "drawing/text_box_paint.h"

#include "drawing/text_box_shape.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"

namespace {

// The line's outline at `inset` inside the rectangle, in the pen's width.
void FrameRect(DeviceContext* dc, const RECT& r, int32_t inset, int32_t width, COLORREF colour) {
    PenObject* pen = CreatePenObject(PS_SOLID, width, colour);
    if (!pen) return;
    PenObject* oldPen = SetDCPen(dc, pen);
    BrushObject* oldBrush = SetDCBrush(dc, nullptr);
    DrawRectangleLogical(dc, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
    // The context gets its old brush and pen back before the pen is destroyed, so it is never left
    // holding a dead pen.
    SetDCBrush(dc, oldBrush);
    SetDCPen(dc, oldPen);
    DestroyPen(pen);
}

}  // namespace

int PaintTextBoxLook(DeviceContext* dc, const TextBoxShape* box, const RECT& r) {
    int painted = 0;
    // Patterned fills show their foreground colour.
    if (box->fill.present && box->fill.kind != kFillNone) {
        if (BrushObject* brush = CreateBrush(kBrushSolid, box->fill.fore, 0, box->fill.fore)) {
            FillLogicalRect(dc, &r, brush);
            DestroyBrush(brush);
            painted = 1;
        }
    }
    if (box->line.present) {
        const int32_t pixel = DeviceToLogicalWidth(dc, 1);
        if (box->line.kind == kLineDouble) {
            const int32_t first = box->line.firstWidth > pixel ? box->line.firstWidth : pixel;
            const int32_t second = box->line.secondWidth > pixel ? box->line.secondWidth : pixel;
            FrameRect(dc, r, 0, first, box->line.colour);
            // The inner line starts after the outer line and the gap: with a first width of 30, a
            // gap of 20 and a pixel of 5 it is inset by 50, and with a gap of 0 by 35.
            FrameRect(dc, r, first + (box->line.gap > pixel ? box->line.gap : pixel), second, box->line.colour);
        } else {
            FrameRect(dc, r, 0, box->line.width > pixel ? box->line.width : pixel, box->line.colour);
        }
        painted = 1;
    }
    return painted;
}
