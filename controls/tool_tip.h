// The program's one tooltip window: a bordered popup whose window text is
// written in a small formatting language ("\b7 Heading\par text", "\i1",
// "\ul1", "\cf3", "\fs240", "\fn"Arial"", "\line", "\n"), shown near the
// cursor after a delay or at once, kept inside the work area, and hidden
// again by request or after 10 seconds.
#pragma once
#include <windows.h>

#include <cstdint>

// The format a run of tooltip text is drawn in.
struct ToolTipFormat {
    int height;        // pixels
    uint16_t flags;    // bits 0-3 the weight class, 0x10 underline, 0x80 italic
    wchar_t face[32];
    int colour;        // colour index
};
void SetDefaultToolTipFormat(ToolTipFormat* format);

enum ToolTipTokenKind { kToolTipEnd, kToolTipText, kToolTipFormat, kToolTipBreak };
struct ToolTipToken {
    ToolTipTokenKind kind;
    const wchar_t* text;  // kToolTipText: the run
    int length;
};
// Reads the next token at *position, moving it on; codes change *format.
ToolTipToken ReadToolTipToken(const wchar_t** position, ToolTipFormat* format);

// Measures (hdc may be a screen context) or draws the text; the size with
// the tooltip's margins.
SIZE DrawToolTipText(HDC hdc, const wchar_t* text, bool draw);

// Where a tooltip of the size goes for the wanted point inside the work
// area; false when a visible tooltip at `current` is near enough to stay.
bool PlaceToolTip(const RECT& work, POINT wanted, SIZE size, bool visible, POINT current, int mode, POINT* place);

constexpr UINT_PTR kToolTipDelayTimer = 997;
constexpr UINT kToolTipDelayMs = 1000;
constexpr UINT kToolTipAutoHideMs = 10000;
constexpr int kToolTipTextUnits = 4050;
// ShowToolTip modes.
constexpr int kToolTipClearText = 1;  // the text goes once measured
constexpr int kToolTipAlwaysMove = 2;

int RegisterToolTipClass(HINSTANCE instance);
HWND CreateToolTipWindow(HINSTANCE instance, HWND owner);
// The strips' tooltip is made when it is first asked for: making a popup
// window is a long run of round trips to the window system, which the start
// leaves until page 1 shows.
void PrepareToolTipWindow(HINSTANCE instance, HWND owner);
// The tooltip window; one prepared and not made yet is made now.
HWND GetToolTipWindow();
// 1 showing, 0 idle, -1 suppressed until a strip captures the mouse again.
int GetToolTipState();
void SetToolTipState(int state);
// Point null: at the cursor, 2 pixels left and 22 down.
void ShowToolTip(HDC hdc, HWND window, const POINT* point, bool autoHide, int mode);
void SetToolTipText(const POINT* point, const wchar_t* text);
void HideToolTip(int stateLimit, bool releaseCapture);
// The delay before a strip button's tooltip shows.
void StartToolTipDelay();
