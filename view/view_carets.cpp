/*
 * Keeps cursors valid around text edits and answers where a position or story stands relative to
 * them. Edits reach every view of the document through the FirstView chain, and each stored
 * position is shifted by itself. The selection test and the cursor placement work on a single view
 * and rely on the last paragraph of a story being a sentinel or on the order of the paragraph
 * chain.
 */
#include "view/view_carets.h"

#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "docmodel/text_position.h"
#include "docmodel/editing_primitives.h"
#include "view/view_cursor.h"

namespace {

// A position exactly at `at` stays put. With at 10 and delta -5, offset 12 gives 7 and is raised
// to 10.
void ShiftPosition(TextPosition* pos, Paragraph* para, int at, int delta, int skipCodes) {
    if (pos->paragraph != para || pos->offset <= at) return;
    int offset = pos->offset + delta;
    // A place inside removed units lands where they were.
    if (offset < at) offset = at;
    // The paragraph's length must already be the one after the edit: with the old one, a caret at
    // the end would not move along with inserted text.
    if (offset > para->length) offset = para->length;
    pos->offset = uint16_t(offset);
    if (skipCodes) SkipFormatCodesBackward(pos);
}

bool FirstPositionOf(Story* story, TextPosition* pos) {
    if (!story || !story->first) return false;
    MoveToFirstParagraphStart(story, pos);
    return true;
}

// The story's last position before its sentinel. The motion walks the
// runs layout made; without them the chain gives the last paragraph.
bool EndPositionOf(Story* story, TextPosition* pos) {
    // Gives the motion its starting place and turns away a null or empty story.
    if (!FirstPositionOf(story, pos)) return false;
    MoveToStoryEnd(story, pos, 0);
    // Only the sentinel may follow the place reached; two or more paragraphs behind it mean the
    // motion stopped early.
    if (!pos->paragraph->runCount || (pos->paragraph->next && pos->paragraph->next->next)) {
        Paragraph* last = story->first;
        while (last->next && last->next->next) last = last->next;
        *pos = TextPosition{last, last->length, 0, 0};
    }
    return true;
}

}  // namespace

void ShiftCaretsAfterEdit(Document* doc, Paragraph* para, int at, int delta, int skipCodes) {
    for (View* v = FirstView(); v; v = v->nextView) {
        if (v->document != doc) continue;
        if (v->cursorKind != kCursorCaret && v->cursorKind != kCursorSelection) continue;
        ShiftPosition(&v->cursor.pos, para, at, delta, skipCodes);
        // Both ends can meet: ends 5 and 9 with at 4 and delta -6 both become 4, and the cursor
        // kind stays a selection.
        if (v->cursorKind == kCursorSelection) ShiftPosition(&v->anchor.pos, para, at, delta, skipCodes);
        else v->anchor = v->cursor;
    }
}

int IsPositionSelected(View* view, Story* story, const TextPosition* pos) {
    if (view->cursorKind != kCursorSelection || !pos || !pos->paragraph) return 0;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    Paragraph* para = pos->paragraph;
    int offset = pos->offset;
    // A position in another story is judged by where its object is anchored in the view's story.
    if (story != view->story) {
        ObjectItemAnchor anchor{};
        if (!FindAnchorInStory(view->story, story, &anchor) || !anchor.paragraph) return 0;
        para = anchor.paragraph;
        offset = anchor.offset;
    }
    if (para == start.paragraph && offset < start.offset) return 0;
    // An object's item at the end lies behind the selection.
    if (para == end.paragraph && (offset > end.offset || (para != pos->paragraph && offset == end.offset))) return 0;
    // The paragraph lies between the two ends in document order.
    for (const Paragraph* p = start.paragraph; p; p = p->next) {
        // Tested before the end check, so that the selection's last paragraph still counts.
        if (p == para) return 1;
        if (p == end.paragraph) break;
    }
    return 0;
}

int PlaceCursorInStory(View* view, Story* story, int request) {
    TextPosition start, end;
    switch (request) {
        case kPlaceAtStoryEnd:
        case kPlaceAtStoryEnd2:
            if (!EndPositionOf(story, &end)) return 0;
            return SetViewCursorSimple(view, story, &end, nullptr);
        case kPlaceSelectStory:
        case kPlaceSelectStory2:
            if (!FirstPositionOf(story, &start) || !EndPositionOf(story, &end)) return 0;
            return SetViewCursorSimple(view, story, &end, &start);
        default:
            if (!story || !story->first) return 0;
            MoveToStoryStart(story, &start);
            return SetViewCursorSimple(view, story, &start, nullptr);
    }
}
