/*
 * Brings a paragraph, and every story nested in its objects, back to the state layout starts from.
 * PrepareParagraphObjects scans the text, renews anchors and refreshes fields. Frames, table cells
 * and note frames found there go on to ResetStoryLayout, which prepares the paragraphs of that
 * story in turn, so the recursion reaches the innermost story. A story that was reset has one run
 * in each paragraph and a single empty area.
 */
#include "layout/field_refresh_objects.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/formula_objects.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "layout/field_refresh_walk.h"
#include "layout/field_text_dispatch.h"
#include "docmodel/view_notifications.h"
#include "docmodel/document_heaps.h"

namespace {

// Set here for paragraphs with an object or a note reference; this pass does not clear it.
constexpr uint16_t kParaHoldsObjects = 0x0002;
constexpr uint16_t kFrameRegistered = 0x4000;
constexpr int kNoteValueByte = kNoteListIndexByte;  // the 32-bit value at payload byte 6

void RegisterUnderParagraph(Document* doc, Story* story, Paragraph* para, InlineObject* object) {
    RegisterNamedObject(doc, object, GetViewNotifications().anchorParagraphIndex(doc, story, para, nullptr), false, 1, true);
}

}  // namespace

void ResetStoryLayout(Story* story) {
    if (!story) return;
    Document* doc = story->doc;
    uint16_t order = 0;
    for (Paragraph* p = story->first; p; p = p->next) {
        p->order = order++;
        PrepareParagraphObjects(story, p);
        KeepOneParagraphRun(p);
    }
    // A story that had no areas gets a block for one; without memory it returns with its
    // paragraphs reset but still no area. An existing array is cut to one entry and used again.
    if (!story->areas) {
        auto* area = static_cast<StoryArea*>(AllocDocumentBlock(doc, sizeof(StoryArea)));
        if (!area) return;
        story->areas = area;
        story->areaCapacity = 1;
    } else {
        TruncateStoryAreas(story, 1);
    }
    // Clears the new block and the kept one alike, so no geometry of an earlier layout remains.
    std::memset(story->areas, 0, sizeof(StoryArea));
    story->areaCount = 1;
}

void ResetObjectStories(Document* doc, Story* story, Paragraph* para, InlineObject* object) {
    if (!object) return;
    if (object->type == kObjectFrame) {
        auto* frame = static_cast<FrameObject*>(object);
        ResetStoryLayout(frame->story);
        // A frame is registered under the paragraph only when it carries this bit; tables and
        // other objects are registered regardless.
        if (frame->frameFlags & kFrameRegistered) RegisterUnderParagraph(doc, story, para, object);
        return;
    }
    if (object->type == kObjectTable) {
        if (Table* table = static_cast<TableObject*>(object)->table)
            for (int r = 0; r < table->rowCount; ++r)
                for (int k = 0; table->rows[r].cells && k < table->rows[r].cellCount; ++k) {
                    TableCell& cell = table->rows[r].cells[k];
                    // Cells of other kinds have no story to reset. A null story is turned away by
                    // ResetStoryLayout itself.
                    if ((cell.flags & kCellKindMask) == kCellHoldsStory) ResetStoryLayout(cell.story);
                }
    }
    RegisterUnderParagraph(doc, story, para, object);
}

void PrepareFieldForLayout(Story* story, Paragraph* para, const CharFormat* format, uint16_t* record) {
    Document* doc = story->doc;
    doc->layoutMet |= kLayoutMetFields;
    GetFieldText(story, para, record, format, kFieldModeRefresh, nullptr);
    // The value at byte 6 takes bytes 6 to 9, which is 10 bytes or 5 units, so a shorter payload
    // must not be written to.
    if (FieldType(record) != kFieldNoteMark || FieldPayloadUnits(record) < 5 || !FieldByte(record, kNoteReferenceByte)) return;
    para->flags |= kParaHoldsObjects;
    // Drops the value of an earlier layout before the note is laid out anew.
    SetFieldLong(record, kNoteValueByte, -1);
    InlineObject* note = NoteOfMark(doc, record);
    if (note && note->type == kObjectFrame) ResetStoryLayout(static_cast<FrameObject*>(note)->story);
}

void PrepareParagraphObjects(Story* story, Paragraph* para) {
    Document* doc = story->doc;
    for (int pos = 0; pos < para->length;) {
        // Read again on each turn, so the scan does not depend on the text staying in place while
        // a field is prepared.
        const uint16_t* t = para->text;
        if (t[pos] == kEscObject && pos + kObjectEscUnits <= para->length) {
            const int part = t[pos + 1];
            if (InlineObject* object = ObjectFromHandle(doc, HandleAt(t + pos + 2))) {
                // Story, paragraph and offset are renewed; the anchor's run is kept as it was.
                SetAnchor(object, {story, para, object->anchorRun, pos});
                para->flags |= kParaHoldsObjects;
                // Only part 0 resets the stories, so the object's further parts do not reset them
                // again.
                if (part == 0) ResetObjectStories(doc, story, para, object);
            }
            pos += kObjectEscUnits;
        } else if (t[pos] == kEscField) {
            const int units = SoundFieldRecordAt(t, pos, para->length);
            // An escape without a sound record is stepped over by one unit, which keeps the scan
            // moving.
            if (units <= 0) {
                ++pos;
                continue;
            }
            const int format = GetCharFormatAt(doc, para, pos, nullptr);
            // An index outside the format table becomes a null format.
            const CharFormat* cf = format >= 0 && format < doc->charFormats.count ? &doc->charFormats.items[format] : nullptr;
            PrepareFieldForLayout(story, para, cf, para->text + pos);
            pos += units;
        } else {
            pos += EscapeUnitsAt(t, pos);
        }
    }
}
