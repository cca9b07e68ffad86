/*
 * Paints a cropped picture and then its outline into one target rectangle. The crop is done by
 * enlarging the target to the size the whole picture would have and clipping the drawing to the
 * target. The outline follows once the clip has been lifted, so the pen is not cut at the target's
 * edges.
 */
#include "drawing/picture_frame_paint.h"

#include "drawing/frame_object_shapes.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "pictures/picture_attributes.h"
#include "pictures/picture_record.h"

namespace {

constexpr int32_t kCropWhole = 10000;

// The picture's whole rectangle, of which the target shows the part left
// after the crops (ten-thousandths of the picture on each side).
RECT UncroppedRect(const RECT& target, const int32_t crop[4]) {
    // A target 0 to 800 wide with crops of 1000 on the left and right keeps 8000, so the whole
    // picture is 800 * 10000 / 8000 = 1000 wide and runs from -100 to 900. Crops that leave
    // nothing on an axis keep the target's own extent there, which also avoids a zero divisor.
    RECT whole = target;
    const int32_t keptX = kCropWhole - crop[0] - crop[2], keptY = kCropWhole - crop[1] - crop[3];
    if (keptX > 0) {
        const int64_t w = int64_t(target.right - target.left) * kCropWhole / keptX;
        whole.left = LONG(target.left - w * crop[0] / kCropWhole);
        whole.right = LONG(whole.left + w);
    }
    if (keptY > 0) {
        const int64_t h = int64_t(target.bottom - target.top) * kCropWhole / keptY;
        whole.top = LONG(target.top - h * crop[1] / kCropWhole);
        whole.bottom = LONG(whole.top + h);
    }
    return whole;
}

}  // namespace

int PaintPictureFrame(DeviceContext* dc, const PictureFrameShape* frame, const RECT* target) {
    if (!dc || !frame || !target) return 0;
    int painted = 0;
    if (frame->picture) {
        HDC hdc = GetDCHandle(dc);
        int32_t p[4] = {target->left, target->top, target->right, target->bottom};
        MapPointsToDevice(dc, p, 2);
        // Mapping to the device may flip an axis, so the corners are put in order before they
        // become a clip rectangle.
        OrderPair(&p[0], &p[2]);
        OrderPair(&p[1], &p[3]);
        const int saved = SaveDC(hdc);
        IntersectClipRect(hdc, p[0], p[1], p[2], p[3]);
        RECT whole = UncroppedRect(*target, frame->crop);
        whole.right -= DeviceToLogicalWidth(dc, 1);  // right and bottom are included
        whole.bottom -= DeviceToLogicalHeight(dc, 1);
        painted = DrawPictureRecord(frame->picture, dc, &whole, nullptr, 1, 0);
        if (saved) RestoreDC(hdc, saved);
    }
    if (frame->line.present) {
        // A line is never thinner than one device pixel.
        const int32_t width = frame->line.width > 1 ? frame->line.width : DeviceToLogicalWidth(dc, 1);
        if (PenObject* pen = CreatePenObject(PS_SOLID, width, frame->line.colour)) {
            PenObject* oldPen = SetDCPen(dc, pen);
            BrushObject* oldBrush = SetDCBrush(dc, nullptr);
            DrawRectangleLogical(dc, target->left, target->top, target->right, target->bottom);
            SetDCBrush(dc, oldBrush);
            SetDCPen(dc, oldPen);
            DestroyPen(pen);
            painted = 1;
        }
    }
    return painted;
}
