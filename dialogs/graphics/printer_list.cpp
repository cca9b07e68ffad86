/*
 * Collects printer texts in one growing block and mirrors each of them into a list or combo box.
 * FillPrinterList empties both, lets the enumeration add entries through AddPrinterToList and then
 * selects the configured printer. An entry's position in the block is also used as its index in
 * the control, so the control must keep the order in which entries were added.
 */
#include "dialogs/graphics/printer_list.h"

#include <cstdio>
#include <cwchar>

#include "base/memory.h"
#include "controls/combo_box.h"
#include "controls/list_box.h"
#include "controls/dialog_record.h"
#include "graphics/printer_devices.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kTextOnPort = TEXT_ID(16059);

PrinterList gList;

// Returns true even for a text that AddPrinterToList leaves out.
bool AddEntry(const wchar_t* text, void* user) {
    AddPrinterToList(text, static_cast<PrinterList*>(user));
    return true;
}

}  // namespace

PrinterList* GetProgramPrinterList() { return &gList; }

bool AddPrinterToList(const wchar_t* printerText, PrinterList* list) {
    const wchar_t* comma = wcschr(printerText, L',');
    if (!comma) return false;
    const size_t nameLength = size_t(comma - printerText);
    if (nameLength == 19 && _wcsnicmp(printerText, L"Rendering Subsystem", 19) == 0) return false;
    // The size is in bytes and includes the terminator: "Laser,LPT1:" has 11 characters and takes
    // 24 bytes. Growing can move the block, so entry pointers taken earlier become invalid.
    const uint32_t bytes = uint32_t((wcslen(printerText) + 1) * sizeof(wchar_t));
    void* grown = list->names ? ReallocMem(list->names, list->bytesUsed + bytes) : AllocMem(bytes);
    if (!grown) return false;
    list->names = static_cast<wchar_t*>(grown);
    memcpy(reinterpret_cast<uint8_t*>(list->names) + list->bytesUsed, printerText, bytes);
    list->bytesUsed += bytes;
    ++list->count;
    if (list->dialog) {
        wchar_t on[32] = L" ";
        GetLanguageString(kTextOnPort, on, 32);
        wchar_t shown[2 * kPrinterTextLength + 40];
        swprintf(shown, sizeof shown / sizeof shown[0], L"%.*ls%ls%ls", int(nameLength), printerText, on, comma + 1);
        SendDialogControlMessage(list->dialog, list->controlId, list->comboStyle ? UINT(kCbAddString) : UINT(kLbAddString), 0,
                                 reinterpret_cast<LPARAM>(shown));
    }
    return true;
}

// Leaves the dialog, control and changes fields as they are.
void FreePrinterList(PrinterList* list) {
    FreeMem(list->names);
    list->names = nullptr;
    list->count = 0;
    list->bytesUsed = 0;
}

void FillPrinterList(HWND dialog, PrinterList* list, int controlId, int comboStyle) {
    FreePrinterList(list);
    // AddPrinterToList reads these fields, so they must be set before the enumeration starts.
    list->dialog = dialog;
    list->controlId = controlId;
    list->comboStyle = comboStyle;
    if (dialog) SendDialogControlMessage(dialog, controlId, comboStyle ? UINT(kCbReset) : UINT(kLbReset), 0, 0);
    EnumeratePrinters(AddEntry, list);
    wchar_t chosen[kPrinterTextLength + 1] = L"";
    if (!GetConfiguredPrinter(chosen, kPrinterTextLength + 1)) return;
    wchar_t *name, *port;
    SplitDeviceString(chosen, &name, &port);
    const size_t length = wcslen(name);
    const wchar_t* entry = list->names;
    // The comma test demands the whole name, so "Laser" doesn't match "Laser 2,LPT1:".
    for (int i = 0; i < list->count; ++i, entry += wcslen(entry) + 1)
        if (wcsncmp(entry, name, length) == 0 && entry[length] == L',') {
            if (dialog)
                SendDialogControlMessage(dialog, controlId, comboStyle ? UINT(kCbSetCurrent) : UINT(kLbSetCurrent), WPARAM(i), 0);
            break;
        }
}

const wchar_t* GetListSelectionEntry(const PrinterList* list, int index) {
    if (!list->names || list->count == 0) return nullptr;
    if (index < 0 || index >= 128 || index >= list->count) index = 0;
    const wchar_t* entry = list->names;
    // Entries differ in length, so the only way to one is to step over the terminators before it.
    for (int i = 0; i < index; ++i) entry += wcslen(entry) + 1;
    return entry;
}
