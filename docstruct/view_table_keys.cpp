/*
 * Moves the caret one cell on or back for the Tab key, crossing into the neighbouring row at a
 * row's end, and returns 0 at the table's edges.
 */
#include "docstruct/view_table_keys.h"

#include <windows.h>

#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "view/view_cursor.h"

int HandleTableKey(View* view, uint16_t key) {
    if ((key & 0xFF) != VK_TAB) return 0;
    CellRange range = {};
    Table* table = GetSelectedTable(view, &range);
    if (!table || view->cellRow < 0) return 0;
    int row = view->cellRow, cell = view->cellColumn;
    if (key & 0x100) {
        if (--cell < 0) {
            if (--row < 0) return 0;
            // Rows can differ in length, so the column comes from the row just entered.
            cell = table->rows[row].cellCount - 1;
        }
    } else if (++cell >= table->rows[row].cellCount) {
        if (++row >= table->rowCount) return 0;
        cell = 0;
    }
    return MoveCursorToCell(view, table, row, cell, kCellPlaceStart);
}
