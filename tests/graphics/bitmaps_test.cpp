// Bitmaps drawn stretched and tiled, packed DIBs and colour tables.
#include <gtest/gtest.h>

#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "tests/support/graphics_canvas.h"

namespace {
// A 16 by 16 bitmap whose column x has red value x * 16.
HBITMAP ColumnBitmap(HDC hdc) {
    HBITMAP b = CreateCompatibleBitmap(hdc, 16, 16);
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, b);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) SetPixel(mem, x, y, RGB(x * 16, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    return b;
}
}  // namespace

TEST(Bitmaps, TilesArePhasedByTheTileOrigin) {
    GraphicsCanvas canvas(40, 20, 96, 96);
    HBITMAP b = ColumnBitmap(canvas.hdc());
    gTileOriginX = 4;
    ASSERT_EQ(DrawBitmapAt(canvas.dc(), 0, 0, 40, 20, true, b), 1);
    gTileOriginX = 0;
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(64, 0, 0));    // first column starts at source x 4
    EXPECT_EQ(canvas.Pixel(12, 0), RGB(0, 0, 0));    // second tile from 0
    EXPECT_EQ(canvas.Pixel(28, 0), RGB(0, 0, 0));    // third tile, cut at the right edge
    EXPECT_EQ(canvas.Pixel(39, 19), RGB(176, 0, 0));
    // Stretched: 16 pixels over 32.
    canvas.Clear();
    ASSERT_EQ(DrawBitmapAt(canvas.dc(), 0, 0, 32, 16, false, b), 1);
    EXPECT_EQ(canvas.Pixel(3, 3), RGB(16, 0, 0));
    DeleteObject(b);
}

TEST(Bitmaps, PackedDibRoundTripAndColourTables) {
    EXPECT_EQ(GetColourTableBytes(8, 0), 1024u);
    EXPECT_EQ(GetColourTableBytes(24, 0), 0u);
    EXPECT_EQ(GetColourTableBytes(4, 3), 12u);
    GraphicsCanvas canvas(40, 40, 96, 96);
    HBITMAP b = ColumnBitmap(canvas.hdc());
    HGLOBAL dib = BitmapToPackedDIB(canvas.hdc(), b);  // takes the bitmap
    ASSERT_NE(dib, nullptr);
    RECT dest = {10, 10, 26, 26};
    ASSERT_EQ(DrawPackedDIBHandle(canvas.dc(), dib, nullptr, &dest), 1);
    EXPECT_EQ(canvas.Pixel(10, 12), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(25, 12), RGB(240, 0, 0));
    GlobalFree(dib);
    BlitRect d = {0, 0, 64, 64}, s = {0, 0, 32, 32};
    EXPECT_TRUE(ClipBlitRects(canvas.hdc(), &d, &s, nullptr));  // stretched: nothing cut
    EXPECT_EQ(d.w, 64);
}

TEST(Bitmaps, PaletteColoursWithoutAPaletteAreThePlainRgb) {
    EXPECT_EQ(GetNearestPaletteColour(255, 255, 255), RGB(255, 255, 255));
    EXPECT_EQ(GetNearestPaletteColour(1, 2, 3), RGB(1, 2, 3));
    EXPECT_EQ(ColourDistance2(7, 0, 0), 49);
    PALETTEENTRY colours[256];
    GetDefaultPaletteColours(colours);
    EXPECT_EQ(colours[255].peRed, 255);
    EXPECT_EQ(colours[0].peRed, 0);
}
