// The layout options dialog: nineteen of the document's layout option
// bits as check boxes, written back when the user confirms.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct Document;

constexpr int kLayoutOptionsTemplate = 11094;
constexpr int kLayoutOptionBoxes = 19;
// The caller's result when the options were changed.
constexpr uint32_t kLayoutOptionsChanged = 0x10000000;

struct LayoutOptionBox {
    int32_t controlId;
    uint32_t bit;
    bool inverted;  // ticked when the bit is clear
};
extern const LayoutOptionBox kLayoutOptionBoxTable[kLayoutOptionBoxes];
// Every bit that a box shows.
uint32_t ShownLayoutOptionBits();

class LayoutOptionsDialog : public DialogBase {
public:
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;

    TriStateCheckControl boxes[kLayoutOptionBoxes];
    Document* doc = nullptr;
    uint32_t* result = nullptr;
};

// kLayoutOptionsChanged when the options were changed, else 0.
uint32_t RunLayoutOptionsDialog(HWND parent, Document* doc);
