// The print dialog: how a document is printed, mail-merged or faxed,
// answered in a PrintSettings record for the print command.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct Document;
struct PrintSettings;
struct PrinterList;

// Templates by the mode bits (mail merge 1, fax 2).
constexpr int kPrintDialogTemplate = 11040, kFaxPrintDialogTemplate = 11041, kMergePrintDialogTemplate = 11042,
              kMergeFaxPrintDialogTemplate = 11043;

class PrintJobDialog : public DialogBase {
public:
    const MessageMapNode* GetMessageMap() const override;
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnValidate() override { return okResult; }

    void SetUp(Document* document, PrintSettings* record, PrinterList* list, uint32_t* modeBits, int* acceptedFlag);
    LRESULT OnControlsFilled();
    LRESULT OnOk();
    LRESULT OnPrinterChanged();
    LRESULT OnProperties();
    LRESULT OnNetworkPrinter();
    LRESULT OnAllPages();
    LRESULT OnSelectionPages();
    LRESULT OnPageText();
    LRESULT OnCollate();
    LRESULT OnClose();
    LRESULT OnWholeRecordSet();
    LRESULT OnFirstRecords();
    LRESULT OnRecordFocus();
    LRESULT OnFirstRecordChanged();
    LRESULT OnLastRecordChanged();
    LRESULT OnNothing() { return 0; }
    // Stores the chosen printer when the choice changed.
    void TakePrinterChoice();
    void ShowFaxChecks();
    void ShowRecordRange(int first, int last);

    Document* doc = nullptr;
    PrintSettings* settings = nullptr;
    PrinterList* printers = nullptr;
    uint32_t* mode = nullptr;
    int* accepted = nullptr;
    int32_t recordCount = 0;
    int32_t rangeUnfilled = 1;
    bool showingRange = false;  // the dialog itself writes the record numbers
    int32_t okResult = 0;

    ComboControl printerCombo;   // 10
    EditControl copiesEdit;      // 11
    DialogControl pageGroup;     // 13: 1 all, 2 selection, 3 list
    TextControl selectionRadio;  // 14
    EditControl pageText;        // 16
    CheckControl toFileCheck;    // 18
    CheckControl collateCheck;   // 19
    CheckControl drawingsCheck;  // 20
    DialogControl recordGroup;   // 22: 1 all, 2 selected, 3 the first, 4 from-to
    EditControl firstRecordEdit; // 26
    EditControl lastRecordEdit;  // 27
    TextControl closeButton;     // 32
    ComboControl pagesCombo;     // 33: all, odd, even
    CheckControl reverseCheck;   // 34
    CheckControl fineFaxCheck;   // 35
    CheckControl faxProgramCheck;// 38
};

// 1 when the user confirmed (the record filled), 0 when cancelled or closed.
int RunPrintDialog(HWND owner, Document* doc, PrintSettings* settings);
