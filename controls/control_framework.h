// What every control class shares: the record header, the two routes into
// a class handler (a window of the class, or a windowless control of a
// dialog record), the container services (capture, the one timer, the
// lazily made device context, invalidation), class registration and the
// labels with mnemonic marks.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/dialog_record.h"

struct DeviceContext;
struct PenObject;
struct FontObject;

enum ControlKind : uint32_t {
    kControlButton = 2,
    kControlComboBox = 3,
    kControlListBox = 4,
    kControlEdit = 5,
    kControlGroupBox = 6,
    kControlStatic = 7,
    kControlScrollBar = 8,
    kControlListHeader = 9,
    kControlSpin = 10,
};

constexpr uint32_t kControlDisabled = 0x08000000;
constexpr uint32_t kControlVisible = 0x10000000;

// Own messages shared by the classes.
enum ControlMessage : UINT {
    kMsgKey = 1125,
    kMsgSetFont = 1133,
    kMsgGetFont = 1134,
    kMsgOwnerDraw = 1143,
    kMsgOwnerMeasure = 1144,
    kMsgPaintRegion = 1152,
    kMsgWantFocus = 1285,
    kMsgWantSize = 1286,
    kMsgUnusedKey = 1287,
    kMsgUnusedChar = 1288,
    kMsgUnusedSysChar = 1289,
    kMsgMove = 1290,
    kMsgRangeEmptied = 1291,
};

using ControlHandler = LRESULT (*)(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                                   LPARAM lParam);

struct ControlRecord {
    uint32_t kind;
    uint32_t id;
    int32_t left, top, right, bottom;  // in the container's client area
    uint32_t style;
    ControlRecord* owner;  // the compound control this one is part of
    ControlHandler handler;
    ControlHandler notify;
};

// Fills the header every control record starts with.
void SetControlHeader(ControlRecord* control, uint32_t kind, uint32_t id, const RECT* rect, uint32_t style,
                      ControlRecord* owner, ControlHandler handler, ControlHandler notify);

// The private record of a control window, in the window's extra word.
struct ControlWindowRecord {
    ControlRecord* control;
    DialogRecord container;
};

// The create operation of a class: (container, text, rectangle, id, style,
// owner, notify) -> record or null.
using ControlCreator = ControlRecord* (*)(DialogRecord* container, const wchar_t* text, const RECT* rect,
                                           uint32_t id, uint32_t style, ControlRecord* owner, ControlHandler notify);

ControlRecord* CreateWindowlessControl(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                       uint32_t style, uint32_t kind, ControlRecord* owner, ControlHandler notify);
LRESULT CallControlHandler(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                           LPARAM lParam);
LRESULT CallControlSecondHandler(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                                 LPARAM lParam);
HWND SetControlCapture(DialogRecord* container, ControlRecord* control);
void ReleaseControlCapture(DialogRecord* container);
int SetControlTimer(DialogRecord* container, ControlRecord* control, UINT_PTR timerId, UINT interval);
int KillControlTimer(DialogRecord* container, ControlRecord* control, UINT_PTR timerId);
DeviceContext* GetDialogDC(DialogRecord* container);
int SetControlEnabled(DialogRecord* container, ControlRecord* control, int enable);
int SetControlRect(DialogRecord* container, ControlRecord* control, const RECT* rect);
int DestroyControlPopup(DialogRecord* container);
LRESULT WindowedControlNotify(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                              LPARAM lParam);
// Invalidates a control rectangle of the container's window.
void InvalidateControlRect(DialogRecord* container, const RECT* rect, BOOL erase);
void InvalidateControl(DialogRecord* container, ControlRecord* control, BOOL erase);
RECT ControlRect(const ControlRecord* control);
inline bool IsControlDisabled(const ControlRecord* control) { return (control->style & kControlDisabled) != 0; }

// Every class handler runs inside one scope: it counts the nesting and
// releases the container's device context when the outermost call ends.
class ControlHandlerScope {
public:
    explicit ControlHandlerScope(DialogRecord* container);
    ~ControlHandlerScope();
    ControlHandlerScope(const ControlHandlerScope&) = delete;
    ControlHandlerScope& operator=(const ControlHandlerScope&) = delete;

private:
    DialogRecord* container;
};

// The windowed route shared by the classes: WM_CREATE makes the pool, the
// window record and the control (text read with at most textCapacity
// characters), WM_DESTROY frees them, WM_PAINT paints through the handler;
// `passes` says which other messages go to the handler.
struct ControlClassRoute {
    ControlCreator create;
    int textCapacity;
    bool (*passes)(UINT message);
    bool enableSetsBit;  // WM_ENABLE sets the disabled bit (buttons, scroll bars)
};
LRESULT RunControlWindow(const ControlClassRoute& route, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The focus coming and going, the pointer moving, the left button and the
// keys the dialog routes: every control that takes input passes them to its
// handler.
bool IsInputMessage(UINT message);
ControlWindowRecord* GetControlWindowRecord(HWND window);

// Registration of the classes (1 when RegisterClass succeeds).
int RegisterButtonClass(HINSTANCE instance);
int RegisterScrollBarClass(HINSTANCE instance);
int RegisterStaticClass(HINSTANCE instance);
int RegisterEditClass(HINSTANCE instance);
void UnregisterButtonClass(HINSTANCE instance);
void UnregisterComboBoxClasses(HINSTANCE instance);
// The instance kept by RegisterStaticClass for icon statics.
HINSTANCE GetStaticIconInstance();

// Labels with mnemonic marks ("&x" underlines x, "&&" is one "&").
int MeasureMnemonicText(DeviceContext* dc, const wchar_t* text, int32_t length, SIZE* size);
void DrawMnemonicText(DeviceContext* dc, int32_t x, int32_t y, uint16_t options, const RECT* clip,
                      const wchar_t* text, int32_t length, PenObject* pen);
int MeasureDialogBaseUnits(DeviceContext* dc, FontObject* font, int32_t* averageWidth, int32_t* height);

// Mouse positions of lParam, signed.
inline int32_t PointX(LPARAM lParam) { return int16_t(LOWORD(lParam)); }
inline int32_t PointY(LPARAM lParam) { return int16_t(HIWORD(lParam)); }

// A notification of WM_COMMAND (273) with the id and code to the notify function.
LRESULT NotifyControlCommand(DialogRecord* container, ControlRecord* control, uint32_t code, LPARAM lParam = 0);
