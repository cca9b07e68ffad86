// Tables and frames painted with real GDI, and a real window whose paint
// goes through the off-screen bitmap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/button_images.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "layout/pagination.h"
#include "layout/paint_flags.h"
#include "layout/paint_frames.h"
#include "layout/paint_pages.h"
#include "layout/paint_snap.h"
#include "layout/paint_tables.h"
#include "view/view_device_contexts.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/layout_fixtures.h"
#include "tests/support/paint_test_window.h"
#include "tests/support/png_writer.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "view/view_cursor.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

bool Inked(const GraphicsCanvas& c, int x, int y) { return c.Pixel(x, y) != kWhite; }

int FormatWith(Document* doc, int top, int bottom, int left, int right, int colour = 0, int width = 2) {
    ObjectFormat f;
    InitObjectFormat(&f);
    auto line = [&](BorderLine* l, int type) { *l = {uint8_t(type), 0, int16_t(width), 0, 0, int16_t(colour)}; };
    line(&f.borders.top, top);
    line(&f.borders.bottom, bottom);
    line(&f.borders.left, left);
    line(&f.borders.right, right);
    return FindOrAddObjectFormat(doc, &f);
}

// Rows of cells given by their widths, all rows 40 units high, one fragment.
struct TableFixture {
    LayoutFixture f;
    Table* table = nullptr;
    View* view = nullptr;
    TableFragment fragment{};
    explicit TableFixture(const std::vector<std::vector<int>>& rows) {
        table = NewTable(f.doc, int(rows.size()), int(rows[0].size()));
        for (size_t r = 0; r < rows.size(); ++r) {
            if (int(rows[r].size()) != table->rows[r].cellCount) AllocRowCells(f.doc, table, int(r), int(rows[r].size()));
            TableRow& row = table->rows[r];
            row.height = 40;
            int x = 0;
            for (size_t c = 0; c < rows[r].size(); ++c) {
                row.cells[c].x = int16_t(x);
                row.cells[c].width = int16_t(rows[r][c]);
                row.cells[c].flags = 0;
                row.cells[c].format = -1;
                x += rows[r][c];
            }
        }
        fragment = {0, int32_t(rows.size()), 0, 0, 0, 0};
        table->fragments = &fragment;
        table->fragmentCount = 1;
        view = NewView(f.doc);
        view->windowless = 1;
    }
    ~TableFixture() {
        table->fragments = nullptr;
        table->fragmentCount = 0;
        FreeTable(table);
        FreeView(view);
    }
    void SetAll(int format) {
        for (int r = 0; r < table->rowCount; ++r)
            for (int c = 0; c < table->rows[r].cellCount; ++c) table->rows[r].cells[c].format = int16_t(format);
    }
    void Draw(GraphicsCanvas& canvas, uint32_t flags) {
        SaveDCState(canvas.dc());
        MoveOriginAndTurn(canvas.dc(), 10, 10, nullptr, 0);
        DrawTableFragment(view, canvas.dc(), table, 0, flags);
        RestoreDCState(canvas.dc(), -1);
    }
};

}  // namespace

// Corners, a T-joint where rows of different cell counts meet, and the
// dominant of two coinciding borders.
TEST(TablePainting, CornersTJointsAndDominantBorders) {
    TableFixture t({{50, 50}, {30, 30, 40}});
    t.SetAll(FormatWith(t.f.doc, 1, 1, 1, 1));
    // The right border of the first upper cell in colour 7, the left border
    // of its neighbour in colour 3: colour 3 wins.
    const int red = FormatWith(t.f.doc, 1, 1, 1, 1, 0);
    (void)red;
    ObjectFormat a = t.f.doc->objectFormats.items[t.table->rows[0].cells[0].format];
    a.borders.right.colour = 7;
    ObjectFormat b = a;
    b.borders.right.colour = 0;
    b.borders.left.colour = 3;
    t.table->rows[0].cells[0].format = int16_t(FindOrAddObjectFormat(t.f.doc, &a));
    t.table->rows[0].cells[1].format = int16_t(FindOrAddObjectFormat(t.f.doc, &b));
    GraphicsCanvas c(130, 100, 96, 96);
    t.Draw(c, 0);
    c.SavePng(L"painting/table_joins.png");
    EXPECT_TRUE(Inked(c, 9, 9));     // outer corner covered
    EXPECT_FALSE(Inked(c, 8, 8));
    EXPECT_TRUE(Inked(c, 110, 90));  // bottom-right corner
    EXPECT_EQ(c.Pixel(60, 30), GetColourRGB(3));  // the dominant coinciding border
    EXPECT_TRUE(Inked(c, 40, 70));   // the lower row's own edge at 30
    EXPECT_FALSE(Inked(c, 40, 35));  // ... is not in the upper row
    EXPECT_TRUE(Inked(c, 60, 48));   // the upper row's edge at 50 reaches the boundary
    EXPECT_FALSE(Inked(c, 60, 70));  // ... and stops there (a T-joint)
    EXPECT_TRUE(Inked(c, 30, 50));   // the row boundary runs through
}

// Cells without borders: nothing unless gridlines are shown.
TEST(TablePainting, GridlinesOnlyWhenShown) {
    TableFixture t({{50, 50}, {50, 50}});
    t.SetAll(FormatWith(t.f.doc, 0, 0, 0, 0));
    GraphicsCanvas plain(130, 100, 96, 96), grid(130, 100, 96, 96);
    t.Draw(plain, 0);
    t.Draw(grid, kPaintGridlines);
    grid.SavePng(L"painting/table_gridlines.png");
    EXPECT_EQ(plain.InkBounds().right, -1);
    EXPECT_TRUE(Inked(grid, 60, 30));
    EXPECT_TRUE(Inked(grid, 30, 50));
}

// A frame whose boundary sides follow its placement box: x at 0 and a width
// to 40000 show no left and no right side; a printed frame shows none.
TEST(FramePainting, BoundarySidesFromThePlacementBox) {
    LayoutFixture f;
    View* view = NewView(f.doc);
    view->windowless = 1;
    auto* frame = static_cast<FrameObject*>(AllocMem(sizeof(FrameObject)));
    frame->type = 1;
    frame->flags = kFrameLinkMarks | kFrameSidesByPlacement;
    frame->x = 20;
    frame->y = 20;
    frame->width = 60;
    frame->height = 40;
    frame->objectFormat = -1;
    const int32_t placement[4] = {0, 100, 40000, 500};
    std::memcpy(frame->textArea, placement, sizeof placement);
    const uint32_t options = GetPaintViewOptions();
    SetPaintViewOptions(options | kViewOptFrameBoundaries);
    GraphicsCanvas c(100, 100, 96, 96), printed(100, 100, 96, 96);
    DrawFrameObject(view, c.dc(), frame, kPaintWindow);
    DrawFrameObject(view, printed.dc(), frame, kPaintPrinter);
    frame->flags = 0;
    GraphicsCanvas all(100, 100, 96, 96);
    DrawFrameObject(view, all.dc(), frame, kPaintWindow);
    SetPaintViewOptions(options);
    c.SavePng(L"painting/frame_boundary_sides.png");
    EXPECT_TRUE(Inked(c, 50, 19));   // top, just outside
    EXPECT_TRUE(Inked(c, 50, 59));   // bottom, inside
    EXPECT_FALSE(Inked(c, 19, 40));  // no left side
    EXPECT_FALSE(Inked(c, 79, 40));  // no right side
    EXPECT_TRUE(Inked(all, 19, 40));
    EXPECT_TRUE(Inked(all, 79, 40));
    EXPECT_EQ(printed.InkBounds().right, -1);
    FreeMem(frame);
    FreeView(view);
}

namespace {

// 13 pages of text, each area 4000 by 800 units, in a page table.
struct ThirteenPages {
    LayoutFixture f;
    std::vector<PageTableEntry> table;
    ThirteenPages() {
        for (int i = 0; i < 52; ++i) {
            const std::wstring t = L"Page text line " + std::to_wstring(i);
            f.Add(std::vector<uint16_t>(t.begin(), t.end()));
        }
        f.doc->sections.items[0].pageWidth = 4000;
        f.doc->sections.items[0].pageHeight = 800;
        // Every page gets its own area geometry: 4 lines of 192 units to a page.
        const int16_t insets[4] = {0, 0, 0, 0};
        SetStoryAreaGeometry(f.story, 13, 4000, 800, insets);
        LayoutAndAlignStory(f.doc, f.story);
        int32_t y = GetFirstPageTop(f.doc);
        for (int i = 0; i < f.story->areaCount; ++i) {
            table.push_back({y, 0, 0, -1, 0, 0, 0});
            y += f.story->areas[i].height + 2 * GetPageGap(f.doc);
        }
        f.doc->pages = table.data();
        f.doc->pageCount = f.doc->pageCapacity = int32_t(table.size());
    }
    ~ThirteenPages() {
        f.doc->pages = nullptr;
        f.doc->pageCount = f.doc->pageCapacity = 0;
    }
};

}  // namespace

// The window's paint goes through the off-screen bitmap and shows what
// drawing the same pages straight into a context shows.
TEST(ViewWindow, OffscreenPaintMatchesDirectDrawing) {
    ThirteenPages pages;
    ASSERT_GE(pages.f.story->areaCount, 13);
    View* view = NewView(pages.f.doc);
    view->scrollY = pages.table[6].y - 200;
    PaintTestWindow window(view, 400, 300);
    ASSERT_NE(window.hwnd(), nullptr);
    window.Repaint();
    int w = 0, h = 0;
    const std::vector<COLORREF> shown = window.ReadPixels(&w, &h);
    const int first = FindFirstPaintPage(pages.f.doc, view->scrollY);
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 6);
    // Direct drawing: the same pages into a context of the client's size.
    GraphicsCanvas direct(w, h, 1200, 96);
    PrepareViewDC(direct.dc(), view);
    const HWND saved = view->window;
    FillViewBackground(view, direct.dc());
    for (int i = first; i < pages.f.doc->pageCount && i < 12; ++i) DrawPage(view, direct.dc(), i, kPaintWindow, 0);
    view->window = saved;
    direct.SavePng(L"painting/window_direct.png");
    // The window's pixels saved for a person to look at.
    GraphicsCanvas copy(w, h, 96, 96);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(copy.hdc(), x, y, shown[size_t(y) * size_t(w) + size_t(x)]);
    copy.SavePng(L"painting/window_offscreen.png");
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shown[size_t(y) * size_t(w) + size_t(x)] != direct.Pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    // Text of the pages in the middle is on screen.
    int dark = 0;
    for (COLORREF p : shown)
        if (p == RGB(0, 0, 0)) ++dark;
    EXPECT_GT(dark, 100);
    FreeView(view);
}

// A middle frame of a chain shows both marks, the last one only the upper.
TEST(FramePainting, LinkMarksOfChainedFrames) {
    // The marks are pictures of the image file beside the program.
    LanguageFolderScope folder(TestProgramFolder());
    ASSERT_EQ(1, LoadButtonImages());
    LayoutFixture f;
    View* view = NewView(f.doc);
    view->windowless = 1;
    FrameObject frames[3] = {};
    for (FrameObject& fr : frames) {
        fr.type = 1;
        fr.flags = kFrameLinkMarks;
        fr.x = 30;
        fr.y = 30;
        fr.width = 40;
        fr.height = 30;
        fr.objectFormat = -1;
    }
    frames[0].nextFrame = &frames[1];
    frames[1].previousFrame = &frames[0];
    frames[1].nextFrame = &frames[2];
    frames[2].previousFrame = &frames[1];
    GraphicsCanvas middle(100, 100, 96, 96), last(100, 100, 96, 96);
    DrawFrameObject(view, middle.dc(), &frames[1], kPaintWindow);
    DrawFrameObject(view, last.dc(), &frames[2], kPaintWindow);
    middle.SavePng(L"painting/frame_link_marks.png");
    auto ink = [](const GraphicsCanvas& c, int top, int bottom) {
        return c.CountPixels({0, top, 100, bottom}, RGB(0, 0, 0x80));
    };
    EXPECT_GT(ink(middle, 20, 30), 10);  // above the frame
    EXPECT_GT(ink(middle, 60, 70), 10);  // below it
    EXPECT_GT(ink(last, 20, 30), 10);
    EXPECT_EQ(ink(last, 60, 70), 0);
    FreeView(view);
    FreeButtonImages();
}

// Text turned 90 degrees: the box of the turned story lands across the
// frame with the box's height as its width.
TEST(FramePainting, QuarterTurnedBoxes) {
    GraphicsCanvas c(100, 100, 96, 96);
    BrushObject* brush = CreateBrush(kBrushSolid, 0, 0, 0);
    SaveDCState(c.dc());
    const SIZE box = {60, 20};
    MoveOriginAndTurn(c.dc(), 20, 10, &box, 1);
    RECT r = {0, 0, 60, 20};
    FillLogicalRect(c.dc(), &r, brush);
    RestoreDCState(c.dc(), -1);
    c.SavePng(L"painting/quarter_turned_box.png");
    // The turned box is 20 pixels wide and 60 high; its exclusive edge is
    // the one the turn brings to the left (the device layer's convention).
    const RECT ink = c.InkBounds();
    EXPECT_EQ(ink.right - ink.left + 1, 20);
    EXPECT_EQ(ink.bottom - ink.top + 1, 60);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 40);
    DestroyBrush(brush);
}

// A page whose device position leaves the 16-bit range is not mapped and
// not drawn.
TEST(PagePainting, PagesBeyondDeviceRangeAreSkipped) {
    ThirteenPages pages;
    View* view = NewView(pages.f.doc);
    view->windowless = 1;
    GraphicsCanvas c(200, 100, 1200, 96);
    EXPECT_EQ(MapDCToViewPage(view, 1, c.dc()), 1);
    view->scrollY = -500000;  // pages far below the window
    DCPair before;
    GetLogicalOrigin(c.dc(), &before);
    EXPECT_EQ(MapDCToViewPage(view, 12, c.dc()), 0);
    DCPair after;
    GetLogicalOrigin(c.dc(), &after);
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    c.Clear();
    DrawPage(view, c.dc(), 12, kPaintWindow, 0);
    EXPECT_EQ(c.InkBounds().right, -1);
    FreeView(view);
}
