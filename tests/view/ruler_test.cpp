// The rulers as real windows: the tick table read back from their pixels,
// a disabled ruler, the vertical scale restarting at every page, repaints
// only for changed values, the marker and tab drags, and the commands that
// show and hide them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/int_math.h"
#include "services/settings.h"
#include "tests/support/png_writer.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "view/ruler_horizontal.h"
#include "view/ruler_vertical.h"
#include "view/view_record.h"

namespace {

// A visible top-level host with the ruler as its child, and the ruler's
// pixels as the screen shows them.
class RulerHost {
public:
    explicit RulerHost(bool vertical, int width = 800, int height = 60) {
        host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ruler = vertical ? CreateVerticalRuler(host, nullptr, nullptr) : CreateRuler(host, nullptr, nullptr);
        if (!ruler) return;
        MoveWindow(ruler, 0, 0, vertical ? kVerticalRulerWidth : width, vertical ? height : kRulerHeight, FALSE);
        ShowWindow(ruler, SW_SHOWNA);
    }
    ~RulerHost() { DestroyWindow(host); }
    RulerHost(const RulerHost&) = delete;
    RulerHost& operator=(const RulerHost&) = delete;

    // Paints what is pending and reads the client area.
    std::vector<COLORREF> Pixels(int* w, int* h) const {
        RedrawWindow(ruler, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT client = {};
        GetClientRect(ruler, &client);
        *w = client.right;
        *h = client.bottom;
        std::vector<COLORREF> out(size_t(*w) * size_t(*h));
        HDC dc = GetDC(ruler);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, *w, *h);
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(mem, 0, 0, *w, *h, dc, 0, 0, SRCCOPY);
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), *w, -*h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        GetDIBits(mem, bitmap, 0, UINT(*h), out.data(), &bi, DIB_RGB_COLORS);
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(ruler, dc);
        return out;
    }
    void Save(const wchar_t* name) const {
        RECT client = {};
        GetClientRect(ruler, &client);
        HDC dc = GetDC(ruler);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(mem, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        SaveBitmapAsPng(mem, client.right, client.bottom, BuildOutputPath(name));
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(ruler, dc);
    }
    // Whether the area still waits for a repaint.
    bool Pending() const {
        RECT r;
        return GetUpdateRect(ruler, &r, FALSE) != 0;
    }

    HWND host = nullptr;
    HWND ruler = nullptr;
};

bool Dark(COLORREF c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; }

// Columns in [from, to) with a dark pixel in the row, as a count of marks
// (runs of adjacent dark columns count once).
int MarksInRow(const std::vector<COLORREF>& px, int w, int row, int from, int to) {
    int marks = 0;
    bool inMark = false;
    for (int x = from; x < to; ++x) {
        const bool dark = Dark(px[size_t(row) * size_t(w) + size_t(x)]);
        if (dark && !inMark) ++marks;
        inMark = dark;
    }
    return marks;
}

int MarksInColumn(const std::vector<COLORREF>& px, int w, int column, int from, int to) {
    int marks = 0;
    bool inMark = false;
    for (int y = from; y < to; ++y) {
        const bool dark = Dark(px[size_t(y) * size_t(w) + size_t(column)]);
        if (dark && !inMark) ++marks;
        inMark = dark;
    }
    return marks;
}

struct UnitsScope {
    explicit UnitsScope(bool centimetres) : before(RulerUsesCentimetres()) { SetRulerUsesCentimetres(centimetres); }
    ~UnitsScope() { SetRulerUsesCentimetres(before); }
    bool before;
};

}  // namespace

TEST(Rulers, TickTable) {
    const struct {
        int32_t zoom;
        bool centimetres;
        int ticks, step;
    } cases[] = {
        {1200, false, 16, 1},  // 1/16 inch = 6 pixels at 96 dpi
        {2400, false, 8, 1},   // 50 %
        {600, false, 32, 1},   // 200 %
        {9600, false, 2, 1},
        {1200, true, 4, 1},    // 1 mm = 3.76 pixels: quarter centimetres
        {750, true, 10, 1},    // 1 mm = 6 pixels
        {4800, true, 1, 2},
        {12000, true, 1, 4},
    };
    for (const auto& c : cases) {
        const RulerTicks t = ComputeRulerTicks(c.zoom, 96, c.centimetres);
        EXPECT_EQ(t.ticksPerUnit, c.ticks) << c.zoom << (c.centimetres ? " cm" : " in");
        EXPECT_EQ(t.numberStep, c.step) << c.zoom << (c.centimetres ? " cm" : " in");
    }
}

TEST(Rulers, HorizontalScaleReadBackFromThePixels) {
    ASSERT_EQ(RulerPixelsPerInch(), 96) << "the pixel figures below assume 96 dpi";
    const struct {
        const wchar_t* png;
        bool centimetres;
        int32_t zoom;
        int ticksBetweenNumbers;
        int unitPixels;  // pixels from one number to the next
    } cases[] = {
        {L"ruler_inch_100.png", false, 1200, 15, 96},
        {L"ruler_inch_50.png", false, 2400, 7, 48},
        {L"ruler_cm_100.png", true, 1200, 3, 38},
        {L"ruler_cm_160.png", true, 750, 9, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << (c.centimetres ? " cm" : " in"));
        UnitsScope units(c.centimetres);
        RulerHost h(false);
        ASSERT_NE(h.ruler, nullptr);
        SetRulerValue(h.ruler, kRulerZoom, c.zoom, 1);
        SetRulerValue(h.ruler, kRulerOrigin, 40, 0);
        SetRulerValue(h.ruler, kRulerTextWidth, 8400, 0);
        SetRulerValue(h.ruler, kRulerRightIndent, 8400, 0);  // markers out of the counted span
        int w = 0, hgt = 0;
        const std::vector<COLORREF> px = h.Pixels(&w, &hgt);
        ASSERT_EQ(hgt, kRulerHeight);
        h.Save(c.png);
        // Between the numbers 1 and 2 (3 pixels clear of each), every tick
        // crosses row 13.
        const int one = 40 + c.unitPixels, two = 40 + 2 * c.unitPixels;
        EXPECT_EQ(MarksInRow(px, w, 13, one + 3, two - 3), c.ticksBetweenNumbers);
        // Long ticks (the half unit) reach row 10, short ones do not.
        EXPECT_EQ(MarksInRow(px, w, 10, one + 3, two - 3), c.ticksBetweenNumbers % 2 ? 1 : 0);
        // The text band is white, the strip outside it is not.
        EXPECT_EQ(px[size_t(20) * size_t(w) + size_t(one + 2)], RGB(255, 255, 255));
        EXPECT_NE(px[size_t(20) * size_t(w) + 10], RGB(255, 255, 255));
    }
}

TEST(Rulers, DisabledRulerShowsOnlyTheScaleFromMinusTheTextLeft) {
    UnitsScope units(false);
    RulerHost h(false);
    SetRulerValue(h.ruler, kRulerOrigin, 200, 0);
    SetRulerValue(h.ruler, kRulerTextLeft, 1200, 0);
    SetRulerValue(h.ruler, kRulerMargins, 1800, 1200);
    SetRulerValue(h.ruler, kRulerDisabled, 1, 0);
    int w = 0, hgt = 0;
    const std::vector<COLORREF> px = h.Pixels(&w, &hgt);
    h.Save(L"ruler_disabled.png");
    // No text band, no markers: the box row under the left indent is clear.
    for (int x = 0; x < w; ++x) ASSERT_NE(px[size_t(20) * size_t(w) + size_t(x)], RGB(255, 255, 255)) << x;
    EXPECT_EQ(MarksInRow(px, w, 22, 0, w), 0);
    // Ticks left of the origin, from one inch before it (minus the text left).
    EXPECT_EQ(MarksInRow(px, w, 13, 200 - 96 + 3, 200 - 3), 15);
    EXPECT_EQ(MarksInRow(px, w, 13, 0, 200 - 96 - 3), 0);
}

TEST(Rulers, AValueSetTwiceRepaintsOnceAndUndeterminedIndents) {
    RulerHost h(false);
    RulerState* s = GetRulerState(h.ruler);
    ASSERT_NE(s, nullptr);
    int w = 0, hgt = 0;
    h.Pixels(&w, &hgt);
    const int before = s->repaints;
    SetRulerValue(h.ruler, kRulerLeftIndent, 600, 0);
    EXPECT_TRUE(h.Pending());
    h.Pixels(&w, &hgt);
    EXPECT_FALSE(h.Pending());
    SetRulerValue(h.ruler, kRulerLeftIndent, 600, 0);
    EXPECT_FALSE(h.Pending()) << "the same value again";
    EXPECT_EQ(s->repaints, before + 1);
    // Not set: the cursor paragraph's value as an undetermined marker.
    SetRulerValue(h.ruler, kRulerLeftIndent, kRulerNotSet, 600);
    EXPECT_EQ(s->leftIndent, 600);
    EXPECT_EQ(s->leftUndetermined, 1);
    EXPECT_EQ(s->repaints, before + 2);
    SetRulerValue(h.ruler, kRulerNewTabKind, 2, 0);  // never repaints
    SetRulerValue(h.ruler, kRulerVisible, 1, 0);
    EXPECT_EQ(s->repaints, before + 2);
    EXPECT_EQ(SetRulerValue(h.ruler, kRulerAskHeight, 0, 0), kRulerHeight);
    SetRulerValue(h.ruler, kRulerVisible, 0, 0);
    EXPECT_EQ(SetRulerValue(h.ruler, kRulerAskHeight, 0, 0), 0);
    EXPECT_EQ(SetRulerValue(nullptr, kRulerAskHeight, 0, 0), 0);
    EXPECT_EQ(SetRulerValue(h.host, kRulerLeftIndent, 1, 0), 0) << "a window without ruler state";
}

TEST(Rulers, DragsOfMarkersAndTabs) {
    UnitsScope units(false);
    RulerHost h(false);
    RulerState* s = GetRulerState(h.ruler);
    SetRulerValue(h.ruler, kRulerOrigin, 100, 0);
    SetRulerValue(h.ruler, kRulerLeftIndent, 1200, 0);  // x 196
    SetRulerValue(h.ruler, kRulerFirstLineIndent, 600, 0);  // x 244
    SetRulerValue(h.ruler, kRulerRightIndent, 1200, 0);  // x 100 + 480 = 580
    TabList tabs = {0, 720, nullptr};
    SetRulerValue(h.ruler, kRulerTabList, 0, intptr_t(&tabs));

    // A press on the ruler starts nothing: it is a display.
    SendMessageW(h.ruler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(196, 15));
    SendMessageW(h.ruler, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 15));
    EXPECT_EQ(s->dragType, kRulerDragNone);
    EXPECT_EQ(s->leftIndent, 1200);

    // The left indent moves the left marker and keeps the first line.
    ASSERT_EQ(BeginRulerDrag(s, 196, 15), kRulerDragLeft);
    DragRulerMarker(s, 199, 15);  // 3 pixels: snapped to 1/16 inch steps (6 pixels)
    DragRulerMarker(s, 232, 15);  // 36 pixels = 6/16 inch
    RulerDragResult r = EndRulerDrag(s);
    EXPECT_EQ(r.type, kRulerDragLeft);
    EXPECT_EQ(r.leftIndent, 1650);
    EXPECT_EQ(r.leftIndent + r.firstLineIndent, 1800);

    // The first line alone; then the box moves both.
    ASSERT_EQ(BeginRulerDrag(s, 244, 5), kRulerDragFirstLine);
    DragRulerMarker(s, 256, 5);
    r = EndRulerDrag(s);
    EXPECT_EQ(r.leftIndent + r.firstLineIndent, 1950);
    ASSERT_EQ(BeginRulerDrag(s, 232, 22), kRulerDragBox);
    DragRulerMarker(s, 220, 22);
    r = EndRulerDrag(s);
    EXPECT_EQ(r.leftIndent, 1500);
    EXPECT_EQ(r.firstLineIndent, 300);

    // The right indent is held inside its limits.
    ASSERT_EQ(BeginRulerDrag(s, 580, 15), kRulerDragRight);
    DragRulerMarker(s, 5000, 15);
    r = EndRulerDrag(s);
    EXPECT_EQ(r.rightIndent, 0) << "no further than the right margin (0 here)";

    // A new tab stop where nothing is; dragged off the ruler it is dropped.
    ASSERT_EQ(BeginRulerDrag(s, 400, 12), kRulerDragTab);
    EXPECT_EQ(s->dragTabPosition, kRulerNotSet);
    DragRulerMarker(s, 406, 12);
    r = EndRulerDrag(s);
    ASSERT_NE(r.tabPosition, kRulerNotSet);
    EXPECT_EQ(s->tabs->count, 1);
    const int32_t placed = s->tabs->stops[0].position;
    ASSERT_EQ(BeginRulerDrag(s, 100 + MulDivRound(placed, 96, 1200), 12), kRulerDragTab);
    EXPECT_EQ(s->dragTabPosition, placed) << "the stop under the press is taken out";
    EXPECT_EQ(s->tabs->count, 0);
    DragRulerMarker(s, 420, 40);
    r = EndRulerDrag(s);
    EXPECT_EQ(r.tabPosition, kRulerNotSet);
    EXPECT_EQ(r.tabOldPosition, placed);
    EXPECT_EQ(s->tabs->count, 0);
}

// While a marker is dragged an inverted line runs down the view at its
// place; it moves with the marker and goes when the drag ends.
TEST(Rulers, TheGuideLineFollowsTheDragThroughTheView) {
    UnitsScope units(false);
    RulerHost h(false);
    HWND viewWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 0, 100, 800, 200,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(viewWindow, nullptr);
    UpdateWindow(viewWindow);
    RulerState* s = GetRulerState(h.ruler);
    s->viewWindow = viewWindow;
    SetRulerValue(h.ruler, kRulerOrigin, 100, 0);
    SetRulerValue(h.ruler, kRulerLeftIndent, 1200, 0);  // x 196
    SetRulerValue(h.ruler, kRulerRightIndent, 1200, 0);
    auto ink = [&](int x) {
        HDC dc = GetDC(viewWindow);
        const COLORREF c = GetPixel(dc, x, 50);
        ReleaseDC(viewWindow, dc);
        return c;
    };
    const COLORREF paper = ink(232);
    ASSERT_EQ(BeginRulerDrag(s, 196, 15), kRulerDragLeft);
    DragRulerMarker(s, 232, 15);
    ASSERT_EQ(s->guideX, 232);
    EXPECT_NE(ink(232), paper) << "the line at the marker";
    DragRulerMarker(s, 256, 15);
    EXPECT_EQ(ink(232), paper) << "the old line is gone";
    EXPECT_NE(ink(256), paper);
    EndRulerDrag(s);
    EXPECT_EQ(s->guideX, -1);
    EXPECT_EQ(ink(256), paper);
    s->viewWindow = nullptr;
    DestroyWindow(viewWindow);
}

TEST(Rulers, VerticalScaleRestartsAtEveryPage) {
    UnitsScope units(false);
    // At 25 % a page of 13200 units is 264 pixel rows and the gap of 150
    // units 3 rows.
    RulerHost h(true, 200, 700);
    ASSERT_NE(h.ruler, nullptr);
    VerticalRulerSetValue(h.ruler, kRulerZoom, 4800, 1);
    VerticalRulerSetValue(h.ruler, 14, 500, 13200 | (150 << 16));
    int w = 0, hgt = 0;
    const std::vector<COLORREF> px = h.Pixels(&w, &hgt);
    ASSERT_EQ(w, kVerticalRulerWidth);
    h.Save(L"ruler_vertical.png");
    const int top1 = 10, top2 = top1 + 264 + 3;
    for (int column : {7, 9}) {
        for (int row = 0; row < 250; ++row)
            ASSERT_EQ(Dark(px[size_t(top1 + row) * size_t(w) + size_t(column)]),
                      Dark(px[size_t(top2 + row) * size_t(w) + size_t(column)]))
                << "column " << column << " row " << row;
    }
    EXPECT_GT(MarksInColumn(px, w, 9, top1, top1 + 250), 10);
    VerticalRulerSetValue(h.ruler, kRulerVisible, 0, 0);
    EXPECT_EQ(VerticalRulerSetValue(h.ruler, kRulerAskHeight, 0, 0), 0) << "hidden: no width";
    VerticalRulerSetValue(h.ruler, kRulerVisible, 1, 0);
    EXPECT_EQ(VerticalRulerSetValue(h.ruler, kRulerAskHeight, 0, 0), kVerticalRulerWidth);
    VerticalRulerState* s = GetVerticalRulerState(h.ruler);
    const int before = s->repaints;
    VerticalRulerSetValue(h.ruler, 14, 500, 13200 | (150 << 16));
    EXPECT_EQ(s->repaints, before);
}

TEST(Rulers, ShowAndHideCommandsWriteTheirSettings) {
    ShippedTexts texts;  // the settings keys are names of the language file
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    SetSettingsFilePath(folder.File(L"qlvconfig.ini").c_str());
    const uint32_t a = GetViewOptionWordA(), b = GetViewOptionWordB();
    SetViewOptionWords(a, b | 0x30);
    ASSERT_EQ(ToggleHorizontalRulerOption(), 1);
    EXPECT_EQ(GetViewOptionWordB() & 0x10, 0u);
    wchar_t value[16] = L"x";
    GetSettingString(SettingId(1012), SettingId(16747), L"none", value, 16);
    EXPECT_STREQ(value, L"0");
    ASSERT_EQ(ToggleHorizontalRulerOption(), 1);
    GetSettingString(SettingId(1012), SettingId(16747), L"none", value, 16);
    EXPECT_STREQ(value, L"none");

    ASSERT_EQ(ToggleVerticalRulerOption(), 1);
    EXPECT_EQ(GetViewOptionWordB() & 0x20, 0u);
    GetSettingString(SettingId(1012), SettingId(16748), L"none", value, 16);
    EXPECT_STREQ(value, L"none");
    ASSERT_EQ(ToggleVerticalRulerOption(), 1);
    GetSettingString(SettingId(1012), SettingId(16748), L"none", value, 16);
    EXPECT_STREQ(value, L"1");
    SetViewOptionWords(a, b);
}
