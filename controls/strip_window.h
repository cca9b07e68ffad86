// Tool-strip windows: a strip is a child of the main frame, docked at one
// edge of its client area, or it floats in a small popup of the same class
// with a caption row and a close box. The window hosts the strip's controls
// as windowless controls of a dialog record whose strip field points at the
// StripRecord below; the strip is dragged by its background or caption to
// any edge or out into a floating window.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/tool_strip_definitions.h"

#include "controls/dialog_record.h"

constexpr wchar_t kStripClassName[] = L"DVCTLSTRIP";
constexpr int kMaxStrips = 30;

// The frame's relayout message: dock the strips and size the MDI client.
constexpr UINT kMessageStripRelayout = 1132;
// Notifications a strip sends its owner with WM_COMMAND (strip id, code).
constexpr int kStripNotifyFocus = 2;   // a double click on the background
constexpr int kStripNotifyClosed = 3;  // the close box of a floating strip
constexpr int kStripNotifyMoved = 4;   // dock side or floating place changed

// StripRecord flags.
constexpr uint16_t kStripVisible = 0x2;
constexpr uint16_t kStripDragStarted = 0x4;
constexpr uint16_t kStripClosePressed = 0x8;
constexpr uint16_t kStripSideChanging = 0x20;
constexpr uint16_t kStripKeepFocus = 0x40;
constexpr uint16_t kStripMovable = 0x80;
constexpr uint16_t kStripUnplaced = 0x8000;
// State bits beside the dock side (bits 0-2).
constexpr uint32_t kStripNoLines = 0x400;

// Called by the owner for the strip's commands; 1 when taken.
using StripCommandHandler = int (*)(HWND strip, int command, int code, LPARAM value);

struct StripRecord {
    HWND owner;     // the main frame
    HWND window;    // the docked strip window
    HWND floating;  // the floating window, 0 while docked
    wchar_t title[kStripTitleUnits];
    uint16_t contextMask;
    int laidOut;
    RECT dragOutline;  // screen coordinates; also the last floating position
    uint16_t flags;
    int16_t stripId;
    StripCommandHandler handler;
    wchar_t* savedText;  // of the list or edit field being edited
    int savedIndex;      // its control index, -1 none
    POINT dragAnchor, lastDrag;
    HINSTANCE instance;
    int hotIndex;  // control index, -1 none
    int height, width;
    int verticalThickness, horizontalThickness;  // + 4
    int layoutRunning;
    RECT client;
    int floatLeft, floatTop, floatWidth, floatHeight;
    uintptr_t* images;  // one image value per image slot: 0 not loaded, 1 none
    int imageCount;
    ToolStrip* definition;  // the strip's items
};

// The strip window's (or its floating window's) dialog record, locked; null
// for another window. Release with ReleaseStripRecord.
DialogRecord* GetStripRecord(HWND window);
void ReleaseStripRecord(DialogRecord* record);
inline StripRecord* StripOf(DialogRecord* record) {
    return record ? static_cast<StripRecord*>(record->strip) : nullptr;
}
inline uint32_t StripDockSide(const ToolStrip* definition) { return definition->state & 7; }

int RegisterStripClass(HINSTANCE instance);
LRESULT CALLBACK StripWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes a strip in the next slot; its window or 0 (all 30 slots taken, no
// memory, no window).
HWND CreateToolStrip(int stripId, uint16_t contextMask, int movable, int switchedOn, const wchar_t* title,
                     StripCommandHandler handler = nullptr);
// The slot of a strip window (docked or floating), -1 none.
int FindStripSlot(HWND window);
int FindStripSlotById(int stripId);

void SetStripDockSide(HWND window, uint32_t side, const RECT* floatingRect);
// Places a shown strip into the area (the frame's remaining client
// rectangle, updated in place); the side, or -1 for a window without strip.
// With `reportOnly` nothing moves. `reset` starts a new pass of the frame.
int DockStrip(HWND window, RECT* area, bool reportOnly, bool reset);
void SetStripVisible(HWND window, int show);
// Puts every shown floating strip above the frame again, without taking
// the activation: called when the frame is activated, which can raise it
// over its floating strips where nothing keeps owned popups on top.
void RaiseFloatingStrips();
// Lays the strip's controls out for its side; 0 on lack of memory.
int LayoutStrip(DialogRecord* record);
// Stretches the lists and edit fields of a docked horizontal strip.
void StretchDockedStrip(DialogRecord* record);

// Marks tools.dat as to be written; a caller that stores 2 first clears it.
void MarkStripsModified();

// The dock side a strip dropped at `mouse` (screen) gets: `area` is the
// frame's client area minus the strips before it, f and g the strip's two
// thicknesses + 4, grab the press point inside the window.
uint32_t ComputeDockSide(const RECT& area, POINT mouse, POINT grab, int f, int g);
// The height of a floating strip's caption row.
int GetStripCaptionHeight();
// The size of a floating window for a client width (rows of items wrapped
// at that width); places the controls when `place`.
SIZE LayoutFloatingStrip(DialogRecord* record, int width, bool place);
