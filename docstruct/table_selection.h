// The table of a view's selection and the caret's way into a cell.
#pragma once

#include "docstruct/table_cells.h"

struct Table;
struct View;

// Placements of MoveCursorToCell: 1 and 3 the caret at the end of the
// cell's text, 5 and 6 the whole text selected, others its start.
constexpr int kCellPlaceStart = 0;
constexpr int kCellPlaceEnd = 1;
constexpr int kCellPlaceSelectAll = 5;

// Cell range: the view's table and range. Caret or text selection in a
// cell story, or a frame anchored in one: that cell, a merge origin with
// its whole block. Null otherwise.
Table* GetSelectedTable(View* view, CellRange* range);
// Puts the caret into the cell's story (made when missing; a merge
// continuation gives its origin's); the cell becomes the view's current
// cell. 0 when the story can't be had.
int MoveCursorToCell(View* view, Table* table, int row, int cell, int placement);
