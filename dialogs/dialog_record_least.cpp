/*
 * Keeps a dialog's record attached to its window as a window property and manages the controls
 * listed in it. Messages reach a control by its id through SendDialogControlMessage, and what a
 * control leaves to DefDialogHandler goes on to the dialog window. A record must pass
 * InitDialogRecord before use and DestroyDialogRecord at the end. The dialog font and the base
 * units measured with it are shared by all dialogs and made on first request.
 */
#include "dialogs/dialog_record_least.h"

#include <cstring>

#include "base/memory.h"
#include "controls/control_framework.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "shell/application_record.h"
#include "shell/settings.h"

namespace {

const wchar_t kRecordProperty[] = L"qlvDialogRecord";
// Width in the low word, height in the high word; 0 means not measured yet.
uint32_t gBaseUnits = 0;

}  // namespace

int InitDialogRecord(DialogRecord* record, HWND window) {
    memset(record, 0, sizeof *record);
    record->window = window;
    record->focusOwner = record;
    record->pool = CreatePool(1, 256, 4000, 0);
    // On failure the property is not set, so GetDialogRecord does not find the unfinished record.
    if (!record->pool) return 0;
    if (window) SetPropW(window, kRecordProperty, record);
    return 1;
}

void DestroyDialogRecord(DialogRecord* record) {
    // The controls hear WM_DESTROY first, while the window property, device context and pool they
    // may need still exist.
    for (int32_t i = 0; i < record->controlCount; ++i) CallControlHandler(record, record->controls[i], WM_DESTROY, 0, 0);
    DestroyControlPopup(record);
    if (record->timerId && record->window) KillTimer(record->window, record->timerId);
    if (record->dc) ReleaseWindowDeviceContext(record->window, record->dc);
    if (record->window) RemovePropW(record->window, kRecordProperty);
    FreeMem(record->controls);
    DestroyPool(record->pool);
    memset(record, 0, sizeof *record);
}

int AddDialogRecordControl(DialogRecord* record, ControlRecord* control) {
    if (!control) return 0;
    // The capacity goes 16, 32, 64 and so on. Pointer and capacity change only once the larger
    // array exists.
    if (record->controlCount == record->controlCapacity) {
        const int32_t capacity = record->controlCapacity ? record->controlCapacity * 2 : 16;
        void* grown = ReallocMem(record->controls, uint32_t(capacity) * sizeof(ControlRecord*));
        if (!grown) return 0;
        record->controls = static_cast<ControlRecord**>(grown);
        record->controlCapacity = capacity;
    }
    record->controls[record->controlCount++] = control;
    return 1;
}

DialogRecord* GetDialogRecord(HWND window) {
    return window ? static_cast<DialogRecord*>(GetPropW(window, kRecordProperty)) : nullptr;
}

int FindControlIndex(DialogRecord* record, int controlId) {
    // Accepting null here lets SendDialogControlMessage pass on a failed lookup unchecked. If an
    // id occurs twice, the control added first is found.
    if (!record) return -1;
    for (int32_t i = 0; i < record->controlCount; ++i)
        if (int(record->controls[i]->id) == controlId) return i;
    return -1;
}

void SetDialogControlFocus(DialogRecord* record, ControlRecord* control) {
    if (record->window && GetFocus() != record->window) SetFocus(record->window);
    if (record->focusControl == control) return;
    ControlRecord* old = record->focusControl;
    // Set before the two messages, so a handler already sees the new control, and a nested call
    // for the same one returns early. A null control just takes the focus away.
    record->focusControl = control;
    if (old) CallControlHandler(record, old, WM_KILLFOCUS, 0, 0);
    if (control) CallControlHandler(record, control, WM_SETFOCUS, 0, 0);
}

LRESULT DefDialogHandler(DialogRecord* record, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The focus is kept in the record's focusOwner, which is the record itself after
        // InitDialogRecord.
        case kMsgWantFocus: SetDialogControlFocus(record->focusOwner ? record->focusOwner : record, control); return 1;
        case kMsgUnusedKey:
        case kMsgUnusedChar:
        // Unused keys are posted, so the dialog handles them after the current message has
        // finished; other messages are sent, and their result is returned.
        case kMsgUnusedSysChar: PostMessageW(record->window, message, wParam, lParam); return 0;
        default: return record->window ? SendMessageW(record->window, message, wParam, lParam) : 0;
    }
}

int IsTabbedDialogRecord(const DialogRecord* record) {
    return record && record->window && (GetWindowLongW(record->window, GWL_STYLE) & 0x2) ? 1 : 0;
}

int UsesAlternateBackground(HWND window) { return window && (GetWindowLongW(window, GWL_STYLE) & 0x2) ? 1 : 0; }

void CreateDialogFonts() {
    ApplicationRecord& app = App();
    if (app.dialogFont) return;
    app.dialogFontBold = GetSettingInt(SettingId(1012), SettingId(18350), 0) ? 1 : 0;
    FontDescriptor d = {};
    // 8 * 96 / 72 is 10.67, rounded up to 11.
    d.height = 11;  // 8 points on a 96-dpi screen
    d.style = uint16_t(app.dialogFontBold ? 7 : 4);
    d.spacing = d.width = 50;
    d.charset = DEFAULT_CHARSET;
    d.flags = 2;
    const wchar_t* face = app.lookMetrics.fontName[0] ? app.lookMetrics.fontName : L"Tahoma";
    // The descriptor was zeroed, so a name cut at 31 characters still ends in a zero.
    wcsncpy(d.faceName, face, 31);
    app.dialogFont = CreateFontForDescriptor(nullptr, d);
    DeviceContext* dc = GetWindowDeviceContext(nullptr);
    if (dc && app.dialogFont) {
        int32_t width = 0, height = 0;
        MeasureDialogBaseUnits(dc, app.dialogFont, &width, &height);
        // A width of 6 and a height of 13 give 0x000D0006.
        gBaseUnits = uint32_t(width & 0xFFFF) | (uint32_t(height & 0xFFFF) << 16);
    }
    if (dc) ReleaseWindowDeviceContext(nullptr, dc);
}

void FreeDialogFonts() {
    ApplicationRecord& app = App();
    if (app.dialogFont) DestroyFontObject(app.dialogFont);
    app.dialogFont = nullptr;
    // Cleared together with the font, so that the units are measured again with the next one.
    gBaseUnits = 0;
}

FontObject* GetDialogFont() {
    if (!App().dialogFont) CreateDialogFonts();
    return App().dialogFont;
}

uint32_t GetDialogBaseUnitsPacked() {
    if (!gBaseUnits) CreateDialogFonts();
    return gBaseUnits;
}

LRESULT SendDialogControlMessage(HWND dialog, int controlId, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRecord* record = GetDialogRecord(dialog);
    const int index = FindControlIndex(record, controlId);
    // Windowless controls are looked up first; a child window is asked only when the record has no
    // such id.
    if (index >= 0) return CallControlHandler(record, record->controls[index], message, wParam, lParam);
    HWND child = dialog ? GetDlgItem(dialog, controlId) : nullptr;
    return child ? SendMessageW(child, message, wParam, lParam) : 0;
}
