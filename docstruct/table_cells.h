// Cell ranges of a table whose rows need not line up: which cells a range
// covers in each row, growing a range to whole rows or columns, and the
// spreadsheet-like names of cells and ranges (A1, A1-C3).
#pragma once
#include <cstdint>

struct Table;

constexpr int32_t kRangeToRowEnd = 0x7fff;

struct CellRange {
    int32_t firstCell;
    int32_t firstRow;
    int32_t lastCell;  // kRangeToRowEnd: to the end of every row
    int32_t lastRow;
};

struct CellSpan {
    int32_t first;  // -1: the row is not covered
    int32_t last;
};

bool GetRangeColumnsInRow(const Table* table, const CellRange* range, int row, int* first, int* last);
// One span per row of the range, from AllocMem (the caller frees it with
// FreeMem); null without memory or for a range outside the table.
CellSpan* GetRangeRowSpans(const Table* table, const CellRange* range, int* count);
bool IsWholeRowsRange(const Table* table, const CellRange* range);
void ExtendRangeToFullColumns(const Table* table, CellRange* range, bool wholeRows);
int FindCellAtX(const Table* table, int row, int x);

// Names. The buffer takes at least kCellNameUnits units; a range name
// twice that.
constexpr int kCellNameUnits = 16;
void FormatCellName(wchar_t* buffer, int row, int cell);
void FormatCellRange(const Table* table, const CellRange* range, wchar_t* buffer);
// Reads a cell name ("B3") or a range ("A1-C3", "A1:C3" is not a range);
// 1 when the whole text is one, with 0-based corners, else 0.
int ParseCellName(const wchar_t* text, int* row, int* cell);
int ParseCellRange(const wchar_t* text, CellRange* range);

// Direction of a key in a table: 1 up, 2 down, 3 left, 4 right, 5 next
// cell, 6 previous cell; 0 for other keys.
int KeyToTableDirection(int key);
int MapDirectionForTextDirection(int direction, const Table* table, int row, int cell);
// Steps to the next (kind 5) or previous (kind 6) cell in reading order;
// 0 inside the table, 4 past its end, 3 before its start.
int StepToAdjacentCell(const Table* table, int kind, int* row, int* cell);

// The view's cell selection: where it started, where it was last extended
// to, and the range in the innermost table that holds both.
struct CellSelection {
    Table* anchorTable;
    int32_t anchorRow;
    int32_t anchorCell;
    Table* endTable;
    int32_t endRow;
    int32_t endCell;
    Table* rangeTable;
    CellRange range;
};

// Row < 0: rows 0 .. last; cell < 0: cells 0 .. to the row end.
void InitCellSelection(CellSelection* selection, Table* table, int row, int cell);
// Mode 0 cells, 1 whole rows, 2 whole columns; the range then grows to
// whole merged blocks. Ends in a table that holds no common table with
// the anchor leave the range as it was.
void ExtendCellSelection(CellSelection* selection, Table* table, int row, int cell, int mode);
