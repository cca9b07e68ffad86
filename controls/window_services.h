// Thin window functions the whole program shares: logged window creation,
// safe destruction, program icons, scroll bars of either kind, system
// colours with a "no colour" value, the mouse wheel, the work area and the
// system version.
#pragma once
#include <windows.h>

#include "graphics/colours.h"

#include <cstdint>



// Style bit 0x8000 asks for a modal frame; a top-level window without menu
// or id becomes a tool window. Logs "CreateWindow <class>".
HWND CreateWindowLogged(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                        int height, HWND parent, HMENU id, HINSTANCE instance, void* parameter);
// Marks the rectangle (null: all) of a window for repainting when the window
// is on the screen. The system drops what is marked in a hidden window, which
// is painted whole when it shows, but only after asking its server: windows
// made and laid out before they show ask for nothing.
void InvalidateShownWindow(HWND window, const RECT* rect, BOOL erase);
// Moves and sizes a child window (SetWindowPos with `flags`) unless it stands
// there already: each move is a round trip to the window system, and the
// document window and the strips are laid out again on every change of the
// frame's size, which leaves most of them where they were.
void MoveChildWindow(HWND window, int x, int y, int width, int height, UINT flags);
// True for a child window whose window rectangle is its client rectangle:
// it has no border, caption or standard scroll bar, so the system's
// WM_NCPAINT would draw nothing there, after fetching and releasing a
// window DC (about ten round trips to the window system each paint).
bool HasNoNonClientArea(HWND window);
// Clears the application record's references to the window, then destroys it.
int DestroyWindowSafe(HWND window);
// The frame window that CreateWindowLogged subclassed (only the first
// frame ever made), null once it is destroyed.
HWND GetSubclassedFrame();
LRESULT SendToParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetCaptureTracked(HWND window);
void ReleaseCaptureTracked();
HWND GetTrackedCaptureWindow();
// The icon resource of that id of the instance; without an instance, or
// when the instance has none, the image number (100 + index) of the id in
// the image file's table, 0 when the id is not there either.
uintptr_t LoadProgramIcon(HINSTANCE instance, int iconId, int indexFlag);
// Destroys an icon that a control owns; image numbers are left alone.
void DestroyIconByName(uintptr_t icon);
// The height of the desktop work area (its width with the flag); its
// rectangle goes to `rect`.
// Scroll bars: `bar` SB_CTL on a DVSCROLLBAR window speaks the own bar's
// messages; otherwise the window's standard bar `bar` (SB_HORZ, SB_VERT,
// or SB_CTL of a standard scroll-bar control) is used. A range with
// nothing to scroll leaves the bar shown but disabled.
void SetScrollBarRange(HWND window, int bar, int32_t minimum, int32_t maximum, int32_t page, int redraw);
void SetScrollBarPos(HWND window, int bar, int32_t position, int redraw);
int32_t GetScrollBarPos(HWND window, int bar = SB_CTL);
void GetScrollBarRange(HWND window, int bar, int32_t* minimum, int32_t* maximum);
// An own bar is shown or hidden as a window (answer 1); a standard one
// gives the system's answer.
int ShowScrollBarEx(HWND window, int bar, int show);
int GetWorkAreaSize(int widthFlag, RECT* rect);
bool IsOsVersionAtLeast(int major, int minor);
UINT GetWheelScrollMessage();
int GetWheelScrollLines();
