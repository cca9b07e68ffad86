/*
 * Keeps at most one push button drawn pressed while the popup it opened is showing. A click is
 * noted first, HoldClickedButtonForPopup then turns that note into the held button, and
 * ResetPressedButton undoes it. Both look the button up anew by window and id, so no record
 * pointer outlives a call.
 */
#include "controls/button_popup_hold.h"

#include "controls/button.h"
#include "controls/control_framework.h"
#include "controls/dialog_record.h"

namespace {

struct ButtonRef {
    HWND container;
    int32_t id;
};
ButtonRef gLastClick = {nullptr, 0};
ButtonRef gHeld = {nullptr, 0};

// The button's record with its dialog record locked; release the record.
ButtonRecord* FindButton(const ButtonRef& ref, DialogRecord** record) {
    *record = nullptr;
    if (!ref.container || !IsWindow(ref.container)) return nullptr;
    *record = GetDialogRecord(ref.container);
    if (!*record) return nullptr;
    const int i = FindControlIndex(*record, ref.id);
    if (i < 0 || (*record)->controls[i].kind != kSlotButton) return nullptr;
    return static_cast<ButtonRecord*>((*record)->controls[i].handler);
}

}  // namespace

void NoteButtonClicked(HWND container, int32_t id) { gLastClick = ButtonRef{container, id}; }

int HoldClickedButtonForPopup() {
    ResetPressedButton();
    DialogRecord* record = nullptr;
    ButtonRecord* b = FindButton(gLastClick, &record);
    if (b) {
        gHeld = gLastClick;
        b->state |= kButtonShownPressed;
        InvalidateControl(record, b, FALSE);
    }
    // FindButton can lock the record and still find no button, so the release depends on the
    // record and not on b.
    if (record) ReleaseDialogRecord(record);
    return b ? 1 : 0;
}

int IsButtonHeldForPopup() { return gHeld.container ? 1 : 0; }

void ResetPressedButton() {
    if (!gHeld.container) return;
    const ButtonRef held = gHeld;
    // Cleared before the lookup, so the button is forgotten even when its window or control is
    // gone.
    gHeld = ButtonRef{nullptr, 0};
    DialogRecord* record = nullptr;
    ButtonRecord* b = FindButton(held, &record);
    // A button the mouse holds down again keeps its look.
    if (b && !(b->state & kButtonHeld)) {
        b->state &= ~kButtonShownPressed;
        InvalidateControl(record, b, FALSE);
    }
    if (record) ReleaseDialogRecord(record);
}
