// Lines, patterns, gradients and frames painted into memory bitmaps.
#include <gtest/gtest.h>

#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "tests/support/graphics_canvas.h"

namespace {
// Paints lines, patterns, gradients and frames into small memory bitmaps and checks single pixels
// or counts of a colour. Pens, brushes and the device context's scale and origin are set first,
// then one drawing call is made and the canvas is read back. Where one canvas serves several
// drawings, it is cleared in between so that old pixels cannot satisfy a later check. Unless a
// canvas is given its own scale, 12.5 logical units make one pixel.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
}

TEST(Drawing, LineInLogicalUnits) {
    GraphicsCanvas canvas(100, 100);
    DeviceContext* dc = canvas.dc();
    PenObject* red = CreatePenObject(PS_SOLID, 0, RGB(255, 0, 0));
    SetDCPen(dc, red);
    MoveToLogical(dc, 125, 250);     // pixel (10, 20)
    LineToLogical(dc, 1000, 250);    // pixel (80, 20)
    EXPECT_EQ(canvas.Pixel(10, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(79, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(80, 20), kWhite);  // LineTo leaves the last point
    EXPECT_EQ(canvas.Pixel(50, 21), kWhite);
    // Pixels 10 to 79 are painted, 70 in all. A pen of width 0 draws one pixel wide, so the count
    // also shows that nothing spilled into other rows.
    EXPECT_EQ(canvas.CountPixels({0, 0, 100, 100}, RGB(255, 0, 0)), 70);
    // The same line on a turned page runs down the device's y axis.
    canvas.Clear();
    SetDCOrientation(dc, 27000);
    SetDeviceOrigin(dc, 0, 0, nullptr);
    MoveToLogical(dc, 0, 250);   // (y, -x) -> device (20, 0)
    LineToLogical(dc, -1000, 250);  // device (20, 80)
    EXPECT_EQ(canvas.Pixel(20, 40), RGB(255, 0, 0));
    EXPECT_EQ(canvas.Pixel(40, 20), kWhite);
    SetDCOrientation(dc, 0);
    DestroyPen(red);
}

TEST(Drawing, CheckerboardPatternFollowsTheDeviceOrigin) {
    GraphicsCanvas canvas(32, 32);
    DeviceContext* dc = canvas.dc();
    RECT all = {0, 0, 32, 32};
    // Stock brush 0 is a pattern of alternating black and white pixels that repeats every 8
    // pixels, as the loop checks.
    FillRectWithBrush(dc, &all, GetStockBrush(0));
    canvas.SaveBmp(L"graphics_pattern.bmp");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            COLORREF a = canvas.Pixel(x, y), b = canvas.Pixel(x + 1, y);
            EXPECT_NE(a, b) << x << "," << y;
            EXPECT_TRUE(a == kWhite || a == kBlack);
            EXPECT_EQ(a, canvas.Pixel(x + 8, y + 8));
        }
    // Moving the device origin by one pixel shifts the pattern by one.
    COLORREF before = canvas.Pixel(0, 0);
    // Neighbouring pixels differ, so a shift by one turns the colour at (0, 0) into the other one.
    // If the pattern were tied to the bitmap instead, the second fill would change nothing.
    SetDeviceOrigin(dc, 1, 0, nullptr);
    FillRectWithBrush(dc, &all, GetStockBrush(0));
    EXPECT_NE(canvas.Pixel(0, 0), before);
}

TEST(Drawing, ShadeBrushMixesItsColours) {
    BrushObject* b = CreateBrush(kBrushShade, RGB(255, 0, 0), 25, RGB(255, 255, 255));
    ASSERT_NE(b, nullptr);
    GraphicsCanvas canvas(8, 8);
    RECT all = {0, 0, 8, 8};
    FillRectWithBrush(canvas.dc(), &all, b);
    // 25 is the percentage of the first colour: green and blue are 0 * 25% + 255 * 75% = 191.25,
    // cut to 191.
    EXPECT_EQ(canvas.Pixel(3, 3), RGB(255, 191, 191));
    DestroyBrush(b);
}

TEST(Drawing, GradientBandsRunFromFirstToSecondColour) {
    GraphicsCanvas canvas(100, 10);
    BrushObject* g = CreateBrush(8, kBlack, 100 | (100 << 8), kWhite);
    ASSERT_NE(g, nullptr);
    RECT r = {0, 0, 100, 10};
    ASSERT_EQ(FillGradientRect(canvas.dc(), &r, g), 1);
    canvas.SaveBmp(L"graphics_gradient.bmp");
    // 32 bands whose edges are MulDivRound(100, i + 1, 32); band i has 255 (i + 1) / 32.
    EXPECT_EQ(canvas.Pixel(0, 5), RGB(8, 8, 8));
    EXPECT_EQ(canvas.Pixel(99, 5), kWhite);
    // Band 15 ends at 100 * 16 / 32 = 50, so pixel 49 has 255 * 16 / 32 = 127.5, rounded to 128,
    // and pixel 50 has 255 * 17 / 32 = 135.5, rounded down from just below the half to 135.
    EXPECT_EQ(canvas.Pixel(50, 5), RGB(135, 135, 135));  // band 16 starts at 50
    EXPECT_EQ(canvas.Pixel(49, 5), RGB(128, 128, 128));
    // A narrow rectangle gets one band per pixel; a kind above 14 paints nothing.
    canvas.Clear();
    RECT narrow = {0, 0, 10, 10};
    FillGradientRect(canvas.dc(), &narrow, g);
    // Ten pixels get ten bands, and the first has 255 * 1 / 10 = 25.5, rounded to 26. The last
    // band reaches the second colour in full.
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(26, 26, 26));
    EXPECT_EQ(canvas.Pixel(9, 0), kWhite);
    DestroyBrush(g);
    BrushObject* none = CreateBrush(15, kBlack, 0, kBlack);
    // Both outcomes are accepted for such a kind: no brush at all, or a brush that leaves the
    // canvas white.
    if (none) {
        canvas.Clear();
        FillGradientRect(canvas.dc(), &narrow, none);
        EXPECT_EQ(canvas.Pixel(5, 5), kWhite);
        DestroyBrush(none);
    }
}

TEST(Drawing, GradientEllipseStaysInsideTheShape) {
    GraphicsCanvas canvas(60, 60);
    DeviceContext* dc = canvas.dc();
    // Only the record's kind is changed to select the other drawing path; the HDC is still the
    // canvas's. It is set back right after the drawing, before the canvas is destroyed.
    dc->kind = kDCWindow;  // the region path
    BrushObject* g = CreateBrush(9, RGB(255, 0, 0), 100 | (100 << 8), RGB(0, 0, 255));
    DrawEllipse(dc, 0, 0, 750, 750, nullptr, g);
    dc->kind = kDCMemory;
    EXPECT_EQ(canvas.Pixel(1, 1), kWhite);  // corner outside the ellipse
    EXPECT_NE(canvas.Pixel(30, 30), kWhite);
    // The colours run from top to bottom, so there is more red near the upper edge than near the
    // lower one.
    EXPECT_GT(GetRValue(canvas.Pixel(30, 5)), GetRValue(canvas.Pixel(30, 55)));
    DestroyBrush(g);
}

TEST(Drawing, FramesBevelsAndXorFramesUndoThemselves) {
    GraphicsCanvas canvas(40, 40, 96, 96);  // logical units are pixels here
    DeviceContext* dc = canvas.dc();
    // Two edges of 8 overlap in a box of 10, so the whole box must be filled without anything
    // being painted outside it.
    DrawFrameRect(dc, 0, 0, 10, 10, 8, 8, GetStockBrush(5));  // thicker than half: all black
    EXPECT_EQ(canvas.CountPixels({0, 0, 10, 10}, kBlack), 100);
    canvas.Clear();
    RECT r = {5, 5, 30, 30};
    // The frame is drawn by inverting pixels, so the same call with the same rectangle removes it.
    // The check in between makes sure that the first call drew something.
    DrawSizingFrame(dc, &r, false);
    EXPECT_NE(canvas.CountPixels({0, 0, 40, 40}, kWhite), 1600);
    DrawSizingFrame(dc, &r, false);
    EXPECT_EQ(canvas.CountPixels({0, 0, 40, 40}, kWhite), 1600);
    RECT bevel = {0, 0, 10, 10};
    // With a thickness of 2, columns 0 and 1 are in shadow, while column 8 and row 9 belong to the
    // light right and bottom edges.
    DrawBevelFrame(dc, &bevel, 2);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(canvas.Pixel(0, 5), shadow);
    EXPECT_EQ(canvas.Pixel(1, 5), shadow);
    EXPECT_EQ(canvas.Pixel(5, 9), light);
    EXPECT_EQ(canvas.Pixel(8, 5), light);
}

TEST(Drawing, DottedFrameDotsEverySecondPixel) {
    GraphicsCanvas canvas(8, 8, 96, 96);
    // A black ground lets dots in the window colour, usually white, stand out; on the canvas's
    // white they would not be seen.
    canvas.Clear(kBlack);
    RECT r = {0, 0, 4, 3};  // L 0, T 0, R 3, B 2
    DrawDottedFrame(canvas.hdc(), &r, COLOR_WINDOW, false);
    COLORREF on = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(canvas.Pixel(0, 0), on);
    EXPECT_EQ(canvas.Pixel(1, 0), kBlack);
    EXPECT_EQ(canvas.Pixel(2, 0), on);
    EXPECT_EQ(canvas.Pixel(3, 0), kBlack);
}
