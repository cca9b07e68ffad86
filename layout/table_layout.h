// Table layout: the x and width of every cell (the width pass), the border
// splits shared with table painting, row heights, and the cut of the rows
// into fragments, one per column band the table is placed in. Each cell
// story keeps one area per fragment that holds its cell, so its text flows
// from page to page with the rows.
#pragma once
#include <cstdint>
#include <vector>

#include "layout/layout_status.h"
#include "layout/line_floats.h"

class DrawObject;
struct BorderLine;
struct Document;
struct LayoutContext;
struct Story;
struct Table;
struct TableRow;
struct TableCell;

// Border splits: the high 16 bits are the part of a border's drawn width
// before its edge (above, or left of it), the low 16 bits the part after.
uint32_t SplitBorderLine(const BorderLine* line);
uint32_t MergeBorderSplits(uint32_t a, uint32_t b);
inline int BorderSplitBefore(uint32_t split) { return int(split >> 16); }
inline int BorderSplitAfter(uint32_t split) { return int(split & 0xFFFF); }

// Width pass: cells' x and width, merges copied down, the widest row, the
// border splits of cells and rows; clears the fragments and marks every
// cell story as owned by the table. Unless widthIsNet, the paragraph's
// indents (paraFormat < 0: none) are taken off width first. Nested tables
// get their own pass inside their cell.
void LayoutTableWidths(LayoutContext* c, Table* table, int paraFormat, int width, int widthIsNet);
// The same pass for a document without a running layout (table commands
// that change cells), at the width the table was last fitted to.
void LayoutTableWidthsAgain(Document* doc, Table* table);
void DistributeCellWidths(Table* table, int row, int firstCell, int endCell, int x0, int x1, int finalRun);
void ComputeRowBorderSplits(Document* doc, Table* table);

// Row heights.
int ComputeRowHeight(LayoutContext* c, Table* table, int row, int room);
int EmptyRowMinHeight(LayoutContext* c, const TableRow* row, const TableCell* cell, int room);
int MinimumRowSplitHeight(LayoutContext* c, Table* table, int fragment, int row);
// Heading rows to repeat on continued fragments (see the first fragment).
int CountHeadingRows(const Document* doc, const Table* table);

// Cell stories: their area geometry from the fragments, and their layout.
// Sets, for the cell at (row, column) or the origin of its merge, the
// height of each area i of its story to the rows it spans in the i-th
// fragment that holds them.
void SetCellAreaHeights(Table* table, int row, int column);
// Lays the cell story out again in its areas from..last (the areas before
// keep their lines; the run stops after `last`); 0 when a line or an area
// could not be stored.
int LayoutCellStoryFrom(Story* story, int from, int last);
void LayoutRowCellStories(LayoutContext* c, Table* table, int row);
void FinishRowCellStories(LayoutContext* c, Table* table, int row);
void LayoutOpenMergedCells(LayoutContext* c, Table* table);
// The story that holds the text of the cell (row, column) in the given
// fragment (a merged cell's origin's), with its area there; null for a
// cell without text or without an area for the fragment.
Story* CellStoryInFragment(Table* table, int row, int column, int fragment, int* area);

// Fragments.
// Makes fragment i (the array grows by two when full); -1, and the table
// unchanged, when it cannot grow.
int NewTableFragment(LayoutContext* c, Table* table, int i);
// Tells the cell layout that fragment i (and so every one after it) was
// made again: part heights it kept from there on are stale.
void NoteTableFragmentMade(const Table* table, int i);
int TableFragmentIndexOfLine(LayoutContext* c, int line);
void CollapseTableLines(LayoutContext* c, int line);
void SetTableLineColumn(LayoutContext* c, int y, int column, int line);
// The highest stretch of the column from y that no wrapping object of the
// page crosses, but those anchored in the table (of the paragraph
// `tableOrder`), which stand in its cells.
void FindFreeBand(LayoutContext* c, int y, int* top, int* bottom, int tableOrder);
// While the table's first fragment is laid: the objects anchored in the
// table that stand on the page, with the row they are anchored in and the
// boxes of the wrapping ones from the top left of that row (the table's
// first row at (left, top) stands for every row), which the lines of the
// row's cells keep clear. One placed from its paragraph goes down with its
// row (`followsRow`); the others stand where they were placed.
struct TableObjectBox {
    CellObstacle box;  // empty for an object that wraps no text
    int row;
    bool followsRow;
    DrawObject* object;
    bool across;  // the text stands above and below it: none beside it in its cell
};
void NoteTableObjectBoxes(LayoutContext* c, const Table* table, int tableOrder, int left, int top);
void ForgetTableObjectBoxes(const Table* table);
// The objects noted for the table, null when none are.
const std::vector<TableObjectBox>* TableObjectBoxesOf(const Table* table);
// The row of the table's first fragment stands at rowTop: the objects
// anchored in it that follow it stand by its top.
void PlaceTableObjectsOfRow(const Table* table, int row, int rowTop);
// Places the next fragment of the table of the line into the band top to
// bottom of the current column; the run's line state gets the next line,
// the next y and the space after. kStop when a fragment or a line record
// could not be made (the run's appendFailed is set, nothing is placed).
LayoutStatus LayoutTableFragment(LayoutContext* c, Table* table, int top, int bottom, int line, int forced);
int IsObjectParagraphLine(LayoutContext* c, int line);
// What the column loop does with a table's line at y: the fragments that
// fit the column's free bands, the line state left as line placement
// leaves it.
LayoutStatus LayOutTableInColumn(LayoutContext* c, int y, int line, int forced);

// Tests make fragment growth fail after this many more successes (-1 never).
void SetTableFragmentGrowthBudget(int successes);
