// The windowless spin button that dialogs attach to number fields: a press
// steps at once and then every 150 ms while the pointer stays on it; each
// step is a WM_COMMAND (id, 1 up or 2 down) to its second handler.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"

constexpr UINT kSpinRepeatMs = 150;

struct SpinRecord : ControlRecord {
    uint32_t flags;
    uint32_t state;  // 1 enabled, 2 hover up, 4 hover down, 8 pressed inside, 0x10 the upper half pressed
};

ControlRecord* CreateSpinControl(DialogRecord* record, const RECT* rect, uint32_t id, uint32_t style, uint32_t flags,
                                 ControlHandler secondHandler);
LRESULT SpinHandleMessage(DialogRecord* record, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam);
// True while a spin is held down.
bool IsSpinPressed();
