// The dialogs that ask how a table command is carried out (which cells to
// delete, what and how much to insert, how to split cells, the size of a
// new table), each bound to its template of the language file, and the
// table items of the view's context menu.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"
#include "services/language_file.h"

struct Table;
struct CellRange;
struct SplitCellsParameters;
struct View;

constexpr int kInsertCellsTemplate = 11060;
constexpr int kDeleteCellsTemplate = 11061;
constexpr int kSplitCellsTemplate = 11062;
constexpr int kInsertTableTemplate = 11011;

constexpr uint32_t kTextSplitNotMultiple = TEXT_ID(16947);
constexpr uint32_t kTextSplitTooManyRows = TEXT_ID(17099);

class DeleteCellsDialog : public DialogBase {
public:
    void SetData(int* modeOut) { mode = modeOut; }
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;

    CheckControl modeGroup;
    int* mode = nullptr;
};

class InsertCellsDialog : public DialogBase {
public:
    void SetData(int* modeOut, int* countOut, int* atEndOut) {
        mode = modeOut;
        count = countOut;
        atEnd = atEndOut;
    }
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    LRESULT OnAtEnd();

    CheckControl modeGroup;
    EditControl countField;
    int* mode = nullptr;
    int* count = nullptr;
    int* atEnd = nullptr;
};

class SplitCellsDialog : public DialogBase {
public:
    void SetData(SplitCellsParameters* p, const Table* t, const CellRange* r) {
        parameters = p;
        table = t;
        range = r;
    }
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    int OnValidate() override { return accepted; }
    LRESULT OnModeChanged();
    LRESULT OnOk();
    void UpdateRowsField();

    CheckControl modeGroup;
    EditControl rowsField;
    EditControl columnsField;
    TextControl rowsLabel;
    SplitCellsParameters* parameters = nullptr;
    const Table* table = nullptr;
    const CellRange* range = nullptr;
    int32_t accepted = 0;
};

class InsertTableDialog : public DialogBase {
public:
    void SetData(int* rowsOut, int* columnsOut, int16_t* marginsOut, int maximum) {
        rows = rowsOut;
        columns = columnsOut;
        margins = marginsOut;
        maximumRows = maximum;
    }
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;
    int OnValidate() override { return accepted; }
    LRESULT OnOk();

    EditControl rowsField;
    EditControl columnsField;
    // Left, top, right, bottom.
    EditControl marginFields[4];
    int* rows = nullptr;
    int* columns = nullptr;
    int16_t* margins = nullptr;
    int maximumRows = 0;
    int32_t accepted = 0;
    int32_t applied = 0;
};

// Each returns 1 when confirmed; a dialog that cannot be set up counts as
// cancelled. Margins are four cell margins (left, top, right, bottom).
int RunInsertTableDialog(int* rows, int* columns, int16_t* margins, int maxRows);
int RunDeleteCellsDialog(HWND parent, int* mode);
int RunInsertCellsDialog(HWND parent, int* mode, int* count, int* atEnd);
// With a table, a split past the table limits is refused with its message
// and the dialog stays open.
int RunSplitCellsDialog(HWND parent, SplitCellsParameters* parameters, const Table* table, const CellRange* range);

// With the caret in a table cell, the first sub-menu of the context menu
// loses its paragraph items and gains the table items.
void AddTableItemsToContextMenu(View* view, HMENU menu);
