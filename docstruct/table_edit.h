// Changing the shape of a table: rows and cells inserted and deleted, cells
// merged and split, a table cut in two or two joined, a part copied. Each
// keeps the vertical merge links and the border lines at the table's edges
// in step.
#pragma once
#include <cstdint>

#include "docstruct/table.h"
#include "docstruct/table_cells.h"

// Texts of the limit messages (caption text 18015, stop icon).
constexpr uint32_t kTextTableCellsLimit = TEXT_ID(16225);
constexpr uint32_t kTextTableCellsLimit2 = TEXT_ID(16226);
constexpr uint32_t kTextTableRowsLimit = TEXT_ID(16238);
constexpr uint32_t kTextRowCellsLimit = TEXT_ID(16239);

void ShowTableLimitMessage(uint32_t textId);
// Test hook: while set, limit messages go to the hook with their number.
using TableLimitHook = void (*)(uint32_t textId, int number);
void SetTableLimitHook(TableLimitHook hook);

// Rows. `after` -1 inserts before row 0.
int InsertTableRows(Document* doc, Table* table, int after, int count);
int DeleteTableRows(Document* doc, Table* table, int first, int last);
int AppendTableRows(Document* doc, Table* target, Table* source);
Table* SplitTableAtRow(Document* doc, Table* table, int row);
int RemoveFullyMergedRows(Table* table, int first, int last);

// Cells.
int InsertRowCells(Document* doc, Table* table, int row, int at, int count);
int InsertTableColumns(Document* doc, Table* table, const CellRange* range, int count, bool atEnd);
void DeleteRowCells(Document* doc, Table* table, int row, int first, int last);
int DeleteRangeCells(Document* doc, Table* table, const CellRange* range);
constexpr int kDetachFromAbove = 1;
constexpr int kDetachFromBelow = 4;
void DetachVerticalMerges(Document* doc, Table* table, int row, int first, int last, int flags);

// Merging and splitting.
int MergeTableCells(Document* doc, Table* table, const CellRange* range);
int MoveStoryIntoCell(Document* doc, Table* table, TableCell* cell, Story* story);
bool IsRectangularRange(const Table* table, const CellRange* range);
bool RangeHasMergedCells(const Table* table, const CellRange* range);
bool IsSingleMergedBlock(const Table* table, const CellRange* range);

struct SplitCellsParameters {
    int32_t singleCell;    // the range is one cell or one merged block
    int32_t mergedBlock;
    int32_t hasMergedCells;
    int32_t rangeRows;
    int32_t mode;  // 0 split each cell, 1 merge first
    int32_t rows;
    int32_t columns;
};
int CheckSplitLimits(const Table* table, const CellRange* range, const SplitCellsParameters* parameters);
int SplitTableCells(Document* doc, Table* table, const CellRange* range, const SplitCellsParameters* parameters);

// Copying a part: mode 0 copy, 1 cut, 2 delete the covered cells.
Table* CopyTablePart(Document* doc, Table* table, const CellRange* range, int mode);
void RepairCopiedMerges(Table* copy, const Table* source, const CellRange* range);

// Borders of a range as one description for a borders dialog: lines that
// differ between cells become not set. The mask of the targets that no cell
// reached: 1 outer top, 2 outer left, 4 outer bottom, 8 outer right, 16
// inner horizontal, 32 inner vertical.
int GetRangeBorders(Document* doc, const Table* table, const CellRange* range, ObjectFormat* outer,
                    BorderLine* innerHorizontal, BorderLine* innerVertical);
void MergeObjectFormatDifferences(const ObjectFormat* format, ObjectFormat* other);
