/*
 * Runs a modal frame window whose child pages share one area, with a row of tabs choosing the
 * visible one. A TabbedDialog is filled by LoadTemplate, then by AddPage for each page, and
 * RunModal hands its record to RunTabbedDialog; the window procedure gets that same record back as
 * user data. WM_INITDIALOG creates the pages, and later commands and kMsgShowPage change the
 * current page or the removed flags and lay the tabs out again. The row's state (firstTab,
 * lastTab, direction, clipped, moreAfter) stays in the record, so each layout starts from what the
 * last one left. Messages for page objects pass through TabbedDialog::AttachDialog, which finds
 * the object by its item table.
 */
#include "dialogs/tabbed_dialog.h"

#include <cwchar>

#include "base/code_pages.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/help_context.h"
#include "services/language_file.h"

namespace {

// SwitchToPage picks the OK button's text from these two by whether the new page has a default
// button of its own.
constexpr uint32_t kTextOkNoDefault = TEXT_ID(18465);
constexpr uint32_t kTextOkWithDefault = TEXT_ID(18467);

// Dialog units to pixels: the low word of the base units serves 4 horizontal units, the high word
// 8 vertical ones. With a base width of 8, 5 units give 10 pixels. The value goes in unsigned, so
// a negative position is made by negating the result, as PlaceOutside does.
int UnitsX(int v) { return int(MulDivUnsigned(uint32_t(v), qlv::GetDialogBaseUnits() & 0xFFFF, 4)); }
int UnitsY(int v) { return int(MulDivUnsigned(uint32_t(v), qlv::GetDialogBaseUnits() >> 16, 8)); }

void Place(HWND frame, int id, int left, int top, int right, int bottom) {
    RECT r = {left, top, right, bottom};
    SetDialogControlRect(frame, id, &r);
}

// Takes a control out of sight without destroying or hiding it: a 2 by 2 pixel rectangle far above
// and left of the client area.
void PlaceOutside(HWND frame, int id) { Place(frame, id, -UnitsX(1000), -UnitsY(1000), -UnitsX(1000) + 2, -UnitsY(1000) + 2); }

// Calls the page's procedure directly with the items and user data it was bound with; no window
// message is sent. A window without a bound instance or procedure answers 0, which SwitchToPage
// reads as leave to go.
LRESULT SendToPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    BoundInstance* b = FindBoundInstance(page);
    if (!b || !b->procedure) return 0;
    return b->procedure(b->items, nullptr, page, message, wParam, lParam, b->userData);
}

// The range check comes first, so callers may pass -1 or an index past the end.
bool PagePresent(const TabbedDialogRecord* r, int p) { return p >= 0 && p < r->count && !r->pages[p].removed; }

// Tab width in pixels for the page's caption. The 17 added are margins: PaintFrameControl starts
// the text 8 pixels in, which leaves 9 on the right.
int MeasureTitle(HWND page) {
    wchar_t title[256] = L"";
    // Until a page is created its window field may hold the marker 1, which must not be used as a
    // handle.
    if (page && page != reinterpret_cast<HWND>(1)) GetWindowTextW(page, title, 256);
    DeviceContext* dc = GetWindowDeviceContext(page);
    SIZE size = {0, 0};
    if (dc) {
        FontObject* old = SetDCFont(dc, GetDialogFont());
        MeasureTextRun(dc, title, int32_t(wcslen(title)), &size);
        SetDCFont(dc, old);
        ReleaseWindowDeviceContext(page, dc);
    }
    return int(size.cx) + 17;
}

// The record can hold more pages than there are tab controls; pages from the eleventh on have no
// tab and take no part in the row.
int TabCount(const TabbedDialogRecord* r) { return r->count < kMaxPageTabs ? r->count : kMaxPageTabs; }

// First and last page with a visible tab; both are -1 when every page that could have a tab is
// removed.
void PresentRange(const TabbedDialogRecord* r, int* first, int* last) {
    *first = -1;
    *last = -1;
    for (int p = 0; p < TabCount(r); ++p)
        if (PagePresent(r, p)) {
            if (*first < 0) *first = p;
            *last = p;
        }
}

// Lays the row out from firstTab in the record's direction: +1 from the
// row's left end towards the later pages, -1 from its right end towards
// the earlier ones. firstTab is the first whole tab; when pages lie beyond
// it on the side the walk starts from, a shortened tab of the next of them
// stands at that end. The first tab that does not fit is cut; the rest are
// placed outside. With measureOnly only firstTab, lastTab and clipped are
// worked out.
void LayoutTabRow(HWND frame, TabbedDialogRecord* r, bool measureOnly, bool measureTitles) {
    // Reads firstTab, direction, rowLimit and the stored tab widths, so FitTabRow must have run
    // once with measureTitles before any other layout.
    const int tabs = TabCount(r);
    r->clipped = 0;
    r->lastTab = -1;
    if (measureTitles)
        for (int p = 0; p < tabs; ++p) r->pages[p].tabWidth = MeasureTitle(r->pages[p].window);
    int firstPresent, lastPresent;
    PresentRange(r, &firstPresent, &lastPresent);
    const int step = r->direction < 0 ? -1 : 1;
    // FitTabRow sets rowLimit to the page width in pixels plus 22, so the row ends one pixel past
    // that width.
    const int left = UnitsX(5), right = r->rowLimit - 21;
    const int top = UnitsY(5) + 3, bottom = UnitsY(19) + 3;
    if (r->firstTab >= tabs) r->firstTab = tabs - 1;
    if (r->firstTab < 0) r->firstTab = 0;
    // The shortened tab before firstTab in walking order.
    int shortened = -1;
    if (!measureOnly) {
        // Searches against the walking direction. Walking right from firstTab 3 with page 2
        // removed, page 1 becomes the shortened tab.
        for (int p = r->firstTab - step; p >= 0 && p < tabs; p -= step)
            if (PagePresent(r, p)) {
                shortened = p;
                break;
            }
        r->moreAfter = shortened >= 0 ? 1 : 0;
    }
    int x = step > 0 ? left : right;
    int walked = -1;
    bool cut = false;
    // Tab rectangles are built from two x values in either order, since the walk may run
    // leftwards. The current tab starts 2 pixels higher than the others.
    auto place = [&](int p, int a, int b) {
        if (measureOnly) return;
        const int id = kFirstPageTabId + p;
        const int l = a < b ? a : b, rr = a < b ? b : a;
        Place(frame, id, l, p == r->current ? top - 2 : top, rr, bottom);
        r->tabRects[p] = {l, top, rr, bottom};
    };
    // Goes through all ten tab controls, not just the pages in use, so that controls without a
    // page, removed pages and tabs beyond the cut end up outside.
    for (int i = 0; i < kMaxPageTabs; ++i) {
        const int p = step > 0 ? i : kMaxPageTabs - 1 - i;
        if (!measureOnly) {
            SetRectEmpty(&r->tabRects[p]);
            PlaceOutside(frame, kFirstPageTabId + p);
        }
        if (p >= tabs || !PagePresent(r, p) || cut) continue;
        const bool before = step > 0 ? p < r->firstTab : p > r->firstTab;
        if (before && p != shortened) continue;
        const int width = p == shortened ? 30 : r->pages[p].tabWidth;
        // Every tab but the first present one needs 10 pixels beyond its own width to count as
        // fitting. The extra is only tested, not used up: the next tab starts right at this one's
        // edge.
        const int room = width + (p == firstPresent ? 0 : 10);
        const bool fits = step > 0 ? x + room <= right : x - room >= left;
        if (fits) {
            place(p, x, x + step * width);
            x += step * width;
            walked = p;
            continue;
        }
        // The walk here began at or past the last present page and has reached the first, so the
        // whole row is at stake. With left 10, x 100 and a width of 100 the tab would start at 0,
        // misses by 10, and is accepted.
        if (measureOnly && step < 0 && p == firstPresent && r->firstTab >= lastPresent && left - (x - room) < 16) {
            // A single tab that misses by a little counts as fitting.
            r->rowLimit = 0x3FFFFFFF;
            walked = p;
            continue;
        }
        // From here on the loop only moves the remaining tabs outside; lastTab names the cut tab
        // itself, which is why users of lastTab also look at clipped.
        cut = true;
        r->clipped = 1;
        r->lastTab = p;
        if (step > 0)
            place(p, x, r->rowLimit - 20);
        else
            place(p, left, x);
    }
    // Without a cut lastTab is the last tab that was placed, or -1 if there was none.
    if (!cut) r->lastTab = walked;
    if (measureOnly) return;
    // An arrow shows only if a present page lies on its side of the current one. arrowsShown comes
    // from PlaceTabArrows, so a change to it needs another layout to take effect.
    ShowDialogControl(frame, kNextTabId, r->arrowsShown && r->current < lastPresent);
    ShowDialogControl(frame, kPreviousTabId, r->arrowsShown && firstPresent < r->current);
}

// Whether the page's tab is among the ones the last layout placed whole.
bool TabShownWhole(const TabbedDialogRecord* r, int page) {
    // A cut lastTab is left out of the range. Walking right with firstTab 2 and lastTab 5 cut,
    // tabs 2 to 4 are whole; walking left with firstTab 7 and lastTab 3 cut, 4 to 7 are.
    const int lo = r->direction > 0 ? r->firstTab : r->lastTab + (r->clipped ? 1 : 0);
    const int hi = r->direction > 0 ? r->lastTab - (r->clipped ? 1 : 0) : r->firstTab;
    return page >= lo && page <= hi;
}

// Turns the row so that the page's tab shows whole: a cut tab at the far
// end starts the row from the other side, a shortened one becomes the
// first whole tab. 1 when the row changed.
int ScrollTabRowTo(HWND frame, TabbedDialogRecord* r, int page) {
    // With tabs 0 to 3 whole and 4 cut at the right end, asking for 4 turns the walk round: 4 now
    // stands whole at the right, or next to a shortened 5, and earlier tabs follow to its left.
    if (r->clipped && page == r->lastTab) {
        r->direction = -r->direction;
        r->firstTab = r->lastTab;
        LayoutTabRow(frame, r, false, false);
        return 1;
    }
    // The direction stays, so the page takes the place next to the end where the walk starts.
    if (r->moreAfter && !TabShownWhole(r, page) && page >= 0) {
        r->firstTab = page;
        LayoutTabRow(frame, r, false, false);
        return 1;
    }
    // 0 means nothing was laid out; SwitchToPage then does a layout itself so that the raised tab
    // follows the current page.
    return 0;
}

// Chooses the row so that the page's tab shows: laid out from the right
// end, moved towards the first page until it is reached; a row where every
// tab fits starts from the left.
void FitTabRow(HWND frame, TabbedDialogRecord* r, int page) {
    const int tabs = TabCount(r);
    // Must be set on each run, because a layout may have replaced it with the huge limit.
    r->rowLimit = UnitsX(r->pageWidth) + 22;
    r->direction = -1;
    r->moreAfter = 0;
    r->firstTab = tabs;
    bool measure = true;
    // Finds the highest firstTab that still shows the page whole. Eight equal tabs with room for
    // four, page 2 wanted: from 7 tab 3 is cut, from 6 tab 2 itself is cut, from 5 tabs 5 to 2 are
    // whole and the loop stops. Titles are measured in the first round only, as the widths are
    // kept in the page entries.
    while (r->firstTab > 0) {
        --r->firstTab;
        LayoutTabRow(frame, r, true, measure);
        measure = false;
        if (page >= r->lastTab && !(r->clipped && page == r->lastTab)) break;
        // A page whose tab is too wide even as the first one can't get better, so the search ends
        // there.
        if (r->clipped && page == r->lastTab && r->firstTab == page) break;
    }
    // No cut means the walk reached the first page, though later tabs may still be off the right
    // end. Starting from the left then keeps the page near its place, and those later tabs are cut
    // at the right instead.
    if (!r->clipped) {
        r->firstTab = 0;
        r->direction = 1;
    }
    LayoutTabRow(frame, r, false, false);
    // The turn to a left start may have cut the wanted tab, so it is checked once more.
    ScrollTabRowTo(frame, r, page);
}

// Depends on clipped and moreAfter from the last non-measuring layout, so FitTabRow has to run
// first.
void PlaceTabArrows(HWND frame, TabbedDialogRecord* r) {
    const bool allFit = !r->clipped && !r->moreAfter;
    if (allFit) {
        r->arrowsShown = 0;
        PlaceOutside(frame, kNextTabId);
        PlaceOutside(frame, kPreviousTabId);
        return;
    }
    r->arrowsShown = 1;
    const int x0 = UnitsX(5) + UnitsX(r->pageWidth);
    const int bottom = UnitsY(19) + 1, top = bottom - (UnitsY(14) - 3);
    Place(frame, kNextTabId, x0 + 8, top, x0 + 22, bottom);
    Place(frame, kPreviousTabId, x0 - 5, top, x0 + 9, bottom);
    // Laid out again because the arrows' visibility is set inside the layout, which before this
    // saw the old arrowsShown.
    LayoutTabRow(frame, r, false, false);
}

// Sizes the pages, buttons, border strips and the frame from the page size in the record. The row
// of tabs is not touched.
void LayoutTabbedFrame(HWND frame, TabbedDialogRecord* r, bool opening) {
    const int W = UnitsX(r->pageWidth), H = UnitsY(r->pageHeight);
    const int X = UnitsX(5) + W + 22;
    // With flag 1 the buttons go 16 units lower while the frame gets 16 units shorter, which
    // leaves them below its bottom edge; they are not hidden or disabled.
    const int F = (r->flags & 1) ? UnitsY(16) : 0;
    for (int p = 0; p < r->count; ++p) {
        HWND page = r->pages[p].window;
        if (!page || page == reinterpret_cast<HWND>(1)) continue;
        const int left = UnitsX(5) + 1, top = UnitsY(19) + 3;
        MoveWindow(page, left, top, W + 18, H + 7, TRUE);
    }
    const int buttonTop = UnitsY(19) + H + F + 10 + UnitsY(7);
    // The buttons are placed from the right: Cancel ends at X, OK stands 6 units to its left, and
    // both are 50 units wide.
    Place(frame, IDCANCEL, X - UnitsX(50), buttonTop, X, buttonTop + UnitsY(14));
    const RECT cancel = {X - UnitsX(50), buttonTop, X, buttonTop + UnitsY(14)};
    Place(frame, IDOK, cancel.left - UnitsX(6) - UnitsX(50), buttonTop, cancel.left - UnitsX(6), buttonTop + UnitsY(14));
    if (r->captionId) {
        wchar_t text[256];
        if (GetLanguageString(uint32_t(r->captionId), text, 256))
            SendDialogControlMessage(frame, kCaptionButtonId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        Place(frame, kCaptionButtonId, UnitsX(5), buttonTop, UnitsX(5) + UnitsX(r->captionWidth), buttonTop + UnitsY(14));
    }
    // Controls 13, 10, 11 and 14 are thin strips for the top, left, right and bottom border of the
    // page area; PaintFrameControl draws a line in each.
    Place(frame, 13, UnitsX(5), UnitsY(19) + 2, X, UnitsY(19) + 3);
    Place(frame, 10, UnitsX(5), UnitsY(19), UnitsX(5) + 1, UnitsY(19) + H + 5 + 7);
    Place(frame, 11, UnitsX(5) + W + 19, UnitsY(19) + 2, X, UnitsY(19) + H + 5 + 7);
    Place(frame, 14, UnitsX(5), UnitsY(19) + H + 2 + 7, X, UnitsY(19) + H + 13);
    const int width = W + 2 * UnitsX(2) + 2 * UnitsX(5) + 22 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int height = UnitsY(4) + UnitsY(7) + UnitsY(5) + UnitsY(14) + H + UnitsY(14) + GetSystemMetrics(SM_CYCAPTION) +
                       2 * UnitsY(2) + 10 - F;
    RECT now;
    GetWindowRect(frame, &now);
    int x = now.left, y = now.top;
    // A later resize can hold the right or bottom edge still: with the bottom at 500 and a new
    // height of 300 the top moves to 200. On opening this is pointless, since the frame is centred
    // below.
    if (!opening) {
        if (r->flags & 8) x = now.right - width;
        if (r->flags & 4) y = now.bottom - height;
    }
    MoveWindow(frame, x, y, width, height, TRUE);
    // The dialog record keeps a copy of the client rectangle, which the move has made stale.
    DialogRecord* record = GetDialogRecord(frame);
    if (record) GetClientRect(frame, &record->clientRect);
    ReleaseDialogRecord(record);
    if (opening) CenterWindow(frame);
}

// Makes the window state match r->current: shows that page, hides the others and has the tabs
// repainted.
void ShowCurrentPage(TabbedDialogRecord* r) {
    for (int p = 0; p < r->count; ++p) {
        InvalidateDialogControl(r->frameWindow, kFirstPageTabId + p, nullptr);
        HWND page = r->pages[p].window;
        if (!page || page == reinterpret_cast<HWND>(1)) continue;
        if (p == r->current) {
            r->currentWindow = page;
            // Items, help context and kMsgPageShown come before ShowWindow, so the page has its
            // contents when it appears.
            ExchangeDialogItems(page, 0);
            SetHelpContext(r->pages[p].helpContext);
            SendToPageProc(page, kMsgPageShown, 0, 0);
            ShowWindow(page, SW_SHOW);
            SetFocus(page);
        } else {
            ShowWindow(page, SW_HIDE);
        }
    }
}

// `via` is the command that asked: a tab, or the previous or next arrow.
int SwitchToPage(HWND frame, TabbedDialogRecord* r, int target, int via) {
    // Pages without a tab can't be reached this way. The result is 0 on every path, so it does not
    // tell whether the switch took place.
    if (target < 0 || target >= kMaxPageTabs || target >= r->count || target == r->current) return 0;
    // A nonzero answer from the page keeps it open. It is asked before anything in the record
    // changes, so nothing has to be undone.
    if (r->currentWindow && SendToPageProc(r->currentWindow, kMsgMayLeavePage, 0, 0)) return 0;
    // Kept because ShowCurrentPage overwrites currentWindow, while the old page still has to be
    // told that it was left.
    HWND old = r->currentWindow;
    r->current = target;
    // An arrow that leaves the whole tabs lays the row out from the target.
    if (via == kPreviousTabId) {
        const int firstWhole = r->direction > 0 ? r->firstTab : r->lastTab + (r->clipped ? 1 : 0);
        if (target < firstWhole) {
            r->direction = 1;
            r->firstTab = target;
            LayoutTabRow(frame, r, false, false);
        }
    } else if (via == kNextTabId) {
        // With tabs 0 to 3 whole and 4 cut, the next arrow from 3 aims at 4, past the last whole
        // tab 3, so the row is laid out leftwards from 4.
        const int lastWhole = r->direction < 0 ? r->firstTab : r->lastTab - (r->clipped ? 1 : 0);
        if (target > lastWhole) {
            r->direction = -1;
            r->firstTab = target;
            LayoutTabRow(frame, r, false, false);
        }
    }
    // The target may already be whole, yet the row must be laid out again for the raised tab and
    // the arrows. Reaching the first present page also brings the row back to its left start.
    if (!ScrollTabRowTo(frame, r, target)) {
        int firstPresent, lastPresent;
        PresentRange(r, &firstPresent, &lastPresent);
        if (target == firstPresent) {
            r->direction = 1;
            r->firstTab = 0;
        }
        LayoutTabRow(frame, r, false, false);
    }
    DialogRecord* page = GetDialogRecord(r->pages[target].window);
    // Taken as a plain value because the record is released before the button text is chosen.
    const bool hasDefault = page && page->defaultButton >= 0;
    ReleaseDialogRecord(page);
    wchar_t text[41] = L"";
    if (!hasDefault) {
        GetLanguageString(kTextOkNoDefault, text, 41);
    } else {
        SendDialogControlMessage(frame, IDOK, kMsgSetDefault, 0, 0);
        GetLanguageString(kTextOkWithDefault, text, 41);
    }
    // An empty text leaves the button's old label in place.
    if (text[0]) SendDialogControlMessage(frame, IDOK, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // Sent after r->current has changed but before the new page is shown.
    if (old) SendToPageProc(old, kMsgPageLeft, 0, 0);
    ShowCurrentPage(r);
    return 0;
}

void PaintFrameControl(TabbedDialogRecord* r, const DRAWITEMSTRUCT* item) {
    // The hDC field of these draw requests carries a DeviceContext pointer, not a GDI handle, so
    // GDI calls must not be given it.
    auto* dc = reinterpret_cast<DeviceContext*>(item->hDC);
    if (!dc) return;
    const RECT rc = item->rcItem;
    const int id = int(item->CtlID);
    if (id == kPreviousTabId || id == kNextTabId) {
        PaintTabScrollArrow(item);
        return;
    }
    // Selects the pen on each call, as the two pens alternate between the sides of one shape.
    auto line = [&](int pen, int x0, int y0, int x1, int y1) {
        SetDCPen(dc, GetStockPen(pen));
        MoveToLogical(dc, x0, y0);
        LineToLogical(dc, x1, y1);
    };
    if (id >= kFirstPageTabId && id < kFirstPageTabId + kMaxPageTabs) {
        const int p = id - kFirstPageTabId;
        const bool current = p == r->current;
        FillLogicalRect(dc, &rc, GetStockBrush(current ? 15 : 14));
        line(31, rc.left, rc.bottom, rc.left, rc.top + 2);
        line(31, rc.left, rc.top + 2, rc.left + 2, rc.top);
        line(31, rc.left + 2, rc.top, rc.right - 2, rc.top);
        line(29, rc.right - 2, rc.top + 1, rc.right - 1, rc.top + 2);
        line(29, rc.right - 1, rc.top + 2, rc.right - 1, rc.bottom);
        // The current tab gets no bottom line, which lets it run into the page area below.
        if (!current) line(31, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
        wchar_t title[256] = L"";
        // There are ten tab controls even with fewer pages, so the index is checked before the
        // entry is read.
        HWND page = p < r->count ? r->pages[p].window : nullptr;
        if (page && page != reinterpret_cast<HWND>(1)) GetWindowTextW(page, title, 256);
        FontObject* old = SetDCFont(dc, GetDialogFont());
        SetDCBackColour(dc, kTransparent);
        SetDCTextColour(dc, GetSysColor(COLOR_BTNTEXT));
        SIZE size = {0, 0};
        MeasureTextRun(dc, title, int32_t(wcslen(title)), &size);
        // Centred by the measured height and lowered by one: top 13, bottom 41 and a text height
        // of 13 give y 21.
        DrawTextRun(dc, rc.left + 8, (rc.top + rc.bottom - size.cy) / 2 + 1, 0, &rc, title, int32_t(wcslen(title)), nullptr, 0);
        SetDCFont(dc, old);
        return;
    }
    FillLogicalRect(dc, &rc, GetStockBrush(15));
    switch (id) {
        case 13: line(31, rc.left, rc.top, rc.right, rc.top); break;
        case 10: line(31, rc.left, rc.top, rc.left, rc.bottom); break;
        case 11: line(29, rc.right - 1, rc.top, rc.right - 1, rc.bottom); break;
        case 14: line(29, rc.left, rc.top, rc.right, rc.top); break;
        default: break;
    }
}

}  // namespace

// Frame and pages are bound with the same record, so either kind of window leads to the one table.
TabbedDialogRecord* GetTabbedDialogRecord(HWND window) {
    BoundInstance* b = FindBoundInstance(window);
    return b ? b->pageTable : nullptr;
}

// index is written only on a match and may be null; a null record gives null.
TabbedPageEntry* FindPageEntry(TabbedDialogRecord* record, HWND page, int* index) {
    for (int p = 0; record && p < record->count; ++p)
        if (record->pages[p].window == page) {
            if (index) *index = p;
            return &record->pages[p];
        }
    return nullptr;
}

// With four pages, ids 15 to 18 answer 1, while 19 to 24, though tab controls too, answer 0.
int IsPageTabControl(DialogRecord* record, int controlId) {
    if (!IsTabbedFrameRecord(record) || controlId < kFirstPageTabId || controlId >= kFirstPageTabId + kMaxPageTabs)
        return 0;
    TabbedDialogRecord* r = GetTabbedDialogRecord(record->window);
    return r && controlId - kFirstPageTabId < r->count ? 1 : 0;
}

void EndTabbedPage(HWND page, int code) { EndBoundDialog(page, code); }

// Works on the record from userData alone and ignores the item arguments, which lets
// TabbedDialog::ShowPage call it directly.
LRESULT TabbedDialogProc(DialogItem*, DialogItem*, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         uintptr_t userData) {
    auto* r = reinterpret_cast<TabbedDialogRecord*>(userData);
    if (!r) return 0;
    switch (message) {
        case WM_INITDIALOG: {
            r->frameWindow = window;
            r->current = r->startPage;
            // The record owns titleText; once the window has it, it is freed and cleared so that
            // it can't be freed twice. titleId counts only without such a text.
            if (r->titleText) {
                SetWindowTextW(window, r->titleText);
                FreeMem(r->titleText);
                r->titleText = nullptr;
            } else if (r->titleId) {
                wchar_t title[256];
                if (GetLanguageString(uint32_t(r->titleId), title, 256)) SetWindowTextW(window, title);
            }
            r->helpContext = GetHelpContext();
            // All entries get their marker before the first page is created, because code that
            // runs during creation may already look at the table.
            for (int p = 0; p < r->count; ++p) {
                r->pages[p].rememberedDefault = -1;
                r->pages[p].window = reinterpret_cast<HWND>(uintptr_t(p == r->current ? 1 : 0));
            }
            for (int p = 0; p < r->count; ++p) {
                TabbedPageEntry& e = r->pages[p];
                HWND page = CreateBoundDialog(App().instance, e.templateId, window,
                                              e.procedure ? e.procedure : DefaultBoundDialogProc, e.items, e.itemCount,
                                              e.userData, r);
                if (!page) return 0;
                // Whatever context is in force after creation is stored as the page's own; the
                // frame's is then put back, so the next page starts from that and not from its
                // neighbour's.
                e.helpContext = GetHelpContext();
                SetHelpContext(r->helpContext);
                // The style has WS_CHILD but not WS_VISIBLE; ShowCurrentPage decides which page is
                // seen.
                SetWindowLongW(page, GWL_STYLE, 0x40010002);
                e.window = page;
                if (p == r->current) r->currentWindow = page;
            }
            // A start page that is removed or out of range gives way to page 0.
            if (PagePresent(r, r->current)) {
                SetHelpContext(r->pages[r->current].helpContext);
            } else {
                r->current = 0;
            }
            // The order matters: fitting the row yields clipped and moreAfter, which the arrows
            // need, and the page is shown last, when the frame has its final size.
            FitTabRow(window, r, r->current);
            PlaceTabArrows(window, r);
            for (int p = r->count; p < kMaxPageTabs; ++p) PlaceOutside(window, kFirstPageTabId + p);
            LayoutTabbedFrame(window, r, true);
            ShowCurrentPage(r);
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == IDOK || id == IDCANCEL) return 1;
            if (id == kCaptionButtonId) {
                // The caption button belongs to the frame, but its command goes to the current
                // page's procedure with the page's items.
                if (r->currentWindow) SendToPageProc(r->currentWindow, WM_COMMAND, wParam, lParam);
                return 0;
            }
            // Tabs and arrows react to notification code 2 alone.
            if (code != 2) return 0;
            int target = -1;
            if (id >= kFirstPageTabId && id < kFirstPageTabId + kMaxPageTabs) {
                target = id - kFirstPageTabId;
            } else if (id == kPreviousTabId) {
                // Removed pages are skipped: from page 3 with 2 removed the previous arrow goes to
                // 1. If no page is left on that side the target stays -1 and nothing happens.
                for (int p = r->current - 1; p >= 0; --p)
                    if (PagePresent(r, p)) {
                        target = p;
                        break;
                    }
            } else if (id == kNextTabId) {
                for (int p = r->current + 1; p < r->count; ++p)
                    if (PagePresent(r, p)) {
                        target = p;
                        break;
                    }
            }
            if (target >= 0 && PagePresent(r, target)) SwitchToPage(window, r, target, id);
            return 0;
        }
        case kMsgBoundEnding:
            for (int p = 0; p < r->count; ++p) {
                HWND page = r->pages[p].window;
                // Cleared before the page is ended, so a table search during its teardown no
                // longer finds the window.
                r->pages[p].window = nullptr;
                if (page && page != reinterpret_cast<HWND>(1)) EndTabbedPage(page, 0);
            }
            r->currentWindow = nullptr;
            SetHelpContext(r->helpContext);
            return 0;
        case kMsgDrawItem:
            if (lParam) PaintFrameControl(r, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return 1;
        // wParam is a page's template id, lParam nonzero to show it and 0 to remove it. It does
        // not go through SwitchToPage, so the current page isn't asked whether it may be left.
        case kMsgShowPage: {
            int present = 0;
            for (int p = 0; p < r->count; ++p) present += PagePresent(r, p) ? 1 : 0;
            // The last present page can't be removed, so there is one to turn to.
            if (!lParam && present <= 1) return 0;
            for (int p = 0; p < r->count; ++p) {
                if (r->pages[p].templateId != int(wParam)) continue;
                // Set before a successor is sought, so the page being removed no longer counts as
                // present.
                r->pages[p].removed = int16_t(lParam ? 0 : 1);
                EnableDialogControl(window, kFirstPageTabId + p, lParam ? 1 : 0);
                if (p == r->current && !lParam) {
                    int next;
                    // Mode 0 takes the following page, or the one before for the last page. Other
                    // modes step by removalDirection and wrap round: of four pages, going back
                    // from 0 gives (0 - 1 + 4) % 4 = 3.
                    if (r->removalMode == 0)
                        next = p + 1 < r->count ? p + 1 : p - 1;
                    else if (r->removalDirection == 0)
                        next = (p + 1) % r->count;
                    else
                        next = (p - 1 + r->count) % r->count;
                    // A removal mode holds for one removal of the current page only.
                    r->removalMode = 0;
                    // From the candidate the search goes backwards with wrapping: removing page 1
                    // while 2 is removed too tries 2, then 1, and settles on 0. It is bounded by
                    // the page count.
                    for (int n = 0; n < r->count && !PagePresent(r, next); ++n) next = (next - 1 + r->count) % r->count;
                    r->current = next;
                }
            }
            // A tab has come or gone, so the row is fitted anew and the need for arrows decided
            // again.
            FitTabRow(window, r, r->current);
            PlaceTabArrows(window, r);
            ShowCurrentPage(r);
            return 0;
        }
        default: return 0;
    }
}

int RunTabbedDialog(HINSTANCE instance, HWND owner, int frameTemplateId, TabbedDialogRecord* record,
                    DialogItem* frameItems, int frameItemCount) {
    EnterUserAction();
    // Without a caption text the button's item, entry 6 of the frame's table, is hidden before the
    // window is created; a shorter table is left alone.
    if (!record->captionId && frameItemCount > 6) frameItems[6].flags |= kItemHidden;
    // The instance has to exist before the window does, as it carries the procedure and record
    // that the window will use.
    BoundInstance* b = AddBoundDialogInstance(instance, TabbedDialogProc, frameItems, frameItemCount,
                                              reinterpret_cast<uintptr_t>(record), record, 1);
    int code = 0;
    if (b) {
        code = ShowModalDialog(instance, frameTemplateId, owner, BoundDialogWndProc);
        // The run failed without a window ever being tied to the instance, so it is dropped here.
        if (code == -1 && !b->window) DropBoundInstance(b);
    }
    LeaveUserAction();
    return code;
}

// ------------------------------------------------------------ the class

TabbedDialog::TabbedDialog() { record.pages = pages; }

TabbedDialog::~TabbedDialog() = default;

// Two templates are in play: the base class loads the frame's, while dialogTemplateId only
// supplies the caption and the page size. data becomes the layout flags.
int TabbedDialog::LoadTemplate(HINSTANCE, int dialogTemplateId, uintptr_t data) {
    if (!DialogBase::LoadTemplate(nullptr, frameTemplate, data)) return 0;
    templateId = frameTemplate;
    WindowTemplate* t = LoadWindowTemplate(nullptr, dialogTemplateId);
    WindowTemplateInfo info;
    if (!t || !ParseWindowTemplate(t, &info)) {
        FreeMem(t);
        return 0;
    }
    // Resets the page count, so pages have to be added after this call.
    record.count = 0;
    record.startPage = 0;
    record.titleId = 0;
    // Copied because the template is freed below, while the title is needed until WM_INITDIALOG.
    record.titleText = DuplicateWideString(info.caption);
    record.pages = pages;
    record.captionId = record.captionWidth = 0;
    record.pageWidth = info.width;
    record.pageHeight = info.height;
    record.flags = uint32_t(data);
    record.removalMode = record.removalDirection = 0;
    record.last = 99;
    FreeMem(t);
    return 1;
}

// Fills the next entry and raises the count last, so a failed call leaves the number of pages as
// it was. Returns 0 when the table is full or the template gives no items.
int TabbedDialog::AddPage(DialogBase* page, HINSTANCE instanceHandle, int pageTemplateId, uintptr_t pageUserData,
                          int removed) {
    if (record.count >= kMaxTabbedPages) return 0;
    const int n = record.count;
    TabbedPageEntry& e = pages[n];
    e.templateId = pageTemplateId;
    e.procedure = DialogProcTrampoline;
    e.userData = pageUserData;
    e.removed = int16_t(removed ? 1 : 0);
    int count = 0;
    e.items = LoadDialogTemplate(instanceHandle, pageTemplateId, &count);
    if (!e.items) return 0;
    e.itemCount = count;
    // The owner is the tabbed dialog, not the page object, so that AttachDialog here can pass the
    // page's messages on.
    if (count > 0) e.items[0].owner = static_cast<DialogBase*>(this);
    pageObjects[n] = page;
    if (page) {
        page->pageIndex = n;
        page->LoadTemplate(instanceHandle, pageTemplateId, pageUserData);
        // The page object shares the entry's item table; the memory belongs to the entry and is
        // freed in Destroy.
        page->items = e.items;
        page->itemCount = count;
        page->Setup(parent);
        page->Prepare();
    }
    record.count = n + 1;
    return 1;
}

// A page without an object: the procedure and owner set by AddPage are taken back, and the null
// procedure makes WM_INITDIALOG use DefaultBoundDialogProc.
int TabbedDialog::AddPageTemplate(HINSTANCE instanceHandle, int pageTemplateId, uintptr_t pageUserData) {
    if (!AddPage(nullptr, instanceHandle, pageTemplateId, pageUserData, 0)) return 0;
    pages[record.count - 1].procedure = nullptr;
    if (pages[record.count - 1].itemCount > 0) pages[record.count - 1].items[0].owner = nullptr;
    return 1;
}

// Call it after the pages are added: with none yet, page 2 is not below the count and becomes 0.
void TabbedDialog::SetStartPage(int page) { record.startPage = page < record.count ? page : 0; }
// Has to come before RunModal, which hides the button if the text id is 0. The width is in dialog
// units.
void TabbedDialog::SetCaption(int textId, int width) {
    record.captionId = textId;
    record.captionWidth = width;
}

// Has no effect until the frame window exists.
void TabbedDialog::SetFrameControlText(int controlId, int textId) {
    wchar_t text[81];
    if (record.frameWindow && GetLanguageString(uint32_t(textId), text, 81))
        SendDialogControlMessage(record.frameWindow, controlId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// With a frame the change goes through kMsgShowPage, which also picks a new current page and lays
// out the row. Before that only the flags are set, for WM_INITDIALOG to read.
void TabbedDialog::ShowPage(int pageTemplateId, int show) {
    if (record.frameWindow)
        TabbedDialogProc(items, nullptr, record.frameWindow, kMsgShowPage, WPARAM(pageTemplateId), show,
                         reinterpret_cast<uintptr_t>(&record));
    else
        for (int p = 0; p < record.count; ++p)
            if (pages[p].templateId == pageTemplateId) pages[p].removed = int16_t(show ? 0 : 1);
}

// Takes template ids, and does nothing if either is unknown. The removed one of the two is shown
// and the other hidden; if neither is removed, b stays and a goes.
void TabbedDialog::SwapPages(int a, int b) {
    int ia = -1, ib = -1;
    for (int p = 0; p < record.count; ++p) {
        if (pages[p].templateId == a) ia = p;
        if (pages[p].templateId == b) ib = p;
    }
    if (ia < 0 || ib < 0) return;
    const int back = pages[ia].removed ? a : b, away = pages[ia].removed ? b : a;
    // Showing comes first: if a is the only present page, hiding it first would be refused.
    ShowPage(back, 1);
    ShowPage(away, 0);
}

// Bit p stands for page p: mask 5 removes pages 0 and 2 and brings back the rest. A mask whose low
// 16 bits are 0 is ignored, so this can't bring back every page. Only flags change; nothing is
// laid out.
void TabbedDialog::SetRemovedMask(uint32_t mask) {
    if (!(mask & 0xFFFF)) return;
    for (int p = 0; p < record.count; ++p) pages[p].removed = int16_t((mask >> p) & 1);
}

uint32_t TabbedDialog::GetRemovedMask() const {
    uint32_t mask = 0;
    for (int p = 0; p < record.count; ++p)
        if (pages[p].removed) mask |= 1u << p;
    return mask;
}

// Ignored until a page has become current; it then governs the next removal of the current page.
void TabbedDialog::SetRemovalMode(int mode, int direction) {
    if (record.currentWindow) {
        record.removalMode = mode;
        record.removalDirection = direction;
    }
}

void TabbedDialog::UpdatePages() {
    for (int p = 0; p < record.count; ++p)
        if (pages[p].window && pages[p].window != reinterpret_cast<HWND>(1)) ExchangeDialogItems(pages[p].window, 0);
}

// Before the frame exists the height is only stored and used on opening. The tab row depends on
// the width alone, so it need not be fitted again.
void TabbedDialog::ResizePages(int height) {
    if (height <= 0 || height == record.pageHeight) return;
    record.pageHeight = height;
    if (record.frameWindow && IsWindow(record.frameWindow)) LayoutTabbedFrame(record.frameWindow, &record, false);
}

DialogItem* TabbedDialog::GetItemTable(int index) {
    return index >= 0 && index < record.count ? pages[index].items : nullptr;
}

LRESULT TabbedDialog::AttachDialog(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    // The caption button's command arrives with a page's item table, yet is handled by the tabbed
    // dialog itself, so it is caught before the search.
    if (message == WM_COMMAND && LOWORD(wParam) == kCaptionButtonId) return DialogBase::AttachDialog(w, message, wParam, lParam);
    for (int p = 0; p < record.count; ++p) {
        DialogBase* page = pageObjects[p];
        // The item table identifies the page, as each entry loaded its own. The object then gets
        // the current item and table, which were set on this dialog only.
        if (page && procItems == pages[p].items) {
            page->currentItem = currentItem;
            page->procItems = procItems;
            return page->AttachDialog(w, message, wParam, lParam);
        }
    }
    return DialogBase::AttachDialog(w, message, wParam, lParam);
}

// The frame's own OnPrepare runs first, then the page objects' in index order; the first 0 stops
// the rest.
int TabbedDialog::Prepare() {
    if (!OnPrepare()) return 0;
    for (int p = 0; p < record.count; ++p)
        if (pageObjects[p] && !pageObjects[p]->OnPrepare()) return 0;
    return 1;
}

// Pages come first and the frame last, removed pages included. When a page answers 0, those before
// it have already applied their values.
int TabbedDialog::Apply() {
    for (int p = 0; p < record.count; ++p)
        if (pageObjects[p] && !pageObjects[p]->OnApply()) return 0;
    return OnApply();
}

int TabbedDialog::RunModal() {
    // The standard frame template is looked up with a null instance, another one with the
    // application's.
    return RunTabbedDialog(templateId == kTabbedFrameTemplate ? nullptr : App().instance, parent, templateId, &record,
                           items, itemCount);
}

int TabbedDialog::Destroy() {
    done = 1;
    const int result = DialogBase::Destroy();
    for (int p = 0; p < record.count; ++p) {
        if (!pageObjects[p]) FreeMem(pages[p].items);
        else {
            // The object's pointer is cleared before the shared table is freed, so it keeps no
            // reference to released memory.
            pageObjects[p]->items = nullptr;
            FreeMem(pages[p].items);
        }
        pages[p].items = nullptr;
    }
    done = 1;
    return result;
}
