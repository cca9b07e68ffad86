// The least of the dialog framework that the window controls need until the
// framework is built: the record of a window that hosts windowless
// controls, its default notify function, the dialog font and base units,
// and sending a message to a control of a dialog by id.
#pragma once
#include <windows.h>

#include <cstdint>

struct MemPool;
struct DeviceContext;
struct ControlRecord;
struct FontObject;

struct DialogRecord {
    HWND window;
    MemPool* pool;
    DeviceContext* dc;  // null until GetDialogDC creates it
    int32_t nesting;    // handler nesting count
    ControlRecord* captureControl;
    ControlRecord* timerControl;
    DialogRecord* focusOwner;  // the record whose control table holds the entry
    UINT_PTR timerId;
    HWND popupWindow;  // the record's drop-down list window
    int32_t listHeaderFlag;
    // The control table of this least: the windowless controls in creation
    // order, and the one with the keyboard focus.
    ControlRecord** controls;
    int32_t controlCount;
    int32_t controlCapacity;
    ControlRecord* focusControl;
};

// Sets up a record for a window: its own pool and an empty control table.
int InitDialogRecord(DialogRecord* record, HWND window);
// Sends message 2 (wParam 0) to every control, destroys the popup window,
// frees the pool and forgets the window's record.
void DestroyDialogRecord(DialogRecord* record);
// Adds a control to the table; 0 when memory is short.
int AddDialogRecordControl(DialogRecord* record, ControlRecord* control);
// The record kept for a dialog window, or null.
DialogRecord* GetDialogRecord(HWND window);
// Index of the control with the id in the table, or -1.
int FindControlIndex(DialogRecord* record, int controlId);
// Moves the keyboard focus to a windowless control (8 to the old one, 7 to
// the new one); the window takes the system focus.
void SetDialogControlFocus(DialogRecord* record, ControlRecord* control);

// The notify function of windowless controls: 1285 moves the focus to the
// control; 1287-1289 are posted to the dialog window; every other message
// is sent to the dialog window and its answer returned.
LRESULT DefDialogHandler(DialogRecord* record, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the record's window has style bit 0x2 (a tabbed dialog frame or page).
int IsTabbedDialogRecord(const DialogRecord* record);
int UsesAlternateBackground(HWND window);

// The dialog font of the application record, made on first use from the
// face name of the look's metrics (8 points, bold with setting 18350).
FontObject* GetDialogFont();
void CreateDialogFonts();
void FreeDialogFonts();
// Width in the low word, height in the high word.
// (Named apart from the system function of the same name.)
uint32_t GetDialogBaseUnitsPacked();

// The control's answer, or 0 when the dialog has no control with that id;
// windowed controls are children with that id.
LRESULT SendDialogControlMessage(HWND dialog, int controlId, UINT message, WPARAM wParam, LPARAM lParam);
