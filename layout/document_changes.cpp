#include "layout/document_changes.h"

#include "docmodel/document.h"
#include "docmodel/document_fields_least.h"
#include "tools/document_data_source.h"
#include "view/view_cursor.h"

int ReloadDataFields(Document* doc, uint32_t flags) {
    DocumentMergeData* m = GetDocumentMergeData(doc);
    if (!m) return 0;
    FreeDataFieldNames(doc);
    if (!(flags & kChangeKeepLoadedRecord)) m->loadedRecord = doc->mergeValue;
    LoadDataFieldList(doc, m->printSource);
    return 1;
}

void ApplyDocumentChanges(Document* doc, uint32_t flags) {
    if (!(flags & kChangeDataRecord) || !ReloadDataFields(doc, flags)) return;
    for (View* v = FirstView(); v; v = v->nextView)
        if (v->document == doc) {
            v->updateFlags |= kViewRelayout;
            RequestViewUpdate(v);
        }
}
