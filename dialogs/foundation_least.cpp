/*
 * Finds a dialog's control by id to report its rectangle or repaint it, converting between
 * coordinate systems.
 */
#include "dialogs/foundation_least.h"

int GetDialogControlRect(HWND dialog, int controlId, RECT* out) {
    HWND control = GetDlgItem(dialog, controlId);
    if (!control || !GetWindowRect(control, out)) return 0;
    // A rectangle is two points, so one call maps both corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(out), 2);
    return 1;
}

void InvalidateDialogControl(HWND dialog, int controlId, const RECT* rect) {
    HWND control = GetDlgItem(dialog, controlId);
    if (!control) return;
    if (!rect) {
        InvalidateRect(control, nullptr, TRUE);
        return;
    }
    RECT inControl = *rect;
    MapWindowPoints(dialog, control, reinterpret_cast<POINT*>(&inControl), 2);
    InvalidateRect(control, &inControl, TRUE);
}
