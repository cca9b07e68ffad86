/*
 * Starts the main layout for a document that has text but no pages, and extends a running layout
 * when painting needs a further page; the remaining entries do nothing.
 */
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

}  // namespace

void StartViewLayout(Document* doc) {
    if (!doc || doc->mainLayout || doc->pageCount > 0 || Locked(doc) || !doc->body.first) return;
    RestartLayoutAtPage(doc, 0, 1);
    // Background layout goes on in idle time.
    if (App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

int GetViewPageWidth(View*) { return 0; }
void RelayoutCurrentCell(View*) {}
void RelayoutFromParagraph(Document*, Story*, Paragraph*) {}

void RelayoutForPaint(Document* doc, int page) {
    // Page indexes start at 0: with 3 pages, asking for page 2 does nothing, asking for 3 runs
    // layout.
    if (doc && doc->mainLayout && page >= doc->pageCount) RelayoutToPage(doc, page, 0);
}
