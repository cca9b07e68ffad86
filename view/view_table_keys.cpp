/*
 * Moves the caret or the cell selection through a table by keyboard, and out of the table at its
 * edge. HandleTableKey finds the table and the current cell, asks StepToAdjacentCell for the next
 * one, and then extends a cell range, places the cursor in the new cell or hands over to
 * LeaveTableByKey. A step result other than 0 means that the table is being left, and its value
 * tells LeaveTableByKey which way to go. The view's cellRow and cellColumn carry the current cell
 * from one key to the next.
 */
#include "view/view_table_keys.h"

#include <windows.h>

#include "docmodel/cursor_editing.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/table_selection.h"
#include "docstruct/view_selection.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_movers.h"
#include "view/form_tab_order.h"
#include "view/view_scrolling.h"

namespace {

// Used both as the direction given to StepToAdjacentCell and as results that LeaveTableByKey
// understands.
constexpr int kStepNext = 5;
constexpr int kStepPrevious = 6;
constexpr uint16_t kShift = 0x100, kCtrl = 0x200;

// The table that owns a cell story, and the story's cell.
Table* TableOfStory(Story* story, CellPlace* place) {
    if (!story || (story->kindFlags & kStoryKindMask) != kStoryCell || !story->owner) return nullptr;
    Table* table = static_cast<Table*>(story->owner);
    return FindCellOfStory(table, story, place) ? table : nullptr;
}

}  // namespace

int LeaveTableByKey(View* view, InlineObject* object, int result) {
    if (!object || !object->anchorStory || !object->anchorParagraph || result == 0) return 0;
    // These two results go to a neighbouring form field and never touch the text around the table.
    if (result == kStepNext || result == kStepPrevious) {
        GoToAdjacentFormField(view, result == kStepNext ? 1 : 0);
        return 1;
    }
    Story* story = object->anchorStory;
    Paragraph* para = object->anchorParagraph;
    const bool atEnd = result == 2 || result == 4;
    // Results 2 and 4 leave from the end of the anchor paragraph, the others from its start.
    // Without the runCount test an empty paragraph would turn -1 into run 65535.
    const LineReference line = {story, para, 0, uint16_t(atEnd && para->runCount > 0 ? para->runCount - 1 : 0)};
    TextPosition at{para, 0, 0, 0};
    PositionAtLineEdge(&at, &line, atEnd ? 1 : 0);
    SetViewCursor(view, story, &at, nullptr, 2);
    switch (result) {
        case 1:
            // From the very start of a paragraph, going to the paragraph start would not move the
            // caret, so it goes to the previous one.
            if (IsAtParagraphStart(&view->cursor.pos))
                MoveCursorPreviousParagraph(view, 0);
            else
                MoveCursorParagraphStart(view, 0);
            break;
        case 2: MoveCursorNextParagraph(view, 0); break;
        case 3: MoveCursorPreviousWord(view, 0); break;
        default: MoveCursorNextWord(view, 0); break;
    }
    // The table may itself stand in a cell of another table; that cell is recorded so that the
    // next key steps on from there.
    CellPlace place{};
    if (TableOfStory(view->story, &place)) {
        view->cellRow = place.row;
        view->cellColumn = place.cell;
    }
    return 1;
}

int HandleTableKey(View* view, uint16_t key) {
    const int code = key & 0xFF;
    bool shift = (key & kShift) != 0;
    const bool cells = view->cursorKind == kCursorCells;
    Table* table = nullptr;
    int row = -1, cell = -1;
    if (cells) {
        table = static_cast<Table*>(view->selectedTable);
        // The end of the range is the part that moves; the anchor stays.
        row = view->cellSelection.endRow;
        cell = view->cellSelection.endCell;
    } else {
        CellPlace place{};
        table = TableOfStory(view->story, &place);
        if (!table) return 0;
        // The remembered cell wins over the caret's own, but only while it still lies inside the
        // table, whose rows or cells may have become fewer. With Shift the range starts at the
        // caret's cell.
        if (!shift && view->cellRow >= 0 && view->cellColumn >= 0 && view->cellRow < table->rowCount &&
            view->cellColumn < table->rows[view->cellRow].cellCount) {
            row = view->cellRow;
            cell = view->cellColumn;
        } else {
            row = place.row;
            cell = place.cell;
        }
    }
    if (!table || row < 0 || cell < 0) return 0;
    const int startRow = row, startCell = cell;
    int kind = 0, result = 0;
    switch (code) {
        case VK_TAB:
            if (key & kCtrl) break;
            kind = shift ? kStepPrevious : kStepNext;
            result = StepToAdjacentCell(table, kind, &row, &cell);
            // Replaces the step's own result, so that Tab past the last cell goes to a form field
            // and not into the text.
            if (result) result = kind;
            // Shift only chose the direction here; left set, it would select cells below.
            shift = false;
            break;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME: return HandleCursorKey(view, key);
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            kind = (code == VK_LEFT || code == VK_UP) ? kStepPrevious : kStepNext;
            result = StepToAdjacentCell(table, kind, &row, &cell);
            break;
        case VK_BACK:
        case VK_DELETE: break;
        default: return 1;
    }
    if (shift) {
        if (cells) {
            SelectTableCellRange(view, table, row, cell, 0);
            result = row >= view->cellSelection.anchorRow ? 2 : 1;
        } else {
            // The first Shift+arrow selects just the starting cell and drops the step's target;
            // the next one extends the range.
            SelectTableCellRange(view, table, startRow, startCell, 1);
            result = kind;
        }
    } else if (result) {
        // Only a table of this kind has an inline object as its owner, so the cast depends on the
        // test. For other kinds the cursor stays where it is.
        if (table->kind == kTableOfObject) LeaveTableByKey(view, static_cast<InlineObject*>(table->owner), result);
    } else if (cells || row != startRow || cell != startCell) {
        // An arrow key selects the new cell's text, Tab puts the caret at
        // its start; a cell range ends in a caret.
        const int placement = cells ? kCellPlaceStart : code == VK_TAB ? kCellPlaceStart : kind;
        MoveCursorToCell(view, table, row, cell, placement);
        // An empty cell has nothing to select and keeps the plain caret.
        if (code == VK_TAB && view->story && !IsStoryEmpty(view->story, false)) SelectWholeStory(view, view->story);
    }
    // `result` now serves as the scroll direction: 0 stays 0, the forward values 2, 4 and 5 give
    // 2, and the rest give 1.
    ScrollCursorIntoView(view, result == 0 ? 0 : (result == 2 || result == 4 || result == 5) ? 2 : 1, 1);
    view->flags &= ~kViewMoverState;
    return 1;
}
