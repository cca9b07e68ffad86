// A push button that opened a popup (a menu or a drop-down of its own)
// stays drawn pressed while the popup is open, and is let go when the popup
// closes or the user presses the mouse anywhere else. One such button at a
// time, named by its container window and control id, so a button whose
// window went away is simply forgotten.
#pragma once
#include <windows.h>

#include <cstdint>

// Remembers the button that was clicked last (called by the button class).
void NoteButtonClicked(HWND container, int32_t id);
// Keeps the button of the last click drawn pressed for the popup it opened;
// 1 when that button still exists.
int HoldClickedButtonForPopup();
// Non-zero while a button is held for an open popup; the tooltip waits.
int IsButtonHeldForPopup();
// Lets go of the button held for a popup, when there is one.
void ResetPressedButton();
