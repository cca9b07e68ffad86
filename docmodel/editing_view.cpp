/*
 * Keeps the program-wide editing state, namely the overtype mode, the access callback and the head
 * of the view list, and decides whether a view may change its document.
 */
#include "docmodel/editing_view.h"

#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/story.h"

namespace {
bool gOvertype = false;
EditingAccessRequest gAccessRequest = nullptr;
}  // namespace

bool IsOvertypeMode(const Document* doc) { return gOvertype && !(doc && doc->tracking.trackChanges); }

void SetOvertypeMode(bool on) { gOvertype = on; }

int IsViewEditingLocked(const View* view) { return view->editingLocked || (view->document && view->document->readOnly); }

void SetEditingAccessRequest(EditingAccessRequest request) { gAccessRequest = request; }

int RequestViewEditing(View* view) {
    if (!IsViewEditingLocked(view)) return 1;
    // The callback can only help with a read-only document; a lock on the view itself is refused
    // without asking.
    if (view->editingLocked || !view->document || !gAccessRequest) return 0;
    // The lock is tested again, so a yes from the callback counts only once the document is no
    // longer read-only.
    return gAccessRequest(view->document) && !IsViewEditingLocked(view);
}

void NotifyFormatChanged(View* view) {
    // Without layout the cursor format is recomputed by the idle update.
    view->formatsStale = 1;
}

void SetDocumentModified(Document* doc) {
    doc->modified = 1;
    doc->modified2 = 1;
    ++doc->changeCount;
    if (!doc->firstChangeDone) doc->firstChangeDone = 1;
    doc->modificationTime = GetCurrentTime(nullptr);
}

View** FirstViewLink() {
    static View* first = nullptr;
    return &first;
}

View* FirstView() { return *FirstViewLink(); }
