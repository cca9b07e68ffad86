// Selecting in tables and objects for a view: a frame or object as a whole,
// a range of cells (started and extended by keys and mouse), the whole
// table, the caret into a frame's text, and the caret into a table from
// outside it.
#pragma once

struct CellRange;
struct FrameObject;
struct InlineObject;
struct Table;
struct View;

int SelectInlineObject(View* view, InlineObject* object);
int SelectTableCells(View* view, Table* table, const CellRange* range);
// Puts the caret at the start of the frame's text; 1 when it did.
int EnterObjectStory(View* view, FrameObject* frame, int placement);
// With restart the selection starts at the cell; then it extends to it.
int SelectTableCellRange(View* view, Table* table, int row, int cell, int restart);
int SelectWholeTable(View* view);
// Kinds 0 and 5: the first cell; 1: the first cell of the fragment's last
// row; 3: that row's last cell; 6: the table's last cell; 2 and 4: the
// first cell of the fragment's first row. 0 when there is no such cell.
int MoveCursorInTable(View* view, Table* table, int fragment, int kind);
