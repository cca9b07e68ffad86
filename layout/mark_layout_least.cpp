/*
 * Gives bookmarks, notes and references their numbers and texts in one walk over the document's
 * fields, without breaking lines or pages. The index of a body paragraph serves as its page
 * number, and text in frames and cells takes that of the body paragraph it is anchored in.
 */
#include "layout/mark_layout_least.h"

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"

namespace {

// Bounds the climbs through owners and anchors, so that a circular chain ends too.
constexpr int kAnchorDepth = 32;

// The inline object whose text the story is.
InlineObject* StoryOwnerObject(Story* story) {
    switch (story->kindFlags & kStoryKindMask) {
        case kStoryFrame: return static_cast<InlineObject*>(story->owner);
        case kStoryCell: {
            auto* table = static_cast<Table*>(story->owner);
            // A table of kind 2 is owned by another table; the climb ends at one of kind 1, whose
            // owner is the inline object.
            for (int depth = 0; table && table->kind == 2 && depth < kAnchorDepth; ++depth)
                table = static_cast<Table*>(table->owner);
            return table && table->kind == 1 ? static_cast<InlineObject*>(table->owner) : nullptr;
        }
        default: return nullptr;
    }
}

int VisitMark(Story* story, Paragraph* para, int, uint16_t* record, void*) {
    switch (FieldType(record)) {
        case kFieldBookmark: GetBookmarkFieldText(story, para, record, true, false); break;
        case kFieldNoteMark: {
            Document* doc = story->doc;
            InlineObject* note = NoteOfMark(doc, record);
            // A mark that is no reference, or has no note, gets its text but places nothing.
            if (!FieldByte(record, kNoteReferenceByte) || !note) {
                GetNoteMarkText(story, para, record, true);
                break;
            }
            // Its text is produced (the note takes its anchor), then it is
            // measured (numbered), then placed.
            MarkUnplacedNote(story, para, record);
            NumberNoteMark(doc, record);
            GetNoteMarkText(story, para, record, true);
            // A note already placed is not listed twice.
            if (IndexOfPlacedNote(doc, note) < 0) {
                RemovePendingNote(doc, note);
                AddPlacedNote(doc, note);
            }
            // The note's own text comes next in the walk, once its number
            // is known.
            break;
        }
        default: break;
    }
    return 0;
}

}  // namespace

// Text in a cell of a table anchored in body paragraph 7 gives 7, however deeply nested up to the
// limit.
int GetParagraphPage(Document* doc, Story* story, Paragraph* para) {
    for (int depth = 0; story && depth < kAnchorDepth; ++depth) {
        if (story == &doc->body) {
            const int index = IndexOfParagraph(story, para);
            return index < 0 ? kBookmarkNoParagraph : index;
        }
        InlineObject* owner = StoryOwnerObject(story);
        if (!owner) return kBookmarkNoParagraph;
        story = owner->anchorStory;
        para = owner->anchorParagraph;
    }
    return kBookmarkNoParagraph;
}

int GetPositionPage(Document*, Story*, Paragraph*, int) { return 0; }

// Every page counts as section 0; -1 means the document has no sections.
int GetPageSection(Document* doc, int) { return doc->sections.count > 0 ? 0 : -1; }

// Later paragraphs have higher page numbers here, so dropping from this one on covers the
// bookmarks after it.
void InvalidateParagraphLayout(Document* doc, Story* story, Paragraph* para) {
    if (!para) return;
    para->flags |= kParaChanged;
    DropBookmarksFrom(doc, uint32_t(GetParagraphPage(doc, story, para)));
}

// The lists are emptied before the walk fills them again, and references come last because they
// draw on the marks' results.
int LayOutMarks(Document* doc) {
    DropBookmarksFrom(doc, 0);
    ResetNoteLists(doc);
    ForEachFieldInDocument(doc, VisitMark, nullptr);
    return RefreshAllReferences(doc);
}
