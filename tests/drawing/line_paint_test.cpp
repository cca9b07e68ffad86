#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "drawing/render/line_paint.h"
#include "drawing/render/selection_handles.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

LineAttributes Line(int32_t width) {
    LineAttributes line;
    InitLineAttributes(&line);
    line.width = width;
    return line;
}

std::string Row(const GraphicsCanvas& canvas, int y, int from, int to) {
    std::string s;
    for (int x = from; x < to; ++x) s += canvas.Pixel(x, y) == kWhite ? '.' : '#';
    return s;
}

TEST(LinePainting, DashStyleOneAtOnePixelRunsTwoOnFourOff) {
    GraphicsCanvas canvas(80, 20, 96, 96);
    ShapePath path;
    path.MoveTo(10, 10);
    path.LineTo(40, 10);
    StrokeSegments(canvas.dc(), path, 1, kBlack, GetDashPattern(1));
    EXPECT_EQ("##....##....##....##....##....", Row(canvas, 10, 10, 40));
    EXPECT_EQ(nullptr, GetDashPattern(0));
    EXPECT_EQ(nullptr, GetDashPattern(10));
    // The pattern goes on round a corner of the figure.
    canvas.Clear();
    ShapePath corner;
    corner.MoveTo(10, 10);
    corner.LineTo(13, 10);
    corner.LineTo(13, 18);
    StrokeSegments(canvas.dc(), corner, 1, kBlack, GetDashPattern(1));
    EXPECT_EQ("##..", Row(canvas, 10, 10, 14));
}

TEST(LinePainting, CompoundLinesLieApartOnBothSidesOfThePath) {
    GraphicsCanvas canvas(200, 100, 96, 96);
    ShapePath path;
    path.MoveTo(20, 50);
    path.LineTo(180, 50);
    LineAttributes line = Line(12);
    line.lineCount = 2;
    StrokePath(canvas.dc(), path, line, 1.0);  // w = 12, k = 4: centre lines 4 below and 4 above
    EXPECT_EQ(kBlack, canvas.Pixel(100, 54));
    EXPECT_EQ(kBlack, canvas.Pixel(100, 46));
    EXPECT_EQ(kWhite, canvas.Pixel(100, 50)) << "the gap";
    EXPECT_EQ(kWhite, canvas.Pixel(100, 58));

    // Too thin to show two lines apart: one stroke along the path.
    canvas.Clear();
    LineAttributes thin = Line(2);
    thin.lineCount = 2;
    StrokePath(canvas.dc(), path, thin, 1.0);
    EXPECT_NE(kWhite, canvas.Pixel(100, 50));
    EXPECT_EQ(kWhite, canvas.Pixel(100, 54));
    // A count past three strokes one line instead of dividing by nothing.
    canvas.Clear();
    LineAttributes four = Line(12);
    four.lineCount = 4;
    StrokePath(canvas.dc(), path, four, 1.0);
    EXPECT_EQ(kBlack, canvas.Pixel(100, 50));
}

TEST(LinePainting, ArrowheadsOnOpenFiguresOnly) {
    RecordingHost host;
    // Document units at 96 dpi: the painter's path is in pixels inside a
    // pixel mapping, the widths in document units at 0.08 pixels each.
    GraphicsCanvas canvas(300, 200);
    const double scale = LogicalToDeviceWidth(canvas.dc(), 1000) / 1000.0;
    ASSERT_DOUBLE_EQ(0.08, scale);
    LineAttributes line = Line(120);  // about 10 pixels
    line.startArrow = kArrowTriangle;
    line.endArrow = kArrowTriangle;
    {
        PixelMappingScope scope(canvas.dc());
        ShapePath open;
        open.MoveTo(60, 50);
        open.LineTo(240, 50);
        StrokePath(canvas.dc(), open, line, scale);
        ShapePath closed;
        closed.MoveTo(60, 120);
        closed.LineTo(240, 120);
        closed.LineTo(240, 180);
        closed.CloseFigure();
        StrokePath(canvas.dc(), closed, line, scale);
    }
    // Base 324 x 0.08 = 25 pixels: the heads stand out across the line
    // (10 pixels wide) at both ends.
    EXPECT_EQ(kBlack, canvas.Pixel(70, 50 - 7));
    EXPECT_EQ(kBlack, canvas.Pixel(70, 50 + 7));
    EXPECT_EQ(kBlack, canvas.Pixel(230, 50 + 7));
    EXPECT_EQ(kWhite, canvas.Pixel(150, 50 - 7)) << "no head in the middle";
    EXPECT_EQ(kWhite, canvas.Pixel(70, 120 - 7)) << "a closed figure has no heads";
    canvas.SavePng(L"drawing-arrowheads.png");
}

TEST(LinePainting, ArrowheadRegionsFollowTheirTable) {
    // A square of length and width 20 pointing right from (100, 100).
    ShapeRegion* square = BuildArrowHead(kArrowSquare, 100, 100, 130, 100, 20, 20, false);
    ASSERT_NE(nullptr, square);
    RECT b;
    ASSERT_EQ(1, square->GetBounds(&b));
    EXPECT_EQ(93, b.left);
    EXPECT_EQ(93, b.top);
    EXPECT_EQ(107, b.right);
    EXPECT_EQ(107, b.bottom);
    DeletingDestroy(square);
    EXPECT_EQ(nullptr, BuildArrowHead(kArrowNone, 0, 0, 1, 0, 20, 20, false));
    ShapeRegion* unknown = BuildArrowHead(15, 0, 0, 1, 0, 20, 20, false);
    ASSERT_NE(nullptr, unknown);
    EXPECT_EQ(0, unknown->GetBounds(nullptr));
    DeletingDestroy(unknown);
    // The hairline triangle ends at the tip; the thick one passes it.
    ShapeRegion* hair = BuildArrowHead(kArrowTriangle, 100, 100, 100, 200, 40, 40, true);
    ShapeRegion* thick = BuildArrowHead(kArrowTriangle, 100, 100, 100, 200, 40, 40, false);
    EXPECT_EQ(100, hair->bounds.top);
    EXPECT_EQ(90, thick->bounds.top);
    DeletingDestroy(hair);
    DeletingDestroy(thick);
    // The cross is solid where its bars cross.
    ShapeRegion* cross = BuildArrowHead(kArrowCross, 100, 100, 200, 100, 100, 100, false);
    EXPECT_EQ(1, cross->ContainsPoint(100, 100));
    DeletingDestroy(cross);
}

TEST(LinePainting, XorFeedbackGoesAwayWhenDrawnTwice) {
    GraphicsCanvas canvas(60, 60, 96, 96);
    canvas.Clear(RGB(10, 200, 30));
    const RECT r = {10, 10, 50, 50};
    DrawXorRect(canvas.dc(), r, RGB(255, 0, 0), PS_SOLID);
    EXPECT_NE(RGB(10, 200, 30), canvas.Pixel(30, 10));
    DrawXorRect(canvas.dc(), r, RGB(255, 0, 0), PS_SOLID);
    EXPECT_EQ(RGB(10, 200, 30), canvas.Pixel(30, 10));
    EXPECT_EQ(RGB(10, 200, 30), canvas.Pixel(50, 30));
    EXPECT_EQ(R2_COPYPEN, GetROP2(canvas.hdc())) << "the raster operation is put back";

    canvas.Clear();
    DrawDottedRect(canvas.dc(), r, kBlack, RGB(255, 255, 0));
    int dots = 0, gaps = 0;
    for (int x = 10; x < 50; ++x) {
        dots += canvas.Pixel(x, 10) == kBlack;
        gaps += canvas.Pixel(x, 10) == RGB(255, 255, 0);
    }
    EXPECT_GT(dots, 5);
    EXPECT_GT(gaps, 5) << "the gaps take the back colour";
}

}  // namespace
