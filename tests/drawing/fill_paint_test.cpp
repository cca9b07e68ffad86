/*
 * Checks region fills in two stages: first the colour arithmetic of gradients as plain values,
 * then the painted result, by reading pixels back from a canvas. RectRegion builds the area and
 * Gradient the attributes, which a test may alter before it hands both to a painting function.
 * Where requests to the host matter, a RecordingHost is created before painting starts, so that
 * they can be counted afterwards. The alpha blend state outlives a single call, so the test that
 * changes it sets it back to 0.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "drawing/host/drawing_host.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "pictures/picture_record.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The tolerance holds for each channel on its own and not for the sum: a difference of 2 in all
// three channels passes with a tolerance of 2.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

void RectRegion(ShapeRegion* region, int32_t l, int32_t t, int32_t r, int32_t b) {
    ShapePath path;
    path.MoveTo(l, t);
    path.LineTo(r, t);
    path.LineTo(r, b);
    path.LineTo(l, b);
    path.CloseFigure();
    region->SetPolygons(path.count, path.points, path.kinds);
}

FillAttributes Gradient(int kind, COLORREF from, COLORREF to) {
    FillAttributes fill;
    InitFillAttributes(&fill);
    fill.kind = kind;
    fill.color = from;
    fill.color2 = to;
    return fill;
}

TEST(FillColours, RampsShadesTintsAndGreys) {
    EXPECT_EQ(RGB(127, 127, 127), GradientColorAt(0, 0xFFFFFF, 0.5, 0, nullptr));
    EXPECT_EQ(0xFFFFFFu, GradientColorAt(0, 0xFFFFFF, 1.0, 0, nullptr));
    // A COLORREF holds red in its low byte, so this ramp runs from blue to red. The change is cut
    // to a whole number before it is applied: 255 x 0.25 = 63.75 gives red 0 + 63 and blue 255 -
    // 63 = 192.
    EXPECT_EQ(RGB(63, 0, 192), GradientColorAt(0xFF0000, 0x0000FF, 0.25, 0, nullptr));
    // Stops: the one at the position answers at once; between stops the
    // neighbours ramp.
    const FillStop stops[2] = {{50, 0x00FF00}, {75, 0x0000FF}};
    EXPECT_EQ(0x00FF00u, GradientColorAt(0, 0xFFFFFF, 0.5, 2, stops));
    // Before the first stop, at 50, the ramp starts from the main colour, so 0.25 is half way to
    // green and gives 127.
    EXPECT_EQ(RGB(0, 127, 0), GradientColorAt(0, 0xFFFFFF, 0.25, 2, stops));
    EXPECT_EQ(RGB(121, 134, 0), GradientColorAt(0, 0xFFFFFF, 0.625, 2, stops)) << "between the green and the red stop";
    // The same amount of 64 moves both ends by 65: white goes down to 190 and black up to 65.
    EXPECT_EQ(RGB(190, 190, 190), ShadeColor(0xFFFFFF, 64));
    EXPECT_EQ(RGB(65, 65, 65), TintColor(0, 64));
    EXPECT_EQ(RGB(84, 84, 84), DesaturateColor(RGB(255, 0, 0), 255)) << "all grey: the average";
}

// Mirroring puts the second colour in the middle and the first at both ends. The stop at 30 lands
// at 0.30 / 2 = 0.15 and appears again at 0.5 + 0.15 = 0.65: in the second half its distance is
// measured from the middle, not reflected to 0.85.
TEST(FillColours, StopsAndBands) {
    FillAttributes fill = Gradient(kFillLinear, 0x111111, 0x222222);
    fill.mirrored = 1;
    fill.stopCount = 1;
    fill.stops[0] = {30, 0x333333};
    GradientStop stops[kMaxBuiltStops];
    ASSERT_EQ(5, BuildGradientStops(fill, stops));
    const double positions[5] = {0.0, 0.15, 0.5, 0.65, 1.0};
    const COLORREF colours[5] = {0x111111, 0x333333, 0x222222, 0x333333, 0x111111};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(positions[i], stops[i].position);
        EXPECT_EQ(colours[i], stops[i].colour);
    }
    EXPECT_EQ(130, GradientStepCount(0, 0xFFFFFF, 0, 1));
    EXPECT_EQ(0, GradientStepCount(0x123456, 0x123456, 0, 1));
    EXPECT_EQ(13, GradientStepCount(RGB(0, 0, 0), RGB(5, 0, 0), 0, 1)) << "130 x 5 / 50 for a near pair";
}

TEST(FillPainting, TransparencyBlendsAndReportsTheArea) {
    RecordingHost host;
    GraphicsCanvas canvas(100, 100, 96, 96);
    ShapeRegion region;
    RectRegion(&region, 10, 10, 50, 50);
    FillRegionTransparent(canvas.dc(), region, RGB(255, 0, 0), 100);
    EXPECT_EQ(kWhite, canvas.Pixel(30, 30));
    EXPECT_EQ(0, host.Count(kHostAddTransparentArea));
    FillRegionTransparent(canvas.dc(), region, RGB(255, 0, 0), 0);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(30, 30));
    EXPECT_EQ(0, host.Count(kHostAddTransparentArea)) << "opaque: no off-screen pass";

    for (int state : {0, 2}) {  // AlphaBlend, then the bitmap fallback
        // Without this, red would be mixed over the red of the fill before, and a half blend could
        // not be told from an opaque one.
        canvas.Clear();
        SetAlphaBlendState(state);
        FillRegionTransparent(canvas.dc(), region, RGB(255, 0, 0), 50);
        EXPECT_TRUE(Near(RGB(255, 127, 127), canvas.Pixel(30, 30), 2)) << state << " " << std::hex << canvas.Pixel(30, 30);
        EXPECT_EQ(kWhite, canvas.Pixel(5, 5));
        EXPECT_EQ(kWhite, canvas.Pixel(55, 30)) << "outside the region";
    }
    EXPECT_EQ(2, GetAlphaBlendState());
    SetAlphaBlendState(0);
    // Only the fill that AlphaBlend did not take asks for the off-screen
    // printing pass.
    const HostRequest* report = host.Last(kHostAddTransparentArea);
    ASSERT_NE(nullptr, report);
    const RECT* area = reinterpret_cast<const RECT*>(report->p);
    (void)area;  // the region's bounds, alive only during the call
    EXPECT_EQ(1, host.Count(kHostAddTransparentArea));
}

// A target that cannot be read back (a metafile, as printing to a file or
// the clipboard's pictures record it) gets the colour mixed over what it
// holds: played back, the red under a half-transparent blue shows through.
TEST(FillPainting, TransparencyOnAMetafileMixesOverWhatItHolds) {
    RecordingHost host;
    HDC screen = GetDC(nullptr);
    // The frame is in hundredths of a millimetre, while GetDeviceCaps gives the screen size in
    // whole millimetres. For a screen 480 mm and 1920 pixels wide, 100 pixels are 100 x 480 x 100
    // / 1920 = 2500, or 25 mm. Multiplying first matters, as 480 / 1920 in integers would be 0.
    const RECT frame = {0, 0, 100 * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES),
                        100 * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES)};
    ReleaseDC(nullptr, screen);
    HDC recording = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    ASSERT_NE(nullptr, recording);
    DeviceContext* dc = GetDeviceContextForHDC(nullptr, recording, kDCPrinterLike);
    ASSERT_NE(nullptr, dc);
    SetLogicalScale(dc, 96, 96, nullptr);
    SetDeviceScale(dc, 96, 96, nullptr);
    ShapeRegion under, over;
    RectRegion(&under, 0, 0, 99, 99);
    RectRegion(&over, 20, 20, 60, 60);
    FillRegionTransparent(dc, under, RGB(255, 0, 0), 0);
    FillRegionTransparent(dc, over, RGB(0, 0, 255), 50);
    EXPECT_EQ(0, host.Count(kHostAddTransparentArea)) << "the metafile records the blend: no off-screen pass";
    // The device context works on the recording handle, which CloseEnhMetaFile makes invalid, so
    // it has to go first.
    DeleteDeviceContext(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(recording);
    ASSERT_NE(nullptr, metafile);
    GraphicsCanvas canvas(100, 100, 96, 96);
    // The frame was made 100 pixels wide and high, so playing into 100 x 100 puts recorded points
    // back on their own coordinates. Point (40, 40) lies under both fills, (80, 80) under the red
    // one alone.
    const RECT all = {0, 0, 100, 100};
    PlayEnhMetaFile(canvas.hdc(), metafile, &all);
    DeleteEnhMetaFile(metafile);
    EXPECT_TRUE(Near(RGB(127, 0, 127), canvas.Pixel(40, 40), 8)) << std::hex << canvas.Pixel(40, 40);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(80, 80));
}

// The region runs from 10 to 270, so its centre line is at (10 + 270) / 2 = 140; the ramp reaches
// white there and returns to black on the right.
TEST(FillPainting, LinearGradientRunsFromTheEdgesToTheCentreLine) {
    RecordingHost host;
    GraphicsCanvas canvas(300, 60, 96, 96);
    ShapeRegion region;
    RectRegion(&region, 10, 10, 270, 50);
    const FillAttributes fill = Gradient(kFillLinear, RGB(0, 0, 0), RGB(255, 255, 255));
    PaintFill(canvas.dc(), region, fill, nullptr, nullptr, 0);
    EXPECT_TRUE(Near(RGB(0, 0, 0), canvas.Pixel(11, 30), 4));
    EXPECT_TRUE(Near(RGB(255, 255, 255), canvas.Pixel(140, 30), 4));
    EXPECT_TRUE(Near(RGB(0, 0, 0), canvas.Pixel(269, 30), 4));
    std::set<COLORREF> greys;
    for (int x = 10; x <= 140; ++x) greys.insert(canvas.Pixel(x, 30));
    EXPECT_GE(greys.size(), 100u) << "about 130 bands of the ramp";
    EXPECT_EQ(kWhite, canvas.Pixel(5, 30)) << "clipped to the region";

    // Two equal colours paint only the main colour.
    GraphicsCanvas flat(100, 60, 96, 96);
    ShapeRegion r2;
    RectRegion(&r2, 10, 10, 90, 50);
    PaintFill(flat.dc(), r2, Gradient(kFillLinear, RGB(0, 0, 200), RGB(0, 0, 200)), nullptr, nullptr, 0);
    EXPECT_EQ(RGB(0, 0, 200), flat.Pixel(50, 30));
}

// The triangle has its tip at (60, 10) and its base at y = 110. At y = 108 it spans 11 to 109, so
// (15, 108) is inside, near a corner. At y = 20 it spans 55 to 65, so (15, 20) lies in the object
// rectangle but outside the region and must stay white.
TEST(FillPainting, CentredKindsEndOnTheSecondColourAtTheCentre) {
    RecordingHost host;
    for (int kind : {kFillRectangular, kFillElliptical, kFillShape, kFillOutline, kFillAngular}) {
        GraphicsCanvas canvas(120, 120, 96, 96);
        ShapePath path;
        path.MoveTo(60, 10);
        path.LineTo(110, 110);
        path.LineTo(10, 110);
        path.CloseFigure();
        ShapeRegion region;
        region.SetPolygons(path.count, path.points, path.kinds);
        const RECT object = {10, 10, 110, 110};
        PaintFill(canvas.dc(), region, Gradient(kind, RGB(255, 0, 0), RGB(0, 0, 255)), &object, &path, 0);
        EXPECT_NE(kWhite, canvas.Pixel(60, 60)) << kind;
        if (kind == kFillAngular) continue;  // its ramp runs round the centre
        EXPECT_TRUE(Near(RGB(0, 0, 255), canvas.Pixel(60, 60), 40)) << kind << std::hex << " " << canvas.Pixel(60, 60);
        // The outline kind at its own size fills its own outline last.
        if (kind != kFillOutline) {
            EXPECT_TRUE(Near(RGB(255, 0, 0), canvas.Pixel(15, 108), 60)) << kind << std::hex << " " << canvas.Pixel(15, 108);
        }
        EXPECT_EQ(kWhite, canvas.Pixel(15, 20)) << kind;
    }
}

TEST(FillPainting, PatternAndPictureFillsAndAMissingPicture) {
    GraphicsCanvas canvas(100, 100, 96, 96);
    ShapeRegion region;
    RectRegion(&region, 0, 0, 99, 99);
    FillAttributes fill = Gradient(kFillPattern, RGB(255, 0, 0), RGB(0, 0, 255));
    std::memcpy(fill.pictureId, GetBuiltInPatternID(20), 16);
    PaintFill(canvas.dc(), region, fill, nullptr, nullptr, 0);
    std::set<COLORREF> seen;
    for (int x = 0; x < 32; ++x) seen.insert(canvas.Pixel(x, 40));
    EXPECT_EQ(1u, seen.count(RGB(255, 0, 0)));
    EXPECT_EQ(1u, seen.count(RGB(0, 0, 255)));

    fill.kind = kFillPicture;
    std::memset(fill.pictureId, 0x5A, 16);  // in no store
    // Removes the pattern, so that the comparison below cannot be met by pixels left over from it.
    canvas.Clear();
    PaintFill(canvas.dc(), region, fill, nullptr, nullptr, 0);
    GraphicsCanvas stand(10, 10, 96, 96);
    const RECT all = {0, 0, 10, 10};
    // The stock brush is painted on a canvas of its own and the two pixels are compared, so the
    // test does not fix a colour for it.
    FillLogicalRect(stand.dc(), &all, GetStockBrush(15));
    EXPECT_EQ(stand.Pixel(5, 5), canvas.Pixel(50, 50)) << "the stand-in brush for a missing picture";
}

TEST(FillPainting, PathPolygonsAreDrawnFigureByFigure) {
    GraphicsCanvas canvas(100, 50, 96, 96);
    ShapePath path;
    path.MoveTo(5, 5);
    path.LineTo(40, 5);
    path.LineTo(40, 40);
    path.LineTo(5, 40);
    path.CloseFigure();
    path.MoveTo(60, 5);
    path.LineTo(95, 5);
    path.LineTo(95, 40);
    path.LineTo(60, 40);
    path.CloseFigure();
    BrushObject* brush = CreateBrush(kBrushSolid, RGB(0, 128, 0), 0, 0);
    DrawPathPolygons(canvas.dc(), path, GetStockPen(38), brush);
    // The brush was created here and must be destroyed here; the stock pen is only borrowed.
    DestroyBrush(brush);
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(20, 20));
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(80, 20));
    EXPECT_EQ(kWhite, canvas.Pixel(50, 20)) << "no polygon joins the figures";
}

}  // namespace
