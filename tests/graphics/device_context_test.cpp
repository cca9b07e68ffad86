// Mapping, orientation, saved states and clipping of device contexts.
#include <gtest/gtest.h>

#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "tests/support/graphics_canvas.h"

TEST(DeviceContext, MapsLogicalUnitsWithRoundingHalfAwayFromZero) {
    GraphicsCanvas canvas(64, 64);
    DeviceContext* dc = canvas.dc();
    ASSERT_NE(dc, nullptr);
    const struct {
        int32_t in, out;
    } cases[] = {{6, 0}, {7, 1}, {-7, -1}, {10200, 816}, {13200, 1056}};
    for (auto c : cases) EXPECT_EQ(MapXToDevice(dc, c.in), c.out) << c.in;
    SetLogicalScale(dc, 2, 2, nullptr);
    SetDeviceScale(dc, 1, 1, nullptr);
    EXPECT_EQ(MapXToDevice(dc, 1), 1);
    EXPECT_EQ(MapXToDevice(dc, -1), -1);
    EXPECT_EQ(MapXToDevice(dc, 3), 2);
}

TEST(DeviceContext, QuarterTurnsTurnPointsAndSwapLengthScales) {
    GraphicsCanvas canvas(64, 64);
    DeviceContext* dc = canvas.dc();
    SetDeviceScale(dc, 96, 48, nullptr);
    EXPECT_EQ(SetDCOrientation(dc, 9000), 0u);
    int32_t p[2] = {100, 0};
    MapPointsToDevice(dc, p, 1);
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
    EXPECT_EQ(SetDCOrientation(dc, 27000), 36000u);
    EXPECT_EQ(GetDCOrientation(dc), 27000u);
    SetDCOrientation(dc, 8999);
    EXPECT_EQ(GetDCOrientation(dc), 0u);
}

TEST(DeviceContext, WrappingAnHdcTwiceSharesOneRecord) {
    GraphicsCanvas canvas(16, 16);
    DeviceContext* dc = canvas.dc();
    SetDCOrientation(dc, 9000);
    SetDeviceOrigin(dc, 5, 6, nullptr);
    SetLogicalScale(dc, 1200, 1200, nullptr);
    DeviceContext* again = AttachWindowHDC(nullptr, canvas.hdc());
    EXPECT_EQ(again, dc);
    EXPECT_EQ(dc->refCount, 2);
    EXPECT_EQ(dc->turns, 1u);
    EXPECT_EQ(dc->deviceOriginX, 5);
    EXPECT_EQ(dc->logicalScaleX, GetScreenResolution().x);  // scales start again
    EXPECT_EQ(DeleteDeviceContext(again), 0);
    EXPECT_EQ(dc->refCount, 1);
    dc->kind = kDCMemory;
}

TEST(DeviceContext, SavedStatesRestoreByNumberAndRejectOutOfRange) {
    GraphicsCanvas canvas(16, 16);
    DeviceContext* dc = canvas.dc();
    EXPECT_EQ(RestoreDCState(dc, -1), 0);
    SetDCTextColour(dc, RGB(1, 2, 3));
    EXPECT_EQ(SaveDCState(dc), 1);
    SetDCTextColour(dc, RGB(4, 5, 6));
    SetDCOrientation(dc, 18000);
    EXPECT_EQ(SaveDCState(dc), 2);
    SetDCOrientation(dc, 27000);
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
    SaveDCState(dc);
    SaveDCState(dc);
    DestroyPen(pen);
    EXPECT_EQ(dc->currentPen, GetStockPen(20));
    RestoreDCState(dc, -1);
    EXPECT_EQ(dc->currentPen, GetStockPen(20));
    RestoreDCState(dc, -1);
}

TEST(DeviceContext, ColoursReachTheHdcOnlyWhenTheyChange) {
    GraphicsCanvas canvas(16, 16);
    DeviceContext* dc = canvas.dc();
    ApplyDCTextColour(dc, kNoColour);
    EXPECT_EQ(GetTextColor(canvas.hdc()), 0u);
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
    ASSERT_GT(PushClipRegion(dc), 0);
    IntersectClipLogicalRect(dc, 250, 250, 500, 500);  // pixels 20..40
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
