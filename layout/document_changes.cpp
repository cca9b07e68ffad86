/*
 * Passes a changed data record on to the screen: only if ReloadDataFields reports success are the
 * document's views marked for relayout and asked to update.
 */
#include "layout/document_changes.h"

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/view_notifications.h"

void ApplyDocumentChanges(Document* doc, uint32_t flags) {
    if (!(flags & kChangeDataRecord) || !ReloadDataFields(doc, flags)) return;
    for (View* v = FirstView(); v; v = v->nextView)
        if (v->document == doc) {
            v->updateFlags |= kViewRelayout;
            GetViewNotifications().requestViewUpdate(v);
        }
}
