// Copied table cells pasted into the cells of an existing table: each
// copied cell's content replaces the content of the cell at the same place
// from the target's top left corner; the target keeps its shape and look.
#pragma once

struct View;

// The clipboard's cells into the table of the view's selection from the
// caret's cell or the range's top left cell; cells beyond the table's rows
// and cells are left out. One undo step; the pasted cells end selected.
// 1, or 0 with nothing to paste, outside a table or without memory.
int PasteCellsIntoTable(View* view);
// The paste command for copied cells: into the cells, as a table of its
// own, or nothing, as AskTablePasteMode says.
int PasteClipboardCells(View* view);
