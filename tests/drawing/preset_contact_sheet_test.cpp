// Contact sheets of every preset type code for a person to look at: each
// row shows a type, painted as a view paints it, on a square and on a wide frame at its default adjusts,
// then with every adjust at the low and at the high end of its range; red
// squares mark the handles, the blue dotted box the text rectangle, green
// crosses the connection sites. The tests check that each cell was painted.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drawing/host/tracking_records.h"
#include "drawing/render/attribute_records.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/line_paint.h"
#include "tests/drawing/preset_test_support.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr int kCell = 120;
constexpr int kLabel = 44;
constexpr int kColumns = 4;
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The canvas shows 1200 document units an inch at 96 pixels an inch.
constexpr double kUnitsPerPixel = 12.5;

void Mark(GraphicsCanvas& canvas, int x, int y, COLORREF colour, bool cross) {
    HDC hdc = canvas.hdc();
    if (cross) {
        for (int d = -3; d <= 3; ++d) {
            SetPixel(hdc, x + d, y + d, colour);
            SetPixel(hdc, x + d, y - d, colour);
        }
        return;
    }
    RECT r = {x - 3, y - 3, x + 4, y + 4};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// Paints the shape as a view paints it (its frame set to the cell's pixels
// in document units), then marks its handles, text rectangle and sites.
void PaintCell(GraphicsCanvas& canvas, Shape& shape, const RECT& frame) {
    const RECT page = {LONG(frame.left * kUnitsPerPixel), LONG(frame.top * kUnitsPerPixel),
                       LONG(frame.right * kUnitsPerPixel), LONG(frame.bottom * kUnitsPerPixel)};
    shape.SetBounds(page);
    ObjectPaintRequest request;
    InitPaintRequest(&request, canvas.dc(), nullptr, 1, kPaintInFront | kPaintBehind, 0, nullptr);
    shape.Draw(request);
    // The text rectangle in the object's own square; handles and sites as
    // the selection shows them, in document units.
    CoordinateMapping* plain = shape.MakeTransform(0, 0);
    double rect[4] = {-1, -1, 1, 1};
    shape.GetTextRect(rect);
    double l = std::min(rect[0], rect[2]), t = std::min(rect[1], rect[3]);
    double r = std::max(rect[0], rect[2]), b = std::max(rect[1], rect[3]);
    plain->Apply(&l, &t);
    plain->Apply(&r, &b);
    delete plain;
    DrawDottedRect(canvas.dc(), {LONG(l), LONG(t), LONG(r), LONG(b)}, RGB(0, 0, 255), kWhite);
    auto pixel = [](LONG v) { return int(v / kUnitsPerPixel); };
    POINT p;
    for (int i = 0; i < 20 && shape.GetConnectionSite(i, &p, nullptr); ++i)
        Mark(canvas, pixel(p.x), pixel(p.y), RGB(0, 160, 0), true);
    for (int i = 0; i < shape.GetHandleCount(); ++i) {
        shape.GetHandlePoint(i, &p);
        Mark(canvas, pixel(p.x), pixel(p.y), RGB(230, 0, 0), false);
    }
}

void Label(GraphicsCanvas& canvas, int x, int y, const std::wstring& text) {
    SetBkMode(canvas.hdc(), TRANSPARENT);
    SetTextColor(canvas.hdc(), 0);
    TextOutW(canvas.hdc(), x, y, text.c_str(), int(text.size()));
}

bool Painted(const GraphicsCanvas& canvas, const RECT& r) {
    return canvas.CountPixels(r, kWhite) < (r.right - r.left) * (r.bottom - r.top);
}

// One sheet: a row per type, 4 cells each.
void DrawSheet(const std::vector<int>& types, const wchar_t* name) {
    RecordingHost host;
    const int rowsPerColumn = (int(types.size()) + 1) / 2;
    GraphicsCanvas canvas(2 * (kLabel + kColumns * kCell) + 20, rowsPerColumn * kCell + 20);
    for (size_t n = 0; n < types.size(); ++n) {
        const int type = types[n];
        const int x0 = 10 + int(n / rowsPerColumn) * (kLabel + kColumns * kCell);
        const int y0 = 10 + int(n % rowsPerColumn) * kCell;
        Label(canvas, x0, y0 + kCell / 2 - 8, std::to_wstring(type));
        for (int column = 0; column < kColumns; ++column) {
            const bool wide = column == 1;
            const int w = wide ? 100 : 70, h = wide ? 50 : 70;
            PresetHolder shape = MakeResetPreset(type, w * 12, h * 12);
            ASSERT_TRUE(shape) << type;
            shape->fill.color = RGB(150, 190, 235);  // brackets and braces keep their own unfilled start
            shape->line.present = 1;
            shape->line.color = RGB(30, 40, 90);
            if (column >= 2)
                for (int i = 0; i < 10; ++i) shape->SetAdjust(i, column == 2 ? 0 : 1);
            const int cx = x0 + kLabel + column * kCell + kCell / 2, cy = y0 + kCell / 2;
            const RECT frame = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
            PaintCell(canvas, *shape, frame);
            const RECT cell = {cx - kCell / 2 + 2, cy - kCell / 2 + 2, cx + kCell / 2 - 2, cy + kCell / 2 - 2};
            EXPECT_TRUE(Painted(canvas, cell)) << type << " column " << column;
        }
    }
    EXPECT_TRUE(canvas.SavePng(name));
}

std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int t = first; t <= last; ++t) out.push_back(t);
    return out;
}

}  // namespace

TEST(PresetSheets, BasicShapes) { DrawSheet(Range(101, 131), L"presets-basic.png"); }
TEST(PresetSheets, BlockArrows) { DrawSheet(Range(200, 227), L"presets-arrows.png"); }
TEST(PresetSheets, Flowchart) { DrawSheet(Range(300, 328), L"presets-flowchart.png"); }
TEST(PresetSheets, StarsBannersAndFurtherShapes) {
    std::vector<int> types = Range(400, 415);
    for (int t = 600; t <= 603; ++t) types.push_back(t);
    DrawSheet(types, L"presets-stars-banners.png");
}
TEST(PresetSheets, CalloutsAndButtons) {
    std::vector<int> types = Range(500, 519);
    for (int t = 700; t <= 711; ++t) types.push_back(t);
    DrawSheet(types, L"presets-callouts-buttons.png");
}
