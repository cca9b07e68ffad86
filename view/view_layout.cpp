#include "view/view_layout.h"

#include <windows.h>

#include "docmodel/document.h"
#include "base/int_math.h"
#include "docmodel/story.h"
#include "graphics/device_context.h"
#include "layout/pagination.h"
#include "view/view_refresh.h"
#include "services/application_record.h"
#include "services/input_queue.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

bool Locked(const Document* doc) { return (doc->stateFlags & kDocLayoutLocked) != 0; }

// A window narrower than this still gets a page its text fits on.
constexpr int32_t kNarrowestWindowPage = 600;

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

int UpdateWindowPageWidth(View* view) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    int32_t width = 0;
    RECT client{};
    if (view->window && (view->embedded || IsViewWrappedToWindow(view)) && GetClientRect(view->window, &client)) {
        const DCPair dpi = GetScreenResolution();
        const int32_t scale = view->scale > 0 ? view->scale : 1200;
        width = MulDivRound(client.right - client.left, 1200, dpi.x > 0 ? dpi.x : 96);
        width = MulDivRound(width, scale, 1200) - 2 * doc->screenMargins[2];
        if (width < kNarrowestWindowPage) width = kNarrowestWindowPage;
    }
    if (width == doc->windowPageWidth) return 0;
    doc->windowPageWidth = width;
    return 1;
}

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
