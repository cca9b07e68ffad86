#include "layout/view_layout_least.h"

#include <windows.h>

#include "docmodel/document.h"
#include "layout/pagination.h"
#include "shell/application_record.h"
#include "shell/message_loop.h"
#include "view/view_cursor.h"
#include "view/view_scrolling.h"

namespace {

bool Locked(const Document* doc) { return (doc->stateFlags & kDocLayoutLocked) != 0; }

void UpdateDocumentScrollBars(Document* doc) {
    for (View* v = doc->firstView; v; v = v->nextInDocument)
        if (v->window) UpdateViewScrollBars(v);
}

}  // namespace

void StartViewLayout(Document* doc) {
    if (!doc || doc->mainLayout || doc->pageCount > 0 || Locked(doc) || !doc->body.first) return;
    RestartLayoutAtPage(doc, 0, 1);
    // Background layout goes on in idle time.
    if (App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

int BackgroundLayoutSlice(Document* doc) {
    if (!doc) return 0;
    if (!doc->mainLayout) {
        // This document is done: another one's run goes on.
        for (View* v = FirstView(); v; v = v->nextView)
            if (v->doc != doc && v->doc && v->doc->mainLayout && !Locked(v->doc)) return BackgroundLayoutSlice(v->doc);
        return 0;
    }
    if (Locked(doc)) return 1;
    const int before = doc->pageCount;
    const DWORD deadline = GetTickCount() + 20;
    while (doc->mainLayout && int32_t(GetTickCount() - deadline) < 0) {
        const int pages = doc->pageCount;
        RelayoutToPage(doc, pages + 1, 0);
        if (doc->pageCount == pages && doc->mainLayout) break;  // no progress this time
    }
    if (doc->pageCount != before || !doc->mainLayout) UpdateDocumentScrollBars(doc);
    return doc->mainLayout ? 1 : 0;
}

void RepaintDocumentViews(Document* doc, int32_t flags) {
    if (!doc || Locked(doc)) return;
    if (flags & 0x40000000) {
        RestartLayoutAtPage(doc, 0, 1);
        RelayoutToPage(doc, 1, 0);
    }
    for (View* v = doc->firstView; v; v = v->nextInDocument) {
        if (!v->window) continue;
        if (flags < 0 || (flags & 0x40000000)) UpdateViewScrollBars(v);
        InvalidateRect(v->window, nullptr, FALSE);
    }
}

void RepaintDocumentViewsNow(Document* doc, int32_t flags) {
    RepaintDocumentViews(doc, flags);
    if (!doc) return;
    for (View* v = doc->firstView; v; v = v->nextInDocument)
        if (v->window) UpdateWindow(v->window);
}

int FlushFastUpdateIfStale(Document*) { return 1; }
int GetViewPageWidth(View*) { return 0; }
void RelayoutCurrentCell(View*) {}
void RelayoutFromParagraph(Document*, Story*, Paragraph*) {}

void RelayoutForPaint(Document* doc, int page) {
    if (doc && doc->mainLayout && page >= doc->pageCount) RelayoutToPage(doc, page, 0);
}
