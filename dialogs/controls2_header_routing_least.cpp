/*
 * Filters mouse messages, picks one target control and hands the message to its handler. When the
 * filter, a null record or the hit test leaves no target, it returns false and `answer` stays
 * untouched.
 */
#include "dialogs/controls2_header_routing_least.h"

#include "controls/control_framework.h"
#include "dialogs/dialog_record_least.h"

bool RouteDialogHeaderMessage(DialogRecord* record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    switch (message) {
        case WM_SETCURSOR:
        case WM_NCHITTEST:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK: break;
        default: return false;
    }
    if (!record) return false;
    ControlRecord* target = record->captureControl;
    if (!target) {
        POINT p;
        // WM_SETCURSOR carries no point in lParam, so the cursor's position is asked for instead.
        if (message == WM_SETCURSOR)
            GetCursorPos(&p);
        else
            p = {PointX(lParam), PointY(lParam)};
        if (record->window) ScreenToClient(record->window, &p);
        // The first match in control order wins.
        for (int32_t i = 0; i < record->controlCount && !target; ++i) {
            ControlRecord* c = record->controls[i];
            RECT r = ControlRect(c);
            if (c->kind == kControlListHeader && !IsControlDisabled(c) && PtInRect(&r, p)) target = c;
        }
    }
    if (!target) return false;
    *answer = CallControlHandler(record, target, message, wParam, lParam);
    return true;
}
