#include "dialogs/dialog_list_controls_least.h"

#include "controls/control_framework.h"
#include "dialogs/dialog_record.h"

ControlRecord* CreateListControlStandIn(DialogRecord* record, const wchar_t*, const RECT* rect, uint32_t id,
                                        uint32_t style, int32_t) {
    // A text static without text draws nothing; the state bits stay so the
    // engine's enabling and hiding work on it.
    return CreateWindowlessControl(record, L"", rect, id, style & (kStyleVisible | kStyleDisabled), kControlStatic,
                                   nullptr, DefDialogHandler);
}
