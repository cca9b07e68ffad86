/*
 * Answers the table dialogs without showing a window: each Run function fetches the answer stored
 * for its kind, copies the non-negative values over the caller's, then bounds modes and counts.
 * Presets and run counts share one array, so an answer serves later runs too until
 * SetTableDialogAnswer replaces or clears it. A result of 0 means not confirmed or refused by a
 * limit check.
 */
#include "dialogs/table_dialogs_least.h"

#include "docstruct/table.h"
#include "docstruct/table_edit.h"

namespace {

struct Preset {
    bool set;
    TableDialogAnswer answer;
    int runs;
};

Preset gPresets[kTableDialogKinds];

// The answer of a run: the preset one, else a confirmation.
TableDialogAnswer Answer(TableDialogKind kind) {
    Preset& p = gPresets[kind];
    ++p.runs;
    // With no preset the values after confirm are -1, which Take passes over, so the caller's own
    // values go on to the bounds unchanged.
    return p.set ? p.answer : TableDialogAnswer{1, -1, -1, -1, -1};
}

void Take(int* into, int32_t value) {
    if (into && value >= 0) *into = value;
}

}  // namespace

void SetTableDialogAnswer(TableDialogKind kind, const TableDialogAnswer* answer) {
    Preset& p = gPresets[kind];
    p.set = answer != nullptr;
    if (answer) p.answer = *answer;
    // Counting restarts here even when the answer is cleared.
    p.runs = 0;
}

int TableDialogRuns(TableDialogKind kind) { return gPresets[kind].runs; }

int RunInsertTableDialog(int* rows, int* columns, int16_t*, int maxRows) {
    const TableDialogAnswer a = Answer(kInsertTableDialog);
    if (!a.confirm) return 0;
    Take(rows, a.rows);
    Take(columns, a.columns);
    // The number fields hold 1 .. the limits.
    if (*rows < 1) *rows = 1;
    if (*rows > maxRows) *rows = maxRows;
    if (*columns < 1) *columns = 1;
    if (*columns > kMaxRowCells) *columns = kMaxRowCells;
    // Tested after both are bounded; on refusal the bounded numbers already stand in the caller's
    // variables.
    if (*rows * *columns > kMaxNewTableCells) {
        ShowTableLimitMessage(kTextTableCellsLimit);
        return 0;
    }
    return 1;
}

int RunDeleteCellsDialog(HWND, int* mode) {
    const TableDialogAnswer a = Answer(kDeleteCellsDialog);
    if (!a.confirm) return 0;
    Take(mode, a.mode);
    if (*mode > 2) *mode = 2;
    return 1;
}

int RunInsertCellsDialog(HWND, int* mode, int* count, int* atEnd) {
    const TableDialogAnswer a = Answer(kInsertCellsDialog);
    if (!a.confirm) return 0;
    Take(mode, a.mode);
    Take(count, a.columns);
    Take(atEnd, a.atEnd);
    if (*mode > 2) *mode = 2;
    if (*count < 1) *count = 1;
    return 1;
}

int RunSplitCellsDialog(HWND, SplitCellsParameters* parameters, const Table* table, const CellRange* range) {
    const TableDialogAnswer a = Answer(kSplitCellsDialog);
    if (!a.confirm) return 0;
    int mode = parameters->mode, rows = parameters->rows, columns = parameters->columns;
    Take(&mode, a.mode);
    Take(&rows, a.rows);
    Take(&columns, a.columns);
    parameters->mode = mode > 1 ? 1 : mode;
    parameters->rows = rows < 1 ? 1 : rows;
    parameters->columns = columns < 1 ? 1 : columns;
    // The check sees the bounded parameters, and they stay written when it refuses.
    if (table && range && !CheckSplitLimits(table, range, parameters)) return 0;
    return 1;
}
