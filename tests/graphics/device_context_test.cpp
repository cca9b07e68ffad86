// Mapping, orientation, saved states and clipping of device contexts.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/smoothed_text.h"
#include "tests/support/graphics_canvas.h"

TEST(DeviceContext, MapsLogicalUnitsWithRoundingHalfAwayFromZero) {
    GraphicsCanvas canvas(64, 64);
    DeviceContext* dc = canvas.dc();
    ASSERT_NE(dc, nullptr);
    // At 96 / 1200, 6 units give 0.48 and round to 0, while 7 give 0.56 and round to 1. The two
    // large values divide exactly.
    const struct {
        int32_t in, out;
    } cases[] = {{6, 0}, {7, 1}, {-7, -1}, {10200, 816}, {13200, 1056}};
    for (auto c : cases) EXPECT_EQ(MapXToDevice(dc, c.in), c.out) << c.in;
    // With a scale of 1 / 2 odd inputs fall exactly on a half: 1 becomes 0.5 and goes to 1, -1
    // goes to -1, and 3 becomes 1.5 and goes to 2.
    SetLogicalScale(dc, 2, 2, nullptr);
    SetDeviceScale(dc, 1, 1, nullptr);
    EXPECT_EQ(MapXToDevice(dc, 1), 1);
    EXPECT_EQ(MapXToDevice(dc, -1), -1);
    EXPECT_EQ(MapXToDevice(dc, 3), 2);
}

TEST(DeviceContext, QuarterTurnsTurnPointsAndSwapLengthScales) {
    GraphicsCanvas canvas(64, 64);
    DeviceContext* dc = canvas.dc();
    // Different x and y scales are needed here; with equal ones a missing swap of the length
    // scales would go unnoticed.
    SetDeviceScale(dc, 96, 48, nullptr);
    EXPECT_EQ(SetDCOrientation(dc, 9000), 0u);
    int32_t p[2] = {100, 0};
    MapPointsToDevice(dc, p, 1);
    // A quarter turn moves the point's x onto the device's y axis: 100 units at 48 / 1200 give
    // pixel 4.
    EXPECT_EQ(p[0], MapXToDevice(dc, 0));
    EXPECT_EQ(p[1], MapYToDevice(dc, 100));
    MapPointsToLogical(dc, p, 1);
    // Device rounding loses a little; the turn itself comes back exactly.
    EXPECT_NEAR(p[0], 100, 13);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(LogicalToDeviceWidth(dc, 1200), 48);  // the y scale
    EXPECT_EQ(LogicalToDeviceHeight(dc, 1200), 96);
    SetDCOrientation(dc, 36000);  // four turns: no turn at all
    EXPECT_EQ(GetDCOrientation(dc), 36000u);
    EXPECT_EQ(LogicalToDeviceWidth(dc, 1200), 96);
    int32_t q[2] = {1200, 0};
    MapPointsToDevice(dc, q, 1);
    EXPECT_EQ(q[0], 96);
    // The setter returns the previous orientation, so the 36000 set above is remembered as given
    // although it turns nothing.
    EXPECT_EQ(SetDCOrientation(dc, 27000), 36000u);
    EXPECT_EQ(GetDCOrientation(dc), 27000u);
    // Only whole quarter turns count: 8999 / 9000 is 0.
    SetDCOrientation(dc, 8999);
    EXPECT_EQ(GetDCOrientation(dc), 0u);
}

TEST(DeviceContext, WrappingAnHdcTwiceSharesOneRecord) {
    GraphicsCanvas canvas(16, 16);
    DeviceContext* dc = canvas.dc();
    SetDCOrientation(dc, 9000);
    SetDeviceOrigin(dc, 5, 6, nullptr);
    SetLogicalScale(dc, 1200, 1200, nullptr);
    // Attaching a known HDC hands back the existing record with one more reference. Orientation
    // and device origin survive this, but the logical scale of 1200 set above is replaced.
    DeviceContext* again = AttachWindowHDC(nullptr, canvas.hdc());
    EXPECT_EQ(again, dc);
    EXPECT_EQ(dc->refCount, 2);
    EXPECT_EQ(dc->turns, 1u);
    EXPECT_EQ(dc->deviceOriginX, 5);
    EXPECT_EQ(dc->logicalScaleX, GetScreenResolution().x);  // scales start again
    // While another reference remains, the delete only lowers the count, so `dc` can still be read
    // afterwards.
    EXPECT_EQ(DeleteDeviceContext(again), 0);
    EXPECT_EQ(dc->refCount, 1);
    dc->kind = kDCMemory;
}

TEST(DeviceContext, SavedStatesRestoreByNumberAndRejectOutOfRange) {
    GraphicsCanvas canvas(16, 16);
    DeviceContext* dc = canvas.dc();
    // Nothing has been saved yet, so even the relative number -1 is refused with 0.
    EXPECT_EQ(RestoreDCState(dc, -1), 0);
    SetDCTextColour(dc, RGB(1, 2, 3));
    EXPECT_EQ(SaveDCState(dc), 1);
    SetDCTextColour(dc, RGB(4, 5, 6));
    SetDCOrientation(dc, 18000);
    EXPECT_EQ(SaveDCState(dc), 2);
    SetDCOrientation(dc, 27000);
    // Going back to state 1 also discards state 2 above it. That empties the stack, which is why
    // asking for state 1 again fails.
    EXPECT_EQ(RestoreDCState(dc, 1), 1);
    EXPECT_EQ(dc->textColour, RGB(1, 2, 3));
    EXPECT_EQ(dc->turns, 0u);
    EXPECT_EQ(dc->savedCount, 0);
    EXPECT_EQ(RestoreDCState(dc, 1), 0);
}

TEST(DeviceContext, DestroyedPenIsReplacedInSavedStates) {
    GraphicsCanvas canvas(16, 16);
    DeviceContext* dc = canvas.dc();
    PenObject* pen = CreatePenObject(PS_SOLID, 10, RGB(255, 0, 0));
    ASSERT_NE(pen, nullptr);
    SetDCPen(dc, pen);
    ASSERT_EQ(ApplyDCPen(dc, pen), 1);
    EXPECT_EQ(pen->deviceWidthX, 1);  // 10 * 96 / 1200 rounds to 1
    EXPECT_EQ(pen->style, uint32_t(PS_INSIDEFRAME));
    // Two saved states both refer to the pen, so replacing it only in the current state or in the
    // topmost saved one would not be enough.
    SaveDCState(dc);
    SaveDCState(dc);
    // The pen is destroyed while it is still selected. The context and its saved states must
    // switch to the stock pen, or a later restore would bring back a pen that no longer exists.
    DestroyPen(pen);
    EXPECT_EQ(dc->currentPen, GetStockPen(20));
    RestoreDCState(dc, -1);
    EXPECT_EQ(dc->currentPen, GetStockPen(20));
    RestoreDCState(dc, -1);
}

TEST(DeviceContext, ColoursReachTheHdcOnlyWhenTheyChange) {
    GraphicsCanvas canvas(16, 16);
    DeviceContext* dc = canvas.dc();
    // This value leaves the HDC alone, so its text colour is still the default black.
    ApplyDCTextColour(dc, kNoColour);
    EXPECT_EQ(GetTextColor(canvas.hdc()), 0u);
    // A transparent background sets the background mode rather than a colour. A real colour, as
    // below, has to switch the mode back to opaque as well.
    ApplyDCBackColour(dc, kTransparent);
    EXPECT_EQ(GetBkMode(canvas.hdc()), TRANSPARENT);
    ApplyDCBackColour(dc, RGB(9, 9, 9));
    EXPECT_EQ(GetBkMode(canvas.hdc()), OPAQUE);
    EXPECT_EQ(GetBkColor(canvas.hdc()), RGB(9, 9, 9));
}

TEST(DeviceContext, ClipRectanglesAndTheClipStack) {
    GraphicsCanvas canvas(100, 100);
    DeviceContext* dc = canvas.dc();
    RECT box;
    GetClipBoxLogical(dc, &box);
    EXPECT_EQ(box.left, 0);  // a zero edge stays zero, the far edges widen by one pixel
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, MapXToLogical(dc, 101));
    // The push comes before the narrowing, so that the pop brings back the clipping as it was.
    ASSERT_GT(PushClipRegion(dc), 0);
    IntersectClipLogicalRect(dc, 250, 250, 500, 500);  // pixels 20..40
    // The fill covers the whole bitmap, so the 400 black pixels counted below are due to the clip
    // alone.
    FillDeviceRect(dc, 0, 0, 100, 100, GetStockBrush(5));
    EXPECT_EQ(canvas.Pixel(30, 30), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(45, 30), RGB(255, 255, 255));
    EXPECT_EQ(canvas.CountPixels({0, 0, 100, 100}, RGB(0, 0, 0)), 20 * 20);
    canvas.SaveBmp(L"graphics_clip.bmp");
    ASSERT_EQ(PopClipRegion(dc), 1);
    EXPECT_EQ(PopClipRegion(dc), 0);
    // With the clip popped, nothing clips any more.
    FillDeviceRect(dc, 0, 0, 10, 10, GetStockBrush(5));
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(0, 0, 0));
}

namespace {

// Returns the bitmap's pixels row by row from the top, or an empty vector if not all rows could be
// read.
std::vector<uint32_t> ReadPixels(HDC hdc, HBITMAP bitmap, int w, int h) {
    BITMAPINFO info = {};
    // The negative height asks for the top row first. At 32 bits a row needs no padding, so w * h
    // values hold the picture exactly.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    // GDI may still hold drawing calls in its batch; they must reach the bitmap before it is read.
    GdiFlush();
    if (GetDIBits(hdc, bitmap, 0, UINT(h), pixels.data(), &info, DIB_RGB_COLORS) != h) pixels.clear();
    // The top byte is no part of the colour and may differ between the two kinds of bitmap, so it
    // is cleared before comparing.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// Draws a fill, a slanted line, ordinary text and smoothed glyphs, so that the comparison covers
// each of these kinds of drawing.
void DrawSample(HDC hdc, HFONT font) {
    RECT all = {0, 0, 60, 24};
    HBRUSH back = CreateSolidBrush(RGB(200, 100, 50));
    FillRect(hdc, &all, back);
    DeleteObject(back);
    MoveToEx(hdc, 0, 22, nullptr);
    LineTo(hdc, 60, 2);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 90));
    ExtTextOutW(hdc, 2, 2, 0, nullptr, L"Ag", 2, nullptr);
    const int32_t advances[3] = {9, 8, 7};
    SetTextAlign(hdc, TA_BASELINE);
    DrawSmoothedGlyphs(hdc, 26, 18, 0, nullptr, L"xyz", 3, advances);
    // The font must be out of the HDC before the caller deletes it.
    SelectObject(hdc, old);
}

}  // namespace

// A window's paint buffer on a true-colour screen is a 32-bit section (made
// without asking the display); what is drawn in it comes out as in a bitmap
// of the screen's own kind, before and after the screen's settings are
// forgotten (a display change).
TEST(DeviceContext, WindowPaintBufferDrawsAsTheScreensOwnBitmap) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    DeviceContext* dc = GetWindowDeviceContext(window);
    ASSERT_NE(dc, nullptr);
    HFONT font = CreateFontW(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                             L"Liberation Serif");
    for (const bool forgotten : {false, true}) {
        if (forgotten) ForgetScreenSettings();
        const bool trueColour = ScreenColourBits(GetDCHandle(dc)) == 32;
        DeviceContext* buffer = CreatePaintBufferDeviceContext(dc, 60, 24);
        DeviceContext* plain = CreateMemoryDeviceContext(dc, 60, 24);
        ASSERT_NE(buffer, nullptr);
        ASSERT_NE(plain, nullptr);
        DIBSECTION section = {};
        // GetObjectW fills a whole DIBSECTION only for a section; for a bitmap of the device's own
        // kind it returns the size of a BITMAP. The returned size therefore tells the two apart.
        const int size = GetObjectW(buffer->ownBitmap, sizeof section, &section);
        if (trueColour) {
            EXPECT_EQ(size, int(sizeof section)) << forgotten;
            EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
        } else {
            EXPECT_EQ(size, int(sizeof(BITMAP))) << forgotten;
        }
        DrawSample(GetDCHandle(buffer), font);
        DrawSample(GetDCHandle(plain), font);
        const std::vector<uint32_t> got = ReadPixels(GetDCHandle(buffer), buffer->ownBitmap, 60, 24);
        const std::vector<uint32_t> want = ReadPixels(GetDCHandle(plain), plain->ownBitmap, 60, 24);
        // Without this check two failed reads would give two empty vectors and compare as equal.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got, want) << forgotten;
        ReleaseMemoryDeviceContext(buffer);
        ReleaseMemoryDeviceContext(plain);
    }
    DeleteObject(font);
    ReleaseWindowDeviceContext(window, dc);
    DestroyWindow(window);
}
