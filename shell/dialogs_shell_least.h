// The least of the shell that the dialog framework calls until the tool
// strips and the splash window are built: the strips' dialog-focus notice
// and taking the splash window down.
#pragma once
#include <windows.h>

// Tells the tool strips that a dialog is up (1) or gone (0).
void ShowStripsFocus(int up);
// The start-up title window: none is shown yet (null); 1 when one was
// taken down.
HWND ShowSplashWindow();
int DestroySplashWindow();
