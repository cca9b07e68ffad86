/*
 * Connects the drawing module's child windows to the dialog framework by writing functions into
 * one shared service record. The local helpers turn a dialog window and a control id into the
 * record and slot index that the framework works with; the remaining entries are framework
 * functions used directly. Installation has to come before a child window calls one of these
 * services.
 */
#include "dialogs/drawing_control_services.h"

#include "controls/ui_bitmaps.h"
#include "controls/dialog_record.h"
#include "drawing/forms/child_window_services.h"

namespace {

int IsTabbedDialogOf(HWND window) {
    // Only dialog windows are sure to keep a record in that slot.
    if (!IsDialogWindow(window)) return 0;
    DialogRecord* record = GetDialogRecord(window);
    if (!record) return 0;
    const int tabbed = IsTabbedDialogRecord(record) ? 1 : 0;
    ReleaseDialogRecord(record);
    return tabbed;
}

// The id must already have a slot in the dialog's record, because the new window is put into that
// slot; for an unknown id nothing is created and the result is null.
HWND CreateInDialogSlot(HWND dialog, int id, const wchar_t* className, const wchar_t* name, uint32_t style, int x,
                        int y, int width, int height, HINSTANCE instance) {
    DialogRecord* record = GetDialogRecord(dialog);
    if (!record) return nullptr;
    const int slot = FindControlIndex(record, id);
    const int made = slot >= 0 && CreateWindowedControl(record, className, name, style, x, y, width, height, id,
                                                        instance, slot);
    ReleaseDialogRecord(record);
    return made ? GetDialogControlWindow(dialog, id) : nullptr;
}

// An id without a slot leaves the focus where it is.
void MoveFocusTo(HWND dialog, int id) {
    DialogRecord* record = GetDialogRecord(dialog);
    if (!record) return;
    const int slot = FindControlIndex(record, id);
    if (slot >= 0) MoveDialogFocus(record, slot);
    ReleaseDialogRecord(record);
}

int ToggleOffscreen(int begin, DeviceContext** dc, RECT* rect) {
    return ToggleOffscreenDrawing(begin, 0, 0, dc, rect);
}

}  // namespace

void InstallDrawingControlServices() {
    ChildWindowServices& s = GetChildWindowServices();
    s.isTabbedDialog = IsTabbedDialogOf;
    s.createDialogControlWindow = CreateInDialogSlot;
    s.moveDialogFocus = MoveFocusTo;
    s.enableDialogControl = EnableDialogControl;
    s.focusDialogControl = FocusDialogControl;
    s.getFocusedControlId = GetFocusedControlId;
    s.getDialogControlRect = GetDialogControlRect;
    s.getDialogControlStyle = GetDialogControlStyle;
    s.toggleOffscreenDrawing = ToggleOffscreen;
}
