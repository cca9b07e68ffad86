// Sheets of every fill and line kind for a person to look at; the tests
// check only that each cell was painted.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>

#include "drawing/objects/object_geometry.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/selection_handles.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"
#include "pictures/picture_record.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

// The colour of untouched canvas, against which Painted measures.
constexpr COLORREF kWhite = RGB(255, 255, 255);

void Label(GraphicsCanvas& canvas, int x, int y, const wchar_t* text) {
    SetBkMode(canvas.hdc(), TRANSPARENT);
    SetTextColor(canvas.hdc(), 0);
    TextOutW(canvas.hdc(), x, y, text, int(wcslen(text)));
}

// Ten corners lie 36 degrees apart, beginning straight up. Those with an odd index sit at two
// fifths of the radius: for r = 42 that is 84 / 5, or 16 in whole numbers. The radius must come
// first in that product, since 2 / 5 alone would be 0.
void Star(ShapePath* path, int cx, int cy, int r) {
    for (int i = 0; i < 10; ++i) {
        const double a = -3.14159265359 / 2 + i * 3.14159265359 / 5;
        const int rr = i % 2 ? r * 2 / 5 : r;
        const int x = cx + int(std::cos(a) * rr), y = cy + int(std::sin(a) * rr);
        if (i == 0)
            path->MoveTo(x, y);
        else
            path->LineTo(x, y);
    }
    path->CloseFigure();
}

void Box(ShapePath* path, const RECT& r) {
    path->MoveTo(r.left, r.top);
    path->LineTo(r.right, r.top);
    path->LineTo(r.right, r.bottom);
    path->LineTo(r.left, r.bottom);
    path->CloseFigure();
}

// True as soon as one pixel in the rectangle is not white. It tells that something was drawn
// there, not that it looks right.
bool Painted(const GraphicsCanvas& canvas, const RECT& r) {
    return canvas.CountPixels(r, kWhite) < (r.right - r.left) * (r.bottom - r.top);
}

TEST(DrawingSheets, EveryFillKind) {
    RecordingHost host;
    // Five columns of 130 and three rows of 120, with 10 pixels of margin on each side: 670 by
    // 380.
    GraphicsCanvas canvas(5 * 130 + 20, 3 * 120 + 20, 96, 96);
    struct Cell {
        const wchar_t* name;
        FillAttributes fill;
        bool star;
    };
    // The defaults are set first, so each cell states only what makes it different.
    auto base = [](int kind, COLORREF a, COLORREF b) {
        FillAttributes f;
        InitFillAttributes(&f);
        f.kind = kind;
        f.color = a;
        f.color2 = b;
        return f;
    };
    // The array is exactly as large as the grid, 5 by 3. One more cell needs a larger array and
    // another row on the canvas.
    Cell cells[15];
    int n = 0;
    cells[n++] = {L"solid", base(kFillSolid, RGB(40, 120, 220), 0), false};
    FillAttributes half = base(kFillSolid, RGB(220, 30, 30), 0);
    half.transparency = 50;
    cells[n++] = {L"solid 50 %", half, false};
    FillAttributes pattern = base(kFillPattern, RGB(0, 100, 0), RGB(230, 230, 120));
    // The picture is named by a 16-byte id, which is copied into the fill.
    std::memcpy(pattern.pictureId, GetBuiltInPatternID(20), 16);
    cells[n++] = {L"pattern", pattern, false};
    FillAttributes picture = base(kFillPicture, 0, 0);
    std::memcpy(picture.pictureId, GetBuiltInPatternID(33), 16);
    picture.pictureMode = 0;
    cells[n++] = {L"picture tiled", picture, false};
    cells[n++] = {L"linear 0", base(kFillLinear, RGB(0, 0, 120), RGB(255, 255, 255)), false};
    FillAttributes slanted = base(kFillLinear, RGB(120, 0, 0), RGB(255, 230, 0));
    slanted.angle = 45;
    cells[n++] = {L"linear 45", slanted, false};
    FillAttributes oneSided = base(kFillLinear, RGB(0, 80, 0), RGB(220, 255, 220));
    oneSided.centerX = -100;
    cells[n++] = {L"linear edge", oneSided, false};
    cells[n++] = {L"rectangular", base(kFillRectangular, RGB(80, 0, 80), RGB(255, 220, 255)), false};
    cells[n++] = {L"angular", base(kFillAngular, RGB(0, 0, 0), RGB(255, 255, 255)), false};
    cells[n++] = {L"elliptical", base(kFillElliptical, RGB(0, 60, 120), RGB(255, 255, 200)), false};
    cells[n++] = {L"shape", base(kFillShape, RGB(200, 80, 0), RGB(255, 255, 255)), true};
    cells[n++] = {L"outline", base(kFillOutline, RGB(0, 0, 160), RGB(255, 255, 255)), true};
    FillAttributes stops = base(kFillLinear, RGB(255, 0, 0), RGB(0, 0, 255));
    stops.mirrored = 1;
    // One stop is in use, green at 50, between the red start and the blue end.
    stops.stopCount = 1;
    stops.stops[0] = {50, RGB(0, 200, 0)};
    cells[n++] = {L"mirrored, stop", stops, false};
    FillAttributes spread = base(kFillLinear, RGB(0, 0, 0), RGB(255, 255, 255));
    spread.gradientSpread = 200;
    cells[n++] = {L"spread 200", spread, false};
    FillAttributes steps = base(kFillElliptical, RGB(0, 0, 0), RGB(255, 255, 255));
    steps.autoSteps = 0;
    steps.stepCount = 6;
    cells[n++] = {L"6 steps", steps, false};

    for (int i = 0; i < n; ++i) {
        // Cells run left to right, then down: i = 7 is column 2 of row 1, at x = 270 and y = 130.
        const int x = 10 + (i % 5) * 130, y = 10 + (i / 5) * 120;
        const RECT object = {x, y, x + 110, y + 80};
        // Goes by position in the array: index 1 is the half transparent fill, so a cell inserted
        // before it would get the checker instead.
        if (i == 1) {  // a checker under the transparent fill
            for (int cy = 0; cy < 80; cy += 10)
                for (int cx = 0; cx < 110; cx += 10)
                    if ((cx + cy) / 10 % 2) {
                        RECT c = {x + cx, y + cy, x + cx + 10, y + cy + 10};
                        FillRect(canvas.hdc(), &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                    }
        }
        ShapePath path;
        if (cells[i].star)
            Star(&path, x + 55, y + 42, cells[i].fill.kind == kFillOutline ? 30 : 42);
        else
            Box(&path, object);
        // The region is built from the same path that goes to PaintFill, so the area filled and
        // the outline given along with it agree.
        ShapeRegion region;
        region.SetPolygons(path.count, path.points, path.kinds);
        PaintFill(canvas.dc(), region, cells[i].fill, &object, &path, 0);
        Label(canvas, x, y + 84, cells[i].name);
        // Samples 30 by 20 pixels near the middle of the cell, clear of the label below.
        EXPECT_TRUE(Painted(canvas, {x + 40, y + 30, x + 70, y + 50})) << i;
    }
    EXPECT_TRUE(canvas.SavePng(L"drawing-fills.png"));
}

TEST(DrawingSheets, EveryLineKind) {
    RecordingHost host;
    // Document units at 96 dpi; the strokes in pixels inside a pixel
    // mapping, as the shape painter does.
    GraphicsCanvas canvas(900, 560);
    // Has to be measured before the pixel mapping starts, while document units still apply. With
    // 12 units to a pixel, 1000 units give 83 pixels and a scale of 0.083; measuring a long
    // stretch keeps the rounding error small.
    const double scale = LogicalToDeviceWidth(canvas.dc(), 1000) / 1000.0;
    PixelMappingScope scope(canvas.dc());
    auto line = [](int32_t width) {
        LineAttributes l;
        InitLineAttributes(&l);
        l.width = width;
        return l;
    };
    // Dash styles 0..9 at one pixel and at three.
    for (int style = 0; style <= 9; ++style) {
        const int y = 20 + style * 18;
        // The left column has 12 units, one pixel, from x = 80 to 260; the right one has 36 units,
        // three pixels, 200 pixels further on.
        for (int k = 0; k < 2; ++k) {
            LineAttributes l = line(k ? 36 : 12);
            l.dashStyle = style;
            l.color = k ? RGB(0, 0, 160) : 0;
            ShapePath path;
            path.MoveTo(80 + k * 200, y);
            path.LineTo(260 + k * 200, y);
            StrokePath(canvas.dc(), path, l, scale);
        }
        Label(canvas, 10, y - 8, (L"dash " + std::to_wstring(style)).c_str());
    }
    // Compound lines: two and three lines with their relative widths.
    const int32_t counts[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        // 300 units are about 25 pixels, wide enough to show the separate lines and how they turn
        // the corner.
        LineAttributes l = line(300);
        l.lineCount = counts[i];
        // All three widths are filled in each time; lineCount says how many lines there are.
        l.lineWidths[0] = 3, l.lineWidths[1] = 1, l.lineWidths[2] = 2;
        l.color = RGB(120, 60, 0);
        ShapePath path;
        path.MoveTo(500, 30 + i * 50);
        path.LineTo(680, 30 + i * 50);
        path.LineTo(720, 60 + i * 50);
        StrokePath(canvas.dc(), path, l, scale);
        Label(canvas, 730, 22 + i * 50, (std::to_wstring(counts[i]) + L" lines").c_str());
    }
    // Arrowheads 1..14 at both ends, thick and hairline.
    for (int kind = 1; kind <= 14; ++kind) {
        // Seven kinds to a column: kind 8 starts the second one, at y = 220 and x = 460.
        const int y = 220 + (kind - 1) % 7 * 45, x = 40 + (kind - 1) / 7 * 420;
        for (int k = 0; k < 2; ++k) {
            // 60 units are about 5 pixels, while 1 unit is far less than a pixel and gives the
            // hairline.
            LineAttributes l = line(k ? 1 : 60);
            l.startArrow = kind;
            l.endArrow = kind;
            l.color = k ? RGB(160, 0, 0) : 0;
            ShapePath path;
            path.MoveTo(x + k * 190, y);
            // The line drops by 10 pixels, so the heads have to be turned to its direction.
            path.LineTo(x + 150 + k * 190, y + 10);
            StrokePath(canvas.dc(), path, l, scale);
        }
        Label(canvas, x + 350, y - 8, (L"arrow " + std::to_wstring(kind)).c_str());
    }
    // Feedback and handles.
    const RECT xorBox = {500, 180, 600, 200}, dotted = {620, 180, 720, 200};
    // Both rectangles are in pixels, so they are drawn while the pixel mapping is still on.
    DrawXorRect(canvas.dc(), xorBox, RGB(255, 0, 0), PS_SOLID);
    DrawDottedRect(canvas.dc(), dotted, 0, RGB(255, 255, 0));
    // The handles below are placed in document units, so the pixel mapping has to end first: 9000
    // and 2400 units are about 750 and 200 pixels, and the step of 300 is about 25.
    scope.Leave();
    // Only handle kind 2 is given a geometry; the others get null.
    const ObjectGeometry g = {0, 9000, 10800, 2400, 3600, 0.5, 0, 0};
    for (int kind = 0; kind <= 7; ++kind)
        DrawHandle(canvas.dc(), kind, 9000 + kind * 300, 2400 + (kind == 2 ? 0 : 0), kind == 2 ? &g : nullptr, 2);
    // Covers the thin line of dash style 0 at y = 20; the other strokes are left to the eye.
    EXPECT_TRUE(Painted(canvas, {80, 15, 260, 25}));
    EXPECT_TRUE(canvas.SavePng(L"drawing-lines.png"));
}

}  // namespace
