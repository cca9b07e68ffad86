/*
 * Checks selection handles and masked blits by reading pixels back from a GraphicsCanvas, and hit
 * testing by installing a RecordingHost that sets the number of document units per pixel. The
 * drawing tests choose logical positions that land on known device pixels, so the expected numbers
 * are pixel coordinates. The hit tests change only the offset or the host's scale, which shows
 * that tolerances are held in pixels and not in document units.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "drawing/objects/object_geometry.h"
#include "drawing/render/selection_handles.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST(PixelMappingScope, MapsToItselfInsideAndRestoresAfter) {
    GraphicsCanvas canvas(200, 200);  // 1200 units to 96 pixels
    DeviceContext* dc = canvas.dc();
    // The origins and the orientation are moved off their defaults first, so that the identity
    // results inside the block can only come from the scope.
    SetLogicalOrigin(dc, 600, 0, nullptr);
    SetDeviceOrigin(dc, 10, 20, nullptr);
    SetDCOrientation(dc, 9000);
    const int32_t before = MapXToDevice(dc, 1200);
    {
        PixelMappingScope scope(dc);
        EXPECT_EQ(dc, scope.GetContext());
        EXPECT_EQ(37, MapXToDevice(dc, 37));
        EXPECT_EQ(41, MapYToDevice(dc, 41));
        EXPECT_EQ(25, LogicalToDeviceWidth(dc, 25));
        EXPECT_EQ(0u, GetDCOrientation(dc));
    }
    // The scope's destructor has run at the closing brace, so the mapping must again give the
    // value taken before it.
    EXPECT_EQ(before, MapXToDevice(dc, 1200));
    EXPECT_EQ(9000u, GetDCOrientation(dc));
}

// The white square handle is 9 pixels with a one-pixel shadow on its right
// and bottom, the same size at every zoom.
TEST(SelectionHandles, SquareHandleKeepsItsPixelSizeAtEveryZoom) {
    for (int zoom : {48, 96, 384}) {  // 50, 100 and 400 % at 96 dpi
        GraphicsCanvas canvas(400, 400, 1200, zoom);
        // The division truncates: at zoom 384 it gives 312 units, which is 99.84 pixels and still
        // has to land on pixel 100.
        const int32_t x = 100 * 1200 / zoom, y = 100 * 1200 / zoom;  // device point (100, 100)
        DrawHandle(canvas.dc(), kHandleResize, x, y, nullptr, 0);
        const RECT ink = canvas.InkBounds();
        // Nine pixels centred on 100 cover 96 to 104, and the shadow adds 105, so the right and
        // bottom bounds here include the last inked pixel.
        EXPECT_EQ(96, ink.left) << zoom;
        EXPECT_EQ(96, ink.top) << zoom;
        EXPECT_EQ(105, ink.right) << zoom;
        EXPECT_EQ(105, ink.bottom) << zoom;
        EXPECT_EQ(kWhite, canvas.Pixel(100, 100));
        EXPECT_EQ(kBlack, canvas.Pixel(96, 96)) << "outline";
        EXPECT_EQ(kBlack, canvas.Pixel(105, 97)) << "shadow column";
        EXPECT_EQ(kBlack, canvas.Pixel(98, 105)) << "shadow row (the line ends before its last point)";
        EXPECT_EQ(kWhite, canvas.Pixel(105, 96)) << "the shadow starts a row down";
    }
}

TEST(SelectionHandles, VertexPivotAndAdjustHandles) {
    GraphicsCanvas canvas(200, 200, 96, 96);  // one unit to a pixel
    DrawHandle(canvas.dc(), kHandleVertexSet, 20, 20, nullptr, 0);
    DrawHandle(canvas.dc(), kHandleVertex, 60, 20, nullptr, 0);
    DrawHandle(canvas.dc(), kHandlePivot, 100, 20, nullptr, 0);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(20, 20));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(60, 20));
    EXPECT_EQ(kBlack, canvas.Pixel(100, 20)) << "the pivot's dot";
    // White three pixels to the right limits the size of the dot.
    EXPECT_EQ(kWhite, canvas.Pixel(103, 20));

    // An adjust handle on the centre of its shape, marker 4: a star at
    // angle 0 (a yellow point to the right at radius 8 less its shadow).
    const ObjectGeometry g = {0, 40, 160, 40, 160, 0, 0, 0};
    DrawHandle(canvas.dc(), kHandleAdjust, 100, 100, &g, 4);
    EXPECT_EQ(RGB(255, 255, 0), canvas.Pixel(100, 100));
    // Five pixels right of the centre is still inside the star's right point, so the fill must
    // reach beyond the middle.
    EXPECT_EQ(RGB(255, 255, 0), canvas.Pixel(105, 100));
    EXPECT_EQ(kBlack, canvas.Pixel(100, 108)) << "the star's lower point";
    canvas.SavePng(L"drawing-handles.png");
}

TEST(SelectionHandles, HitToleranceIsTwiceTheDistanceInPixels) {
    const POINT handle = {1200, 1200};
    {
        RecordingHost host(12);  // 12 document units to a pixel
        // Rotation handle: tolerance 10 against twice the pixel distance.
        EXPECT_EQ(1, HitHandle(kHandleRotate, {1200 + 5 * 12, 1200 + 5 * 12}, handle));
        // Twice 6 is 12, over the tolerance of 10. The hit above, 5 pixels off on both axes, shows
        // that the straight-line distance is not what counts: 7.07 doubled would be over 14.
        EXPECT_EQ(0, HitHandle(kHandleRotate, {1200 + 6 * 12, 1200 + 6 * 12}, handle));
        EXPECT_EQ(1, HitHandle(kHandleResize, {1200 + 4 * 12, 1200}, handle));
        // Doubled, 4 pixels make 8 and hit while 5 make 10 and miss, so the resize tolerance is
        // tighter than the rotation handle's.
        EXPECT_EQ(0, HitHandle(kHandleResize, {1200 + 5 * 12, 1200}, handle));
        EXPECT_EQ(1, HitHandle(kHandlePivot, {1200 + 3 * 12, 1200}, handle));
        // The pivot is tighter still: 3 pixels double to 6 and hit, 4 double to 8 and miss.
        EXPECT_EQ(0, HitHandle(kHandlePivot, {1200 + 4 * 12, 1200}, handle));
    }
    // The same document distance at half the zoom is half the pixels.
    RecordingHost zoomedOut(24);
    // The 60 units that missed as 5 pixels are at most 2.5 pixels at 24 units each, so the same
    // offset now hits.
    EXPECT_EQ(1, HitHandle(kHandleResize, {1200 + 5 * 12, 1200}, handle));
}

TEST(MaskedBlit, ZeroMaskCopiesOneMaskKeeps) {
    GraphicsCanvas target(16, 16), source(16, 16);
    source.Clear(RGB(200, 0, 0));
    // One WORD holds a row of 16 one-bit pixels, as CreateBitmap expects rows aligned to a WORD.
    const WORD zeros[16] = {}, ones[16] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                            0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    HBITMAP clear = CreateBitmap(16, 16, 1, 1, zeros), set = CreateBitmap(16, 16, 1, 1, ones);
    MaskedBlit(target.dc(), 0, 0, 16, 16, source.dc(), 0, 0, clear, 0, 0);
    EXPECT_EQ(RGB(200, 0, 0), target.Pixel(8, 8));
    // Removes the red of the first blit; otherwise a kept pixel would look the same as a copied
    // one.
    target.Clear();
    MaskedBlit(target.dc(), 0, 0, 16, 16, source.dc(), 0, 0, set, 0, 0);
    EXPECT_EQ(kWhite, target.Pixel(8, 8));
    BrushObject* blue = CreateBrush(kBrushSolid, RGB(0, 0, 255), 0, 0);
    // The mask has the same sense as in MaskedBlit: its zero bits let the brush through.
    FillThroughMask(target.dc(), 0, 0, 16, 16, clear, blue);
    EXPECT_EQ(RGB(0, 0, 255), target.Pixel(3, 3));
    // A failed EXPECT does not end the test, so the brush and both bitmaps are released either
    // way.
    DestroyBrush(blue);
    DeleteObject(clear);
    DeleteObject(set);
}

}  // namespace
