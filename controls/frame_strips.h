// The frame's side of the tool strips: the built-in strips made at start-up,
// the strip context that decides which strips show, docking them around the
// MDI client, the texts of strip items (item 1 is the status message), the
// strip commands of the frame, and tools.dat written at exit.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docstruct/change_tracking.h"

// Start-up stage "CtlStrips": the tooltip window and the built-in strips.
// Always 1.
int CreateToolStrips(HWND frame);
// Writes tools.dat when the strips changed; 1 when nothing was to be done
// or the file was written.
int SaveToolStrips();
// Destroys every strip window and empties the slots.
void DestroyToolStrips();

// Shows the switched-on strips whose context mask holds all of maskAll (0:
// always) or shares a bit with maskAny, hides the others, and relays the
// frame out when any appeared or went.
int SetStripContext(uint16_t maskAll, uint16_t maskAny);
// Docks the shown strips into the frame's client rectangle, in slot order;
// what is left is the MDI client's.
void DockFrameStrips(RECT* area);
// A WM_COMMAND from a strip (its id as command); true when it was one.
bool HandleStripFrameCommand(HWND frame, int command, int code);
// Commands 1270-1288 switch strip slot (command - 1270) on or off.
bool ToggleStripSlot(int command);

// Sets the text of a strip item on every shown strip (a text, or a text id
// below 65536). `repaintNow` kStripTextRepaint repaints the strips, at most
// every quarter second (the newest text shows when the time is up);
// kStripTextAtOnce repaints them now whatever came before, for what the
// user's own hand changes. The last strip's answer, 0 when no strip shows it.
constexpr int kStripTextRepaint = 1;
constexpr int kStripTextAtOnce = 2;
intptr_t SetItemTextOnStrips(int item, intptr_t textOrId, int repaintNow);
// The last text given to the item (`back` texts before it, up to 3), empty
// when none; and how many texts the item was given.
const wchar_t* LastItemTextOnStrips(int item, int back = 0);
int ItemTextOnStripsCount(int item);

// Lays every strip out again in the current look and repaints it.
void RepaintToolStrips();
// Moves the keyboard into the first switched-on strip; 1 when one was found.
int FocusFirstStrip(HWND window);
// A dialog came up (1) or went (0): the strips' first windowed controls follow.
int ShowStripsFocus(int deactivate);

// What the change-tracking rule reads of the review strip (2019), and the
// strip switched on when the rule asked for it.
ReviewStripState GetReviewStripState();
void ApplyReviewStripState(const ReviewStripState& state);
