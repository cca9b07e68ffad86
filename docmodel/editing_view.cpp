#include "docmodel/editing_view.h"

#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/story.h"

namespace {
bool gOvertype = false;
}  // namespace

bool IsOvertypeMode(const Document* doc) { return gOvertype && !(doc && doc->tracking.trackChanges); }

void SetOvertypeMode(bool on) { gOvertype = on; }

int IsViewEditingLocked(const View* view) { return view->editingLocked || (view->document && view->document->readOnly); }

void NotifyFormatChanged(View* view) {
    // Without layout the cursor format is recomputed by the idle update.
    view->formatsStale = 1;
}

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

View** FirstViewLink() {
    static View* first = nullptr;
    return &first;
}

View* FirstView() { return *FirstViewLink(); }
