// The least of the shell that the dialog framework calls until the shell
// builds it: one turn of the message pump with the key message 1125, the
// tool strips' dialog-focus notice and the
// splash window.
#pragma once
#include <windows.h>

// Takes one message (waiting for it) and dispatches it; a key-down is then
// sent again to its window as message 1125 with the key code (virtual key |
// Shift 0x100 | Ctrl 0x200 | Alt 0x400) in the high word of lParam, except
// plain letters and digits and the modifier keys. 0 when WM_QUIT arrived
// (it is posted again for the outer loop).
int PumpMessage(HWND dialog);
// The key code of a key-down message's virtual key with the modifiers held.
unsigned KeyCodeWithModifiers(unsigned virtualKey);


// Tells the tool strips that a dialog is up (1) or gone (0).
void ShowStripsFocus(int up);
void DestroySplashWindow();
