/*
 * Runs the modal printer chooser, then saves the chosen printer as the configured one and selects
 * it as output device. ChooseOutputDevice switches to the requested device kind, shows the dialog
 * and puts the earlier kind back at the end. The dialog procedure hands its result over in the
 * static gChosen, with end code 1 for a choice and 2 for none, so only one chooser can run at a
 * time.
 */
#include "dialogs/graphics/printer_chooser.h"

#include <cwchar>

#include "controls/list_box.h"
#include "controls/dialog_record.h"
#include "graphics/printer_devices.h"
#include "dialogs/graphics/printer_list.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "docmodel/editing_view.h"

namespace {

constexpr int kChooserTemplate = 11816;
constexpr int kTextSelectingPrinter = 16009;

PrinterList gChooserList;
wchar_t gChosen[kPrinterTextLength + 1];

// The pointer returned lies inside gChooserList's block and is valid only until that list is freed
// or refilled.
const wchar_t* SelectedEntry(HWND window) {
    const int index = int(SendDialogControlMessage(window, 10, kLbGetCurrent, 0, 0));
    return index >= 0 ? GetListSelectionEntry(&gChooserList, index) : nullptr;
}

}  // namespace

LRESULT ChooseOutputDeviceDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            FillPrinterList(window, &gChooserList, 10, 0);
            return 1;
        case WM_COMMAND: {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == 13 && code == 2) {
                if (const wchar_t* entry = SelectedEntry(window)) PrinterPropertiesDialog(window, entry);
            } else if (id == 22 && code == 2) {
                ConnectToPrinterDlg(window, 0);
                // Code 2 makes the caller report no choice, even though a printer may just have
                // been connected.
                EndModalDialog(window, 2);
            } else if (id == IDOK) {
                const wchar_t* entry = SelectedEntry(window);
                wcsncpy(gChosen, entry ? entry : L"", kPrinterTextLength);
                // wcsncpy adds no terminator when the entry fills the whole length.
                gChosen[kPrinterTextLength] = 0;
                EndModalDialog(window, entry ? 1 : 2);
            } else if (id == IDCANCEL) {
                EndModalDialog(window, 2);
            }
            return 0;
        }
        default:
            return 0;
    }
}

bool ChooseOutputDevice(HWND parent, int kind) {
    const int saved = GetOutputDeviceKind();
    if (!SetOutputDeviceKind(kind)) return false;
    gChosen[0] = 0;
    const int code = ShowModalDialog(App().instance, kChooserTemplate, parent, ChooseOutputDeviceDlgProc);
    FreePrinterList(&gChooserList);
    bool chosen = false;
    if (code == 1 && gChosen[0]) {
        SetBusyCursor(parent ? parent : App().frameWindow, kTextSelectingPrinter);
        SaveConfiguredPrinter(gChosen);
        SelectOutputDevice(gChosen, kind, nullptr);
        SetBusyCursor(nullptr, 0);
        chosen = true;
    }
    // This has to follow the saving and selecting above, which run while the requested kind is
    // still set.
    SetOutputDeviceKind(saved);
    return chosen;
}

bool ChooseOutputDeviceForView(View* view) {
    return view && ChooseOutputDevice(view->window, 0);
}
