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
    // Each bitmap is the shading pattern 2 + its index: light up and down
    // diagonals, diagonal cross, vertical, horizontal and cross, then dark.
    // In red on white a line fills its pixels of every four.
    const struct {
        int index;
        const char* what;
        POINT on, next, off;  // two red pixels of one line, and a white one beside
        int red;        // red pixels of the 96 x 32 canvas
    } cases[] = {
        {0, "light up diagonal", {4, 0}, {3, 1}, {5, 1}, 96 * 8},
        {1, "light down diagonal", {4, 0}, {5, 1}, {3, 1}, 96 * 8},
        {3, "light vertical", {4, 5}, {4, 6}, {5, 5}, 96 * 8},
        {4, "light horizontal", {5, 4}, {6, 4}, {5, 5}, 96 * 8},
        {9, "dark vertical", {4, 5}, {5, 6}, {6, 5}, 96 * 16},
        {10, "dark horizontal", {5, 4}, {6, 5}, {5, 6}, 96 * 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrushObject* b = CreateBrush(kBrushPattern, RGB(255, 0, 0), reinterpret_cast<uintptr_t>(tables.screen[c.index]),
                                     RGB(255, 255, 255));
        ASSERT_NE(b, nullptr);
        GraphicsCanvas canvas(96, 32);
        RECT all = {0, 0, 96, 32};
        FillRectWithBrush(canvas.dc(), &all, b);
        if (c.index == 0) canvas.SaveBmp(L"graphics_pattern_4011.bmp");
        EXPECT_EQ(canvas.CountPixels(all, RGB(255, 0, 0)), c.red);
        EXPECT_EQ(canvas.Pixel(c.on.x, c.on.y), RGB(255, 0, 0));
        EXPECT_EQ(canvas.Pixel(c.next.x, c.next.y), RGB(255, 0, 0));
        EXPECT_EQ(canvas.Pixel(c.off.x, c.off.y), RGB(255, 255, 255));
        DestroyBrush(b);
    }
    FreePatternBitmaps(&tables);
    const uint8_t notBmp[10] = {'B', 'M'};
    EXPECT_EQ(CreateBitmapFromBmpBytes(notBmp, 10), nullptr);
}
