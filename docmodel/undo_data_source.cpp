/*
 * Undo for a change of the mail-merge source works by exchange. The record holds one path, type
 * and option bit and the document holds another set; applying the record swaps them, so the same
 * record serves undo and redo in turn. Recording copies what the document holds at that moment and
 * therefore has to run before the change.
 */
#include "docmodel/undo_data_source.h"
#include "docmodel/view_notifications.h"

#include <cwchar>

#include "docmodel/document.h"
#include "docstruct/document_data_source.h"
#include "docmodel/editing_view.h"

namespace {

// The document's side: an empty path stands for no source.
void TakeDocumentSource(const Document* doc, wchar_t* path, int16_t* value) {
    const DocumentMergeData* merge = FindDocumentMergeData(doc);
    path[0] = 0;
    *value = 0;
    if (!merge || !merge->dataSourcePath[0]) return;
    // wcsncpy writes no terminator when the path fills all 260 characters, so the last of the 261
    // elements is set by hand.
    wcsncpy(path, merge->dataSourcePath, 260);
    path[260] = 0;
    *value = merge->dataSourceType;
}

// A source named again by its path is read again when used.
int PutDocumentSource(Document* doc, const wchar_t* path, int16_t value) {
    return SetDocumentDataSource(doc, path, value);
}

}  // namespace

int RecordDataSourceUndo(Document* doc, int name) {
    auto* r = reinterpret_cast<DataSourceUndo*>(NewUndoRecord(doc, sizeof(DataSourceUndo), kUndoDataSource, name));
    if (!r) return 0;
    TakeDocumentSource(doc, r->path, &r->value);
    r->bit = uint16_t(doc->optionsA & kDocHasDataSource);
    return CommitUndoRecord(1, &r->header);
}

int ApplyDataSourceUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<DataSourceUndo*>(record);
    Document* doc = record->doc;
    wchar_t path[261];
    int16_t value = 0;
    TakeDocumentSource(doc, path, &value);
    if (!PutDocumentSource(doc, r->path, r->value)) return 0;
    // The record's path is overwritten only after it has been put into the document; a refusal
    // above leaves the record unchanged.
    wcsncpy(r->path, path, 261);
    r->value = value;
    const uint16_t bit = uint16_t(doc->optionsA & kDocHasDataSource);
    doc->optionsA = uint16_t((doc->optionsA & ~kDocHasDataSource) | r->bit);
    r->bit = bit;
    // Merge fields show other values now.
    for (View* v = GetViewNotifications().firstView(); v; v = v->nextView)
        if (v->document == doc) GetViewNotifications().requestViewUpdate(v);
    if (view) view->updateFlags |= kViewRelayout;
    return RefileUndoRecord(record, state);
}
