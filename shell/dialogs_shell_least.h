// The least of the shell that the dialog framework calls until the tool
// strips and the splash window are built: the strips' dialog-focus notice
// and taking the splash window down.
#pragma once

// Tells the tool strips that a dialog is up (1) or gone (0).
void ShowStripsFocus(int up);
void DestroySplashWindow();
