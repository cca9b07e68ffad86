/*
 * Saves the document's revision table and the text of a paragraph range before a tracked-change
 * operation, and later exchanges them with the live state. Building makes a record, and recording
 * files it with the undo chain or the open group. Applying runs the held text record, swaps the
 * tables and files the same record for the opposite direction. The record owns whichever table is
 * not live, so freeing it releases that table together with the held text record.
 */
#include "docmodel/revisions_undo.h"

#include <utility>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docstruct/revisions.h"
#include "docmodel/document_heaps.h"
#include "docmodel/editing_view.h"

namespace {

void FreeRevisionCopies(Document* doc, Revision** items, int count) {
    if (!items) return;
    for (int i = 0; i < count; ++i)
        if (items[i]) {
            ClearRevision(doc, items[i]);
            PoolFree(items[i]);
        }
    PoolFree(items);
}

}  // namespace

// A null last means the range is the first paragraph alone. Nothing in the document changes here,
// so a null result needs no rollback by the caller.
RevisionsUndo* BuildRevisionsUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name) {
    Document* doc = view->document;
    auto* r = reinterpret_cast<RevisionsUndo*>(NewUndoRecord(doc, sizeof(RevisionsUndo), kUndoRevisions, name));
    if (!r) return nullptr;
    if (story && first) {
        r->held = BuildParagraphRangeUndo(view, story, first, last ? last : first, name);
        if (!r->held) {
            FreeUndoRecord(&r->header);
            return nullptr;
        }
    }
    const DocTable<Revision*>& table = doc->revisions;
    if (table.count > 0) {
        // The same kind of block as the document's own table, which the
        // restore puts in its place and which grows in place later.
        r->revisions = static_cast<Revision**>(AllocDocumentSmallBlock(doc, uint32_t(table.count) * sizeof(Revision*)));
        if (!r->revisions) {
            FreeRevisionsUndo(&r->header);
            FreeMem(r);
            return nullptr;
        }
        r->count = table.count;
        for (int i = 0; i < table.count; ++i) {
            // Null slots are copied as null, which keeps every revision at its old index after the
            // tables are exchanged.
            r->revisions[i] = table.items[i] ? DuplicateRevision(doc, doc, table.items[i]) : nullptr;
            if (table.items[i] && !r->revisions[i]) {
                FreeRevisionsUndo(&r->header);
                FreeMem(r);
                return nullptr;
            }
        }
    }
    return r;
}

int RecordRevisionsUndo(View* view, Story* story, Paragraph* first, Paragraph* last, int name) {
    RevisionsUndo* r = BuildRevisionsUndo(view, story, first, last, name);
    if (!r) return 0;
    Document* doc = view->document;
    const int filed = (doc->stateFlags & kDocCollectingUndo) && doc->undoGroup
                          ? AddChildUndoRecord(reinterpret_cast<GroupUndo*>(doc->undoGroup), &r->header)
                          : CommitUndoRecord(1, &r->header);
    // A record that could not be filed has no other owner, so it is freed here and the caller must
    // not touch it.
    if (!filed) FreeUndoRecord(&r->header);
    return filed;
}

int ApplyRevisionsUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<RevisionsUndo*>(record);
    Document* doc = record->doc;
    const uint32_t wasCollecting = doc->stateFlags & kDocCollectingUndo;
    UndoRecord* outer = doc->undoGroup;
    if (r->held) {
        // Collecting into no group: the held record re-files nowhere and
        // stays with this one.
        doc->stateFlags |= kDocCollectingUndo;
        doc->undoGroup = nullptr;
        const int ok = ApplyUndoRecord(view, state, &r->held->header);
        doc->undoGroup = outer;
        if (!wasCollecting) doc->stateFlags &= ~kDocCollectingUndo;
        // The collecting flag and group are already back as they were, and the tables have not
        // been exchanged yet.
        if (!ok) return 0;
    }
    if (r->revisions) {
        // Swapping instead of copying needs no memory and leaves the former live table in the
        // record, so applying it again reverses the step.
        std::swap(doc->revisions.items, r->revisions);
        std::swap(doc->revisions.count, r->count);
    }
    doc->undoGroup = outer;
    if (wasCollecting) {
        doc->stateFlags |= kDocCollectingUndo;
        return outer ? AddChildUndoRecord(reinterpret_cast<GroupUndo*>(outer), record) : 1;
    }
    doc->stateFlags &= ~kDocCollectingUndo;
    // Recording commits with 1; applying with state 1 commits with 0, and the other way round.
    return CommitUndoRecord(!state, record);
}

// Releases what the record holds but not the record itself. The fields are cleared, so a second
// call finds nothing to free.
void FreeRevisionsUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<RevisionsUndo*>(record);
    if (r->held) FreeUndoRecord(&r->held->header);
    r->held = nullptr;
    FreeRevisionCopies(record->doc, r->revisions, r->count);
    r->revisions = nullptr;
    r->count = 0;
}
