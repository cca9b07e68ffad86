// The table dialogs (insert table, insert cells, delete cells, split cells)
// as their callers see them, until the dialog framework builds them from
// their templates: each answers at once, confirming the values it was given
// unless a preset answer says otherwise. Tests set the answers.
#pragma once
#include <windows.h>

#include <cstdint>

struct Table;
struct CellRange;
struct SplitCellsParameters;

// Values a dialog answers with; -1 keeps the caller's value.
struct TableDialogAnswer {
    int32_t confirm;  // 0 cancels
    int32_t mode;
    int32_t rows;     // insert table: rows; split: rows
    int32_t columns;  // insert table: columns; split: columns; insert cells: count
    int32_t atEnd;    // insert cells: the at-end button was pressed
};

// Which dialog a preset answer is for.
enum TableDialogKind { kInsertTableDialog, kDeleteCellsDialog, kInsertCellsDialog, kSplitCellsDialog, kTableDialogKinds };

// Sets (null: clears) the answer of one dialog; the answer stays until
// cleared. TableDialogRuns counts the runs since the answer was set.
void SetTableDialogAnswer(TableDialogKind kind, const TableDialogAnswer* answer);
int TableDialogRuns(TableDialogKind kind);

// Each returns 1 when confirmed. Margins are four cell margins.
int RunInsertTableDialog(int* rows, int* columns, int16_t* margins, int maxRows);
int RunDeleteCellsDialog(HWND parent, int* mode);
int RunInsertCellsDialog(HWND parent, int* mode, int* count, int* atEnd);
// With a table, a split past the table limits is refused (with its
// message) and the dialog stays open: here it counts as cancelled.
int RunSplitCellsDialog(HWND parent, SplitCellsParameters* parameters, const Table* table, const CellRange* range);
