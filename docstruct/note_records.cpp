/*
 * Checks a field record before its contents are read, and passes the stories held by tables and
 * inline objects to a callback. The object walk hands a table object to the table walk, which
 * recurses through nested tables, and takes the stories of frames itself. None of these walks
 * looks inside a story it reports, so a caller that wants the objects in there recurses from its
 * callback and keeps its own depth count.
 */
#include "docstruct/note_records.h"

#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docmodel/drawing_model_hooks.h"

namespace {

// The outermost table has depth 0, so tables at depths 0 to 32 are walked and one at depth 33 is
// skipped, which also ends a chain of tables that leads back to itself.
void VisitTableDepth(Table* table, void (*visit)(Story*, void*), void* user, int depth) {
    if (!table || depth > kMarkWalkDepth) return;
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        for (int c = 0; c < row.cellCount; ++c) {
            const TableCell& cell = row.cells[c];
            const uint16_t kind = cell.flags & kCellKindMask;
            if (kind == kCellHoldsStory && cell.story) visit(cell.story, user);
            else if (kind == kCellHoldsTable) VisitTableDepth(cell.nested, visit, user, depth + 1);
        }
    }
}

struct HostVisit {
    void (*visit)(Story*, void*);
    void* user;
};

}  // namespace

bool IsMarkRecord(const Paragraph* para, const uint16_t* record, int type, int units) {
    if (!para || !para->text || !record || record < para->text) return false;
    const int pos = int(record - para->text);
    // Type and size are read from the record only after this test, because they mean nothing for a
    // position past the paragraph or a record that is not sound.
    if (pos >= para->length || !SoundFieldRecordAt(para->text, pos, para->length)) return false;
    return FieldType(record) == type && FieldRecordUnits(record) >= units;
}

void VisitTableStories(Table* table, void (*visit)(Story*, void*), void* user) {
    VisitTableDepth(table, visit, user, 0);
}

void VisitObjectStories(Document*, InlineObject* object, void (*visit)(Story*, void*), void* user) {
    if (!object) return;
    switch (object->type) {
        case kObjectFrame: {
            FrameObject* frame = AsFrame(object);
            if (frame->story && !frame->storyShared) visit(frame->story, user);
            break;
        }
        case kObjectTable: VisitTableStories(static_cast<TableObject*>(object)->table, visit, user); break;
        case kObjectDrawing: {
            DrawObject* drawing = static_cast<DrawingInlineObject*>(object)->drawObject;
            if (!drawing) break;
            HostVisit host{visit, user};
            // The hook takes a plain function pointer, so the callback and its user pointer travel
            // through the hook's data argument.
            GetDrawingModelHooks().forEachHostItemOf(
                drawing,
                [](DrawObject*, InlineObject* item, void* data) {
                    auto* h = static_cast<HostVisit*>(data);
                    if (item && item->type == kObjectFrame) {
                        FrameObject* frame = AsFrame(item);
                        if (frame->story && !frame->storyShared) h->visit(frame->story, h->user);
                    }
                    return 1;
                },
                &host);
            break;
        }
        default: break;
    }
}

void VisitParagraphTableStories(Document* doc, Paragraph* para, void (*visit)(Story*, void*), void* user) {
    if (Table* table = GetParagraphTable(doc, para)) VisitTableStories(table, visit, user);
}
