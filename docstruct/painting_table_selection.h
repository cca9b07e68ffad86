// Inverting the selected cells of a table on one page piece of it.
#pragma once
#include <cstdint>

struct View;
struct Table;
struct DeviceContext;

// Inverts the cells of `range` (first cell, first row, last cell, last row,
// ends in either order) that fragment `fragment` shows, in the current
// coordinates of `dc` (the table's top left at the origin); heading rows
// repeated on the piece are inverted where their cells are selected.
// Table pieces keep no page position of their own, so the coordinates are
// always the caller's (`current` is accepted as painting passes it).
// Returns 1.
int DrawTableCellSelection(View* view, Table* table, const int32_t range[4], int fragment, DeviceContext* dc,
                           int current);
