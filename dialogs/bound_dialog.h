// Bound dialogs: the engine fills the controls from the dialog's items,
// keeps option groups, spin buttons, lists and paper groups in step with
// the user, reads every control back with validation and messages when the
// dialog is confirmed, and tells the dialog's own procedure about the
// stages and the changes it asked for.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/dialog_item.h"

struct TabbedDialogRecord;

using BoundProc = LRESULT (*)(DialogItem* items, DialogItem* item, HWND window, UINT message, WPARAM wParam,
                              LPARAM lParam, uintptr_t userData);

struct BoundInstance {
    int32_t useCount;  // twice the uses in progress, plus 1 while an end is pending
    BoundInstance* next;
    DialogItem* items;
    int32_t itemCount;
    uint8_t ending;
    uint8_t valuesLive;
    HWND window;
    uintptr_t userData;
    int32_t modal;
    int32_t endCode;
    HINSTANCE instance;
    TabbedDialogRecord* pageTable;
    BoundProc procedure;
};

// Default texts of the reading errors.
constexpr uint32_t kTextBadNumber = 18096;
constexpr uint32_t kTextBadValueTitle = 18097;
constexpr uint32_t kTextNumberRange = 18100;
constexpr uint32_t kTextLongRange = 18101;
constexpr uint32_t kTextMeasureRange = 18102;
constexpr uint32_t kTextOtherPaper = 18088;

LRESULT DefaultBoundDialogProc(DialogItem* items, DialogItem* item, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam, uintptr_t userData);
int RunDialogTemplateEx(HINSTANCE instance, int templateId, HWND owner, BoundProc procedure, DialogItem* items,
                        int count, uintptr_t userData, HWND* finished, HWND* ownerOut);
int RunDialogTemplate(HINSTANCE instance, int templateId, HWND owner, BoundProc procedure, DialogItem* items,
                      int count, uintptr_t userData);
HWND CreateBoundDialog(HINSTANCE instance, int templateId, HWND parent, BoundProc procedure, DialogItem* items,
                       int count, uintptr_t userData, TabbedDialogRecord* pageTable);
// A new instance at the end of the list (for runs of the engine's callers).
BoundInstance* AddBoundDialogInstance(HINSTANCE instance, BoundProc procedure, DialogItem* items, int count,
                                      uintptr_t userData, TabbedDialogRecord* pageTable, int modal);
int EndBoundDialog(HWND window, int code);
// Drops an instance whose window was never made.
void DropBoundInstance(BoundInstance* instance);
void ExchangeDialogItems(HWND window, int all);
int ReadBoundControls(HWND window, DialogItem* item, int messages);
int ReadAllBoundItems(HWND window, int messages);
int ValidateBoundDialog(HWND window);
int CheckValueRange(HWND window, int controlId, uint32_t textId, uint32_t titleId, int32_t minimum, int32_t maximum,
                    int32_t value, int32_t divisor, int decimals, uint32_t flags, int messages);
int ReadComboNumber(HWND window, DialogItem* item);
void SetBoundItemLong(DialogItem* item, int32_t value);
int32_t GetBoundItemLong(const DialogItem* item);
BoundInstance* FindBoundInstance(HWND window);
HWND FindActiveModalDialogWindow();
void CenterWindow(HWND window);
DialogItem* FindBoundItem(DialogItem* items, int count, int controlId);
LRESULT BoundDialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The number of bound instances alive (tests check that none is left).
int CountBoundInstances();
