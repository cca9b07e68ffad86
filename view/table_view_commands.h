// The table commands of a document view: insert a table, insert and delete
// rows, columns and cells, merge and split cells, split a table in two, add
// a row at the end, copy, cut and delete cells through the internal
// clipboard and paste copied cells as a new table. Each works on the table
// of the view's selection, records undo first, records the tracked change
// when the document tracks changes, and brings the cursor up to date.
#pragma once
#include <cstdint>

#include "docstruct/table_cells.h"
#include "services/language_file.h"

struct Paragraph;
struct Story;
struct Table;
struct View;

// Undo names.
constexpr int kUndoNameInsertTable = TEXT_ID(16683);
constexpr int kUndoNamePasteTable = TEXT_ID(16670);
constexpr int kUndoNameDeleteCells = TEXT_ID(16665);
constexpr int kUndoNameCutCells = TEXT_ID(16663);
constexpr int kUndoNameInsertRows = TEXT_ID(16668);
constexpr int kUndoNameInsertColumns = TEXT_ID(16669);
constexpr int kUndoNameInsertCells = TEXT_ID(16664);
constexpr int kUndoNameSplitCells = TEXT_ID(17104);
constexpr int kUndoNameMergeCells = TEXT_ID(17105);
constexpr int kUndoNameSplitTable = TEXT_ID(16965);

// Defaults of a new table.
constexpr int kNewTableRows = 3;
constexpr int kNewTableColumns = 3;

// Modes of CopyTableSelection.
constexpr int kCopyCells = 0;
constexpr int kCutCells = 1;
constexpr int kDeleteCells = 2;

// The view's cursor as a table edit found it.
struct SavedTableCursor {
    int32_t cursorKind;
    Story* anchorStory;  // of the table's object
    Paragraph* anchorParagraph;
    Story* story;  // the caret's story (cursor kinds 0 and 1)
    int32_t row;   // the caret's cell, or the range's first corner
    int32_t cell;
};

void SaveTableCursor(View* view, Table* table, const CellRange* range, SavedTableCursor* saved);
// After the edit: into the saved cell (or the nearest one left) unless the
// caret is still in a cell of the table; to the start of the anchor
// paragraph when the table is gone or no cell can be entered.
void RestoreTableCursor(View* view, Table* table, const SavedTableCursor* saved, int tableGone);

// 1 when a table was inserted or pasted, 0 otherwise (no caret, cancelled,
// no memory, nothing on the clipboard).
int InsertTableCommand(View* view);
int PasteTableFromClipboard(View* view);
// 1 in every case (nothing happens without a selected table or when the
// dialog is cancelled).
int DeleteCellsCommand(View* view);
int InsertCellsCommand(View* view);
int SplitCellsCommand(View* view);
// 0 for a range of one cell (nothing changes); 1 otherwise.
int MergeCellsCommand(View* view);
// 0 without a table, for a range that starts in the first row, or when it
// can't be done.
int SplitTableCommand(View* view);
// 0 at the row limit (with its message) or without memory.
int AppendTableRow(View* view, Table* table);
// Mode kCopyCells, kCutCells or kDeleteCells; 0 without a table, when the
// undo entry of a cut or delete can't be made, or when nothing could be
// copied for the clipboard.
int CopyTableSelection(View* view, int mode);
