#include "view/view_cursor.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "base/time_values.h"

namespace {

View* gFirstView = nullptr;
bool gOvertype = false;

int TextOffsetOfRun(const Paragraph* para) { return para->runCount ? para->runs[0].offset : 0; }

}  // namespace

View* NewView(Document* doc) {
    auto* view = static_cast<View*>(AllocMem(sizeof(View)));
    if (!view) return nullptr;
    view->doc = doc;
    view->logicalScale = 1200;
    view->story = &doc->body;
    view->drawingLayer = -1;
    view->caretWanted = 1;
    InitCharFormat(&view->pendingFormat);
    InitParaFormat(&view->selectionParaFormat);
    view->selectionParaFormat.markFormat = kNotSet16;
    view->cursorKind = kCursorCaret;
    view->cursor.pos.paragraph = doc->body.first;
    view->cursor.pos.offset = uint16_t(TextOffsetOfRun(doc->body.first));
    view->anchor = view->cursor;
    view->nextView = gFirstView;
    gFirstView = view;
    if (!doc->firstView) doc->firstView = view;
    return view;
}

void FreeView(View* view) {
    if (!view) return;
    for (View** link = &gFirstView; *link; link = &(*link)->nextView)
        if (*link == view) {
            *link = view->nextView;
            break;
        }
    if (view->doc && view->doc->firstView == view) {
        view->doc->firstView = nullptr;
        for (View* v = gFirstView; v; v = v->nextView)
            if (v->doc == view->doc) {
                view->doc->firstView = v;
                break;
            }
    }
    FreeMem(view);
}

View* FirstView() { return gFirstView; }

bool IsOvertypeMode(const Document* doc) { return gOvertype && !(doc && doc->tracking.trackChanges); }
void SetOvertypeMode(bool on) { gOvertype = on; }

int SetViewCursorSimple(View* view, Story* story, const TextPosition* first, const TextPosition* second) {
    if (!view || !story) return 0;
    SetCaretVisible(view, 0);
    view->story = story;
    TextPosition start{};
    if (first) {
        start = *first;
    } else {
        start.paragraph = story->first;
        start.offset = uint16_t(TextOffsetOfRun(story->first));
    }
    view->cursor.pos = start;
    view->anchor.pos = second ? *second : start;
    const bool differ = view->anchor.pos.paragraph != start.paragraph || view->anchor.pos.offset != start.offset;
    view->cursorKind = differ ? kCursorSelection : kCursorCaret;
    view->updateFlags |= kViewRelayout;
    return 1;
}

int MoveCursor(View* view, int extend, CursorStep step, uint32_t, uint32_t) {
    if (!extend) {
        view->cursorKind = kCursorCaret;
        view->anchor = view->cursor;
    }
    const int result = step(view->story, &view->cursor.pos);
    if (!extend) view->anchor = view->cursor;
    else if (view->cursor.pos.paragraph != view->anchor.pos.paragraph ||
             view->cursor.pos.offset != view->anchor.pos.offset)
        view->cursorKind = kCursorSelection;
    return result;
}

void ResetViewCursor(View* view) {
    view->cursorKind = kCursorNone;
    view->anchor = view->cursor;
    view->selectedObject = nullptr;
    view->cellTable = nullptr;
    std::memset(view->cellRange, 0, sizeof(view->cellRange));
}

int IsViewEditingLocked(const View* view) { return view->editingLocked || (view->doc && view->doc->readOnly); }

void SetCaretVisible(View* view, int show) { view->caretShown = show ? 1 : 0; }

void NotifyFormatChanged(View* view) {
    // Without layout the cursor format is recomputed by the idle update.
    view->formatRefreshPending = 1;
}

void RequestViewUpdate(View* view) { view->paraRefreshPending = 1; }

void SetDocumentModified(Document* doc) {
    doc->modified = 1;
    doc->modified2 = 1;
    if (!doc->firstChangeDone) doc->firstChangeDone = 1;
    doc->modificationTime = GetCurrentTime(nullptr);
}

int SpliceNodeChain(Story* story, Paragraph* after, Paragraph* chain) {
    if (!chain || (!after && !story)) return 0;
    Paragraph* last = GetLastParagraph(chain);
    Paragraph* next = after ? after->next : story->first;
    chain->prev = after;
    last->next = next;
    if (next) next->prev = last;
    if (after) after->next = chain;
    else story->first = chain;
    return 1;
}

int UnlinkNodeChain(Story* story, Paragraph* first, Paragraph* stop) {
    if (!story || !first || first == stop) return 0;
    Paragraph* last = first;
    while (last->next != stop) {
        if (!last->next) return 0;  // stop is not behind first
        last = last->next;
    }
    Paragraph* before = first->prev;
    if (before) before->next = stop;
    else story->first = stop;
    if (stop) stop->prev = before;
    first->prev = nullptr;
    last->next = nullptr;
    return 1;
}

void AdjustSpacesAtJoin(Document*, Paragraph*, void*) {}
