// What the foundation's unit helpers touch of a dialog and its items,
// until the dialog framework is built: items, and control rectangles of a
// dialog window in its client coordinates.
#pragma once
#include <windows.h>

#include <cstdint>

// Item flags: the two undetermined bits are set together and the first is
// the one tested; the value-set bit marks a stored value.
constexpr uint32_t kItemUndetermined = 0x10000000;
constexpr uint32_t kItemUndeterminedToo = 0x20000000;
constexpr uint32_t kItemValueSet = 0x04000000;
// Items of this kind hold values one above their packed bit field.
constexpr uint16_t kItemKindOneBased = 4;

struct DialogItem {
    uint16_t kind;
    uint32_t flags;
    uint16_t value;
    uint16_t secondValue;
};

// The control's rectangle in the dialog's client coordinates; 0 without
// such a control.
int GetDialogControlRect(HWND dialog, int controlId, RECT* out);
// Repaints the control, or the given rectangle (dialog coordinates) of it.
void InvalidateDialogControl(HWND dialog, int controlId, const RECT* rect);
