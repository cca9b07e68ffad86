/*
 * Switches a view between a selected object, a range of cells and a caret in a frame or cell. The
 * selecting functions set cursorKind together with either selectedFrame or selectedTable and clear
 * the other, hiding the caret before the change and showing it again afterwards. Ranges extended
 * cell by cell are built in the view's cellSelection; these and the whole table both end in
 * SelectTableCells, which copies the range into the view.
 */
#include "docstruct/view_selection.h"

#include <cstring>

#include "docmodel/story.h"
#include "docmodel/view_notifications.h"
#include "docmodel/text_frames.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/table_selection.h"
#include "docmodel/editing_view.h"

int SelectInlineObject(View* view, InlineObject* object) {
    if (!object) return 0;
    GetViewNotifications().setCaretVisible(view, 0);
    if (object->anchorStory) view->story = object->anchorStory;
    view->cursorKind = kCursorFrame;
    view->selectedFrame = object;
    view->selectedTable = nullptr;
    GetViewNotifications().setCaretVisible(view, 1);
    GetViewNotifications().requestViewUpdate(view);
    return 1;
}

int SelectTableCells(View* view, Table* table, const CellRange* range) {
    if (!table || !range) return 0;
    GetViewNotifications().setCaretVisible(view, 0);
    // Only a table held directly by an object moves the view to another story; for a nested one
    // the view's story stays.
    if (table->kind == kTableOfObject && table->owner) {
        auto* object = static_cast<InlineObject*>(table->owner);
        if (object->anchorStory) view->story = object->anchorStory;
    }
    view->cursorKind = kCursorCells;
    view->selectedFrame = nullptr;
    view->selectedTable = table;
    static_assert(sizeof(view->cellRange) == sizeof(CellRange), "the view keeps a cell range");
    std::memcpy(view->cellRange, range, sizeof(CellRange));
    GetViewNotifications().setCaretVisible(view, 1);
    GetViewNotifications().requestViewUpdate(view);
    return 1;
}

int EnterObjectStory(View* view, FrameObject* frame, int) {
    if (!frame || !frame->story) return 0;
    // The old selection is dropped before the caret is set in the frame's story.
    view->selectedFrame = nullptr;
    view->selectedTable = nullptr;
    return GetViewNotifications().setViewCursorSimple(view, frame->story, nullptr, nullptr);
}

int SelectTableCellRange(View* view, Table* table, int row, int cell, int restart) {
    if (!view || !table) return 0;
    CellSelection& s = view->cellSelection;
    // The first call starts a selection even without restart, as there is no anchor to extend
    // from.
    if (restart || !s.anchorTable) InitCellSelection(&s, table, row, cell);
    ExtendCellSelection(&s, table, row, cell, 0);
    if (!s.rangeTable) return 0;
    // Compared before SelectTableCells stores the new range, after which the two would match and
    // the repaint would be missed.
    const bool changed = restart || view->cursorKind != kCursorCells || view->selectedTable != s.rangeTable ||
                         std::memcmp(view->cellRange, &s.range, sizeof s.range) != 0;
    if (restart || view->selectedTable != s.rangeTable) {
        GetViewNotifications().resetViewCursor(view);
        view->cellSelection = s;
    }
    // The highlight is painted with the pages: a changed range repaints.
    SelectTableCells(view, s.rangeTable, &s.range);
    if (changed) NotifyFormatChanged(view);
    return 1;
}

int SelectWholeTable(View* view) {
    auto* table = view ? static_cast<Table*>(view->selectedTable) : nullptr;
    if (!table || table->rowCount <= 0) return 0;
    // Rows count from 0, so a table of five rows ends at row 4.
    const CellRange all = {0, 0, kRangeToRowEnd, table->rowCount - 1};
    return SelectTableCells(view, table, &all);
}

int MoveCursorInTable(View* view, Table* table, int fragment, int kind) {
    if (!view || !table || table->rowCount <= 0) return 0;
    int row = 0, cell = 0, direction = 4;
    const bool inFragment = fragment >= 0 && fragment < table->fragmentCount;
    switch (kind) {
        case 0:
        case 5: break;
        case 1:
        case 3: {
            if (!inFragment) return 0;
            const TableFragment& f = table->fragments[fragment];
            row = f.firstRow + f.rowCount - 1;
            // A row outside the table borrows row 0 here just to keep the index valid; the check
            // after the switch still turns it away.
            cell = kind == 3 ? table->rows[row < table->rowCount ? row : 0].cellCount - 1 : 0;
            direction = kind == 3 ? 3 : 1;
            break;
        }
        case 6:
            row = table->rowCount - 1;
            cell = table->rows[row].cellCount - 1;
            direction = 3;
            break;
        case 2:
        case 4:
            if (!inFragment) return 0;
            row = table->fragments[fragment].firstRow;
            direction = kind;
            break;
        default: return 0;
    }
    // Also catches a row without cells, where the last cell works out as -1.
    if (row < 0 || row >= table->rowCount || cell < 0 || cell >= table->rows[row].cellCount) return 0;
    int placement = MapDirectionForTextDirection(direction, table, row, cell);
    if (placement == 1) placement = 4;
    return MoveCursorToCell(view, table, row, cell, placement);
}
