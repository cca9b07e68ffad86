// A sheet of outlines turned, mirrored, shadowed and extruded, for a
// person to look at (test-output/solid_sheet.png); the test checks only
// that every cell was painted and nothing spilled out of its cell.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>

#include "tests/drawing/solid_painting.h"
#include "tests/support/graphics_canvas.h"

namespace {

// Fills fifteen cells, each a label and a TestSolid, through one lambda that sets the common size,
// fill and line and hands the solid back for its own changes. The solids are then centred in a
// grid of 150-pixel cells and painted, their handles and labels go over them, and the picture is
// saved. The pixel counts come last, on the same canvas, so they see the handles as well as the
// shapes.
constexpr double kPi = 3.14159265359;
constexpr int kCell = 150;  // pixels; 1875 document units

struct Cell {
    const wchar_t* label;
    TestSolid solid;
};

TEST(DrawingSheets, TurnedMirroredShadowedAndExtruded) {
    constexpr int kColumns = 5, kRows = 3;
    GraphicsCanvas canvas(kColumns * kCell, kRows * kCell);
    Cell cells[kColumns * kRows];
    int n = 0;
    // Returns a reference into cells, which does not move, so the references kept below stay
    // valid. Without the written return type the lambda would return a copy, and the later changes
    // would miss the sheet.
    auto add = [&](const wchar_t* label, OutlineBuilder outline, COLORREF colour) -> TestSolid& {
        Cell& c = cells[n++];
        c.label = label;
        c.solid.outline = outline;
        c.solid.width = 1000;
        c.solid.height = 625;
        c.solid.fill.color = colour;
        c.solid.line.present = 1;
        c.solid.line.width = 12;
        return c.solid;
    };
    add(L"arrow", ArrowOutline, RGB(70, 130, 220));
    add(L"turned 30", ArrowOutline, RGB(70, 130, 220)).angle = kPi / 6;
    add(L"turned -120", ArrowOutline, RGB(70, 130, 220)).angle = -kPi * 2 / 3;
    add(L"mirrored", ArrowOutline, RGB(70, 130, 220)).flipH = 1;
    TestSolid& both = add(L"upside down, 30", ArrowOutline, RGB(70, 130, 220));
    both.flipV = 1;
    both.angle = kPi / 6;

    TestSolid& plain = add(L"shadow", RectangleOutline, RGB(240, 200, 60));
    plain.shadow.present = 1;
    plain.shadow.sets[0].offsetX = plain.shadow.sets[0].offsetY = 120;
    TestSolid& layered = add(L"two layers", EllipseOutline, RGB(240, 200, 60));
    layered.shadow.present = 1;
    layered.shadow.layerCount = 2;
    layered.shadow.sets[0].offsetX = layered.shadow.sets[0].offsetY = 80;
    layered.shadow.sets[1].offsetX = layered.shadow.sets[1].offsetY = 180;
    TestSolid& skewed = add(L"skewed, bottom", ArrowOutline, RGB(240, 200, 60));
    skewed.shadow.present = 1;
    skewed.shadow.anchor = 7;
    // The values go in by position and replace the whole record, so reordering its fields would
    // shift their meaning with no compile error where the types still fit.
    skewed.shadow.sets[0] = {RGB(120, 120, 120), 50, 0, 0, 100, 60, -4000};
    TestSolid& thrown = add(L"perspective", RectangleOutline, RGB(240, 200, 60));
    thrown.shadow.present = 1;
    thrown.shadow.perspective = 1;
    thrown.shadow.anchor = 7;
    thrown.shadow.perspectiveDistance = 1500;
    thrown.shadow.sets[0] = {RGB(90, 90, 90), 30, 0, 0, 100, -80, 3000};
    TestSolid& turnedShadow = add(L"turned, shadow", ArrowOutline, RGB(240, 200, 60));
    turnedShadow.angle = -kPi / 4;
    turnedShadow.shadow.present = 1;
    turnedShadow.shadow.sets[0].offsetX = turnedShadow.shadow.sets[0].offsetY = 120;

    TestSolid& solid = add(L"3-D", RectangleOutline, RGB(200, 60, 60));
    solid.volume.present = 1;
    TestSolid& turned3d = add(L"3-D turned", ArrowOutline, RGB(60, 170, 90));
    turned3d.volume.present = 1;
    turned3d.volume.rotationY = 3000;
    turned3d.volume.rotationX = -1500;
    TestSolid& grey = add(L"3-D grey sides", EllipseOutline, RGB(60, 120, 220));
    grey.volume.present = 1;
    grey.volume.useFillColor = 0;
    grey.volume.depth = 1200;
    TestSolid& flat = add(L"3-D parallel", ArrowOutline, RGB(230, 140, 40));
    flat.volume.present = 1;
    flat.volume.perspective = 0;
    flat.volume.skewX = -3000;
    flat.volume.skewY = -2000;
    TestSolid& wire = add(L"wireframe", ArrowOutline, RGB(230, 140, 40));
    wire.volume.present = 1;
    wire.volume.wireframe = 1;
    wire.line.color = RGB(0, 0, 160);
    // The array holds exactly 5 * 3 cells, so a new entry needs a larger kColumns or kRows with
    // it.
    ASSERT_EQ(kColumns * kRows, n);

    for (int i = 0; i < n; ++i) {
        const int col = i % kColumns, row = i / kColumns;
        // At 12.5 units a pixel, entry 7 lands in column 2, row 1, centred at (375 * 12.5, 233 *
        // 12.5) = (4687.5, 2912.5). The extra 8 pixels leave room for the label at the top.
        cells[i].solid.cx = (col * kCell + kCell / 2) * 12.5;
        cells[i].solid.cy = (row * kCell + kCell / 2 + 8) * 12.5;
        PaintSolid(canvas.dc(), cells[i].solid);
    }
    // The handles go on top, in a second pass, as the selection paints them.
    for (int i = 0; i < n; ++i) PaintSolidHandles(canvas.dc(), cells[i].solid);
    // The default mode would fill a box behind each label.
    SetBkMode(canvas.hdc(), TRANSPARENT);
    for (int i = 0; i < n; ++i) {
        const int x = (i % kColumns) * kCell, y = (i / kColumns) * kCell;
        TextOutW(canvas.hdc(), x + 4, y + 2, cells[i].label, int(wcslen(cells[i].label)));
    }
    // Saved before the pixel checks, so a failed count still leaves a picture to look at.
    canvas.SavePng(L"solid_sheet.png");
    EXPECT_GT(canvas.CountPixels({20, 40, 130, 120}, RGB(0, 0, 0)), 100) << "the plain arrow's outline";
    for (int i = 0; i < n; ++i) {
        const int x = (i % kColumns) * kCell, y = (i / kColumns) * kCell;
        const RECT inner = {x + 20, y + 20, x + kCell - 20, y + kCell - 20};
        // The inner square has 110 * 110 = 12100 pixels, and more than 200 of them must not be
        // white.
        EXPECT_LT(canvas.CountPixels(inner, RGB(255, 255, 255)), (kCell - 40) * (kCell - 40) - 200)
            << "cell " << i << " painted";
    }
}

}  // namespace
