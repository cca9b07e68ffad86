/*
 * Switches a document between its view modes, turns wrap to window on and off, and makes the
 * printed pages once the user pauses. The mode and the screen margins belong to the document, so a
 * switch made through one view applies to every view of it, while scroll position and cursor are
 * kept per view. SetViewMode does the central work: it notes the place on the current page,
 * settles what may stay selected, stores the mode, lays out again and then restores scroll and
 * cursor. The wrap option is not tied to a view, so changing it goes through RelayoutPageViews,
 * which walks all views. Printed pages run on a timer that AskForPrintedPages arms and
 * MakeViewPrintedPages consumes.
 */
#include "view/view_modes.h"

#include <windows.h>

#include <vector>

#include "controls/strip_commands.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "view/comment_commands.h"
#include "docstruct/inline_object.h"
#include "layout/background_layout.h"
#include "layout/pagination.h"
#include "layout/printed_pages.h"
#include "services/input_queue.h"
#include "view/view_device_contexts.h"
#include "view/view_layout.h"
#include "view/view_refresh.h"
#include "view/view_edit_modes.h"
#include "view/outline_view.h"
#include "view/paragraph_settings.h"
#include "view/view_cursor.h"
#include "view/view_movers.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_status.h"
#include "view/view_window_layout.h"
#include "view/view_zoom.h"

namespace {

constexpr int32_t kRelayoutAll = 0x40000000;
constexpr uint32_t kOptionWrapToWindow = 0x10;
constexpr int kAllPages = 0x7FFF;
// The printed pages are made once the user has left the document alone
// this long: not after every key typed.
constexpr UINT kPrintedPagesDelayMs = 1000;

// Modes 0 and 1 share one page layout; modes 2 and up are laid out differently and use smaller
// margins.
bool PagesShown(int mode) { return mode == 0 || mode == 1; }

void SetMargins(Document* doc, int32_t gap, int32_t ends, int32_t sides) {
    doc->screenMargins[0] = gap;
    doc->screenMargins[1] = ends;
    doc->screenMargins[2] = sides;
}

void MarginsOfMode(Document* doc, int mode) {
    if (PagesShown(mode)) SetMargins(doc, 120, 236, 236);
    else SetMargins(doc, 60, 94, 94);
}

// An unknown page or section counts as margin 0, so callers can add or subtract the result without
// checking.
int32_t PageTopMargin(const Document* doc, int page) {
    if (page < 0 || page >= doc->pageCount) return 0;
    const int s = doc->pages[page].section;
    return s >= 0 && s < doc->sections.count ? doc->sections.items[s].marginTop : 0;
}

// A page outside the document falls back to section 0.
void ActivateCursorSectionLayer(View* view, int page) {
    Document* doc = view->document;
    const int section = page >= 0 && page < doc->pageCount ? doc->pages[page].section : 0;
    SetActiveDrawingLayer(view, section);
}

}  // namespace

// The document's own setting comes first: without page display the view mode plays no part in the
// margins.
void SetViewModeMargins(Document* doc) {
    if (!doc) return;
    if (doc->noPageDisplay) SetMargins(doc, 0, 50, 0);
    else MarginsOfMode(doc, doc->viewMode);
}

// Always returns 1, also when there is nothing to do. doc->viewMode keeps the old mode until the
// cursor and object steps are through, and everything from the relayout on sees the new one.
int SetViewMode(View* view, int mode) {
    if (!view || !view->document) return 1;
    Document* doc = view->document;
    const int old = doc->viewMode;
    if (old == mode) return 1;
    // The page layout's pages are the ones the views of their own number
    // by: laid out to the end before they are left.
    if (PagesShown(old) && !PagesShown(mode)) RelayoutToPage(doc, kAllPages, 0);
    if (mode == 1 || mode == 3) LeaveCommentFrame(view);
    if (GetViewOptionWordA() & kOptionWrapToWindow) UpdateWindowPageWidth(view);
    // A cursor without a page gives a negative number; the first visible page then serves as the
    // place to keep.
    int page = GetCursorPage(view) >= 0 ? GetCursorPage(view) : FirstVisiblePage(view);
    // Only a change between 0 and 1 keeps the layout, and with it the scroll position.
    const bool big = mode >= 2 || old >= 2;
    int32_t offset = 0;
    if (big) {
        MarginsOfMode(doc, mode);
        // Distance from the page's text top to the window top, taken while the pages still have
        // their old positions. With the page at 1000, a margin of 100 and scrollY 1300 it is 200;
        // if the page later lies at 800 with the same margin, the view scrolls to 1100.
        if (page >= 0 && page < doc->pageCount) offset = view->scrollY - doc->pages[page].y - PageTopMargin(doc, page);
        // Starts left of the page so that the side margin shows: -236 in modes 0 and 1, -94 in the
        // others.
        view->scrollX = -doc->screenMargins[2];
    }
    bool resetCursor = false;
    if (GetViewState(view, 4)) {
        if (mode == 0) {
            if (old == 1 && view->cursorKind != kCursorFrame) SetActiveDrawingLayer(view, -1);
        } else if (mode == 1) {
            if (view->drawingLayerSection < 0) ActivateCursorSectionLayer(view, page);
        } else {
            view->flags &= ~kViewObjectSelection;
            LeaveObjectMode(view, false, false);
            resetCursor = true;
        }
    } else if (InlineObject* object = GetObjectAtCursor(view)) {
        // A header or footer frame can stay selected only in mode 1, a host item in modes 0 and 1,
        // any other object only in mode 0. Elsewhere the cursor goes back to the body text.
        if (object->flags & (kObjectHeaderFrame | kObjectFooterFrame)) {
            resetCursor = mode != 1;
        } else if (object->flags & kObjectHostItem) {
            if (mode == 1) {
                EnterObjectMode(view);
                ActivateCursorSectionLayer(view, page);
            } else if (mode >= 2) {
                resetCursor = true;
            }
        } else {
            resetCursor = mode != 0;
        }
    } else if (mode == 1) {
        EnterObjectMode(view);
        ActivateCursorSectionLayer(view, page);
    }
    doc->viewMode = mode;
    if (big) {
        if (GetViewState(view, 14)) SetViewZoom(view, view->zoom, 0);
        RepaintDocumentViews(doc, kRelayoutAll);
        if (page >= 0) RelayoutToPage(doc, page, 0);
        // The outline view pages the text differently: the page to show is
        // the one the cursor's text lands on in the new layout, which may
        // lie past the page kept from the old one.
        if (page >= 0 && (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection) && view->story &&
            view->cursor.pos.paragraph) {
            // The layout must reach the cursor's paragraph before its run and page are looked up,
            // or the page found would come from unfinished layout.
            LayoutToParagraph(doc, view->story, view->cursor.pos.paragraph);
            ViewCursor* ends[] = {&view->cursor, &view->anchor};
            for (ViewCursor* end : ends) {
                end->flags &= ~kCursorLayoutValid;
                if (end->pos.paragraph) ResolvePositionRun(&end->pos);
            }
            const int now = GetCursorPage(view);
            if (now >= 0 && now < doc->pageCount) page = now;
        }
        if (page >= 0 && page < doc->pageCount) {
            int32_t y = doc->pages[page].y + offset + PageTopMargin(doc, page);
            view->scrollY = y > 0 ? y : 0;
        }
        UpdateViewScrollBars(view);
        UpdateRulerPosition(view);
        UpdateRulerOffset(view);
    }
    if (mode == 3) ShowOutlineStripState(view);
    if (GetViewState(view, 0)) {
        SetCaretVisible(view, 0);
        if (resetCursor) {
            // Puts the cursor into the body without a position first; if that yields a paragraph,
            // it moves to the top of the window, so the user stays at the part being read.
            SetViewCursor(view, &doc->body, nullptr, nullptr, 0);
            if (view->cursor.pos.paragraph) MoveCursorWindowTop(view, 0);
            else ResetViewCursor(view);
        }
        if (big) {
            // The text was laid out anew: the ends' places are stale.
            view->cursor.flags &= ~kCursorLayoutValid;
            view->anchor.flags &= ~kCursorLayoutValid;
        }
        if (view->cursorKind != kCursorNone) SyncCursorWithLayout(view, 0, 1);
        SetCaretVisible(view, 1);
    }
    UpdateStatusLine(view);
    LayoutDocumentWindow(view);
    if (view->window) InvalidateRect(view->window, nullptr, TRUE);
    return 1;
}

int SwitchToNormalViewAtLeft(View* view) {
    SetViewMode(view, 2);
    // Replaces the negative scroll set by the mode switch, which hides the side margin. It also
    // applies when mode 2 was already on and SetViewMode returned early.
    view->scrollX = 0;
    UpdateRulerOffset(view);
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
    return 1;
}

// Turning wrap on moves the view to its left limit and remembers where it was; turning it off
// scrolls back by the difference. Saved 300 and now 0 gives a scroll of 300. Nothing is saved if
// the view already stood at the limit.
int ToggleWrapToWindow(View* view) {
    if (!view) return 1;
    const uint32_t a = GetViewOptionWordA();
    if (a & kOptionWrapToWindow) {
        SetViewOptionWords(a & ~kOptionWrapToWindow, GetViewOptionWordB());
        if (view->scrollSaved) {
            ScrollViewBy(view, 9, view->savedScrollX - view->scrollX);
            view->scrollSaved = 0;
        }
    } else {
        // Wrapping has no effect on modes 0 and 1, so those are left before the option is set.
        if (PagesShown(view->document->viewMode)) SetViewMode(view, 2);
        SetViewOptionWords(GetViewOptionWordA() | kOptionWrapToWindow, GetViewOptionWordB());
        if (view->scrollX != view->scrollMinX) {
            view->savedScrollX = view->scrollX;
            view->scrollX = view->scrollMinX;
            view->scrollSaved = 1;
        }
    }
    RelayoutPageViews(0);
    ScrollCursorIntoView(view, 0, 1);
    BroadcastStripCommand(5818, 1280, (GetViewOptionWordA() & kOptionWrapToWindow) ? 1 : 0, 0);
    return 1;
}

// Marks every document that has a view, then clears the mark at the first view met, so a document
// with several views is laid out at most once. Only modes 2 and 3 depend on the window width.
void RelayoutPageViews(int) {
    for (View* v = FirstView(); v; v = v->nextView)
        if (v->document) v->document->viewRelayoutMark = 1;
    for (View* v = FirstView(); v; v = v->nextView) {
        Document* doc = v->document;
        if (!doc || !doc->viewRelayoutMark) continue;
        doc->viewRelayoutMark = 0;
        if (doc->viewMode != 2 && doc->viewMode != 3) continue;
        if (!v->window || !AcquireViewDC(v)) continue;
        UpdateWindowPageWidth(v);
        RepaintDocumentViews(doc, kRelayoutAll);
        InvalidateRect(v->window, nullptr, FALSE);
        ReleaseViewDC(v);
    }
}

// Setting a timer with the same id restarts it: asked at 0 ms and again at 600 ms, it fires at
// about 1600 ms.
void AskForPrintedPages(View* view) {
    if (view && view->window) SetTimer(view->window, kPrintedPagesTimer, kPrintedPagesDelayMs, nullptr);
}

void MakeViewPrintedPages(View* view) {
    if (!view || !view->window) return;
    // Window timers repeat until killed, so this one is stopped before any early return.
    KillTimer(view->window, kPrintedPagesTimer);
    Document* doc = view->document;
    if (!PrintedPagesWanted(doc)) return;
    // Typing goes on: later.
    if (IsKeyInputPending()) return AskForPrintedPages(view);
    struct Place {
        View* view;
        int32_t x, y;
    };
    // Scroll places of all views of the document are noted beforehand, since making the printed
    // pages lays the text out again.
    std::vector<Place> places;
    for (View* v = doc->firstView; v; v = v->nextInDocument) places.push_back({v, v->scrollX, v->scrollY});
    if (!MakePrintedPages(doc)) return;
    // The view's own pages came out as they were: each view keeps its place.
    for (const Place& p : places) {
        View* v = p.view;
        v->scrollX = p.x;
        v->scrollY = p.y;
        ViewCursor* ends[] = {&v->cursor, &v->anchor};
        for (ViewCursor* end : ends) {
            // Both cursor ends drop their cached run and layout place, and the run is looked up
            // anew from the paragraph.
            end->flags &= ~(kCursorLayoutValid | kCursorRunResolved);
            if (end->pos.paragraph) ResolvePositionRun(&end->pos);
        }
        UpdateViewScrollBars(v);
        if (v->window) InvalidateRect(v->window, nullptr, FALSE);
    }
    if (view->active) UpdatePositionStatus(view, 1);
}

// Returns true only after the user answered Yes and mode 0 was requested; callers can go on with
// their command then.
bool AskSwitchToNormalView(View* view) {
    if (!view || !view->document) return false;
    if (ShowFormattedMessage(nullptr, TEXT_ID(16264), TEXT_ID(16001), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    SetViewMode(view, 0);
    return true;
}
