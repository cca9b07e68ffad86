/*
 * Shows a file prompt built from a dialog template and reports which button ended it.
 * ShowYesNoPrompt loads the items, puts the file name into the message and runs the dialog with
 * YesNoPromptProc, which draws the icon and ends the dialog with the button's id.
 */
#include "dialogs/layout/file_prompt_dialog.h"

#include <cwchar>

#include "base/memory.h"
#include "base/paths.h"
#include "controls/control_painters.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"

namespace {
constexpr int kMessageItem = 3;  // the template's fourth item
constexpr int kMessageCapacity = 501;
}  // namespace

LRESULT YesNoPromptProc(DialogItem*, DialogItem*, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        uintptr_t) {
    if (message == WM_COMMAND && LOWORD(wParam) >= 10 && LOWORD(wParam) <= 13 && HIWORD(wParam) == 2) {
        EndBoundDialog(window, LOWORD(wParam));
    } else if (message == kMsgDrawItem && lParam) {
        // In this message hDC carries a DeviceContext pointer, not a Windows handle, hence the
        // cast.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        DrawMessageIcon(reinterpret_cast<DeviceContext*>(item->hDC), &item->rcItem, MB_ICONHAND, 3);
    }
    return 0;
}

int ShowYesNoPrompt(HWND owner, const wchar_t* path) {
    wchar_t name[MAX_PATH] = L"";
    if (path) GetFileNameWithExtension(path, name);
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kFilePromptTemplate, &count);
    if (!items) return 0;
    if (App().messageBeep) MessageBeep(MB_ICONHAND);
    wchar_t format[kMessageCapacity] = L"", text[kMessageCapacity] = L"";
    if (GetLanguageString(kTextFilePrompt, format, kMessageCapacity)) {
        // The name is the one argument; the format is ours, the name is not.
        wchar_t wide[kMessageCapacity + 64];
        WidenPrintfFormat(format, wide, kMessageCapacity + 64);
        swprintf(text, kMessageCapacity, wide, name);
    }
    if (count > kMessageItem) {
        DialogItem& item = items[kMessageItem];
        // decimals serves as the capacity of the item's own buffer: with 40, at most 39 characters
        // are copied and the terminator goes to index 39. Without such a buffer the item points at
        // the local text, which stays valid because the dialog has ended before this function
        // returns.
        if (item.text && item.decimals) {
            wcsncpy(item.text, text, size_t(item.decimals - 1));
            item.text[item.decimals - 1] = 0;
        } else {
            item.text = text;
        }
        item.flags |= kItemChanged;
    }
    const int code = RunDialogTemplate(App().instance, kFilePromptTemplate, owner, YesNoPromptProc, items, count, 0);
    FreeMem(items);
    // Buttons 12 and 13 give 0, the same result as a template that can't be loaded.
    return code == 10 ? 1 : code == 11 ? 2 : 0;
}
