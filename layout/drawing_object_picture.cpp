/*
 * Turns drawing objects into a BMP picture by painting them into a memory bitmap at screen
 * resolution, reading the pixels back and wrapping them as a file. RenderObjectBitmap puts such a
 * picture of one object into a new picture frame. Each step that fails gives null.
 */
#include "layout/drawing_object_picture.h"

#include <cstring>
#include <vector>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/font_table.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/picture_frame.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"

namespace {

constexpr int32_t kLargestSide = 8192;

int32_t ScreenDpi(int axis) {
    HDC screen = GetDC(nullptr);
    // 96 stands in when no screen context is to be had or it reports no resolution.
    const int dpi = screen ? GetDeviceCaps(screen, axis) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

PictureRecord* RenderDrawObjectsPicture(DrawObject* const* objects, int count, RECT* area) {
    RECT r = {0, 0, 0, 0};
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (!objects[i]) continue;
        RECT b;
        objects[i]->GetRedrawBounds(&b, 0);
        // The first bounds are copied rather than united with the empty start rectangle; null
        // entries are skipped here and when painting.
        if (!any) r = b;
        else UnionRect(&r, &r, &b);
        any = true;
    }
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    const int32_t dpiX = ScreenDpi(LOGPIXELSX), dpiY = ScreenDpi(LOGPIXELSY);
    // Bounds are in 1/1200 inch: 2400 units at 96 pixels an inch become 192 pixels.
    const int32_t pixelsX = MulDivRound(width, dpiX, 1200), pixelsY = MulDivRound(height, dpiY, 1200);
    if (!any || width <= 0 || height <= 0 || pixelsX <= 0 || pixelsY <= 0 || pixelsX > kLargestSide ||
        pixelsY > kLargestSide)
        return nullptr;
    DeviceContext* dc = CreateMemoryDeviceContext(GetScreenMeasureContext(), pixelsX + 1, pixelsY + 1);
    if (!dc) return nullptr;
    RECT all = {0, 0, pixelsX + 1, pixelsY + 1};
    FillRect(GetDCHandle(dc), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // These four calls map 1200 units to one inch of pixels and put the union's corner at pixel 0,
    // 0, so objects anywhere on the page land inside the bitmap.
    SetLogicalScale(dc, 1200, 1200, nullptr);
    SetDeviceScale(dc, dpiX, dpiY, nullptr);
    SetLogicalOrigin(dc, r.left, r.top, nullptr);
    SetDeviceOrigin(dc, 0, 0, nullptr);
    for (int i = 0; i < count; ++i) {
        if (!objects[i]) continue;
        ObjectPaintRequest request;
        InitPaintRequest(&request, dc, nullptr, 0, kPaintInFront | kPaintBehind, 0, nullptr);
        objects[i]->Draw(request);
    }
    ReleaseMeasureContext(dc);
    HBITMAP bitmap = DetachMemoryBitmap(dc);
    if (!bitmap) return nullptr;

    // The bitmap as a BMP file: 24 bits a pixel, rows padded to 4 bytes.
    const int32_t stride = ((pixelsX * 3) + 3) & ~3;
    const uint32_t imageSize = uint32_t(stride) * uint32_t(pixelsY);
    // The header is followed directly by the pixels, as 24-bit bitmaps need no colour table.
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + imageSize);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixelsX;
    info.bmiHeader.biHeight = pixelsY;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = imageSize;
    // The header wants pixels per metre: 96 an inch gives 3780.
    info.bmiHeader.biXPelsPerMeter = MulDivRound(47250, dpiX, 1200);
    info.bmiHeader.biYPelsPerMeter = MulDivRound(47250, dpiY, 1200);
    // GetDIBits requires a bitmap that is not selected into a device context, so it is detached
    // first and read through a fresh one.
    HDC reader = CreateCompatibleDC(nullptr);
    const int lines = reader ? GetDIBits(reader, bitmap, 0, UINT(pixelsY), dib.data() + sizeof(BITMAPINFOHEADER),
                                         &info, DIB_RGB_COLORS)
                             : 0;
    if (reader) DeleteDC(reader);
    DeleteObject(bitmap);
    // A partial read is dropped rather than turned into a picture with missing rows.
    if (lines != pixelsY) return nullptr;
    std::memcpy(dib.data(), &info.bmiHeader, sizeof(BITMAPINFOHEADER));
    int32_t fileBytes = 0;
    uint8_t* file = PackedDibToBmpFile(dib.data(), uint32_t(dib.size()), &fileBytes);
    PictureRecord* picture = file ? CreatePictureRecord(file, fileBytes, kKindBmp, nullptr) : nullptr;
    FreeMem(file);
    // The area is written only on success; on null the caller's rectangle is untouched.
    if (picture && area) *area = r;
    return picture;
}

PictureFrameObject* RenderObjectBitmap(DrawObject* object) {
    RECT area;
    PictureRecord* picture = object ? RenderDrawObjectsPicture(&object, 1, &area) : nullptr;
    if (!picture) return nullptr;
    DrawObject* made = CreateDrawObject(kTypePictureFrame, 0);
    PictureFrameObject* frame = AsPictureFrame(made);
    // Until the frame takes the picture over, both have to be given back here.
    if (!frame) {
        if (made) made->Release();
        DestroyPictureRecord(picture);
        return nullptr;
    }
    // The frame holds the picture's only reference.
    frame->SetPicture(picture, nullptr);
    // The object's own lines are already in the picture, so the frame gets none.
    frame->line.present = 0;
    // The size stays in 1/1200 inch, not pixels, so the frame is as large as what the object
    // paints.
    frame->SetBounds({0, 0, area.right - area.left, area.bottom - area.top});
    return frame;
}
