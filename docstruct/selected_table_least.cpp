/*
 * Turns a view's stored cell selection into its table and an ordered range; the range is written
 * only when a table is returned.
 */
#include "docstruct/selected_table_least.h"

#include <utility>

#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "view/view_cursor.h"

Table* GetSelectedTable(const View* view, CellRange* range) {
    if (view->cursorKind != kCursorCells || !view->cellTable) return nullptr;
    CellRange r{view->cellRange[0], view->cellRange[1], view->cellRange[2], view->cellRange[3]};
    if (r.firstRow > r.lastRow) std::swap(r.firstRow, r.lastRow);
    // kRangeToRowEnd is a marker, so it takes no part in the ordering.
    if (r.lastCell != kRangeToRowEnd && r.firstCell > r.lastCell) std::swap(r.firstCell, r.lastCell);
    *range = r;
    return static_cast<Table*>(view->cellTable);
}
