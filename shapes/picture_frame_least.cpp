/*
 * Shows a shared picture inside a frame shape. SetPicture keeps the reference count, and the
 * destructor, CopyFrom and Clone rely on it, so copies share one picture. For drawing,
 * UncroppedRect works out how large the whole picture would be, and DrawPartContent draws it at
 * that size while clipping to the frame's bounds, which hides the cropped edges.
 */
#include "shapes/picture_frame_least.h"

#include "drawing/host/drawing_host.h"
#include "drawing/host/tracking_records.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"

namespace {

constexpr int32_t kCropWhole = 10000;

// The picture's whole rectangle, of which the target shows the part left
// after the crops (ten-thousandths of the picture on each side).
RECT UncroppedRect(const RECT& target, const PictureAttributes& a) {
    RECT whole = target;
    const int32_t keptX = kCropWhole - a.cropLeft - a.cropRight, keptY = kCropWhole - a.cropTop - a.cropBottom;
    // Crops that leave nothing keep the target's own extent on that axis, which also avoids
    // dividing by zero.
    if (keptX > 0) {
        // The product is taken in 64 bits, as a width above 214748 would overflow 32. With a
        // target from 0 to 800 and crops of 1000 left and right, 8000 is kept, so the whole is
        // 1000 wide and runs from -100 to 900.
        const int64_t w = int64_t(target.right - target.left) * kCropWhole / keptX;
        whole.left = LONG(target.left - w * a.cropLeft / kCropWhole);
        whole.right = LONG(whole.left + w);
    }
    if (keptY > 0) {
        const int64_t h = int64_t(target.bottom - target.top) * kCropWhole / keptY;
        whole.top = LONG(target.top - h * a.cropTop / kCropWhole);
        whole.bottom = LONG(whole.top + h);
    }
    return whole;
}

}  // namespace

PictureFrameObject::PictureFrameObject() : FrameShape(kTypePictureFrame) {
    InitPictureAttributes(&pictureAttributes);
    fill.present = 0;
    line.present = 0;
}

PictureFrameObject::~PictureFrameObject() {
    if (picture) picture->Release(1);
}

PictureFrameObject* AsPictureFrame(DrawObject* object) { return dynamic_cast<PictureFrameObject*>(object); }
const PictureFrameObject* AsPictureFrame(const DrawObject* object) {
    return dynamic_cast<const PictureFrameObject*>(object);
}

int PictureFrameObject::SetPicture(PictureRecord* newPicture, const wchar_t* newName) {
    if (newPicture != picture) {
        // The new picture is held before the old one is let go; setting the same picture again
        // changes no count.
        if (newPicture) newPicture->AddRef();
        if (picture) picture->Release(1);
        picture = newPicture;
    }
    // This compares pointers, not text: passing the frame's own name back does nothing, so the
    // holder is not asked to assign from its own buffer.
    if (newName != sourceName.GetText()) {
        if (newName)
            sourceName.Assign(newName);
        else
            sourceName.Free();
    }
    return 1;
}

void PictureFrameObject::CopyFrom(const PictureFrameObject& other) {
    FrameShape::CopyFrom(other);
    SetPicture(other.picture, other.sourceName.GetText());
    pictureAttributes = other.pictureAttributes;
    scaleSet = other.scaleSet;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    kept = other.kept;
}

DrawObject* PictureFrameObject::Clone() const {
    // The type code may be that of an OLE frame, so the copy comes from the factory and not from
    // this class's constructor.
    DrawObject* made = CreateDrawObject(typeCode, variant);
    PictureFrameObject* copy = AsPictureFrame(made);
    if (!copy) {
        if (made) made->Release();
        return nullptr;
    }
    copy->CopyFrom(*this);
    return copy;
}

void PictureFrameObject::DrawPartContent(const ObjectPaintRequest& request, int) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    RECT target;
    GetBounds(&target);
    // A frame without a picture shows nothing of its own (the readers
    // make such frames for shapes whose picture is absent or unreadable);
    // the grey placeholder is for views that ask for placeholders.
    if (!picture) return;
    // The placeholder replaces the picture and fills the full bounds, so crops play no part in it.
    if (HostUsePicturePlaceholders()) {
        if (BrushObject* grey = CreateBrush(kBrushSolid, 0xC0C0C0, 0, 0xC0C0C0)) {
            FillLogicalRect(dc, &target, grey);
            DestroyBrush(grey);
        }
        return;
    }
    HDC hdc = GetDCHandle(dc);
    int32_t p[4] = {target.left, target.top, target.right, target.bottom};
    MapPointsToDevice(dc, p, 2);
    // Mapping can turn an axis round, so the corners are put in order before they are used for the
    // clip.
    OrderPair(&p[0], &p[2]);
    OrderPair(&p[1], &p[3]);
    // The clip below must not outlast this call, so the state is saved here and restored at the
    // end, if saving worked.
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, p[0], p[1], p[2], p[3]);
    RECT whole = UncroppedRect(target, pictureAttributes);
    // One device pixel is converted to logical units, so the correction stays one pixel at every
    // zoom. It is taken from the uncropped rectangle, not from the clip.
    whole.right -= DeviceToLogicalWidth(dc, 1);  // right and bottom are included
    whole.bottom -= DeviceToLogicalHeight(dc, 1);
    DrawPictureRecord(picture, dc, &whole, nullptr, 1, 0);
    if (saved) RestoreDC(hdc, saved);
}
