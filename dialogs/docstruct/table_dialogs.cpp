/*
 * Four table dialogs (delete, insert and split cells, insert table) and a helper that extends a
 * context menu. Each runner hands the caller's pointers to its dialog through SetData, and
 * RunSetDialog then calls Setup, Run and Destroy in that order. OnPrepare copies the pointed-to
 * values into the controls and OnApply writes the controls back through the same pointers, so
 * these must outlive the run. Splitting cells and inserting a table also check their input in
 * OnOk, which sets the accepted flag. The menu helper shares no state with the dialogs.
 */
#include "dialogs/docstruct/table_dialogs.h"

#include <cwchar>

#include "dialogs/bound_dialog.h"
#include "dialogs/message_box.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "docstruct/table_edit.h"
#include "services/application_record.h"
#include "controls/window_framework_hooks.h"
#include "docmodel/editing_view.h"

namespace {

// The member enumeration of a dialog class: -1 binds every wrapper to its
// control id and reports the count, -2 reports the count, 0 and more give
// one wrapper.
struct Member {
    // Points into the dialog object itself, so the member table may be a local array that is
    // rebuilt on every call.
    DialogControl* control;
    int id;
};

// N is deduced from the table, so adding a row to a dialog's members is enough to change both the
// count and the valid index range.
template <size_t N>
void* EnumerateMembers(DialogBase* dialog, const Member (&members)[N], int32_t* index) {
    if (*index == -1) {
        for (const Member& m : members) m.control->BindTo(dialog, m.id);
        *index = int32_t(N);
        return nullptr;
    }
    if (*index == -2) {
        *index = int32_t(N);
        return nullptr;
    }
    // The sign test comes before the conversion to size_t; an index past the end, or a negative
    // one other than -1 and -2, gives null.
    return *index >= 0 && size_t(*index) < N ? members[*index].control : nullptr;
}

// Runs a dialog whose data is set; 1 when confirmed.
int RunSetDialog(DialogBase& dialog, HWND parent) {
    // A failed Setup returns 0 at once, without reaching Run or Destroy.
    if (!dialog.Setup(parent)) return 0;
    const int result = dialog.Run();
    dialog.Destroy();
    return result;
}

// A split count below 1 is refused before anything divides by it.
bool RefuseBelowOne(HWND window, int controlId, int32_t value) {
    // Any nonzero result of the range check counts as a refusal; the accepted range passed in is 1
    // to 32767.
    return CheckValueRange(window, controlId, kTextNumberRange, kTextBadValueTitle, 1, 32767, value, 1, 0, 0, 1) != 0;
}

const MessageMapEntry kInsertCellsEntries[] = {
    {WM_COMMAND, 105, 105, 2, 7, MapFn(&InsertCellsDialog::OnAtEnd)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kInsertCellsMap = {&kWindowObjectMap, kInsertCellsEntries};

// Ids 100 and 101 share one handler because it reads the chosen mode from the group, not from the
// id.
const MessageMapEntry kSplitCellsEntries[] = {
    {WM_COMMAND, 100, 101, 2, 7, MapFn(&SplitCellsDialog::OnModeChanged)},
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&SplitCellsDialog::OnOk)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kSplitCellsMap = {&kWindowObjectMap, kSplitCellsEntries};

const MessageMapEntry kInsertTableEntries[] = {
    {WM_COMMAND, 1, 1, 0, 7, MapFn(&InsertTableDialog::OnOk)},
    {0, 0, 0, 0, 0, {}},
};
const MessageMapNode kInsertTableMap = {&kWindowObjectMap, kInsertTableEntries};

}  // namespace

// ---------------------------------------------------------------- delete cells

void* DeleteCellsDialog::EnumMembers(int32_t* index) {
    const Member members[] = {{&modeGroup, 110}};
    return EnumerateMembers(this, members, index);
}

int DeleteCellsDialog::PreCreate() { return LoadTemplate(App().instance, kDeleteCellsTemplate, 0); }

int DeleteCellsDialog::OnPrepare() {
    // The stored mode counts from 0 and the group's value from 1, so mode 0 is shown as value 1.
    modeGroup.SetValue(*mode + 1);
    return 1;
}

int DeleteCellsDialog::OnApply() {
    *mode = modeGroup.GetValue() - 1;
    // A group value of 0 would become mode -1; it falls back to mode 0.
    if (*mode < 0) *mode = 0;
    return 1;
}

// ---------------------------------------------------------------- insert cells

const MessageMapNode* InsertCellsDialog::GetMessageMap() const { return &kInsertCellsMap; }

void* InsertCellsDialog::EnumMembers(int32_t* index) {
    const Member members[] = {{&modeGroup, 100}, {&countField, 103}};
    return EnumerateMembers(this, members, index);
}

int InsertCellsDialog::PreCreate() { return LoadTemplate(App().instance, kInsertCellsTemplate, 0); }

int InsertCellsDialog::OnPrepare() {
    modeGroup.SetValue(*mode + 1);
    countField.SetNumber(*count);
    return 1;
}

int InsertCellsDialog::OnApply() {
    *mode = modeGroup.GetValue() - 1;
    if (*mode < 0) *mode = 0;
    *count = countField.GetNumber();
    return 1;
}

// "At the end": the dialog ends as if OK had been pressed, with the flag set.
LRESULT InsertCellsDialog::OnAtEnd() {
    *atEnd = 1;
    // Posted rather than sent, so this handler returns before the OK command is processed.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, 2), 0);
    return 0;
}

// ----------------------------------------------------------------- split cells

const MessageMapNode* SplitCellsDialog::GetMessageMap() const { return &kSplitCellsMap; }

void* SplitCellsDialog::EnumMembers(int32_t* index) {
    const Member members[] = {{&modeGroup, 100}, {&rowsField, 105}, {&columnsField, 110}, {&rowsLabel, 120}};
    return EnumerateMembers(this, members, index);
}

int SplitCellsDialog::PreCreate() {
    accepted = 0;
    return LoadTemplate(App().instance, kSplitCellsTemplate, 0);
}

int SplitCellsDialog::OnPrepare() {
    // The mode can be chosen only when more than a single cell is involved and, if a table and
    // range were given, the range is rectangular. Without them the singleCell flag alone decides.
    const bool rectangular =
        table && range ? IsRectangularRange(table, range) && !parameters->singleCell : !parameters->singleCell;
    modeGroup.SetValue(parameters->mode + 1);
    modeGroup.Enable(rectangular ? 1 : 0);
    rowsField.SetNumber(parameters->rows);
    columnsField.SetNumber(parameters->columns);
    UpdateRowsField();
    return 1;
}

// Splitting every cell of a range with merged cells keeps its rows.
void SplitCellsDialog::UpdateRowsField() {
    // Group value 1 is mode 0. A merged block leaves the row field editable even in that mode. The
    // label follows the field's state.
    const bool fixedRows = modeGroup.GetValue() == 1 && parameters->hasMergedCells && !parameters->mergedBlock;
    rowsField.Enable(fixedRows ? 0 : 1);
    rowsLabel.Enable(fixedRows ? 0 : 1);
}

// Must run after each change of mode, since whether the row count can be edited depends on it.
LRESULT SplitCellsDialog::OnModeChanged() {
    UpdateRowsField();
    return 1;
}

LRESULT SplitCellsDialog::OnOk() {
    accepted = 0;
    const int32_t rows = rowsField.GetNumber(), columns = columnsField.GetNumber();
    if (RefuseBelowOne(window, 105, rows) || RefuseBelowOne(window, 110, columns)) return 0;
    // The checks work on a copy, so a refused input leaves the caller's parameters as they were;
    // OnApply does the writing.
    SplitCellsParameters p = *parameters;
    p.rows = rows;
    p.columns = columns;
    p.mode = modeGroup.GetValue() - 1;
    if (p.mode < 0) p.mode = 0;
    // Here the requested rows must fit the d rows the range already has. With d = 6, asking for 3
    // passes, 4 is refused as 6 % 4 is 2, and 8 is refused as too many. With d = 1 any count
    // passes. The division relies on the earlier refusal of counts below 1.
    if (p.mode == 1 || p.mergedBlock) {
        const int d = p.rangeRows, e = rows;
        uint32_t refusal = 0;
        if (d > e && d % e != 0) refusal = kTextSplitNotMultiple;
        else if (d > 1 && d < e) refusal = kTextSplitTooManyRows;
        if (refusal) {
            ShowFormattedMessage(window, refusal, kTextErrorTitle, MB_OK | MB_ICONHAND, d);
            rowsField.Focus();
            return 0;
        }
    }
    // The limit check sees the new rows, columns and mode together with the untouched fields of
    // the copy; it is skipped when either the table or the range is null.
    if (table && range && !CheckSplitLimits(table, range, &p)) return 0;
    accepted = 1;
    return 1;
}

// Reads the controls again, with the same fallback to mode 0, because OnOk kept its values only in
// a local copy.
int SplitCellsDialog::OnApply() {
    parameters->rows = rowsField.GetNumber();
    parameters->columns = columnsField.GetNumber();
    parameters->mode = modeGroup.GetValue() - 1;
    if (parameters->mode < 0) parameters->mode = 0;
    return 1;
}

// ----------------------------------------------------------------- insert table

const MessageMapNode* InsertTableDialog::GetMessageMap() const { return &kInsertTableMap; }

void* InsertTableDialog::EnumMembers(int32_t* index) {
    // The margin ids are not in ascending order: indexes 1 and 2 map to 18 and 16. The caller's
    // margins array follows the index order, so reordering these rows would swap margins.
    const Member members[] = {{&rowsField, 10},         {&columnsField, 12},     {&marginFields[0], 14},
                              {&marginFields[1], 18},   {&marginFields[2], 16},  {&marginFields[3], 20}};
    return EnumerateMembers(this, members, index);
}

int InsertTableDialog::PreCreate() {
    // Both flags start at 0: accepted records that OnOk passed, applied that OnApply stored its
    // results.
    accepted = 0;
    applied = 0;
    return LoadTemplate(App().instance, kInsertTableTemplate, 0);
}

int InsertTableDialog::OnPrepare() {
    rowsField.SetRange(1, maximumRows);
    rowsField.SetNumber(*rows);
    columnsField.SetRange(1, kMaxRowCells);
    columnsField.SetNumber(*columns);
    // Every margin starts from the default; the caller's margins array is output only here, unlike
    // the row and column counts.
    for (EditControl& field : marginFields) field.SetMeasure(kDefaultCellMargin, 1);
    return 1;
}

LRESULT InsertTableDialog::OnOk() {
    accepted = 0;
    // Widened to 64 bits before multiplying, since a product such as 100000 * 100000 would
    // overflow 32 bits and could slip under the limit.
    if (int64_t(rowsField.GetNumber()) * columnsField.GetNumber() > kMaxNewTableCells) {
        ShowTableLimitMessage(kTextTableCellsLimit);
        return 0;
    }
    accepted = 1;
    return 1;
}

int InsertTableDialog::OnApply() {
    int32_t values[4];
    // All four margins are read before anything is stored, so one unreadable field, or the value
    // -32768, returns 0 with the caller's rows, columns and margins unchanged.
    for (int i = 0; i < 4; ++i)
        if (!marginFields[i].GetMeasure(&values[i], 1) || values[i] == -32768) return 0;
    *rows = rowsField.GetNumber();
    *columns = columnsField.GetNumber();
    for (int i = 0; i < 4; ++i) margins[i] = int16_t(values[i]);
    applied = 1;
    return 1;
}

// ------------------------------------------------------------------- runners

int RunInsertTableDialog(int* rows, int* columns, int16_t* margins, int maxRows) {
    InsertTableDialog dialog;
    dialog.SetData(rows, columns, margins, maxRows);
    // Success needs both a nonzero result and the applied flag, so a caller getting 1 knows the
    // counts and margins were written.
    return RunSetDialog(dialog, App().frameWindow) && dialog.applied ? 1 : 0;
}

int RunDeleteCellsDialog(HWND parent, int* mode) {
    DeleteCellsDialog dialog;
    dialog.SetData(mode);
    return RunSetDialog(dialog, parent);
}

int RunInsertCellsDialog(HWND parent, int* mode, int* count, int* atEnd) {
    InsertCellsDialog dialog;
    dialog.SetData(mode, count, atEnd);
    return RunSetDialog(dialog, parent);
}

// Table and range may be null; the dialog then skips the rectangle test and the limit check.
int RunSplitCellsDialog(HWND parent, SplitCellsParameters* parameters, const Table* table, const CellRange* range) {
    SplitCellsDialog dialog;
    dialog.SetData(parameters, table, range);
    return RunSetDialog(dialog, parent);
}

// ---------------------------------------------------------------- context menu

void AddTableItemsToContextMenu(View* view, HMENU menu) {
    // Only a caret or a selection inside a cell story gets the table items; the story kind is held
    // in the low four bits of kindFlags.
    if (!view || !menu || (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection)) return;
    if (!view->story || (view->story->kindFlags & 0xF) != kStoryCell) return;
    // The items go into the popup under the menu's first entry; a null result means that entry
    // opens no popup, and nothing is changed.
    HMENU sub = GetSubMenu(menu, 0);
    if (!sub) return;
    static const UINT kGone[] = {5912, 5930, 5916, 5914};
    for (UINT id : kGone) FrameworkFreeMenuItemData(sub, id, MF_BYCOMMAND);
    struct Added {
        UINT command;
        uint32_t textId;
    };
    // A zero command stands for a separator, giving two items, a line and two more items.
    static const Added kAdded[] = {{6102, TEXT_ID(17116)}, {6104, TEXT_ID(17117)}, {0, 0},
                                   {6109, TEXT_ID(17094)}, {6101, TEXT_ID(17095)}};
    for (const Added& a : kAdded) {
        if (!a.command) {
            FrameworkAppendMenuEntry(sub, MF_SEPARATOR, 0, nullptr, nullptr);
            continue;
        }
        // Starts empty, so the text is a valid string even if the lookup writes nothing.
        wchar_t text[201] = L"";
        GetLanguageString(a.textId, text, 201);
        FrameworkAppendMenuEntry(sub, MF_STRING, a.command, text, nullptr);
    }
}
