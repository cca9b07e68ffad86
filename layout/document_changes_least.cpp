/*
 * Reloads the merge fields itself and then has the document's views laid out again; without merge
 * data nothing happens.
 */
#include "layout/document_changes_least.h"

#include "docmodel/document.h"
#include "docmodel/document_fields_least.h"
#include "tools/document_data_source.h"
#include "view/view_cursor.h"

void ApplyDocumentChanges(Document* doc, uint32_t flags) {
    if (!(flags & kChangeDataRecord)) return;
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m) return;
    FreeDataFieldNames(doc);
    // Unless the flag keeps it, the loaded record follows the document's merge value before the
    // field list is read.
    if (!(flags & kChangeKeepLoadedRecord)) m->loadedRecord = doc->mergeValue;
    LoadDataFieldList(doc, m->printSource);
    for (View* v = FirstView(); v; v = v->nextView)
        if (v->document == doc) {
            v->updateFlags |= kViewRelayout;
            RequestViewUpdate(v);
        }
}
