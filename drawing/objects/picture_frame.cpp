/*
 * Keeps a reference-counted picture in a shape, works out its natural size and paints it. The
 * natural size, taken from the picture's pixels, the screen resolution and the crop, is the common
 * base: fitting divides a wanted size by it to get scales, and resetting multiplies it by those
 * scales to get a new frame. Copies share the picture record, taking their own reference through
 * SetPicture.
 */
#include "drawing/objects/picture_frame.h"

#include "drawing/render/render_caches.h"

#include <algorithm>

#include "base/int_math.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/factory_clone.h"
#include "drawing/host/tracking_records.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"

namespace {

constexpr int32_t kCropWhole = 10000;
constexpr int32_t kLargestSide = 10000;
constexpr int32_t kSmallestSide = 10;

// The part of a side left by two crops, in ten-thousandths: 2500 and 1000 leave 6500. Crops that
// overlap give 0 instead of wrapping to a huge unsigned value.
uint32_t Kept(int32_t a, int32_t b) { return uint32_t(std::max(0, kCropWhole - a - b)); }

}  // namespace

PictureFrameObject::PictureFrameObject() {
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

// Pixels become units of 1200 to the inch: 192 pixels at 96 dpi give 2400, and a crop of 2500
// leaves 1800. The lower bound of 3 also holds for a fully cropped picture.
void PictureFrameObject::GetDefaultSize(int32_t* width, int32_t* height) const {
    const uint32_t a = picture ? uint32_t(std::max(0, picture->width)) : kEmptyPictureWidth;
    const uint32_t b = picture ? uint32_t(std::max(0, picture->height)) : kEmptyPictureHeight;
    DCPair dpi = GetScreenResolution();
    if (dpi.x <= 0) dpi.x = 96;
    if (dpi.y <= 0) dpi.y = 96;
    uint32_t w = ScaleUnsigned(a, 1200, uint32_t(dpi.x)), h = ScaleUnsigned(b, 1200, uint32_t(dpi.y));
    const PictureAttributes& c = pictureAttributes;
    w = ScaleUnsigned(w, Kept(c.cropLeft, c.cropRight), kCropWhole);
    h = ScaleUnsigned(h, Kept(c.cropBottom, c.cropTop), kCropWhole);
    *width = int32_t(std::clamp<uint32_t>(w, 3, 0x7FFFFFFF));
    *height = int32_t(std::clamp<uint32_t>(h, 3, 0x7FFFFFFF));
}

int PictureFrameObject::SetPicture(PictureRecord* newPicture, const wchar_t* newName) {
    // The new reference is taken before the old one is dropped; setting the same picture again
    // leaves the count alone.
    if (newPicture != picture) {
        if (newPicture) newPicture->AddRef();
        if (picture) picture->Release(1);
        picture = newPicture;
    }
    // Compares pointers, not text, so the holder is never assigned from its own buffer.
    if (newName != sourceName.GetText()) {
        if (newName)
            sourceName.Assign(newName);
        else
            sourceName.Free();
    }
    return 1;
}

void PictureFrameObject::CopyFrom(const PictureFrameObject& other) {
    Shape::CopyFrom(other);
    SetPicture(other.picture, other.sourceName.GetLength() ? other.sourceName.GetText() : nullptr);
    pictureAttributes = other.pictureAttributes;
    scaleSet = other.scaleSet;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    kept = other.kept;
}

DrawObject* PictureFrameObject::Clone() const { return CloneThroughFactory(*this); }

// Scales are in thousandths of the natural size. At a quarter turn the sides swap first: a 1200 by
// 600 picture turned 90 degrees and fitted to 600 by 1200 gets 1000 for both.
void PictureFrameObject::FitSize(int32_t width, int32_t height) {
    int32_t w0 = 0, h0 = 0;
    GetDefaultSize(&w0, &h0);
    const bool turned = pictureAttributes.rotation % 180 != 0;
    const int32_t c = turned ? height : width, d = turned ? width : height;
    scaleX = w0 ? MulDivRound(c, 1000, w0) : 1000;
    scaleY = h0 ? MulDivRound(d, 1000, h0) : 1000;
}

void PictureFrameObject::ResetToPictureSize() {
    POINT before;
    {
        ObjectTransform t(*this, 0, 0);
        before = t.MapGridPoint(0);
    }
    int32_t w = 0, h = 0;
    GetDefaultSize(&w, &h);
    if (scaleSet) {
        w = MulDivRound(w, scaleX, 1000);
        h = MulDivRound(h, scaleY, 1000);
    } else {
        scaleX = scaleY = 1000;
    }
    // Both limits keep the proportions: 20000 by 30000 becomes 10000 by 15000, then 6666 by 10000.
    // The minimum applied afterwards may distort a very thin picture.
    if (w > kLargestSide) {
        h = int32_t(int64_t(h) * kLargestSide / w);
        w = kLargestSide;
    }
    if (h > kLargestSide) {
        w = int32_t(int64_t(w) * kLargestSide / h);
        h = kLargestSide;
    }
    w = std::max(w, kSmallestSide);
    h = std::max(h, kSmallestSide);
    SetFrame(geometry.left, geometry.top, geometry.left + w, geometry.top + h);
    RecomputeGeometry();
    POINT after;
    {
        ObjectTransform t(*this, 0, 0);
        after = t.MapGridPoint(0);
    }
    // Resizing can shift where grid point 0 maps, so the object moves back by the difference.
    Move(double(before.x) - after.x, double(before.y) - after.y, 1);
}

void PictureFrameObject::DrawPartContent(const ObjectPaintRequest& request, int) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    RECT target;
    GetBounds(&target);
    if (!picture || HostUsePicturePlaceholders()) {
        if (BrushObject* grey = CreateBrush(kBrushSolid, 0xC0C0C0, 0, 0xC0C0C0)) {
            FillLogicalRect(dc, &target, grey);
            DestroyBrush(grey);
        }
        return;
    }
    // The picture's rectangle includes its right and bottom edges.
    target.right -= DeviceToLogicalWidth(dc, 1);
    target.bottom -= DeviceToLogicalHeight(dc, 1);
    DrawPictureRecord(picture, dc, &target, &pictureAttributes, 1, 0);
    // The object's cached rendering stays while the picture is shown.
    if (request.cache) TouchRenderCacheEntry(request.cache, uint32_t(id));
}
