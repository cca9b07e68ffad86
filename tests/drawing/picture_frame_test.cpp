// Picture frames: the natural size from the picture and its crop, the
// scale factors, the reset to the picture's size, shared pictures, and a
// cropped picture painted into its frame.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "base/int_math.h"
#include "drawing/host/tracking_records.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/frame_drawing_flags.h"
#include "drawing/objects/picture_frame.h"
#include "graphics/device_context.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

// A w x h 24-bit BMP file, its left half red, its right half blue.
std::vector<uint8_t> HalvesBmp(int32_t w, int32_t h) {
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16.
    const int32_t stride = (w * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. The vector starts
    // zeroed, which leaves the green bytes, the padding and the unset header fields at 0.
    std::vector<uint8_t> file(54 + size_t(stride) * h);
    file[0] = 'B', file[1] = 'M';
    const uint32_t size = uint32_t(file.size()), bitsAt = 54;
    memcpy(&file[2], &size, 4);
    memcpy(&file[10], &bitsAt, 4);
    // A positive height stores the rows bottom-up, which does not matter here because all rows are
    // alike. 3780 pixels a metre is about 96 an inch.
    BITMAPINFOHEADER info = {40, w, h, 1, 24, BI_RGB, uint32_t(stride * h), 3780, 3780, 0, 0};
    memcpy(&file[14], &info, 40);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &file[54 + size_t(y) * stride + 3 * x];
            p[0] = x < w / 2 ? 0 : 255;  // blue
            p[2] = x < w / 2 ? 255 : 0;  // red
        }
    return file;
}

// Converts pixels to units of 1/1200 inch: at 96 pixels an inch, 96 pixels are 1200 units and 240
// are 3000.
uint32_t ScaleOf(uint32_t pixels, int32_t dpi) { return ScaleUnsigned(pixels, 1200, uint32_t(dpi)); }

// Owns the reference that creation returned and gives it back on destruction. The pointer can be
// null if creation fails, so tests check it before using the frame.
struct Frame {
    Frame() : o(AsPictureFrame(CreateDrawObject(kTypePictureFrame, 0))) {}
    ~Frame() {
        if (o) o->Release();
    }
    PictureFrameObject* operator->() const { return o; }
    PictureFrameObject* o;
};

struct Picture {
    explicit Picture(int32_t w, int32_t h) {
        const std::vector<uint8_t> bmp = HalvesBmp(w, h);
        record = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
        // This reference keeps the record alive after a frame lets go of it, so that its count can
        // still be read.
        if (record) record->AddRef();  // the test's own reference
    }
    ~Picture() {
        if (record) record->Release(1);
    }
    PictureRecord* record;
};

}  // namespace

TEST(PictureFrame, NaturalSizeAndScales) {
    RecordingHost host;
    GraphicsCanvas screen(8, 8);  // the screen's resolution is known once a context was made
    const DCPair dpi = GetScreenResolution();
    Frame frame;
    ASSERT_TRUE(frame.o);
    EXPECT_EQ(0, frame->fill.present);
    EXPECT_EQ(0, frame->line.present);
    int32_t w = 0, h = 0;
    frame->GetDefaultSize(&w, &h);
    EXPECT_EQ(int32_t(ScaleOf(240, dpi.x)), w) << "no picture: 240 x 160 pixels";

    Picture picture(96, 96);
    ASSERT_TRUE(picture.record);
    ASSERT_EQ(1, frame->SetPicture(picture.record, L"a.bmp"));
    // The count is compared with this value, taken while the frame holds the picture. Setting the
    // same picture again must leave it unchanged.
    const int refs = picture.record->GetRefCount();
    frame->SetPicture(picture.record, L"a.bmp");
    EXPECT_EQ(refs, picture.record->GetRefCount());
    frame->GetDefaultSize(&w, &h);
    const int32_t whole = int32_t(ScaleOf(96, dpi.x));
    EXPECT_EQ(whole, w);
    // Crops are ten-thousandths of the side: 2500 from the left and 2500 from the right leave half
    // the width. Two crops of 6000 overlap, and the width then comes out as 3 instead of negative.
    frame->pictureAttributes.cropLeft = frame->pictureAttributes.cropRight = 2500;
    frame->GetDefaultSize(&w, &h);
    EXPECT_EQ(whole / 2, w);
    frame->pictureAttributes.cropLeft = frame->pictureAttributes.cropRight = 6000;  // nothing left
    frame->GetDefaultSize(&w, &h);
    EXPECT_EQ(3, w);
    frame->pictureAttributes.cropLeft = frame->pictureAttributes.cropRight = 0;

    // Fitting to a size: a quarter-turned picture compares crosswise.
    frame->FitSize(whole * 2, whole / 2);
    // Scales are thousandths of the natural size, so twice the width gives 2000 and half the
    // height gives 500.
    EXPECT_EQ(2000, frame->scaleX);
    EXPECT_EQ(500, frame->scaleY);
    frame->pictureAttributes.rotation = 90;
    frame->FitSize(whole * 2, whole / 2);
    // After the quarter turn the picture's own width runs down the frame, so scaleX comes from the
    // target height and scaleY from the target width.
    EXPECT_EQ(500, frame->scaleX);
    EXPECT_EQ(2000, frame->scaleY);
    frame->pictureAttributes.rotation = 0;

    // Reset to the picture's size: scaled, the top-left corner kept, and
    // no side above 10000 units.
    frame->SetBounds({300, 400, 310, 410});
    // With a natural side of 1200, the scales 2000 and 500 must turn the 10 x 10 bounds into 2400
    // x 600.
    frame->scaleSet = 1;
    frame->scaleX = 2000, frame->scaleY = 500;
    frame->ResetToPictureSize();
    RECT b;
    frame->GetBounds(&b);
    EXPECT_EQ(300, b.left);
    EXPECT_EQ(400, b.top);
    EXPECT_EQ(2 * whole, b.right - b.left);
    EXPECT_EQ(whole / 2, b.bottom - b.top);
    // A hundred times the natural width overshoots the limit and is held at 10000. The height
    // shrinks as well: from its own scale alone, a side of 1200 would give 60.
    frame->scaleX = 100000, frame->scaleY = 50;
    frame->ResetToPictureSize();
    frame->GetBounds(&b);
    EXPECT_EQ(10000, b.right - b.left);
    EXPECT_EQ(10, b.bottom - b.top);

    // Copies share the picture; pictureInProperties starts again at 1.
    frame->pictureInProperties = 0;
    DrawObject* copy = frame->Clone();
    ASSERT_TRUE(AsPictureFrame(copy));
    EXPECT_EQ(picture.record, AsPictureFrame(copy)->picture);
    EXPECT_EQ(1, AsPictureFrame(copy)->pictureInProperties);
    // The copy takes a reference of its own and drops it when released. Clearing the frame then
    // drops the frame's, which ends one below refs.
    EXPECT_EQ(refs + 1, picture.record->GetRefCount());
    copy->Release();
    frame->SetPicture(nullptr, nullptr);
    EXPECT_EQ(refs - 1, picture.record->GetRefCount());
}

TEST(PictureFrame, PaintsTheCroppedPictureOrAGreyPlaceholder) {
    RecordingHost host;
    GraphicsCanvas canvas(120, 60);
    Picture picture(40, 20);
    Frame frame;
    frame->SetPicture(picture.record, nullptr);
    frame->SetBounds({0, 0, 1200, 600});  // 96 x 48 pixels
    ObjectPaintRequest request;
    // One request serves all three paints; changes to the frame or to the host's answers take
    // effect at the next DrawPartContent.
    InitPaintRequest(&request, canvas.dc(), nullptr, 0, kPaintInFront | kPaintBehind, 0, nullptr);
    frame->DrawPartContent(request, 0);
    // The frame covers pixels 0 to 95 and its colours meet at 48, so x = 10 is red and x = 90 is
    // blue. x = 110 lies outside it and keeps the white background.
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(10, 24));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(90, 24));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(110, 24));

    // Cropped to its right half: blue throughout.
    canvas.Clear();
    // The bounds stay the same, so the remaining right half is stretched over the whole frame and
    // blue reaches x = 10.
    frame->pictureAttributes.cropLeft = 5000;
    frame->DrawPartContent(request, 0);
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(10, 24));
    EXPECT_TRUE(canvas.SavePng(L"picture_frame_cropped.png"));

    // Pictures hidden by the view: grey.
    host.answer = [](const HostRequest& r) -> intptr_t { return r.code == kHostUsePicturePlaceholders ? 1 : INTPTR_MIN; };
    canvas.Clear();
    // The frame still holds its picture; the host's answer of 1 alone makes this paint grey.
    frame->DrawPartContent(request, 0);
    EXPECT_EQ(RGB(0xC0, 0xC0, 0xC0), canvas.Pixel(10, 24));
}

TEST(FrameDrawingFlags, DisplayFlagsGoThereAndBack) {
    RecordingHost host;
    Frame frame;
    // One frame goes through all the values, so 0x0022 after 0x01A3 also shows that flags left by
    // the previous pass are replaced.
    for (uint16_t display : {uint16_t(0), uint16_t(0x0001), uint16_t(0x0100), uint16_t(0x01A3), uint16_t(0x0022)}) {
        InlineObject object = {};
        object.displayFlags = display;
        object.stackingOrder = 7;
        CopyFrameFlagsToDrawing(frame.o, &object);
        // These two bits are inverted on the way: 0x0100 set means not visible, and 0x0001 set
        // means not printed.
        EXPECT_EQ((display & 0x0100) == 0, (frame->flags & kDrawFlagVisible) != 0) << display;
        EXPECT_EQ((display & 0x0001) == 0, (frame->flags & kDrawFlagPrinted) != 0) << display;
        EXPECT_EQ(7, frame->orderKey);
        InlineObject back = {};
        back.displayFlags = 0x4000;  // bits outside the table stay
        CopyDrawingFlagsToFrame(frame.o, &back);
        // The copy back merges into the existing flags: 0x0022 returns as 0x4022.
        EXPECT_EQ(display | 0x4000, back.displayFlags) << display;
    }
    // A picture frame is fitted to its minimum size.
    SetDrawingSizeLimits(frame.o, 480, 9000, 320, 9000);
    int32_t w = 0, h = 0;
    frame->GetDefaultSize(&w, &h);
    // The expected scale is worked out from the natural width because that depends on the screen's
    // resolution: a width of 3000 would need 480 * 1000 / 3000 = 160 to reach the minimum.
    EXPECT_EQ(MulDivRound(480, 1000, w), frame->scaleX);
    EXPECT_EQ(480, frame->minWidth);
}
