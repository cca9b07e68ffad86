/*
 * Turns caret commands into changes of the view's cursor, anchor and cursor kind. Most commands
 * hand a small step function to MoveCursor, which lays out the paragraph at the cursor, runs the
 * step either as a selection extension or as a plain caret move, and then brings the layout,
 * format state and strip buttons up to date. A step changes only the text position and reports a
 * code; remembered column, caret display and entry into frames or tables are settled around it.
 * Page and window-edge commands work the other way round: they scroll or pick a window point,
 * hit-test it and put the cursor there. All paths share view->cursor, whose goalX carries the
 * column from one vertical move to the next.
 */
#include "view/view_movers.h"

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/text_sentences.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/table_selection.h"
#include "docstruct/view_selection.h"
#include "layout/paint_lines.h"
#include "view/view_layout.h"
#include "view/view_caret_display.h"
#include "view/view_carets.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_strip_states.h"
#include "view/view_windows.h"

namespace {

// kStepNothing is compared as a whole value while kStepNoMove is tested as a bit, so callers that
// look at single bits of a code rule out kStepNothing first.
bool Moved(int r) { return r != 0 && r != kStepNothing && !(r & kStepNoMove); }

// Only paragraph and offset count. The run index is left out because ResolvePositionRun works it
// out again, so two equal places may differ in it for a while.
bool SamePlace(const TextPosition& a, const TextPosition& b) {
    return a.paragraph == b.paragraph && a.offset == b.offset;
}

// The next paragraph gets its runs first, so that a step forward finds its
// lines.
void LayOutNextParagraph(View* view) {
    Paragraph* p = view->cursor.pos.paragraph;
    if (p && p->next) RelayoutFromParagraph(view->document, view->story, p->next);
}

// The object of the run at the cursor, when it is an object run.
InlineObject* ObjectAtCursorRun(View* view) {
    // The position is taken by reference on purpose: resolving updates runIndex in the view's own
    // cursor, and callers such as EnterObjectAtCursor read that index afterwards.
    TextPosition& pos = view->cursor.pos;
    if (!pos.paragraph) return nullptr;
    ResolvePositionRun(&pos);
    return GetInlineObjectOfRun(view->document, pos.paragraph, pos.runIndex);
}

// With the remembered column: into a frame's story at that column less the
// frame run's x.
void PlaceAtColumnInStory(View* view, Story* story, int x) {
    TextPosition at{};
    MoveToStoryStart(story, &at);
    PositionAtDrawnX(view->document, story, &at, x);
    SetViewCursor(view, story, &at, nullptr, 0);
    UpdateCursorLayout(view->document, story, &view->cursor, 1);
}

// Down or up into a table with the remembered column: the cell under it in
// the first row (down) or the last (up).
void EnterTableAtColumn(View* view, Table* table, int direction, int goal, int runX) {
    // Goal is measured in the story that holds the table, runX is the x of the table's run there,
    // and cell x values count from the table's edge. With goal 200, runX 50 and a cell at x 100,
    // the lookup uses 150 and the caret lands at column 50 inside the cell.
    if (!table || table->rowCount <= 0) return;
    const int row = direction == kMoveUp ? table->rowCount - 1 : 0;
    // A column left of the table's first cell (a table indented into the
    // text) enters the first cell, not the last.
    const int x = goal - runX;
    const TableRow& cells = table->rows[row];
    const int cell = cells.cellCount > 0 && x < cells.cells[0].x ? 0 : FindCellAtX(table, row, x);
    // After this call view->story is the story the cursor was put in, which is why the next line
    // reads it again from the view.
    if (cell < 0 || !MoveCursorToCell(view, table, row, cell, 4)) return;
    if (view->story) PlaceAtColumnInStory(view, view->story, goal - runX - table->rows[row].cells[cell].x);
}

// Relies on a resolved runIndex, and must be read before the cursor enters the object, since it
// then belongs to another story. Gives 0 when the position has no run.
int RunX(const View* view) {
    const TextPosition& pos = view->cursor.pos;
    return pos.paragraph && pos.runIndex < pos.paragraph->runCount ? pos.paragraph->runs[pos.runIndex].x : 0;
}

// Moves only the cursor end; the anchor stays where the selection began. `old` is the cursor
// before the step, needed to find the lines whose highlight changed and to tell whether the
// story's edge was already reached.
int ExtendingMove(View* view, MoverStep step, int flags, int direction, const ViewCursor& old) {
    Story* story = view->story;
    Document* doc = view->document;
    // A caret becomes a selection here: its place is saved as the anchor before the step moves the
    // cursor, otherwise the start of the selection would be lost.
    if (view->cursorKind == kCursorCaret) {
        view->anchor = view->cursor;
        DestroyViewCaret(view);
    }
    int r = step(view, 1);
    // In a cell the edge is left to the table, whose cell range starts there.
    const bool inCell = (story->kindFlags & kStoryKindMask) == kStoryCell;
    if (r != kStepNothing && (r & kStepNoMove) && direction != kMoveNoDirection && !inCell) {
        // At the story's edge a vertical or sideways move still reaches
        // the story's very start or end.
        TextPosition target{};
        if (direction == kMoveUp || direction == kMoveBackward)
            MoveToStoryStart(story, &target);
        else
            MoveToStoryEnd(story, &target, 1);
        // Example: Shift+Down in the last line cannot step, so the cursor goes to the story's end.
        // The old column no longer applies, so a new goal is taken from there. If the cursor
        // already stood at that end, the no-move code stays.
        if (target.paragraph && !SamePlace(target, old.pos)) {
            view->cursor.pos = target;
            r &= ~kStepNoMove;
            flags = (flags & ~kMoveKeepColumn) | kMoveSetGoal;
        }
    }
    // Without a move the cursor must not be shifted sideways to the goal column either.
    if (r & kStepNoMove) flags &= ~kMoveKeepColumn;
    if (flags & kMoveKeepColumn) PositionAtDrawnX(doc, story, &view->cursor.pos, view->cursor.goalX);
    // The stored caret layout belongs to the old position, so it is marked stale before it is
    // worked out again.
    view->cursor.flags &= ~kCursorLayoutValid;
    UpdateCursorLayout(doc, story, &view->cursor, flags & kMoveSetGoal);
    if (flags & kMoveMarkColumn) view->cursor.reserved = 32767;
    RedrawChangedLines(view, &old, &view->cursor);
    // When the cursor comes back to the anchor, the selection is empty and turns into a caret
    // again. The x is compared as well, so equal positions drawn at different x values remain a
    // selection.
    if (SamePlace(view->anchor.pos, view->cursor.pos) && view->anchor.x == view->cursor.x) {
        view->cursorKind = kCursorCaret;
        ShowViewCaret(view);
    } else {
        view->cursorKind = kCursorSelection;
    }
    view->caretWanted = 1;
    return Moved(r) ? 1 : 0;
}

// Moves the caret without a selection and goes into frames and tables on the way. The order of the
// cases matters: an object directly at the cursor first, then a step that cannot move, then a
// table paragraph just reached, then objects met by the step or at the goal column.
int PlainMove(View* view, MoverStep step, int flags, int direction) {
    Story* story = view->story;
    Document* doc = view->document;
    // Read before the selection is collapsed and before goalX is overwritten below, so the column
    // survives both.
    const int16_t remembered = view->cursor.goalX;
    bool collapsed = false;
    // Up continues from the start of the selection and Down from its end. The collapse itself
    // counts as a move, so at the story's edge the result is still 1.
    if (view->cursorKind == kCursorSelection && (direction == kMoveUp || direction == kMoveDown))
        collapsed = CollapseSelection(view, direction == kMoveDown, 0) != 0;
    SetCaretVisible(view, 0);
    view->cursorKind = kCursorCaret;
    const int goal = (flags & kMoveKeepColumn) ? remembered : 0;
    view->cursor.goalX = int16_t(goal);
    int result = 0;
    ResolvePositionRun(&view->cursor.pos);
    const TextPosition& at = view->cursor.pos;
    // The cursor is directly before the run when going forward, or past its start when going back.
    // If that run is an object, it is entered instead of stepped over; for a text run
    // EnterObjectAtCursor returns false and the normal step follows.
    const bool atObject =
        at.paragraph && at.paragraph->runCount &&
        ((direction == kMoveForward && at.runOffset == 0) || (direction == kMoveBackward && at.runOffset > 0));
    if (atObject && EnterObjectAtCursor(view, 1, direction)) {
        result = 1;
    } else {
        const int r = step(view, 0);
        if (r != kStepNothing && (r & kStepNoMove)) {
            ResolvePositionRun(&view->cursor.pos);
            result = collapsed ? 1 : 0;
        } else if ((r & kStepNextParagraph) && r != kStepNothing && IsTableParagraph(view->cursor.pos.paragraph)) {
            ResolvePositionRun(&view->cursor.pos);
            // Taken while the cursor is still on the table's run; MoveCursorInTable changes
            // view->cursor and view->story.
            const int runX = RunX(view);
            auto* object = static_cast<TableObject*>(ObjectAtCursorRun(view));
            Table* table = object ? object->table : nullptr;
            const bool back = direction == kMoveBackward || direction == kMoveUp;
            // A table can be split into fragments. Coming from below or behind, the last one is
            // entered, otherwise the first.
            if (table && MoveCursorInTable(view, table, back ? table->fragmentCount - 1 : 0, direction)) {
                if ((direction == kMoveUp || direction == kMoveDown) && (flags & kMoveKeepColumn))
                    EnterTableAtColumn(view, table, direction, goal, runX);
                result = 1;
            }
        } else if ((direction == kMoveBackward || direction == kMoveForward) &&
                   EnterObjectAtCursor(view, 1, direction)) {
            result = 1;
        } else {
            InlineObject* object = nullptr;
            // A vertical step finds the line, and the goal column then picks the place in it,
            // which may be on an object. Other moves look at the run the step ended on.
            if (flags & kMoveKeepColumn)
                object = PositionAtDrawnX(doc, story, &view->cursor.pos, goal);
            else
                object = ObjectAtCursorRun(view);
            int code = r;
            if (object && object->type == kObjectFrame) {
                const int runX = RunX(view);
                auto* frame = static_cast<FrameObject*>(object);
                if (EnterObjectAtCursor(view, 1, direction) && frame->story &&
                    (direction == kMoveUp || direction == kMoveDown) && (flags & kMoveKeepColumn))
                    PlaceAtColumnInStory(view, frame->story, goal - runX);
                code = 4;
            }
            result = Moved(code) ? 1 : 0;
        }
    }
    // Entering an object may have changed view->story, so the layout is worked out for the story
    // the cursor is in now, not for the one the move began in.
    if (view->story == story || view->cursorKind == kCursorCaret) {
        view->cursor.flags &= ~kCursorLayoutValid;
        if (view->story) UpdateCursorLayout(doc, view->story, &view->cursor, flags & kMoveSetGoal);
        // Keeps the column over short lines. With a goal of 300, Down into a line that ends at 120
        // draws the caret at 120 but leaves goalX at 300, so the next Down into a long line
        // returns to 300.
        if (!(flags & kMoveSetGoal)) view->cursor.goalX = int16_t(goal);
    }
    if (flags & kMoveMarkColumn) view->cursor.reserved = 32767;
    SetCaretVisible(view, 1);
    return result;
}

// Steps over the cursor's text position.
int StepRight(View* v, int) { return AdvancePosition(v->story, &v->cursor.pos, 0); }
int StepLeft(View* v, int) { return RetreatPosition(v->story, &v->cursor.pos); }
// The steps share one signature so that MoveCursor can call any of them; those that act the same
// in both cases ignore the second argument.
int StepDown(View* v, int extending) {
    LayOutNextParagraph(v);
    return MoveToNextLine(v->story, &v->cursor.pos, extending);
}
int StepUp(View* v, int extending) { return MoveToPreviousLine(v->story, &v->cursor.pos, 1, extending); }
// Shift+End leaves the cursor at the start of the next line with the anchor before it. Shift+Home
// from there would stay in place if it only looked for the line's start, so it goes back one line
// instead.
int StepHome(View* v, int extending) {
    TextPosition& pos = v->cursor.pos;
    ResolvePositionRun(&pos);
    const bool lineStart = pos.paragraph && pos.paragraph->runCount && pos.runOffset == 0 &&
                           (pos.paragraph->runs[pos.runIndex].flags & kRunLineStart);
    if (extending && lineStart && IsPositionBefore(v->anchor.pos, pos))
        return MoveToPreviousLine(v->story, &pos, 1, 1);
    return MoveToLineStart(v->story, &pos, 1);
}
// Extending runs on to the next line, so the selection takes in the whole line up to its break; a
// plain End stays in its line. The next paragraph is laid out first because the next line may be
// in it.
int StepEnd(View* v, int extending) {
    LayOutNextParagraph(v);
    return extending ? MoveToNextLine(v->story, &v->cursor.pos, 1) : MoveToLineEnd(v->story, &v->cursor.pos);
}
int StepNextWord(View* v, int) {
    LayOutNextParagraph(v);
    return MoveToNextWordStart(v->story, &v->cursor.pos);
}
int StepPreviousWord(View* v, int) { return MoveToPreviousWordStart(v->story, &v->cursor.pos); }
int StepNextParagraph(View* v, int) {
    LayOutNextParagraph(v);
    return MoveToNextParagraph(v->story, &v->cursor.pos, 1);
}
int StepPreviousParagraph(View* v, int) { return MoveToPreviousParagraph(v->story, &v->cursor.pos); }
int StepParagraphStart(View* v, int) { return MoveToParagraphStart(v->story, &v->cursor.pos); }
int StepStoryStart(View* v, int) { return MoveToStoryStart(v->story, &v->cursor.pos); }
int StepStoryEnd(View* v, int extending) { return MoveToStoryEnd(v->story, &v->cursor.pos, extending); }
int StepWordStart(View* v, int) { return MoveToWordStart(v->story, &v->cursor.pos); }
int StepWordEnd(View* v, int) {
    LayOutNextParagraph(v);
    return MoveToWordEnd(v->story, &v->cursor.pos);
}
int StepSentenceStart(View* v, int) { return MoveToPreviousSentence(v->story, &v->cursor.pos); }

// Sideways moves set a new goal column, vertical ones keep the old one. A set holding both
// kMoveSetGoal and kMoveKeepColumn would overwrite the column it is meant to follow.
constexpr int kMoverFlags = kMoveSetGoal | kMoveMarkColumn | kMoveShowCursor;
constexpr int kVerticalFlags = kMoveKeepColumn | kMoveMarkColumn | kMoveShowCursor;

// A mover that collapses a selection first when not extending.
int MoveCollapsing(View* view, int extend, MoverStep step, int flags, int direction, bool toEnd) {
    if (!extend && view->cursorKind == kCursorSelection) CollapseSelection(view, toEnd ? 1 : 0, 0);
    return MoveCursor(view, extend, step, flags, direction);
}

// Story start and end: a selection is dropped, the move starts at the cursor.
// The plain move itself turns the selection into a caret, after taking its
// highlight off the screen.
int MoveDropping(View* view, int extend, MoverStep step) {
    return MoveCursor(view, extend, step, kMoverFlags, kMoveNoDirection);
}

// Syncs only when a place was found and the cursor really changed, so a point without text leaves
// the view as it is.
int PlaceAndSync(View* view, int extend, int x, int y) {
    const TextPosition before = view->cursor.pos;
    const int placed = PlaceCursorAtWindowPoint(view, extend, x, y, 1);
    if (placed == 1 && !SamePlace(before, view->cursor.pos)) SyncCursorWithLayout(view, 0, 1);
    return placed;
}

// A window point of the caret inside the client area (0 outside).
void CaretPoint(View* view, const CaretRect& caret, bool middle, int* x, int* y) {
    RECT client{};
    if (view->window) GetClientRect(view->window, &client);
    *x = caret.x + (middle ? caret.width / 2 : 0);
    *y = caret.y + (middle ? caret.height / 2 : 0);
    // Each coordinate falls back to 0 by itself: a caret below the client area but within its
    // width keeps its x and gets y 0.
    if (*x < client.left || *x >= client.right) *x = 0;
    if (*y < client.top || *y >= client.bottom) *y = 0;
}

// In these cases Page Up and Page Down leave the cursor where it is and return 0.
bool PageMovesOnlyScroll(View* view) {
    return view->document->viewMode == 1 ||
           FindEnclosingMarkedFrame(view->document, view->story, nullptr, nullptr) != nullptr;
}

bool CaretOf(View* view, CaretRect* caret) {
    if (!view->story) return false;
    // The caret rectangle depends on a valid cursor layout. The last argument is 0 so that asking
    // for the rectangle does not change the goal column.
    if (!(view->cursor.flags & kCursorLayoutValid)) UpdateCursorLayout(view->document, view->story, &view->cursor, 0);
    return GetCaretRect(view, view->story, &view->cursor, caret, nullptr);
}

int MoveToBodyEnd(View* view, int extend, bool end) {
    Document* doc = view->document;
    if (doc->viewMode == 1) return 0;
    Story* body = &doc->body;
    TextPosition at{};
    if (end)
        MoveToStoryEnd(body, &at, extend);
    else
        MoveToStoryStart(body, &at);
    const bool inBody = view->story == body;
    // An anchor is kept only when extending inside the body. From any other story, or without
    // extending, it equals the target, so both ends are the same place.
    const TextPosition anchor = inBody && extend
                                    ? (view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos)
                                    : at;
    SetViewCursor(view, body, &at, &anchor, 0);
    // An object paragraph at the very edge of the body gets one more plain step inwards, which
    // goes through PlainMove and its attempt to enter the object.
    if (view->cursor.pos.paragraph && (view->cursor.pos.paragraph->flags & kParaObject)) {
        if (end)
            MoveCursorLeft(view, 0);
        else
            MoveCursorRight(view, 0);
    }
    return 1;
}

}  // namespace

// The common path of the step-based moves. Only a caret or a text selection can be moved; with any
// other cursor kind nothing changes and the result is 0.
int MoveCursor(View* view, int extend, MoverStep step, int flags, int direction) {
    if (!view || !view->story || (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection)) return 0;
    if (flags & kMoveShowCursor) view->flags |= kViewMoverState;
    // Steps work on runs and lines, so the paragraph must be laid out first. Format codes are
    // skipped before the copy is made, so that `old` and the moved cursor are compared from the
    // same kind of place.
    RelayoutFromParagraph(view->document, view->story, view->cursor.pos.paragraph);
    SkipFormatCodesForward(&view->cursor.pos);
    const ViewCursor old = view->cursor;
    const int result =
        extend ? ExtendingMove(view, step, flags, direction, old) : PlainMove(view, step, flags, direction);
    if (flags & kMoveShowCursor) view->flags |= kViewMoverState;
    // The view's flag is tested, not the argument, so a request left pending by earlier code is
    // carried out too. The following paragraph is laid out before the sync, and the flag is
    // cleared only after it.
    if ((view->flags & kViewMoverState) && view->story) {
        Paragraph* p = view->cursor.pos.paragraph;
        if (p && p->next) RelayoutFromParagraph(view->document, view->story, p->next);
        SyncCursorWithLayout(view, 0, 1);
        view->flags &= ~kViewMoverState;
    }
    NotifyFormatChanged(view);
    RequestViewUpdate(view);
    UpdateAllStripButtons(view);
    return result;
}

int MoveCursorRight(View* view, int extend) {
    // A plain arrow key with a selection only puts the caret at that side of it; no step is made,
    // yet the result is 1.
    if (!extend && view->cursorKind == kCursorSelection) {
        CollapseSelection(view, 1, 1);
        return 1;
    }
    return MoveCursor(view, extend, StepRight, kMoverFlags, kMoveForward);
}
int MoveCursorLeft(View* view, int extend) {
    if (!extend && view->cursorKind == kCursorSelection) {
        CollapseSelection(view, 0, 1);
        return 1;
    }
    return MoveCursor(view, extend, StepLeft, kMoverFlags, kMoveBackward);
}
int MoveCursorDown(View* view, int extend) { return MoveCursor(view, extend, StepDown, kVerticalFlags, kMoveDown); }
int MoveCursorUp(View* view, int extend) { return MoveCursor(view, extend, StepUp, kVerticalFlags, kMoveUp); }
int MoveCursorHome(View* view, int extend) {
    // Without a direction, ExtendingMove does not jump to the story's start or end when the step
    // reports no move.
    return MoveCollapsing(view, extend, StepHome, kMoverFlags, kMoveNoDirection, false);
}
int MoveCursorEnd(View* view, int extend) {
    return MoveCollapsing(view, extend, StepEnd, kMoverFlags, kMoveForward, true);
}
int MoveCursorNextWord(View* view, int extend) {
    return MoveCollapsing(view, extend, StepNextWord, kMoverFlags, kMoveForward, true);
}
int MoveCursorPreviousWord(View* view, int extend) {
    return MoveCollapsing(view, extend, StepPreviousWord, kMoverFlags, kMoveBackward, false);
}
int MoveCursorNextParagraph(View* view, int extend) {
    return MoveCollapsing(view, extend, StepNextParagraph, kMoverFlags, kMoveForward, true);
}
int MoveCursorPreviousParagraph(View* view, int extend) {
    return MoveCollapsing(view, extend, StepPreviousParagraph, kMoverFlags, kMoveBackward, false);
}
int MoveCursorParagraphStart(View* view, int extend) {
    return MoveCollapsing(view, extend, StepParagraphStart, kMoverFlags, kMoveBackward, false);
}
int MoveCursorStoryStart(View* view, int extend) { return MoveDropping(view, extend, StepStoryStart); }
int MoveCursorStoryEnd(View* view, int extend) { return MoveDropping(view, extend, StepStoryEnd); }
int MoveCursorToWordStart(View* view, int extend) {
    // While extending, kMoveShowCursor is left out, so this call does not itself ask for the sync
    // at the end of MoveCursor.
    return MoveCursor(view, extend, StepWordStart, extend ? kMoveSetGoal | kMoveMarkColumn : kMoverFlags,
                      kMoveBackward);
}
int MoveCursorToWordEnd(View* view, int extend) {
    return MoveCursor(view, extend, StepWordEnd, kMoverFlags, kMoveForward);
}
int MoveCursorToSentenceStart(View* view, int extend) {
    return MoveCursor(view, extend, StepSentenceStart, extend ? kMoveSetGoal | kMoveMarkColumn : kMoverFlags,
                      kMoveBackward);
}

// Keeps the caret at the same height in the window. Its rectangle is read before scrolling, and
// the same window point is then hit-tested against the scrolled text. A caret at (100, 400), 2
// wide and 20 high, gives the point (101, 410).
int MoveCursorPageDown(View* view, int extend) {
    if (PageMovesOnlyScroll(view)) {
        ScrollViewByCommand(view, 3, 1, 1);
        return 0;
    }
    CaretRect caret{};
    const bool placed = CaretOf(view, &caret);
    ScrollViewByCommand(view, 3, 1, 1);
    // UpdateWindow has a pending paint carried out at once, so the scrolled view is drawn before
    // the point is tested.
    if (view->window) UpdateWindow(view->window);
    int x = 0, y = 0;
    if (placed) CaretPoint(view, caret, true, &x, &y);
    return PlaceAndSync(view, extend, x, y);
}

int MoveCursorPageUp(View* view, int extend) {
    if (PageMovesOnlyScroll(view)) {
        ScrollViewByCommand(view, 2, 1, 1);
        return 0;
    }
    CaretRect caret{};
    const bool placed = CaretOf(view, &caret);
    ScrollViewByCommand(view, 2, 1, 1);
    if (view->window) UpdateWindow(view->window);
    int x = 0, y = 0;
    if (placed) CaretPoint(view, caret, false, &x, &y);
    // An unchanged text position alone does not show that the window stood still, so the caret
    // rectangle is compared with the one before the scroll as well.
    const TextPosition before = view->cursor.pos;
    int result = PlaceAndSync(view, extend, x, y);
    CaretRect after{};
    // At the top of the story the window does not move: the top edge.
    if (SamePlace(before, view->cursor.pos) && CaretOf(view, &after) && after.x == caret.x && after.y == caret.y)
        result = PlaceAndSync(view, extend, x, 0);
    return result;
}

// The first text from the window's edge inwards: an edge on the gap
// between pages or below the last one holds none.
static int PlaceCursorAtWindowEdge(View* view, int extend, bool bottom) {
    RECT r{};
    if (view->window) GetClientRect(view->window, &r);
    int result = PlaceCursorAtWindowPoint(view, extend, 0, bottom ? r.bottom : 0, 0);
    // Goes inwards by 8 while no text is found. In a window 600 high the bottom search tries 600,
    // 592 and so on down to 8, the top search 0, 8 and so on up to 592. Without a window the
    // height is 0 and only the first point is tried.
    for (int step = 8; result == 0xFFFF && step < r.bottom; step += 8)
        result = PlaceCursorAtWindowPoint(view, extend, 0, bottom ? r.bottom - step : step, 0);
    return result;
}

// A second press, with the cursor already at that edge, goes on by a window.
static int PlaceCursorNearWindowEdge(View* view, int extend, bool bottom) {
    const TextPosition before = view->cursor.pos;
    int result = PlaceCursorAtWindowEdge(view, extend, bottom);
    // The position is also unchanged when the first search found no text at all, so that case
    // scrolls and tries again too.
    if (SamePlace(before, view->cursor.pos)) {
        ScrollViewByCommand(view, bottom ? 3 : 2, 1, 1);
        if (view->window) UpdateWindow(view->window);
        result = PlaceCursorAtWindowEdge(view, extend, bottom);
    }
    if (result == 1 && !SamePlace(before, view->cursor.pos)) SyncCursorWithLayout(view, 0, 1);
    return result;
}

int MoveCursorWindowTop(View* view, int extend) {
    if (view->document->viewMode == 1) return MoveCursorStoryStart(view, extend);
    return PlaceCursorNearWindowEdge(view, extend, false);
}

int MoveCursorWindowBottom(View* view, int extend) {
    if (view->document->viewMode == 1) return MoveCursorStoryEnd(view, extend);
    return PlaceCursorNearWindowEdge(view, extend, true);
}

int MoveCursorBodyStart(View* view, int extend) { return MoveToBodyEnd(view, extend, false); }
int MoveCursorBodyEnd(View* view, int extend) { return MoveToBodyEnd(view, extend, true); }

// Judges by flags and text alone: the first run must be an object run that starts with the escape
// character, and the whole code must fit in the paragraph. Null and empty paragraphs give false.
bool IsTableParagraph(const Paragraph* para) {
    if (!para || !(para->flags & kParaObject) || !para->runCount) return false;
    const TextRun& r = para->runs[0];
    if (!(r.flags & kRunObject) || r.offset + kObjectEscUnits > para->length || para->text[r.offset] != kEscObject)
        return false;
    return true;
}

// False means the cursor was not put into anything and the caller has to go on with its own move:
// no object, an object that is neither frame nor table, or one without content. Backward and
// upward moves enter a frame at its end, others at its start.
bool EnterObjectAtCursor(View* view, int enter, int direction) {
    InlineObject* object = ObjectAtCursorRun(view);
    if (!object || !enter) return false;
    if (object->type == kObjectFrame) {
        Story* story = static_cast<FrameObject*>(object)->story;
        if (!story) return false;
        const bool atEnd = direction == kMoveBackward || direction == kMoveUp;
        return PlaceCursorInStory(view, story, atEnd ? kPlaceAtStoryEnd : 0) != 0;
    }
    if (object->type == kObjectTable) {
        Table* table = static_cast<TableObject*>(object)->table;
        const TextPosition& pos = view->cursor.pos;
        // The unit after the escape character holds the fragment's index, so the cursor enters the
        // part of the table it stands at. The run index was resolved by ObjectAtCursorRun above.
        const int fragment = pos.paragraph->text[pos.paragraph->runs[pos.runIndex].offset + 1];
        return table && MoveCursorInTable(view, table, fragment, direction) != 0;
    }
    return false;
}

// Returns 1 when the cursor was placed and 0xFFFF when the point gives no text; the window-edge
// search loops on that value. In the second case cursor and selection are untouched.
int PlaceCursorAtWindowPoint(View* view, int extend, int x, int y, int headerRowsAsFirst) {
    const uint32_t flags = kHitTakeEnds | kHitKeepEnds | (headerRowsAsFirst ? kHitHeaderRowsAsFirst : 0);
    const HitResult hit = HitTestViewPoint(view, x, y, flags);
    Story* story = hit.story;
    TextPosition at = hit.position;
    // A cell hit is handled before the check for a text position, because the caret is simply put
    // at the start of the cell's story.
    if (hit.kind == kHitCell && hit.table) {
        story = GetCellStory(view->document, hit.table, hit.row, hit.column, true, nullptr);
        if (!story) return 0xFFFF;
        at = {};
        MoveToStoryStart(story, &at);
    } else if (hit.kind == kHitNothing || hit.kind == kHitNone || !story || !at.paragraph) {
        return 0xFFFF;
    }
    view->pageHint = hit.page;
    TextPosition anchor{};
    // A selection cannot span two stories here: if the point lies in another one, extending turns
    // into a plain placement without an anchor.
    const bool keepAnchor = extend && story == view->story;
    if (keepAnchor) anchor = view->cursorKind == kCursorSelection ? view->anchor.pos : view->cursor.pos;
    SetViewCursor(view, story, &at, keepAnchor ? &anchor : nullptr, 0);
    UpdateCursorLayout(view->document, story, &view->cursor, 1);
    return 1;
}

// The first move leaves a caret at the word's start, the second extends from it. If both ends fall
// on the same place, ExtendingMove makes it a caret again and the result is 0.
int SelectWordAtCursor(View* view) {
    MoveCursorToWordStart(view, 0);
    view->anchor = view->cursor;
    MoveCursorToWordEnd(view, 1);
    return view->cursorKind == kCursorSelection ? 1 : 0;
}

// Steps a copy of the position, so the cursor is untouched when the step fails or would leave the
// paragraph. It does not go through MoveCursor, so objects are not entered.
int MoveCaretOneCharacter(View* view, int right) {
    if (view->cursorKind != kCursorCaret || !view->cursor.pos.paragraph) return 0;
    TextPosition pos = view->cursor.pos;
    const int r = right ? AdvancePosition(view->story, &pos, 0) : RetreatPosition(view->story, &pos);
    if (!Moved(r) || pos.paragraph != view->cursor.pos.paragraph) return 0;
    return SetViewCursorSimple(view, view->story, &pos, nullptr);
}
