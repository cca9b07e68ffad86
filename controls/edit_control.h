// The edit field: single-line or multi-line text entry with word wrap, a
// vertical scroll bar shown when the text needs it, selection, a caret,
// password display, case conversion, a digits-only filter, a length limit,
// one level of undo, the clipboard and a context menu; a window of class
// DVEDIT or a windowless control of kind 5.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/control_framework.h"

struct ScrollBarRecord;

// Style bits.
constexpr uint32_t kEditHScroll = 0x4;
constexpr uint32_t kEditVScroll = 0x8;
constexpr uint32_t kEditMultiLine = 0x20;
constexpr uint32_t kEditWantReturn = 0x40;
constexpr uint32_t kEditNoSelectAll = 0x80;
constexpr uint32_t kEditReadOnly = 0x100;
constexpr uint32_t kEditLowerCase = 0x200;
constexpr uint32_t kEditUpperCase = 0x400;
constexpr uint32_t kEditPassword = 0x1000;
constexpr uint32_t kEditSpin = 0x2000;
constexpr uint32_t kEditFixedBuffer = 0x4000;
constexpr uint32_t kEditUndoToggles = 0x8000;

// State bits.
enum EditState : uint16_t {
    kEditDragging = 0x1,
    kEditCaretShown = 0x2,
    kEditFocusClickAnchor = 0x4,
    kEditFocusByClick = 0x8,
    kEditCustomBack = 0x10,
    kEditCustomText = 0x20,
    kEditCustomSelBack = 0x40,
    kEditCustomSelText = 0x80,
    kEditLineEndAffinity = 0x100,
    kEditAtLineEnd = 0x200,
    kEditHBarShown = 0x400,
    kEditVBarShown = 0x800,
    kEditScrolledByBar = 0x1000,
    kEditCaretInside = 0x2000,
    kEditComboPart = 0x4000,
};

// Most characters and lines a text may hold.
constexpr int32_t kEditMaxLength = 65535;
constexpr UINT_PTR kEditDragTimer = 28674;

// The edit's messages.
enum EditMessage : UINT {
    kEmSetColour = 1153,
    kEmSetSelection = 1154,
    kEmSetLimit = 1155,
    kEmCanUndo = 1156,
    kEmSetFilter = 1157,
    kEmDropUndo = 1158,
    kEmGetLine = 1159,
    kEmGetLineCount = 1160,
    kEmGetModified = 1161,
    kEmGetTextArea = 1162,
    kEmGetSelection = 1163,
    kEmLineOfOffset = 1164,
    kEmLineStart = 1165,
    kEmReplaceSelection = 1169,
    kEmSetModified = 1170,
    kEmUndo = 1171,
    kEmNotifyChange = 1172,
    kEmSetStyle = 1173,
    kEmSetNumberFilter = 1174,
};

// Notification codes of WM_COMMAND.
enum EditNotification : uint32_t {
    kEnFocus = 0,
    kEnKillFocus = 1,
    kEnRefused = 2,
    kEnChanged = 3,
    kEnSelection = 4,
    kEnForcedChange = 5,
};

using EditCharFilter = LRESULT (*)(HWND container, uint32_t id, UINT message, WPARAM wParam, LPARAM lParam);
using EditWordBreak = const wchar_t* (*)(const wchar_t* text, int32_t start, int32_t length);

struct EditUndoSnapshot {
    int32_t horizontalOffset, firstVisibleLine;
    uint16_t limit;
    int32_t length, lineCount, anchor, selectionLength;
    uint8_t closed;
    uint8_t kind;
    wchar_t text[1];  // length + 1 units
};

struct EditRecord : ControlRecord {
    RECT textArea;
    uint32_t hasFocus;
    FontObject* font;
    int32_t dragAnchor;
    wchar_t* text;
    WPARAM lastMouseWParam;
    LPARAM lastMouseLParam;
    int32_t dragTimerRunning;
    COLORREF textColour, backColour, selectionBack, selectionText;
    int32_t horizontalOffset;
    int32_t firstVisibleLine;
    uint16_t limit;
    int32_t length;
    int32_t lineCount;
    int32_t anchor;
    int32_t selectionLength;
    EditUndoSnapshot* undo;
    uint32_t modified;
    uint16_t state;
    int32_t averageWidth, lineHeight, ascent;
    int32_t textWidth, textHeight;
    int32_t caretX, caretY;
    EditCharFilter filter;
    int32_t* lines;
    int32_t lineCapacity;
    EditWordBreak wordBreak;
    int32_t horizontalExtent;
    ScrollBarRecord* hBar;
    ScrollBarRecord* vBar;
    int32_t lastHPosition, lastVPosition;
    int32_t lastHMaximum, lastVMaximum;
    uint32_t numberFilter;
    uint16_t comboFlags;
    int32_t capacity;  // characters the text block holds, terminator included
};

int RegisterEditClass(HINSTANCE instance);
LRESULT CALLBACK EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ControlRecord* CreateEditControl(DialogRecord* container, const wchar_t* text, const RECT* rect, uint32_t id,
                                 uint32_t style, ControlRecord* owner, ControlHandler notify);
LRESULT EditHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                          LPARAM lParam);
LRESULT EditScrollBarNotify(DialogRecord* container, ControlRecord* bar, UINT message, WPARAM wParam, LPARAM lParam);
void InvalidateDialogRect(HWND window, const RECT* rect, BOOL erase);
const wchar_t* NextWordStart(const wchar_t* text, int32_t start, int32_t end);
int32_t WordExtent(const wchar_t* text, int32_t length, int32_t offset, int forward, int skip);
