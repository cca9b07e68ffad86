/*
 * Creates, feeds and paints the vertical ruler, whose state sits in one heap record tied to its
 * window. Creation fills the record with defaults and hands it to the shared window code; after
 * that, values arrive through VerticalRulerSetValue, which stores them and asks for a repaint. The
 * paint walks down the pages from firstPageTop and starts a new scale at the top of each. The
 * window owns the record and frees it on WM_DESTROY, so code holding only the window handle looks
 * the record up through GetVerticalRulerState.
 */
#include "view/ruler_vertical.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "controls/window_services.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_windows.h"
#include "services/application_record.h"

namespace {

constexpr wchar_t kVerticalRulerClass[] = L"DVVRULER";
constexpr uint32_t kOptionVerticalRuler = 0x20;
constexpr COLORREF kInkColour = RGB(0, 0, 0);
constexpr COLORREF kColumnColour = RGB(255, 255, 255);

// The screen's vertical resolution is read once and then kept; 96 stands in when there is no
// screen context or no positive value.
int32_t PixelsPerInchY() {
    static int32_t pixels = 0;
    if (pixels <= 0) {
        HDC screen = GetDC(nullptr);
        pixels = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        if (pixels <= 0) pixels = 96;
    }
    return pixels;
}

// Document units to pixel rows, the sign kept.
int32_t Rows(const VerticalRulerState* s, int32_t units) {
    // At 96 pixels per inch and zoom 1200, 1200 units come to 96 rows. The scaling works on
    // unsigned numbers, so the sign is taken off first and put back after; a page top scrolled
    // above the window stays negative.
    const uint32_t magnitude = ScaleUnsigned(uint32_t(units < 0 ? -units : units), uint32_t(PixelsPerInchY()),
                                             uint32_t(s->zoom));
    return units < 0 ? -int32_t(magnitude) : int32_t(magnitude);
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The height of the page whose top is at the row: the laid-out page there
// when the view has one, else the height the view pushed.
int32_t PageHeightAt(const VerticalRulerState* s, int32_t row) {
    View* view = s->view;
    if (view && view->document && view->document->pageCount > 0 && view->window) {
        const int page = GetPageAtWindowY(view, row + 1);
        // A row that belongs to no page gives 0, which ends the page loop of the paint.
        if (page < 0 || page >= view->document->pageCount) return 0;
        // The height is the distance to the next page's top less the gap: tops at 300 and 13620
        // with a gap of 120 give 13200. The last page, or one whose successor does not lie lower,
        // falls back to the pushed height.
        const int next = page + 1 < view->document->pageCount ? view->document->pages[page + 1].y : -1;
        if (next > view->document->pages[page].y) return next - view->document->pages[page].y - s->pageGap;
    }
    return s->pageHeight;
}

void PaintVerticalRulerWindow(RulerWindowLinks* links, HDC dc, int width, int height) {
    PaintVerticalRuler(static_cast<VerticalRulerState*>(links), dc, width, height);
}

LRESULT CALLBACK VerticalRulerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent while the window is still being created find no state, because
    // CreateRulerWindow stores it only afterwards; they take the default procedure, as do those
    // that follow WM_DESTROY.
    VerticalRulerState* s = GetVerticalRulerState(window);
    if (!s) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            FreeMem(s);
            SetWindowLongPtrW(window, 0, 0);
            return DefWindowProcW(window, message, wParam, lParam);  // the state is gone
        default: break;
    }
    return HandleRulerWindowMessage(s, window, message, wParam, lParam, PaintVerticalRulerWindow);
}

}  // namespace

int RegisterVerticalRulerClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = VerticalRulerWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = kVerticalRulerClass;
    return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

VerticalRulerState* GetVerticalRulerState(HWND ruler) {
    if (!ruler || !IsWindow(ruler)) return nullptr;
    wchar_t name[16];
    // Window word 0 holds a record of this type only in windows of this class, so the name is
    // checked before the cast.
    if (!GetClassNameW(ruler, name, 16) || wcscmp(name, kVerticalRulerClass) != 0) return nullptr;
    return reinterpret_cast<VerticalRulerState*>(GetWindowLongPtrW(ruler, 0));
}

void SetVerticalRulerZoom(VerticalRulerState* s, int32_t zoom) {
    s->zoom = zoom > 0 ? zoom : 1200;
    s->ticks = ComputeRulerTicks(s->zoom, PixelsPerInchY(), RulerUsesCentimetres());
}

HWND CreateVerticalRuler(HWND parent, HWND viewWindow, View* view) {
    auto* s = static_cast<VerticalRulerState*>(AllocMem(sizeof(VerticalRulerState)));
    if (!s) return nullptr;
    std::memset(s, 0, sizeof *s);
    s->firstPageTop = 300;
    s->pageHeight = 13200;
    s->pageGap = 120;
    SetVerticalRulerZoom(s, 1200);
    // CreateRulerWindow takes over the record and frees it on failure, so it must not be freed
    // here as well.
    return CreateRulerWindow(s, kVerticalRulerClass, RegisterVerticalRulerClass, parent, viewWindow, view,
                             kVerticalRulerWidth, 0, kOptionVerticalRuler, view ? &view->verticalRuler : nullptr);
}

int VerticalRulerSetValue(HWND ruler, int kind, int32_t a, int32_t c) {
    VerticalRulerState* s = GetVerticalRulerState(ruler);
    if (!s) return 0;
    bool changed = false;
    switch (kind) {
        case kRulerZoom:
            // A nonzero c forces the ticks to be worked out again at an unchanged zoom; they also
            // depend on the ruler unit, which can change by itself.
            if (a != s->zoom || c != 0) {
                SetVerticalRulerZoom(s, a);
                changed = true;
            }
            break;
        case kRulerDisabled:
            changed = s->disabled != (a ? 1 : 0);
            s->disabled = a ? 1 : 0;
            break;
        case kRulerVisible: s->visible = a ? 1 : 0; break;
        case kRulerAskHeight: return s->visible ? kVerticalRulerWidth : 0;
        case 13:
            changed = s->topBand != a;
            s->topBand = a;
            break;
        case 14: {
            // A c of 0x00783390 gives the height 0x3390 = 13200 and the gap 0x78 = 120.
            const uint16_t height = uint16_t(uint32_t(c) & 0xFFFF), gap = uint16_t(uint32_t(c) >> 16);
            changed = s->firstPageTop != a || s->pageHeight != height || s->pageGap != gap;
            s->firstPageTop = a;
            s->pageHeight = height;
            s->pageGap = gap;
            break;
        }
        case kRulerRepaint: changed = true; break;
        default: break;
    }
    RepaintRulerIfChanged(s, changed);
    return 0;
}

void PaintVerticalRuler(const VerticalRulerState* s, HDC dc, int width, int height) {
    Fill(dc, 0, 0, width, height, GetSysColor(COLOR_BTNFACE));
    Fill(dc, 1, s->topBand, 17, height, kColumnColour);
    if (s->disabled) return;
    HFONT font = CreateFontW(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInkColour);
    const int ticks = s->ticks.ticksPerUnit > 0 ? s->ticks.ticksPerUnit : 1;
    // The unit is held in 16.16 fixed point, since a centimetre is about 472.44 document units and
    // a dropped fraction would add up down the page. With 8 ticks to the inch a step is 150 units.
    const int64_t unit = RulerUsesCentimetres() ? (int64_t(60000) << 16) / 127 : int64_t(1200) << 16;
    const int64_t step = unit / ticks;
    int32_t top = s->firstPageTop;
    for (int guard = 0; guard < 10000; ++guard) {
        const int32_t topRow = Rows(s, top);
        if (topRow + s->topBand >= height) break;
        const int32_t pageHeight = PageHeightAt(s, topRow);
        if (pageHeight <= 0) break;
        // Numbers stop 16 rows before the page's end; a numbered tick that falls there is left out
        // altogether.
        const int32_t numbersEnd = Rows(s, pageHeight) - 16;
        // Ticks down from the page's top; the scale counts from there.
        for (int64_t k = 1;; ++k) {
            const int32_t offset = int32_t((k * step + 0x8000) >> 16);
            if (offset >= pageHeight) break;
            const int32_t row = topRow + Rows(s, offset) + s->topBand + 1;
            if (row >= height) break;
            if (row < s->topBand + 2) continue;
            const int64_t inUnit = k % ticks;
            const int64_t units = k / ticks;
            // With 8 ticks and a number step of 1, k = 8 writes "1", k = 4 draws the longer mark
            // and k = 3 the short one. With a number step of 2, k = 8 gets the longer mark
            // instead.
            if (inUnit == 0 && units % s->ticks.numberStep == 0) {
                if (Rows(s, offset) >= numbersEnd) continue;
                wchar_t text[16];
                swprintf(text, 16, L"%d", int(units));
                SIZE size = {};
                GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
                TextOutW(dc, 1 + (16 - size.cx) / 2, row - size.cy / 2, text, int(wcslen(text)));
            } else if (inUnit == 0 || (ticks % 2 == 0 && inUnit == ticks / 2)) {
                Fill(dc, 6, row, 13, row + 1, kInkColour);
            } else {
                Fill(dc, 8, row, 11, row + 1, kInkColour);
            }
        }
        top += pageHeight + s->pageGap;
    }
    // The font has to leave the context before it can be deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
}
