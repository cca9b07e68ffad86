/*
 * Inverts the selected cells of one fragment of a table, first in the heading rows at its top and
 * then in its own rows. Both loops share a running y that starts at 0, so positions are relative
 * to the fragment's top.
 */
#include "docstruct/painting_table_selection.h"

#include <windows.h>

#include "docstruct/table.h"
#include "graphics/device_context.h"
#include "graphics/primitives.h"

namespace {

void InvertSelectedCellsOfRow(const Table* table, int row, int32_t top, int32_t bottom, const int32_t range[4],
                              DeviceContext* dc) {
    // The range holds two corners as column, row, column, row, in either order and both included:
    // {3, 4, 1, 2} gives columns 1 to 3 and rows 2 to 4.
    const int c0 = range[0] < range[2] ? range[0] : range[2], c1 = range[0] < range[2] ? range[2] : range[0];
    const int r0 = range[1] < range[3] ? range[1] : range[3], r1 = range[1] < range[3] ? range[3] : range[1];
    if (row < r0 || row > r1 || bottom <= top) return;
    const TableRow& r = table->rows[row];
    for (int c = c0; c <= c1 && c < r.cellCount; ++c) {
        if (c < 0) continue;
        const TableCell& cell = r.cells[c];
        RECT box = {cell.x, top, cell.x + cell.width, bottom};
        if (box.right > box.left) InvertLogicalRect(dc, &box);
    }
}

}  // namespace

int DrawTableCellSelection(View* view, Table* table, const int32_t range[4], int fragment, DeviceContext* dc,
                           int current) {
    (void)view;
    (void)current;
    if (!table || !range || fragment < 0 || fragment >= table->fragmentCount) return 1;
    const TableFragment& f = table->fragments[fragment];
    int32_t y = 0;
    for (int i = 0; i < f.headingRows && i < table->rowCount; ++i) {
        const int32_t h = table->rows[i].height;
        if (i < f.firstRow) InvertSelectedCellsOfRow(table, i, y, y + h, range, dc);
        y += h;
    }
    for (int row = f.firstRow; row < f.firstRow + f.rowCount && row < table->rowCount; ++row) {
        // The height is asked for this fragment, whereas headings use the row's full height.
        const int32_t h = GetFragmentRowHeight(table, &f, row);
        InvertSelectedCellsOfRow(table, row, y, y + h, range, dc);
        y += h;
    }
    return 1;
}
