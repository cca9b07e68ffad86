/*
 * Saves a paragraph that anchors an object as a detached copy, and later exchanges that copy with
 * the paragraph in the story. After an exchange the record holds the paragraph that came out, so
 * the same record serves undo and redo in turn. Building a record does not file it; the two
 * recording functions do that, and a restore files it again with the opposite state.
 */
#include "docmodel/undo_object_paragraph.h"
#include "docmodel/view_notifications.h"

#include "base/memory.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "docmodel/editing_view.h"

ObjectParagraphUndo* BuildObjectAnchorUndo(Document* doc, InlineObject* object, int action, int name) {
    if (!object || !object->anchorStory || !object->anchorParagraph) return nullptr;
    Story* story = object->anchorStory;
    Paragraph* para = object->anchorParagraph;
    // The record keeps the index, not the pointer, because each exchange puts a different
    // paragraph node at this place.
    const int index = IndexOfParagraph(story, para);
    if (index < 0) return nullptr;
    auto* r = reinterpret_cast<ObjectParagraphUndo*>(
        NewUndoRecord(doc, sizeof(ObjectParagraphUndo), kUndoObjectParagraph, name));
    if (!r) return nullptr;
    r->header.flags |= kUndoClosed;
    r->held = CopyParagraph(doc, doc, para, kCopyShareSections);
    if (!r->held) {
        FreeUndoRecord(&r->header);
        return nullptr;
    }
    // The copy belongs to no story yet, so it must stand as a chain of one.
    r->held->prev = r->held->next = nullptr;
    // Tables pair with their cell stories and nested tables.
    PairParagraphChainObjects(doc, &r->pairs, para, r->held);
    r->story = story;
    r->paragraph = index;
    // The position is kept as a character index and turned back into units against the paragraph
    // that is restored. An anchor run outside the paragraph's runs gives 0.
    r->charIndex = object->anchorRun >= 0 && object->anchorRun < para->runCount
                       ? CharIndexFromUnits(para, para->runs[object->anchorRun].offset)
                       : 0;
    r->action = action;
    if (story == &doc->body) r->comments = CopyCommentAnchors(doc, &r->commentCount);
    return r;
}

int RecordFrameUndo(Document* doc, InlineObject* object, int action, int name) {
    ObjectParagraphUndo* r = BuildObjectAnchorUndo(doc, object, action, name);
    if (!r) return 0;
    // A record that could not be filed still belongs to this function, which must free it.
    if (!CommitUndoRecord(1, &r->header)) {
        FreeUndoRecord(&r->header);
        return 0;
    }
    return 1;
}

int RecordTableFrameUndo(View* view, Table* table, int name) {
    // The kind is tested first because the owner is cast to a table object below.
    if (!table || table->kind != kTableOfObject || !table->owner) return 0;
    return RecordFrameUndo(view->document, static_cast<TableObject*>(table->owner), kObjectUndoEnter, name);
}

int ApplyObjectParagraphUndo(View* view, UndoRecord* record, int state) {
    auto* r = reinterpret_cast<ObjectParagraphUndo*>(record);
    Document* doc = record->doc;
    GetViewNotifications().setCaretVisible(view, 0);
    Paragraph* found = ParagraphAtIndex(r->story, r->paragraph);
    if (!found || !r->held) return 0;
    Paragraph* restored = r->held;
    // The held paragraph is linked in before the old one is taken out. If the removal fails, the
    // new one is unlinked again and the story keeps its old paragraph.
    if (!SpliceNodeChain(r->story, found, restored)) return 0;
    if (!UnlinkNodeChain(r->story, found, restored)) {
        UnlinkNodeChain(r->story, restored, restored->next);
        return 0;
    }
    // From here the record owns the paragraph that left the document, ready for the opposite step.
    r->held = found;
    AnchorParagraphObjects(doc, r->story, restored);
    restored->flags |= kParaChanged;
    if (restored->prev) restored->prev->flags |= kParaChanged;
    // As after a text change: the layout and the stored pages may stand in
    // the paragraph swapped out, which goes with this record.
    GetViewNotifications().invalidateParagraphLayout(doc, r->story, restored->prev ? restored->prev : restored);

    // Older records and the view name the objects that just left.
    GetViewNotifications().resetViewCursor(view);
    // The pairs match the objects of the two paragraphs, so references to those swapped out can be
    // moved to their counterparts.
    RemapUndoReferences(doc, record, &r->pairs, nullptr);
    TextPosition at{restored, uint16_t(UnitsFromCharIndex(restored, r->charIndex)), 0, 0};
    GetViewNotifications().setViewCursorSimple(view, r->story, &at, nullptr);
    if (restored->length >= kObjectEscUnits && restored->text[at.offset] == kEscObject) {
        // The handle is read only once the text at the caret is known to be an object escape.
        InlineObject* object = ObjectFromHandle(doc, HandleAt(restored->text + at.offset + 2));
        // A table is entered for either action.
        if (object && object->type == kObjectTable && static_cast<TableObject*>(object)->table)
            MoveCursorToCell(view, static_cast<TableObject*>(object)->table, 0, 0, 0);
    }
    // The anchors are exchanged too, so the record then holds those for the opposite direction.
    SwapCommentAnchors(doc, r->comments, r->commentCount);
    view->updateFlags |= kViewRelayout | kViewFastUpdateDone;
    return RefileUndoRecord(record, state);
}

void FreeObjectParagraphUndo(UndoRecord* record) {
    auto* r = reinterpret_cast<ObjectParagraphUndo*>(record);
    // Frees whichever paragraph is out of the document at this time: the saved copy before an
    // undo, the replaced paragraph after one. The record's own block is left to FreeUndoRecord.
    if (r->held) FreeParagraph(record->doc, r->held);
    r->held = nullptr;
    FreeObjectPairs(&r->pairs);
    FreeCommentAnchors(r->comments, r->commentCount);
    r->comments = nullptr;
    r->commentCount = 0;
}
