// The dialog engine: every dialog, tabbed page and tool-strip window is a
// window of the class "DVDIALOG" built from a window template, owning one
// DialogRecord with its controls (windowed children or windowless control
// records), the focus state and the lifetime bookkeeping.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/dialog_fonts.h"

struct MemPool;
struct DeviceContext;
struct ControlRecord;
struct WindowTemplate;

constexpr wchar_t kDialogClassName[] = L"DVDIALOG";

// Window extra words: the window object, then the dialog record.
constexpr int kWindowObjectSlot = 0;
constexpr int kDialogRecordSlot = int(sizeof(LONG_PTR));
constexpr int kDialogWindowExtra = 2 * int(sizeof(LONG_PTR));

// Dialog window style bits of the class's own low word.
constexpr uint32_t kDialogNoBackground = 0x0001;
constexpr uint32_t kDialogPage = 0x0002;
constexpr uint32_t kDialogTabbedFrame = 0x0004;

// Control style bits the engine reads.
constexpr uint32_t kStyleTabStop = 0x00010000;
constexpr uint32_t kStyleGroup = 0x00020000;
constexpr uint32_t kStyleDisabled = 0x08000000;
constexpr uint32_t kStyleVisible = 0x10000000;

// Record flags.
constexpr uint32_t kRecordHasFocus = 0x2;
constexpr uint32_t kRecordControlFocused = 0x4;
constexpr uint32_t kRecordMouseToProcFirst = 0x400;

// Control kinds of the slots.
enum DialogControlKind : int32_t {
    kSlotWindowed = 1,
    kSlotButton = 2,
    kSlotCombo = 3,
    kSlotList = 4,
    kSlotEdit = 5,
    kSlotFrame = 6,
    kSlotStatic = 7,
    kSlotScrollBar = 8,
    kSlotListHeader = 9,
    kSlotSpin = 10,
    kSlotRichText = 11,
    kSlotForeign = 12,
};

// Private messages of dialogs and their controls.
enum DialogMessage : UINT {
    kMsgControlDestroy = 2,
    kMsgControlSetFocus = 7,
    kMsgControlKillFocus = 8,
    kMsgControlEnable = 10,
    kMsgControlPaint = 15,
    kMsgControlTimer = 275,
    kMsgKeyNotTaken = 1125,
    kMsgHelp = 1128,
    kMsgDisabledClick = 1135,
    kMsgBoundEnding = 1140,
    kMsgControlsFilled = 1141,
    kMsgDrawItem = 1143,
    kMsgMeasureItem = 1144,
    kMsgMayAcceptPage = 1145,
    kMsgPageLeft = 1146,
    kMsgPageShown = 1147,
    kMsgBoundQuery = 1150,
    kMsgFocusControl = 1285,
    kMsgUnusedKeyUp = 1287,
    kMsgMnemonic = 1288,
    kMsgSysMnemonic = 1289,
    kMsgNewRect = 1290,
    kMsgNotify = 1307,
    kMsgMayLeavePage = 1332,
    kMsgShowPage = 1333,
    kMsgGetCheck = 1279,
    kMsgSetCheck = 1280,
    kMsgSetDefault = 1281,
};

using DialogProc = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct DialogControlEntry {
    HWND window;  // the child of a windowed control
    int32_t kind;
    int32_t id;
    int32_t isPushButton;
    RECT rect;  // dialog client pixels, right and bottom exclusive
    uint32_t style;
    ControlRecord* handler;  // a windowless control's record
};

struct DialogRecord {
    HWND window;
    MemPool* pool;
    DeviceContext* dc;  // made on first use by GetDialogDC
    int32_t nesting;    // the control layer's handler nesting count
    ControlRecord* captureControl;
    ControlRecord* timerControl;
    DialogRecord* focusOwner;  // the record whose controls message 1285 addresses
    UINT_PTR timerId;          // the timer of timerControl
    HWND popupWindow;          // destroyed together with the controls (a drop-down list)
    uint32_t flags;
    int32_t focused;  // windowless control holding the keyboard focus, -1 none
    int32_t count;
    int32_t current;  // position in the tab order
    int32_t groupFirst, groupLast;
    int32_t defaultButton;
    int32_t lockCount;
    int32_t destroyed;
    RECT clientRect;
    void* strip;  // the strip record of a tool-strip window
    DialogControlEntry* controls;
    int32_t noShow;
    DialogProc procedure;
    int32_t hasListHeader;
};

// --------------------------------------------------------------- records

DialogRecord* CreateDialogRecord(HWND window, int count, DialogProc procedure);
// The window's record, locked; release it with ReleaseDialogRecord.
DialogRecord* GetDialogRecord(HWND window);
int LockDialogRecord(DialogRecord* record);
int ReleaseDialogRecord(DialogRecord* record);
int SetDialogControlCount(DialogRecord* record, int count);
void DestroyDialogControls(DialogRecord* record);
// For windows that host controls without being dialogs (tests, strips):
// the record goes into the window's record slot; DestroyHostDialogRecord
// ends the controls and frees it.
DialogRecord* CreateHostDialogRecord(HWND window);
void DestroyHostDialogRecord(DialogRecord* record);
LRESULT CallDialogProc(DialogRecord* record, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefDialogHandler(DialogRecord* record, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam);
int IsTabbedDialogRecord(const DialogRecord* record);
int IsTabbedFrameRecord(const DialogRecord* record);
int IsTabbedDialogWindow(HWND window);
int IsTabbedFrameWindow(HWND window);
int IsDialogWindow(HWND window);

// ---------------------------------------------------- windows and modal runs

int ShowModalDialog(HINSTANCE instance, int templateId, HWND owner, DialogProc procedure);
int ShowModalDialogEx(HINSTANCE instance, int templateId, HWND owner, DialogProc procedure, HWND* finished,
                      HWND* ownerOut);
int RunModalDialog(HINSTANCE instance, const WindowTemplate* t, HWND owner, DialogProc procedure, HWND* finished,
                   HWND* ownerOut);
void EndModalDialog(HWND window, int code);
HWND CreateDialogById(HINSTANCE instance, int templateId, HWND parent, DialogProc procedure);
HWND CreatePageDialogById(HINSTANCE instance, int templateId, HWND parent, DialogProc procedure);
HWND CreateDialogWindow(HINSTANCE instance, const WindowTemplate* t, HWND owner, DialogProc procedure, bool page);
LRESULT CALLBACK DialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int HandleDialogMessage(DialogRecord* record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// WM_PAINT of a window of dialog controls: begins painting and lets the
// controls paint. Null when the window gave no context; otherwise the
// caller paints what else it shows and ends with EndPaintDC.
DeviceContext* BeginDialogPaint(DialogRecord* record, HWND window, PAINTSTRUCT* ps, LPARAM lParam, LRESULT* result);
void ResizeDialog(HWND window, int width, int height, int centre);
void PaintDialog(DialogRecord* record, DeviceContext* dc);
void DrawDoubleFrame(DeviceContext* dc, int left, int top, int right, int bottom);
void PaintTabScrollArrow(const DRAWITEMSTRUCT* item);

// ------------------------------------------------ controls and access by id

int AddTemplateControl(HWND dialog, const WindowTemplate* t, uint32_t* offset, DialogRecord* record, int slot,
                       HINSTANCE instance);
int AddDialogControl(DialogRecord* record, const wchar_t* className, const wchar_t* text, uint32_t style, int x, int y,
                     int width, int height, uintptr_t extra, int id, HINSTANCE instance, int slot, int stripFlag);
int CreateWindowedControl(DialogRecord* record, const wchar_t* className, const wchar_t* text, uint32_t style, int x,
                          int y, int width, int height, int id, HINSTANCE instance, int slot);
void ClearControlSlot(DialogRecord* record, int i);
int FindControlIndex(DialogRecord* record, int id);
LRESULT DispatchToControl(DialogRecord* record, int i, UINT message, WPARAM wParam, LPARAM lParam);
void GetControlRectByIndex(DialogRecord* record, int i, RECT* out);
// Where a click reaches the control of the slot, in the dialog's client area.
RECT ControlHitRect(const DialogRecord* record, int i);
void SetControlRectByIndex(DialogRecord* record, int i, const RECT* rect);
int OffsetDialogControls(DialogRecord* record, int dx, int dy);

LRESULT SendDialogControlMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND InvalidateDialogControl(HWND dialog, int id, const RECT* rect);
int EnableDialogControl(HWND dialog, int id, int enable);
int ShowDialogControl(HWND dialog, int id, int show);
int IsDialogControlEnabled(HWND dialog, int id);
int IsDialogControlVisible(HWND dialog, int id);
int GetDialogControlRect(HWND dialog, int id, RECT* out);
HWND GetDialogControlWindow(HWND dialog, int id);
uint32_t GetDialogControlStyle(HWND dialog, int id);
void SetDialogControlStyle(HWND dialog, int id, uint32_t style);
int GetDialogControlKind(HWND dialog, int id);
int SetDialogControlRect(HWND dialog, int id, const RECT* rect);
int FocusDialogControl(HWND dialog, int id);
int GetFocusedControlId(HWND dialog);
void SetDialogCheck(HWND dialog, int id, int state);
void SetRadioGroup(HWND dialog, int firstId, int lastId, int selectedId);
LRESULT SetComboDropHeight(HWND dialog, int id, int minimum, int maximum);

// ------------------------------------------------------ focus and keyboard

void MoveDialogFocus(DialogRecord* record, int i);
int SetFocusToControl(DialogRecord* record, int i);
void LoseControlFocus(DialogRecord* record);
int FocusInGroup(DialogRecord* record, int i);
int NextTabStop(DialogRecord* record, int skipPushButtons);
int PreviousTabStop(DialogRecord* record);
void MoveInGroup(DialogRecord* record, int step);
void MakeCurrentById(DialogRecord* record, int id);
int HandleDialogKey(HWND window, DialogRecord* record, uint32_t key, UINT message);
int HandleMnemonic(DialogRecord* record, wchar_t upper);
void SwitchDialogPage(DialogRecord* record, uint32_t key);
