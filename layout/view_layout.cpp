#include "layout/view_layout.h"

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/pagination.h"
#include "layout/view_refresh.h"
#include "shell/application_record.h"
#include "shell/message_loop.h"
#include "view/view_cursor.h"

namespace {

bool Locked(const Document* doc) { return (doc->stateFlags & kDocLayoutLocked) != 0; }

}  // namespace

void StartViewLayout(Document* doc) {
    if (!doc || doc->mainLayout || doc->pageCount > 0 || Locked(doc) || !doc->body.first) return;
    // A loaded document was never laid out: its first layout is a full one,
    // so its fields show their values and its frames, tables and form
    // fields are in the named-object list (Tab walks that list).
    ApplyLayoutChanges(doc, kChangeRestart);
    RestartLayoutAtPage(doc, 0, 1);
    // Background layout goes on in idle time.
    if (App().frameWindow) SetIdleMessageTarget(App().frameWindow);
}

int GetViewPageWidth(View*) { return 0; }

void RelayoutCurrentCell(View* view) {
    if (!view || !view->document || !view->story || view->cursorKind > kCursorSelection) return;
    Story* story = view->story;
    Paragraph* para = view->cursor.pos.paragraph;
    if ((story->kindFlags & kStoryKindMask) != kStoryCell || !para || para->runCount > 0) return;
    LayoutToParagraph(view->document, story, para);
}

void RelayoutFromParagraph(Document* doc, Story* story, Paragraph* para) {
    if (!doc || !story || !para) return;
    LayoutToParagraph(doc, story, para);
}

void RelayoutForPaint(Document* doc, int page) {
    if (doc && doc->mainLayout && page >= doc->pageCount) RelayoutToPage(doc, page, 0);
}
