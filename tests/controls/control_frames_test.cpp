/*
 * Checks the drawing of control frames by reading single pixels back from a bitmap in memory, and
 * their invalidation by reading the update region of a real child window. For drawing, a canvas
 * supplies the device context, PixelContext sets it to a scale of one to one, and the pixels are
 * compared with the brush or system colour expected. The look is chosen through the global
 * App().uiStyle before each drawing call, so the first test sets it back to 0 when it ends.
 */
#include "controls/control_frames.h"

#include <gtest/gtest.h>

#include "controls/dialog_record.h"

#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "services/application_record.h"

namespace {
struct MemoryCanvas {
    MemoryCanvas() {
        hdc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, so row 0 is the top one and pixel (x, y)
        // is at y * 40 + x. At 32 bits a pixel the rows need no padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB};
        bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
        old = SelectObject(hdc, bitmap);
        const RECT all = {0, 0, 40, 40};
        // White stands for "not drawn on" in the tests, so the whole canvas has to start out
        // white.
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        GdiFlush();
    }
    ~MemoryCanvas() {
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one is put back first.
        SelectObject(hdc, old);
        DeleteObject(bitmap);
        DeleteDC(hdc);
    }
    COLORREF At(int x, int y) {
        // GDI may hold drawing calls back in a batch. Without the flush, reading the bitmap memory
        // directly could miss the latest ones.
        GdiFlush();
        const uint32_t p = pixels[y * 40 + x];
        // The bitmap keeps red in bits 16 to 23, while a COLORREF keeps it in the lowest byte, so
        // the channels are taken apart and packed again: 0x00FF0000 becomes 0x000000FF, which is
        // red in both.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    HDC hdc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* pixels = nullptr;
};

COLORREF BrushColour(BrushObject* brush) {
    LOGBRUSH lb{};
    GetObjectW(brush->hbrush, sizeof lb, &lb);
    return lb.lbColor;
}
// A device context over the canvas that draws in pixels, as dialogs do.
DeviceContext* PixelContext(HDC hdc) {
    DeviceContext* dc = GetDeviceContextForHDC(nullptr, hdc, 0);
    SetDeviceScale(dc, 1, 1, nullptr);
    SetLogicalScale(dc, 1, 1, nullptr);
    return dc;
}
}  // namespace

TEST(ControlFrames, FlatBandInThePlainLookBevelOtherwise) {
    const RECT r = {5, 5, 35, 35};
    {
        MemoryCanvas canvas;
        DeviceContext* dc = PixelContext(canvas.hdc);
        App().uiStyle = 16;
        DrawControlFrame(dc, &r, 3, 1);
        // A band of 3 on a rectangle from 5 to 35 covers columns 5 to 7 and 32 to 34, as the right
        // and bottom edges are exclusive. Columns 6 and 33 are therefore in the band, while 8 and
        // 4 lie just past it on either side.
        EXPECT_EQ(canvas.At(6, 20), BrushColour(GetStockBrush(35)));
        EXPECT_EQ(canvas.At(33, 33), BrushColour(GetStockBrush(35)));
        EXPECT_EQ(canvas.At(8, 20), RGB(255, 255, 255));  // inside the band
        EXPECT_EQ(canvas.At(4, 20), RGB(255, 255, 255));  // outside
    }
    {
        MemoryCanvas canvas;
        DeviceContext* dc = PixelContext(canvas.hdc);
        App().uiStyle = 4;
        DrawControlFrame(dc, &r, 2, 0);
        EXPECT_EQ(canvas.At(5, 20), BrushColour(GetStockBrush(2)));
    }
    {
        MemoryCanvas canvas;
        DeviceContext* dc = PixelContext(canvas.hdc);
        App().uiStyle = 0;
        DrawControlFrame(dc, &r, 2, 1);
        // Sunken: shadow on the left and top, highlight on the right and bottom.
        EXPECT_EQ(canvas.At(5, 20), GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(canvas.At(34, 20), GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(canvas.At(20, 20), RGB(255, 255, 255));
    }
    App().uiStyle = 0;
}

TEST(ControlFrames, InvalidatesOnlyTheFrameStrips) {
    ASSERT_EQ(RegisterDialogClass(GetModuleHandleW(nullptr)), 1);
    HWND dialog = CreateWindowExW(0, kDialogClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    DialogRecord* record = CreateHostDialogRecord(dialog);
    ASSERT_TRUE(record);
    ASSERT_EQ(SetDialogControlCount(record, 1), 1);
    ASSERT_EQ(CreateWindowedControl(record, L"STATIC", L"", 0, 20, 20, 60, 40, 101, nullptr, 0), 1);
    HWND control = GetDialogControlWindow(dialog, 101);
    ASSERT_NE(control, nullptr);
    UpdateWindow(dialog);
    UpdateWindow(control);
    // Painting is finished and the control is marked valid first, so that whatever GetUpdateRect
    // reports afterwards comes from InvalidateControlFrames alone.
    ValidateRect(control, nullptr);
    InvalidateControlFrames(dialog, 101, 2);  // id 102 does not exist
    RECT update{};
    // The strips lie along all four edges, so their bounding rectangle is the full 60 by 40
    // control. That alone would look the same if everything had been invalidated, which is why the
    // region is tested point by point below.
    ASSERT_TRUE(GetUpdateRect(control, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.right, 60);
    EXPECT_EQ(update.bottom, 40);
    // GetUpdateRgn fills a region that already exists, so an empty one is created for it.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(control, region, FALSE);
    EXPECT_FALSE(PtInRegion(region, 30, 20));  // the middle stays valid
    EXPECT_TRUE(PtInRegion(region, 1, 20));
    DeleteObject(region);
    DestroyHostDialogRecord(record);
    DestroyWindow(dialog);
}
