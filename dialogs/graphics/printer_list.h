// The printer list of the print dialog and the device chooser: the printer
// texts one after another in a growing block, shown in a list or combo
// control as "name on port".
#pragma once
#include <windows.h>

#include <cstdint>

struct PrinterList {
    HWND dialog;
    int controlId;
    int comboStyle;   // the control is a combo box (else a list box)
    wchar_t* names;   // "name,port" texts, each zero-terminated
    int count;
    uint32_t bytesUsed;
    uint32_t changes;  // 1 the printer choice changed, 2 its settings changed
};

// The program-wide list that the print dialog shares.
PrinterList* GetProgramPrinterList();

// Appends a printer text to the list and its control; texts without a
// comma and the printer named "Rendering Subsystem" are left out.
bool AddPrinterToList(const wchar_t* printerText, PrinterList* list);
// Empties the control, fills it with every printer and selects the first
// entry that begins with the configured (else the default) printer's name.
void FillPrinterList(HWND dialog, PrinterList* list, int controlId, int comboStyle);
// The printer text of entry index (an index of 128 or more, or one past
// the list, gives the first entry); null for an empty list.
const wchar_t* GetListSelectionEntry(const PrinterList* list, int index);
void FreePrinterList(PrinterList* list);
