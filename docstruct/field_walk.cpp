/*
 * Walks text streams and hands sound field records to a visitor, stepping over whole escapes so
 * that their inner units are not read as escapes of their own. ForEachFieldInStory stays within
 * one story. ForEachFieldInDocument walks the body through WalkNested and WalkObject, which call
 * one another for frames and table cells, then turns to ForEachStory for the rest. A shared
 * DocumentWalk holds the visitor, its stop result and the stories already done, so a story reached
 * a second time is passed over.
 */
#include "docstruct/field_walk.h"

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/story_walk.h"
#include "docstruct/table.h"

namespace {

struct DocumentWalk {
    FieldVisitor visit;
    void* user;
    int result;
    const Story** visited;
    int visitedCount;
    int visitedCapacity;
};

bool WasVisited(const DocumentWalk& w, const Story* story) {
    for (int i = 0; i < w.visitedCount; ++i)
        if (w.visited[i] == story) return true;
    return false;
}

void MarkVisited(DocumentWalk& w, const Story* story) {
    if (w.visitedCount == w.visitedCapacity) {
        const int capacity = w.visitedCapacity + 32;
        auto* grown = static_cast<const Story**>(ReallocMem(w.visited, uint32_t(capacity) * sizeof(Story*), 0));
        // Out of memory, the story stays unmarked and the old array stays in use; the depth limit
        // in WalkNested still ends a loop.
        if (!grown) return;
        w.visited = grown;
        w.visitedCapacity = capacity;
    }
    w.visited[w.visitedCount++] = story;
}

int WalkNested(DocumentWalk& w, Story* story, int depth);

int WalkObject(DocumentWalk& w, InlineObject* object, int depth) {
    if (!object) return 0;
    if (object->type == kObjectFrame) {
        auto* frame = static_cast<FrameObject*>(object);
        // A frame that continues another is passed over, as the story is walked from a frame with
        // none before it.
        return frame->previousFrame ? 0 : WalkNested(w, frame->story, depth + 1);
    }
    if (object->type != kObjectTable) return 0;
    Table* table = static_cast<TableObject*>(object)->table;
    for (int r = 0; table && r < table->rowCount; ++r)
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            TableCell& cell = table->rows[r].cells[c];
            if ((cell.flags & kCellKindMask) != kCellHoldsStory) continue;
            if (const int stop = WalkNested(w, cell.story, depth + 1)) return stop;
        }
    return 0;
}

// The story's fields in order, descending into the frames and tables its
// object items hold, so that fields come in document order.
int WalkNested(DocumentWalk& w, Story* story, int depth) {
    // Objects never nest this deep in a sound document; a loop is cut here.
    if (!story || depth > 64 || WasVisited(w, story)) return 0;
    // Marked before its text is read, so an object inside that leads back to this story finds it
    // done.
    MarkVisited(w, story);
    Document* doc = story->doc;
    for (Paragraph* p = story->first; p; p = p->next) {
        for (int pos = 0; pos < p->length;) {
            const uint16_t u = p->text[pos];
            if (u == kEscField) {
                const int units = SoundFieldRecordAt(p->text, pos, p->length);
                if (units) {
                    // units is measured before the call and added after it, so a visitor may
                    // change the record's contents but not its size.
                    if (const int stop = w.visit(story, p, pos, p->text + pos, w.user)) return stop;
                    pos += units;
                } else {
                    ++pos;  // a broken record is passed over one unit at a time
                }
            } else if (u == kEscObject && pos + kObjectEscUnits <= p->length) {
                if (const int stop = WalkObject(w, ObjectFromHandle(doc, HandleAt(p->text + pos + 2)), depth))
                    return stop;
                pos += kObjectEscUnits;
            } else if (u == kEscFormat && pos + kFormatEscUnits <= p->length) {
                // Skipped whole, because a unit inside the instruction could equal an escape code.
                pos += kFormatEscUnits;
            } else {
                ++pos;
            }
        }
    }
    return 0;
}

int VisitOtherStory(Document*, Story* story, void* a, void*, View*) {
    auto* w = static_cast<DocumentWalk*>(a);
    // A story already reached from the body gives 0 here, and the story walk goes on.
    w->result = WalkNested(*w, story, 0);
    return w->result ? 0 : 1;  // 0 stops the story walk
}

}  // namespace

int ForEachFieldInStory(Story* story, FieldVisitor visit, void* user) {
    if (!story) return 0;
    for (Paragraph* p = story->first; p; p = p->next) {
        for (int pos = 0; pos < p->length;) {
            const int units = p->text[pos] == kEscField ? SoundFieldRecordAt(p->text, pos, p->length) : 0;
            if (units) {
                if (const int stop = visit(story, p, pos, p->text + pos, user)) return stop;
                pos += units;
            } else {
                const int step = EscapeUnitsAt(p->text, pos);
                // One unit for a broken record, for an escape that would run past the paragraph,
                // and for a step below 1, which would keep the loop from ending.
                pos += (step < 1 || pos + step > p->length || p->text[pos] == kEscField) ? 1 : step;
            }
        }
    }
    return 0;
}

int ForEachFieldInDocument(Document* doc, FieldVisitor visit, void* user) {
    DocumentWalk w{visit, user, 0, nullptr, 0, 0};
    w.result = WalkNested(w, &doc->body, 0);
    // Then the stories the body does not hold: headers, footers, the frames
    // of drawing pages.
    if (!w.result) ForEachStory(VisitOtherStory, doc, &w, nullptr, nullptr);
    FreeMem(w.visited);
    return w.result;
}

// pos must be at least 1. An escape is recognised by its last unit and confirmed at its first; if
// the two disagree, the step is one unit.
int StepBackInText(const uint16_t* t, int pos) {
    const uint16_t u = t[pos - 1];
    if (u == kEscField && pos >= kFieldRecordOverhead && t[pos - 3] == 255) {
        const int n = t[pos - 2];
        // With pos 20 and t[18] = 4, start is 20 - 4 - 6 = 10; t[10] must then hold the escape
        // code and t[11] the same 4.
        const int start = pos - n - kFieldRecordOverhead;
        if (start >= 0 && t[start] == kEscField && t[start + 1] == n) return start;
    } else if (u == kEscFormat && pos >= kFormatEscUnits && t[pos - kFormatEscUnits] == kEscFormat) {
        return pos - kFormatEscUnits;
    } else if (u == kEscObject && pos >= kObjectEscUnits && t[pos - kObjectEscUnits] == kEscObject) {
        return pos - kObjectEscUnits;
    }
    return pos - 1;
}
