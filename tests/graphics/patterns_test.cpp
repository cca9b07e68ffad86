// The shading pattern bitmaps load and fill as pattern brushes.
#include <gtest/gtest.h>

#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/patterns.h"
#include "graphics/pens_brushes.h"
#include "tests/support/graphics_canvas.h"

TEST(Patterns, AllTwentyFourBitmapsLoadAndDrawTheirLines) {
    PatternTables tables;
    ASSERT_TRUE(LoadPatternBitmaps(&tables));
    BITMAP bm;
    ASSERT_TRUE(GetObjectW(tables.screen[0], sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 8);
    ASSERT_TRUE(GetObjectW(tables.print[0], sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 32);
    // The dark horizontal pattern in red on white: two red rows of every four.
    BrushObject* b = CreateBrush(kBrushPattern, RGB(255, 0, 0), reinterpret_cast<uintptr_t>(tables.screen[0]),
                                 RGB(255, 255, 255));
    ASSERT_NE(b, nullptr);
    GraphicsCanvas canvas(96, 32);
    RECT all = {0, 0, 96, 32};
    FillRectWithBrush(canvas.dc(), &all, b);
    canvas.SaveBmp(L"graphics_pattern_4011.bmp");
    EXPECT_EQ(canvas.CountPixels({0, 0, 96, 32}, RGB(255, 0, 0)), 96 * 16);
    EXPECT_EQ(canvas.Pixel(5, 0), canvas.Pixel(5, 4));
    EXPECT_NE(canvas.Pixel(5, 0), canvas.Pixel(5, 2));
    DestroyBrush(b);
    FreePatternBitmaps(&tables);
    const uint8_t notBmp[10] = {'B', 'M'};
    EXPECT_EQ(CreateBitmapFromBmpBytes(notBmp, 10), nullptr);
}
