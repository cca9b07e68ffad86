/*
 * Updates all fields of a document by walking the body twice. The first walk goes down into
 * headers, footers, frames, table cells and notes, through the mutual calls of RefreshStoryFields
 * and RefreshObjectFields. The second handles the calculations of the body itself. Formulas are
 * evaluated for their assignments as they are met and put in a queue, and their texts are computed
 * only after both walks, when all variables are set. The shared gWalk holds the current pass and
 * the queue, so UpdateAllFields refuses to start while it is running.
 */
#include "layout/field_refresh_walk.h"

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/formula.h"
#include "docstruct/formula_objects.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_page_refs.h"
#include "layout/relayout.h"
#include "docmodel/view_notifications.h"
#include "docstruct/header_footer_sets.h"

namespace {

// The values only tell the passes apart; the objects pass runs first although its number is
// higher.
constexpr int kPassObjects = 2;
constexpr int kPassFields = 1;
constexpr int kQueueGrowth = 10;
// Three bits, 0x2000, 0x1000 and 0x0400; a frame with any one of them is not registered.
constexpr uint16_t kFrameUnnamed = 0x3400;

// A field is remembered by paragraph and offset, not by a pointer to its record, so the entry does
// not depend on the address of the text.
struct QueuedField {
    Story* story;
    Paragraph* paragraph;
    int offset;
};

// The walk's state lives for one walk; the walk is never entered twice.
struct FieldWalk {
    bool running;
    int pass;
    QueuedField* queue;
    int queued;
    int capacity;
};
FieldWalk gWalk;

void QueueCalculation(Story* story, Paragraph* para, int offset) {
    if (gWalk.queued >= gWalk.capacity) {
        const int capacity = gWalk.capacity + kQueueGrowth;
        auto* grown = static_cast<QueuedField*>(ReallocMem(gWalk.queue, uint32_t(capacity) * sizeof(QueuedField)));
        // Without memory the field is not queued: its assignments are made, but its text is not
        // computed again at the end.
        if (!grown) return;
        gWalk.queue = grown;
        gWalk.capacity = capacity;
    }
    gWalk.queue[gWalk.queued++] = {story, para, offset};
}

void EvaluateCalculation(Document* doc, Story* story, uint16_t* record) {
    wchar_t expression[kCalcExpressionUnits];
    const wchar_t* from = FieldTextAt(record, kCalcExpressionUnit);
    int i = 0;
    // Stops one unit short of the buffer, leaving room for the terminating zero when the
    // expression fills it.
    for (; i + 1 < kCalcExpressionUnits && from[i]; ++i) expression[i] = from[i];
    expression[i] = 0;
    wchar_t result[kCalcResultUnits];
    // Only the assignments matter here; the result buffer is dropped and the shown text comes from
    // the queue later.
    EvaluateFormula(doc, story, expression, result, kCalcResultUnits, nullptr, kFormulaGeneralFormat, kFormulaAssign);
}

bool ReplacedByText(int type) {
    return type == kFieldMergeMarkup || type == kFieldMergeInfo || (type >= 1 && type <= 4) ||
           type == kFieldCalculation || type == kFieldTotalPages || type == kFieldReference;
}

// Objects of the body are entered in the objects pass only. Without this the second walk of the
// body would visit each nested story again and queue its formulas twice.
bool WalksObjectsHere(Document* doc, Story* story) { return story != &doc->body || gWalk.pass == kPassObjects; }

InlineObject* NoteOfField(Document* doc, const uint16_t* record) {
    // The length is checked before the reference byte is read, so a short note mark is not read
    // past its payload.
    if (FieldType(record) != kFieldNoteMark || FieldPayloadUnits(record) <= 2 || !FieldByte(record, kNoteReferenceByte)) return nullptr;
    return NoteOfMark(doc, record);
}

void RefreshSectionFrames(Document* doc, int sectionIndex) {
    // A section index outside the table is ignored, as is a missing header or footer further down.
    if (sectionIndex < 0 || sectionIndex >= doc->sections.count) return;
    const Section& section = doc->sections.items[sectionIndex];
    for (int i = 0; section.frameSets && i < section.frameSetCount; ++i) {
        RefreshObjectFields(doc, section.frameSets[i].header, 0);
        RefreshObjectFields(doc, section.frameSets[i].footer, 0);
    }
}

}  // namespace

int RegisterObjectIfNamed(Document* doc, InlineObject* object) {
    if (!object) return 0;
    // The index is taken from the object's anchor, so for objects in the text RefreshStoryFields
    // renews the anchor before coming here.
    const int ordinal = GetViewNotifications().anchorParagraphIndex(doc, object->anchorStory, object->anchorParagraph, nullptr);
    switch (object->type) {
        case kObjectFrame:
            if (static_cast<FrameObject*>(object)->frameFlags & kFrameUnnamed) return 0;
            // Header, footer, note and comment frames are marked in the
            // object's own flags here: none of them is a form's field.
            if (object->flags & (kObjectHeaderFrame | kObjectFooterFrame | kObjectNote | kObjectCommentFrame)) return 0;
            break;
        case kObjectTable:
        case kObjectCheckBox:
        case kObjectCheckBox + 1: break;
        default: return 0;
    }
    return RegisterNamedObject(doc, object, ordinal, false, 0, true);
}

// Returns 2 when text has taken the record's place and the same offset must be read again, and 0
// when the walk may step over the record.
int RefreshOneField(Document* doc, Story* story, Paragraph* para, int unitOffset) {
    if (SoundFieldRecordAt(para->text, unitOffset, para->length) <= 0) return 0;
    uint16_t* record = para->text + unitOffset;
    const int type = FieldType(record);
    const bool toText = doc->fieldsToText != 0;
    // The body is walked twice, so its formulas wait for the fields pass and are queued once.
    // Nested stories are walked in the objects pass only and have theirs evaluated at once.
    if (type == kFieldCalculation && !toText && (story != &doc->body || gWalk.pass == kPassFields)) {
        EvaluateCalculation(doc, story, record);
        QueueCalculation(story, para, unitOffset);
    }
    // Leaves at once, because type and record describe the text before the replacement. A
    // replacement that failed returns 0 and the record is passed over.
    if (ReplacedByText(type) && toText) return ReplaceFieldByText(story, para, unitOffset) ? 2 : 0;
    // Merge markup, merge info, merge markers and the types not in the replaced list are asked for
    // their text in mode 0. A total-pages field or a note mark is not.
    if (type == kFieldMergeMarkup || type == kFieldMergeInfo || type == kFieldMergeMarker ||
        !(ReplacedByText(type) || type == kFieldNoteMark))
        GetFieldText(story, para, record, nullptr, kFieldModeRemoveMarkers, nullptr);
    return 0;
}

void RefreshStoryFields(Document* doc, Story* story) {
    if (!story) return;
    // The objects of each body paragraph ask for its index: known here
    // without a walk from the body's start for each.
    const bool body = story == &doc->body;
    BodyParagraphWalk walk(body ? doc : nullptr);
    for (Paragraph* p = story->first; p;) {
        // Taken before the paragraph's fields are worked on.
        Paragraph* next = p->next;
        if (body) walk.Reach(p);
        bool removed = false;
        for (int pos = 0; pos < p->length;) {
            // Replacing a field changes the text under the scan, so the pointer is fetched again
            // for every item.
            const uint16_t* t = p->text;
            if (t[pos] == kEscFormat) {
                pos += kFormatEscUnits;
            } else if (t[pos] == kEscObject && pos + kObjectEscUnits <= p->length) {
                const int part = t[pos + 1];
                if (InlineObject* object = ObjectFromHandle(doc, HandleAt(t + pos + 2))) {
                    // The anchor is renewed in both passes, even where the object itself is not
                    // entered.
                    SetAnchor(object, {story, p, object->anchorRun, pos});
                    if (WalksObjectsHere(doc, story)) RefreshObjectFields(doc, object, part);
                }
                pos += kObjectEscUnits;
            } else if (t[pos] == kEscField) {
                const int units = SoundFieldRecordAt(t, pos, p->length);
                if (units <= 0) {
                    ++pos;
                    continue;
                }
                const int status = RefreshOneField(doc, story, p, pos);
                if (status == 1) {
                    removed = true;
                    break;
                }
                if (status == 2) continue;  // read again: the text stands here now
                if (InlineObject* note = NoteOfField(doc, p->text + pos)) {
                    // The note is anchored 8 units into its mark, not at its start: a mark at
                    // offset 20 gives an anchor at 28.
                    SetAnchor(note, {story, p, note->anchorRun, pos + 8});
                    if (WalksObjectsHere(doc, story)) RefreshObjectFields(doc, note, 0);
                }
                pos += units;
            } else {
                pos = SkipPlainUnits(p->text, pos + 1, p->length);
            }
        }
        (void)removed;
        p = next;
    }
}

void RefreshTableFields(Document* doc, Table* table) {
    if (!table) return;
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        for (int k = 0; row.cells && k < row.cellCount; ++k) {
            TableCell& cell = row.cells[k];
            if ((cell.flags & kCellKindMask) != kCellHoldsStory || !cell.story) continue;
            cell.story->owner = table;
            // Only the kind bits are replaced, the other flags stay. Owner and kind are set before
            // the walk, so code reached from the cell's fields finds them in place.
            cell.story->kindFlags = uint16_t((cell.story->kindFlags & ~kStoryKindMask) | kStoryCell);
            RefreshStoryFields(doc, cell.story);
        }
    }
}

void RefreshObjectFields(Document* doc, InlineObject* object, int part) {
    // Further parts of an object are ignored, so an object split into parts is registered and
    // walked for part 0 alone.
    if (!object || part != 0) return;
    // Registering comes before the walk of the inner story, so an outer object is registered ahead
    // of those nested in it.
    RegisterObjectIfNamed(doc, object);
    if (object->type == kObjectFrame) {
        auto* frame = static_cast<FrameObject*>(object);
        // Later frames of a chain share the first one's story.
        if (frame->previousFrame || !frame->story) return;
        frame->story->owner = frame;
        frame->story->kindFlags = uint16_t((frame->story->kindFlags & ~kStoryKindMask) | kStoryFrame);
        RefreshStoryFields(doc, frame->story);
    } else if (object->type == kObjectTable) {
        Table* table = static_cast<TableObject*>(object)->table;
        if (!table) return;
        table->owner = object;
        table->kind = 1;
        RefreshTableFields(doc, table);
    }
}

// Returns 0 without doing anything when an update is already running, otherwise 1 after a full
// update.
int UpdateAllFields(Document* doc) {
    if (gWalk.running) return 0;
    gWalk.running = true;
    FreeFormulaVariables(doc);
    // The table of named objects is emptied because the objects pass registers them all again.
    DropNamedObjectsFrom(doc, 0);
    doc->pageRefCount = 0;
    gWalk.queued = 0;

    gWalk.pass = kPassObjects;
    Story* body = &doc->body;
    // Header and footer frames are refreshed ahead of the body, for the first paragraph and for
    // each one that starts a section. Formulas in them, and then those in nested stories, are
    // therefore queued before the body's own.
    for (Paragraph* p = body->first; p; p = p->next)
        if (p == body->first || (p->flags & kParaSectionStart)) RefreshSectionFrames(doc, p->section);
    RefreshStoryFields(doc, body);
    gWalk.pass = kPassFields;
    RefreshStoryFields(doc, body);

    // Each record is found again from its paragraph and offset, and an entry that no longer meets
    // a sound record is skipped.
    for (int i = 0; i < gWalk.queued; ++i) {
        const QueuedField q = gWalk.queue[i];
        // Every variable has its final value now: each queued field shows
        // its result computed again, in document order.
        if (SoundFieldRecordAt(q.paragraph->text, q.offset, q.paragraph->length) > 0)
            GetCalculationFieldText(q.story, q.paragraph->text + q.offset, true);
    }
    FreeMem(gWalk.queue);
    // Resets queue pointer, capacity and pass together and clears the running mark, so the next
    // update starts with an empty queue.
    gWalk = FieldWalk{};
    return 1;
}
