/*
 * Drives a search through callbacks: a matcher looks through one story from a given position and
 * fills a range. SearchWithCallbacks starts at the view's selection, and when a story inside an
 * object has no further match it goes on in the document body past that object. SearchInObject and
 * its backward twin apply a matcher to the stories within a frame or table. The two Holds
 * functions call each other to find which body object contains a given story, at any nesting up to
 * a depth limit.
 */
#include "tools/search_least.h"

#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "view/view_cursor.h"

namespace {

// Needs a story with a first paragraph; callers test for that beforehand.
TextPosition StoryStart(Story* story) { return TextPosition{story->first, 0, 0, 0}; }

// The sentinel's start: a backward walk from it begins at the end of the
// last real paragraph.
TextPosition StoryEnd(Story* story) { return TextPosition{GetLastParagraph(story->first), 0, 0, 0}; }

// The story member is used only if the cell's kind says it holds one; for other cells the result
// is null and the loops pass on.
Story* CellStoryAt(Table* table, int row, int cell) {
    TableCell& c = table->rows[row].cells[cell];
    return (c.flags & kCellKindMask) == kCellHoldsStory ? c.story : nullptr;
}

}  // namespace

int SearchInObject(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out) {
    if (!object) return 0;
    if (object->type == kObjectFrame) {
        Story* story = static_cast<FrameObject*>(object)->story;
        if (!story || !story->first) return 0;
        const TextPosition start = StoryStart(story);
        return matcher(story, &start, data, out);
    }
    if (object->type != kObjectTable) return 0;
    Table* table = static_cast<TableObject*>(object)->table;
    // Cells are visited row by row and the first match ends the search, so out belongs to the
    // earliest matching cell.
    for (int r = 0; table && r < table->rowCount; ++r)
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            Story* story = CellStoryAt(table, r, c);
            if (!story || !story->first) continue;
            const TextPosition start = StoryStart(story);
            if (matcher(story, &start, data, out)) return 1;
        }
    return 0;
}

int SearchInObjectBackward(InlineObject* object, SearchMatcher matcher, void* data, SearchRange* out) {
    if (!object) return 0;
    if (object->type == kObjectFrame) {
        Story* story = static_cast<FrameObject*>(object)->story;
        if (!story || !story->first) return 0;
        const TextPosition end = StoryEnd(story);
        return matcher(story, &end, data, out);
    }
    if (object->type != kObjectTable) return 0;
    Table* table = static_cast<TableObject*>(object)->table;
    // A missing table starts the loop at -1, so it does not run. Rows and cells are taken from the
    // last to the first and each story from its end, so the nearest match before the object comes
    // first.
    for (int r = table ? table->rowCount - 1 : -1; r >= 0; --r)
        for (int c = table->rows[r].cellCount - 1; c >= 0; --c) {
            Story* story = CellStoryAt(table, r, c);
            if (!story || !story->first) continue;
            const TextPosition end = StoryEnd(story);
            if (matcher(story, &end, data, out)) return 1;
        }
    return 0;
}

namespace {

bool ObjectHolds(const InlineObject* object, const Story* inner, int depth);

// Depth grows by one for each object entered from a story, and the limit ends the descent even if
// objects contained each other. The loop bound keeps the whole escape, with the handle read from
// it, inside the paragraph.
bool StoryHolds(const Story* story, const Story* inner, int depth) {
    if (story == inner) return true;
    if (!story || depth > 64) return false;
    for (Paragraph* p = story->first; p; p = p->next)
        for (int pos = 0; pos + kObjectEscUnits <= p->length; ++pos)
            if (p->text[pos] == kEscObject && ObjectHolds(ObjectFromHandle(story->doc, HandleAt(p->text + pos + 2)), inner, depth + 1))
                return true;
    return false;
}

bool ObjectHolds(const InlineObject* object, const Story* inner, int depth) {
    if (!object) return false;
    if (object->type == kObjectFrame) return StoryHolds(static_cast<const FrameObject*>(object)->story, inner, depth);
    if (object->type != kObjectTable) return false;
    const Table* table = static_cast<const TableObject*>(object)->table;
    for (int r = 0; table && r < table->rowCount; ++r)
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            const TableCell& cell = table->rows[r].cells[c];
            if ((cell.flags & kCellKindMask) == kCellHoldsStory && StoryHolds(cell.story, inner, depth)) return true;
        }
    return false;
}

// The object item of the body that holds the inner story, directly or
// through further objects.
bool FindHoldingItem(Document* doc, const Story* inner, TextPosition* out) {
    // Moves over whole escapes, so units inside one are not mistaken for the start of an object.
    // The step is at least 1, which keeps the loop going where EscapeUnitsAt gives 0.
    for (Paragraph* p = doc->body.first; p; p = p->next)
        for (int pos = 0; pos + kObjectEscUnits <= p->length; pos += EscapeUnitsAt(p->text, pos) > 0 ? EscapeUnitsAt(p->text, pos) : 1)
            if (p->text[pos] == kEscObject && ObjectHolds(ObjectFromHandle(doc, HandleAt(p->text + pos + 2)), inner, 0)) {
                *out = TextPosition{p, uint16_t(pos), 0, 0};
                return true;
            }
    return false;
}

// The other two members of a position are left out of the comparison.
bool SamePlace(const TextPosition& a, const TextPosition& b) { return a.paragraph == b.paragraph && a.offset == b.offset; }

}  // namespace

int SearchWithCallbacks(View* view, SearchMatcher forward, SearchMatcher backward, void* data, int backward_, int) {
    if (!view || !view->story) return 0;
    Document* doc = view->document;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    SearchRange range{};
    SearchMatcher matcher = backward_ ? backward : forward;
    // Forward starts at the selection's end and backward at its start, so text selected by the
    // last match is not found again.
    TextPosition from = backward_ ? start : end;
    int found = matcher(view->story, &from, data, &range);
    // An object selected as a point is found again where it stands: step
    // over its item.
    if (found && !backward_ && range.story == view->story && SamePlace(range.start, start) && SamePlace(range.end, end) &&
        from.offset < from.paragraph->length) {
        from.offset = uint16_t(from.offset + EscapeUnitsAt(from.paragraph->text, from.offset));
        found = matcher(view->story, &from, data, &range);
    }
    // From a story inside an object the search goes on in the body beyond
    // that object.
    if (!found && view->story != &doc->body) {
        TextPosition item{};
        if (FindHoldingItem(doc, view->story, &item)) {
            // The item's position is its start. Forward has to begin after its escape, or the
            // search would enter the same object again; backward can begin right at it.
            if (!backward_) item.offset = uint16_t(item.offset + kObjectEscUnits);
            found = matcher(&doc->body, &item, data, &range);
        }
    }
    if (!found) return 0;
    // The match may lie in another story than the view's, so the range's own story is passed.
    // Without a match this is not reached and the selection stays. The new selection is where the
    // next call starts.
    SetViewCursorSimple(view, range.story, &range.end, &range.start);
    return 1;
}
