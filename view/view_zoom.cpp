/*
 * Changes a view's scale and keeps its scroll position, rulers, scroll bars, caret and zoom box in
 * step with it. Named modes, steps, typed text and the dragged rectangle all end in SetViewZoom,
 * most of them by way of ComputeZoomForArea, which turns an area into a zoom value. SetViewZoom
 * marks the result as a percentage, so the fitted modes write their own kind after it returns. The
 * zoom before a change is kept in the view for RestoreZoomMode. The rectangle being dragged and
 * the last state sent to the strips are file-wide, shared by all views.
 */
#include "view/view_zoom.h"

#include <windows.h>

#include <cwchar>

#include "base/int_math.h"
#include "controls/combo_box.h"
#include "controls/strip_commands.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "view/comment_commands.h"
#include "graphics/device_context.h"
#include "layout/background_layout.h"
#include "layout/paint_layers.h"
#include "layout/paint_pages.h"
#include "view/view_device_contexts.h"
#include "view/view_layout.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "view/view_windows.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "view/paragraph_settings.h"
#include "view/ruler_horizontal.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_status.h"

namespace {

constexpr int kZoomControl = 7754;
constexpr uint32_t kZoomSteps[8] = {30, 50, 75, 100, 150, 200, 250, 500};
constexpr uint32_t kTextZoomRectangle = 16372;
constexpr uint32_t kTextPreviousZoom = 16371;
constexpr uint32_t kTextWholePage = 16369;
constexpr uint32_t kTextPageWidth = 16370;
constexpr uint32_t kTextZoomStatus = 16822;
constexpr int32_t kRelayoutAll = 0x40000000;

// What the strips were last told (mode, or zoom value x 4 in mode 0);
// check marks are sent only when it changes.
uint32_t gShownZoomKey = 0xFFFFFFFFu;

// The one rectangle in progress. Enter clears it, Begin anchors it, Track resizes it and Finish
// ends it.
struct ZoomRectangle {
    bool active;
    // -1 between entering the mode and the first press, which keeps DrawZoomFrame from drawing.
    int page;
    // The press point stays fixed as the anchor, so the mouse may move to either side of it.
    int32_t downX, downY;
    RECT rect;  // page coordinates
};
ZoomRectangle gRectangle = {};

// A value of zero or less counts as 1200 (100 %), so callers can divide by the result.
uint32_t ZoomOf(const View* view) { return view->zoom > 0 ? uint32_t(view->zoom) : 1200u; }

void TakeCurrentAsPrevious(View* view) {
    view->previousScale = view->zoom;
    view->previousZoomKind = uint16_t(view->zoomKind);
}

void StoreZoom(View* view) {
    view->document->storedZoomMode = uint8_t(view->zoomKind);
    view->document->storedZoom = view->zoom;
}

// One application of the value: the view's own fields, the document's
// copy and the device context's scale.
void TakeZoom(View* view, int32_t zoom) {
    // The old value must be saved before the next line overwrites it.
    TakeCurrentAsPrevious(view);
    view->zoom = view->scale = zoom;
    view->zoomKind = kZoomPercentage;
    StoreZoom(view);
    if (view->window && view->dc) SetLogicalScale(view->dc, zoom, zoom, nullptr);
}

// Rounds the scroll position to a whole number of screen pixels. At 96 dpi and zoom 1200 a pixel
// is 12.5 units, so 130 becomes 10 pixels and then 125 units.
void SnapScrollY(View* view) {
    const int32_t dpi = ViewDpiY(), zoom = int32_t(ZoomOf(view));
    view->scrollY = MulDivRound(MulDivRound(view->scrollY, dpi, zoom), zoom, dpi);
}

// Leading blanks, then a decimal number ("%d"); false without digits.
bool ReadLeadingInt(const wchar_t* text, int* out) {
    while (*text == L' ' || *text == L'\t') ++text;
    bool negative = false;
    if (*text == L'-' || *text == L'+') negative = *text++ == L'-';
    if (*text < L'0' || *text > L'9') return false;
    long value = 0;
    // Digits stop being added once the value reaches 1000000, so it stays below 10000000 and
    // cannot overflow. Text after the digits is ignored, which lets "150%" read as 150.
    for (; *text >= L'0' && *text <= L'9'; ++text)
        if (value < 1000000) value = value * 10 + (*text - L'0');
    *out = int(negative ? -value : value);
    return true;
}

// A language string that is missing or empty matches nothing, not even an empty text.
bool LanguageTextIs(uint32_t id, const wchar_t* text) {
    wchar_t entry[81] = L"";
    return GetLanguageString(id, entry, 80) > 0 && std::wcscmp(entry, text) == 0;
}

void AddZoomEntry(const wchar_t* text) { BroadcastStripCommand(kZoomControl, kCbAddString, 0, intptr_t(text)); }

void AddLanguageEntry(uint32_t id) {
    wchar_t entry[81] = L"";
    if (GetLanguageString(id, entry, 80) > 0) AddZoomEntry(entry);
}

// The rectangle's frame, inverted: drawing it twice removes it.
void DrawZoomFrame(View* view) {
    if (!view->window || gRectangle.page < 0) return;
    DeviceContext* dc = AcquireViewDC(view);
    if (!dc) return;
    // The mapping to page coordinates is undone by the restore, so the view's context keeps its
    // own scale and origin.
    if (SaveDCState(dc)) {
        if (MapDCToViewPage(view, gRectangle.page, dc)) DrawTrackingFrame(dc, &gRectangle.rect);
        RestoreDCState(dc, -1);
    }
    ReleaseViewDC(view);
}

void ShowZoomStatus(int percent) {
    wchar_t label[81] = L"";
    GetLanguageString(kTextZoomStatus, label, 80);
    wchar_t separator[2] = L".";
    GetLocaleString(LOCALE_SDECIMAL, L".", separator, 2);
    // Each point in the label is replaced by the user's decimal separator.
    if (separator[0] && separator[0] != L'.')
        for (wchar_t* p = label; *p; ++p)
            if (*p == L'.') *p = separator[0];
    wchar_t text[120] = L"";
    if (percent > 0) std::swprintf(text, 120, L"%ls: %d%%", label, percent);
    else std::swprintf(text, 120, L"%ls", label);
    SetItemTextOnStrips(1, intptr_t(text), kStripTextAtOnce);
}

}  // namespace

int ZoomPercent(uint32_t zoom) { return zoom ? int(MulDivUnsigned(1200, 100, zoom)) : 0; }

// Applies a value, then repairs everything that depends on it. With zoom 0 TakeZoom is skipped,
// but the scroll position, rulers and bars are still refreshed. A missing view or document also
// returns 1, so the result does not tell whether anything changed.
int SetViewZoom(View* view, int32_t zoom, int scrollCursor) {
    if (!view || !view->document) return 1;
    Document* doc = view->document;
    // Acquired before the loop because TakeZoom rescales view->dc when there is one. The flag
    // pairs the release at the end with a successful acquire.
    const bool acquired = view->window && AcquireViewDC(view);
    int32_t rejected = 0;
    int32_t w = 0;
    for (int pass = 0; pass < 3; ++pass) {
        if (zoom > 0) TakeZoom(view, zoom);
        FlushFontCache(doc);
        SnapScrollY(view);
        w = ViewClientWidthUnits(view);
        if (w <= kMaxWindowSpan) break;
        // Too wide a span: a larger zoom value, so that the window shows
        // no more than about 54000 units.
        rejected = int32_t(ZoomOf(view));
        // The value is scaled down by the ratio of 54000 to the span: 4000 with a span of 60000
        // gives 4000 * 54 / 60 = 3600. The next pass applies it and measures again, even if the
        // caller passed 0.
        zoom = int32_t(ZoomOf(view) * 54u / uint32_t(w / 1000));
    }
    if (rejected) {
        // After a correction, the previous zoom is the value that was too wide, recorded as a
        // percentage.
        view->previousScale = rejected;
        view->previousZoomKind = kZoomPercentage;
    }
    if (zoom > 0) SendRulerZoom(view, view->zoom);
    if (GetViewState(view, 14) && doc->viewMode != 0) {
        view->scrollX = view->scrollY = 0;
        // The pages are laid out again only if the value differs from the previous one; the scroll
        // position returns to the origin either way.
        if (view->zoom != view->previousScale) {
            UpdateWindowPageWidth(view);
            RepaintDocumentViews(doc, kRelayoutAll);
            view->formatsStale = 1;
            RequestViewUpdate(view);
        }
    } else {
        if (view->window) UpdateViewScrollBars(view);
        const int32_t widest = view->scrollMaxX + view->scrollMinX;
        // A window wider than the content centres it through a negative scroll position: content
        // of 10000 units in a window of 14000 gives -2000, leaving 2000 units on each side.
        if (w > widest) {
            view->scrollX = (widest - w) / 2;
        } else {
            if (view->scrollX > view->scrollMaxX - w) view->scrollX = view->scrollMaxX - w;
            // Tested after the right-hand limit, so the left limit wins when the two conflict.
            if (view->scrollX < -doc->screenMargins[2]) view->scrollX = -doc->screenMargins[2];
        }
    }
    UpdateRulerPosition(view);
    UpdateRulerOffset(view);
    UpdateZoomControl(view, 0);
    if (view->window) InvalidateRect(view->window, nullptr, TRUE);
    UpdateViewScrollBars(view);
    ShowViewCaret(view);
    if (scrollCursor) ScrollCursorIntoView(view, 0, 1);
    if (acquired) ReleaseViewDC(view);
    return 1;
}

// Each ratio is units times dpi over client pixels: 12000 units in 960 pixels at 96 dpi need 1200,
// or 100 %. The larger ratio is the smaller magnification, so both dimensions fit. A height of 0
// leaves the decision to the width.
int32_t ComputeZoomForArea(View* view, int32_t width, int32_t height, int quantise, int scrollCursor, int fitBoth,
                           int computeOnly) {
    RECT client = {0, 0, 1, 1};
    if (view->window) GetClientRect(view->window, &client);
    // A client area of zero size, as in a minimised window, counts as one pixel to avoid dividing
    // by zero.
    const int32_t cw = client.right > 0 ? client.right : 1, ch = client.bottom > 0 ? client.bottom : 1;
    int32_t zx = MulDivRound(width, ViewDpiX(), cw);
    int32_t zy = MulDivRound(height, ViewDpiY(), ch);
    if ((zx < 10 && zy < 10) || !fitBoth) {
        // A tiny area: one step never more than doubles the magnification.
        zy = fitBoth ? int32_t(ZoomOf(view) / 2) : int32_t(ZoomOf(view) * 2);
    }
    int32_t z = zx > zy ? zx : zy;
    if (z != 0 && quantise) {
        // q counts steps of 25 %, since 4800 / 1200 is 4. A value of 1000 (120 %) gives q = 5 and
        // then 960, which is 125 %. When q rounds to 0 the value becomes 4000 (30 %), and 120
        // (1000 %) is the closest zoom allowed.
        const int32_t q = MulDivRound(4800, 1, z);
        if (q == 0) {
            z = 4000;
        } else {
            z = MulDivRound(4800, 1, q);
            if (z < 120) z = 120;
        }
    }
    if (!computeOnly) SetViewZoom(view, z, scrollCursor);
    return z;
}

void ZoomToWholePage(View* view, int) {
    if (!view || !view->document) return;
    TakeCurrentAsPrevious(view);
    Document* doc = view->document;
    const int32_t h = ViewClientHeightUnits(view);
    // The smaller count keeps the page index valid for both the page and the area arrays.
    const int count = doc->pageCount < doc->body.areaCount ? doc->pageCount : doc->body.areaCount;
    if (count <= 0) return;
    // The page at the top of the window (the cursor's page offset that
    // the rule adds to each page top is taken as 0).
    int page = 0;
    while (page + 1 < count && doc->pages[page].y < view->scrollY) ++page;
    // The loop stops at the first page starting at or below the window's top. If that page begins
    // beyond the bottom edge, the page before it fills the window and is taken: with tops 0 and
    // 17000, scroll 5000 and height 8000, page 0 is chosen.
    if (page > 0 && doc->pages[page].y > view->scrollY + h) --page;
    // 60 units stay free above the page; the 120 added to each dimension below allow the same on
    // both sides.
    view->scrollY = doc->pages[page].y - 60;
    ComputeZoomForArea(view, doc->body.areas[page].width + 120, doc->body.areas[page].height + 120, 0, 1, 1, 0);
    // SetViewZoom has just stored the percentage kind, so the mode, the document's copy and the
    // zoom box are set again here.
    view->zoomKind = kZoomWholePage;
    StoreZoom(view);
    UpdateZoomControl(view, 0);
}

// Fits the text width of the first page plus 240 units on each side. A width of 10200 with margins
// of 1200 gives 8280 units; in 960 pixels at 96 dpi that is 828, about 145 %.
void ZoomToPageWidth(View* view, int setHorizontal) {
    if (!view || !view->document) return;
    TakeCurrentAsPrevious(view);
    Document* doc = view->document;
    if (doc->pageCount <= 0 || doc->body.areaCount <= 0) return;
    const int s = doc->pages[0].section;
    const Section* section = s >= 0 && s < doc->sections.count ? &doc->sections.items[s] : nullptr;
    const int32_t left = section ? section->marginLeft : 0, right = section ? section->marginRight : 0;
    if (setHorizontal) view->scrollX = left - 240;
    int32_t w = doc->body.areas[0].width - left - right + 480;
    // Visible comments get the right margin back as extra width.
    if (HasVisibleComments(doc)) w += right;
    ComputeZoomForArea(view, w, 0, 0, 1, 1, 0);
    view->zoomKind = kZoomPageWidth;
    StoreZoom(view);
    UpdateZoomControl(view, 0);
}

// Swaps the present and the previous zoom. The present one is saved first because the calls below
// overwrite the previous fields. A fitted mode is computed afresh for the current window instead
// of reusing its old value.
int RestoreZoomMode(View* view) {
    if (!view) return 1;
    const int keptKind = view->zoomKind;
    const int32_t keptZoom = view->zoom;
    switch (view->previousZoomKind) {
        case kZoomWholePage: ZoomToWholePage(view, 1); break;
        case kZoomPageWidth: ZoomToPageWidth(view, 1); break;
        default: SetViewZoom(view, view->previousScale > 0 ? view->previousScale : 1200, 1); break;
    }
    view->previousZoomKind = uint16_t(keptKind);
    view->previousScale = keptZoom;
    return 1;
}

// A percentage does not depend on the page format, so it is left alone.
void ReapplyZoomMode(View* view) {
    if (!view) return;
    if (view->zoomKind == kZoomPageWidth) ZoomToPageWidth(view, 0);
    else if (view->zoomKind == kZoomWholePage) ZoomToWholePage(view, 0);
}

// Finds the first step above the present percentage p. From 120, larger gives 150 and smaller
// gives 100; from exactly 100, smaller skips the equal step and gives 75. Smaller at 30 wraps to
// 500, and larger at 500 or more wraps to 30.
int StepZoom(View* view, int larger) {
    if (!view) return 0;
    const uint32_t p = uint32_t(ZoomPercent(ZoomOf(view)));
    uint32_t step = 0;
    int i = 0;
    while (i < 8 && !(kZoomSteps[i] > p)) ++i;
    if (i < 8) {
        if (larger) step = kZoomSteps[i];
        else if (i == 0) step = kZoomSteps[0];
        else if (kZoomSteps[i - 1] == p) step = i >= 2 ? kZoomSteps[i - 2] : kZoomSteps[7];
        else step = kZoomSteps[i - 1];
    } else {
        step = larger ? kZoomSteps[0] : (p == 500 ? 250 : 500);
    }
    SetViewZoom(view, int32_t(MulDivUnsigned(120000, 1, step)), 1);
    if (App().frameWindow) SendMessageW(App().frameWindow, kMessageRelayout, 0, 0);
    return 0;
}

// Named entries are compared first, in the user's language. Percentages below 30 are refused, so a
// returned 1 cannot be mistaken for one.
int ApplyZoomText(View* view, const wchar_t* text) {
    if (!view || !text) return 0;
    if (LanguageTextIs(kTextZoomRectangle, text)) {
        EnterZoomRectangleMode(view);
        return 1;
    }
    if (LanguageTextIs(kTextPreviousZoom, text)) {
        RestoreZoomMode(view);
        return 1;
    }
    if (LanguageTextIs(kTextWholePage, text)) {
        ZoomToWholePage(view, 1);
        return 1;
    }
    if (LanguageTextIs(kTextPageWidth, text)) {
        ZoomToPageWidth(view, 1);
        return 1;
    }
    int n = 0;
    if (!ReadLeadingInt(text, &n) || n < 30 || n > 1000) return 0;
    SetViewZoom(view, int32_t(MulDivUnsigned(120000, 1, uint32_t(n))), 1);
    return n;
}

// With refill the list is rebuilt first; the entries offered depend on the view mode. The
// selection is then found by comparing the number at the start of each entry with the rounded
// percentage.
void UpdateZoomControl(View* view, int refill) {
    if (!view || !view->document) return;
    const int p = view->zoom > 0 ? ZoomPercent(uint32_t(view->zoom)) : 0;
    const int mode = view->document->viewMode;
    if (refill) {
        BroadcastStripCommand(kZoomControl, kCbReset, 0, 0);
        AddLanguageEntry(kTextZoomRectangle);
        if (mode != 2) AddLanguageEntry(kTextWholePage);
        if (mode == 0 || mode == 1 || !IsViewWrappedToWindow(view)) AddLanguageEntry(kTextPageWidth);
        AddLanguageEntry(kTextPreviousZoom);
        for (uint32_t step : kZoomSteps) {
            wchar_t entry[16];
            std::swprintf(entry, 16, L"%u%%", step);
            AddZoomEntry(entry);
        }
    }
    // Stays -1 when no entry matches, for example at 120 %; the box text set below still shows the
    // value.
    int selected = -1;
    for (int i = 0; i < 64; ++i) {
        wchar_t entry[81] = L"";
        if (BroadcastStripCommand(kZoomControl, kCbGetItemText, i, intptr_t(entry)) <= 0) break;
        int n = 0;
        if (ReadLeadingInt(entry, &n) && n == p) {
            selected = i;
            break;
        }
    }
    BroadcastStripCommand(kZoomControl, kCbSetCurrent, selected, 0);
    wchar_t shown[16];
    std::swprintf(shown, 16, L"%d%%", p);
    BroadcastStripCommand(kZoomControl, WM_SETTEXT, intptr_t(shown), 0);
    // Shifting a positive zoom left by two gives at least 4, so it cannot equal mode 1 or 2. In a
    // fitted mode the key ignores the value, because the check marks do not depend on it there.
    const uint32_t key = view->zoomKind != kZoomPercentage ? uint32_t(view->zoomKind) : uint32_t(view->zoom) << 2;
    if (key == gShownZoomKey) return;
    gShownZoomKey = key;
    BroadcastStripCommand(5806, 1280, view->zoomKind == kZoomWholePage ? 1 : 0, 0);
    BroadcastStripCommand(5807, 1280, view->zoomKind == kZoomPageWidth ? 1 : 0, 0);
    // Needs the percentage kind as well, so a fitted zoom that happens to come out at 1200 leaves
    // this mark off.
    BroadcastStripCommand(5805, 1280, view->zoomKind == kZoomPercentage && view->zoom == 1200 ? 1 : 0, 0);
}

void EnterZoomRectangleMode(View* view) {
    if (!view) return;
    // The running mouse mode is ended before the new tool is set.
    EndViewMouseMode(view);
    view->tool = kToolZoomRectangle;
    view->toolFlags = uint16_t(view->toolFlags | 0x01);
    gRectangle = {};
    gRectangle.page = -1;
    ShowZoomStatus(0);
}

void BeginZoomRectangle(View* view, int page, int32_t x, int32_t y) {
    gRectangle.active = true;
    gRectangle.page = page;
    gRectangle.downX = x;
    gRectangle.downY = y;
    gRectangle.rect = {x, y, x, y};
    // Draws the empty frame once, so that the first erase in TrackZoomRectangle has something to
    // cancel.
    DrawZoomFrame(view);
}

void TrackZoomRectangle(View* view, int active, int page, int32_t x, int32_t y) {
    if (!active || !gRectangle.active) {
        ShowZoomStatus(0);
        return;
    }
    if (page == gRectangle.page) {
        // Must run before the rectangle changes: the old frame is removed by inverting it again,
        // then the new one is drawn.
        DrawZoomFrame(view);
        // Sorts the edges around the press point: pressed at 500 with the mouse at 200, left is
        // 200 and right is 500.
        gRectangle.rect.left = x < gRectangle.downX ? x : gRectangle.downX;
        gRectangle.rect.right = x < gRectangle.downX ? gRectangle.downX : x;
        gRectangle.rect.top = y < gRectangle.downY ? y : gRectangle.downY;
        gRectangle.rect.bottom = y < gRectangle.downY ? gRectangle.downY : y;
        DrawZoomFrame(view);
    }
    const RECT& r = gRectangle.rect;
    // Computes without applying, so the status shows the rounded percentage that releasing the
    // button would give.
    const int32_t z = ComputeZoomForArea(view, r.right - r.left, r.bottom - r.top, 1, 0, 1, 1);
    ShowZoomStatus(z > 0 ? ZoomPercent(uint32_t(z)) : 0);
}

void FinishZoomRectangle(View* view) {
    if (!gRectangle.active) return;
    // The frame is removed while the old scroll position and zoom still apply; drawn later, it
    // would land elsewhere and leave the first one on screen.
    DrawZoomFrame(view);
    gRectangle.active = false;
    const RECT r = gRectangle.rect;
    Document* doc = view->document;
    const int page = gRectangle.page;
    // A click without dragging, or a page that no longer exists, leaves the zoom and the tool as
    // they were.
    if (r.right <= r.left || r.bottom <= r.top || page < 0 || page >= doc->pageCount) return;
    // Set before the zoom, because SetViewZoom snaps and limits the position. scrollCursor is 0
    // below so that the view stays at the rectangle instead of moving to the cursor.
    view->scrollX = r.left;
    view->scrollY = doc->pages[page].y + r.top;
    EndViewMouseMode(view);
    SetCaretVisible(view, 0);
    ComputeZoomForArea(view, r.right - r.left, r.bottom - r.top, 1, 0, 1, 0);
    SetCaretVisible(view, 1);
}

// Either output may be null, and both are left untouched when the result is false.
bool GetZoomRectangle(int* page, int32_t rect[4]) {
    if (!gRectangle.active) return false;
    if (page) *page = gRectangle.page;
    if (rect) {
        rect[0] = gRectangle.rect.left;
        rect[1] = gRectangle.rect.top;
        rect[2] = gRectangle.rect.right;
        rect[3] = gRectangle.rect.bottom;
    }
    return true;
}
