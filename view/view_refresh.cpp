/*
 * Carries layout results to the windows and starts a new layout for all open documents.
 * InstallLayoutViewHooks hands the layout a table of functions; through it the layout calls
 * ShowLayoutProgress, which refreshes the scroll bars of a document's windows and, for the active
 * view, the page number. RelayoutAllDocuments works in the other direction, from the list of views
 * to the documents.
 */
#include "view/view_refresh.h"

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "graphics/screen_contexts.h"
#include "layout/background_layout.h"
#include "layout/printed_pages.h"
#include "view/view_cursor.h"
#include "view/view_device_contexts.h"
#include "view/view_drawing_tools.h"
#include "view/view_layout.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_window_layout.h"

namespace {

// The page of the view's cursor, where its place is known, over the pages
// laid out or known.
void ShowLaidOutPageCount(View* view) {
    Document* doc = view->document;
    if (!view->story || !(view->cursor.flags & kCursorLayoutValid)) return;
    int page = GetLinePageInfo(view->story, view->cursor.areaIndex, view->cursor.y, view->pageHint, nullptr);
    // The larger count wins, so a layout that is still under way does not make a known document
    // look shorter.
    int count = doc->pageCount > doc->knownPageCount ? doc->pageCount : doc->knownPageCount;
    // A view with pages of its own numbers as the printed pages.
    if (PrintedPagesShown(doc) && page >= 0) {
        page = PrintedPageOfPosition(doc, view->story, view->cursor.pos.paragraph, view->cursor.pos.offset);
        count = PrintedPageCount(doc);
    }
    if (page >= 0) ShowPageNumberInStrip(doc, page + 1, count, 0);
}

void ShowLayoutProgress(Document* doc, int complete) {
    View* active = GetActiveView();
    for (View* v = doc->firstView; v; v = v->nextInDocument) {
        if (!v->window || v->windowless) continue;
        UpdateViewScrollBars(v);
        if (v != active) continue;
        ShowLaidOutPageCount(v);
        // Layout registers the objects it lays out under their names.
        if (complete) UpdateDrawingToolStates(v, kToolStatesNames);
    }
}

}  // namespace

void RelayoutAllDocuments(int32_t changes) {
    constexpr int32_t kRedoWindowLayout = 0x2000000;
    // The flags are cleared in a pass of their own because several views can share a document. In
    // the second pass the first view to reach it sets the flag and repaints; a later one only
    // redoes its window's layout.
    for (View* v = FirstView(); v; v = v->nextView)
        if (v->document) v->document->stateFlags &= ~kDocRelayoutPassDone;
    for (View* v = FirstView(); v; v = v->nextView) {
        Document* doc = v->document;
        if (!doc) continue;
        const bool windowed = v->window && !v->windowless;
        // Tested before the flag is set, so a window without a device context does not use up its
        // document's turn.
        if (windowed && !AcquireViewDC(v)) continue;
        if (!(doc->stateFlags & kDocRelayoutPassDone)) {
            doc->stateFlags |= kDocRelayoutPassDone;
            RepaintDocumentViews(doc, changes & ~kRedoWindowLayout);
        }
        if ((changes & kRedoWindowLayout) && windowed) LayoutDocumentWindow(v);
        if (windowed) ReleaseViewDC(v);
    }
}

void InstallLayoutViewHooks() {
    LayoutViewHooks& h = GetLayoutViewHooks();
    h.startViewLayout = StartViewLayout;
    h.positionPageInfo = GetPositionPageInfo;
    h.showLayoutProgress = ShowLayoutProgress;
    h.updateScrollBars = UpdateViewScrollBars;
    h.updateCursorLayout = UpdateCursorLayout;
}
