/*
 * Recomputes each cell's x and width from its stored preference and the table's reference width,
 * touching no heights or fragments; for a view it only raises a flag.
 */
#include "layout/table_layout_least.h"

#include "docmodel/document.h"
#include "docstruct/table.h"
#include "view/view_cursor.h"

namespace {

int CellWidth(const Table* table, const TableRow& row, const TableCell& cell) {
    switch (cell.options & kCellWidthModeMask) {
        // In thousandths of the reference width: 250 of 8000 gives 2000. The 64-bit product cannot
        // overflow.
        case kCellWidthRelative: return int(int64_t(cell.preferredWidth) * table->referenceWidth / 1000);
        case kCellWidthAuto: return row.cellCount > 0 ? table->referenceWidth / row.cellCount : 0;
        default: return cell.preferredWidth;
    }
}

void PlaceCells(Table* table) {
    int widest = 0;
    for (int r = 0; r < table->rowCount; ++r) {
        TableRow& row = table->rows[r];
        int x = 0;
        for (int c = 0; c < row.cellCount; ++c) {
            TableCell& cell = row.cells[c];
            int width = CellWidth(table, row, cell);
            if (width < 0) width = 0;
            if (width > 32767) width = 32767;
            // Keeps the right edge within int16_t: at x 32000, a width of 1000 puts the cell at
            // 31767, ending at 32767.
            if (x > 32767 - width) x = 32767 - width;
            cell.x = int16_t(x);
            cell.width = int16_t(width);
            x += width;
            // The nested table is measured against its own referenceWidth, not this cell's new
            // width.
            if ((cell.flags & kCellKindMask) == kCellHoldsTable && cell.nested) PlaceCells(cell.nested);
        }
        if (x > widest) widest = x;
    }
    table->totalWidth = widest;
}

}  // namespace

void RelayoutTableObject(Document*, Table* table) {
    if (!table || table->kind != kTableOfObject) return;
    PlaceCells(table);
}

void RelayoutAtCursor(View* view) {
    if (view) view->updateFlags |= kViewRelayout;
}
