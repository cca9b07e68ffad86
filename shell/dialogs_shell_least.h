// The least of the shell that the dialog framework calls until the tool
// strips are built: the strips' dialog-focus notice. The splash window's
// functions are the title window's own (shell/about_splash.h).
#pragma once
#include <windows.h>

#include "shell/about_splash.h"

// Tells the tool strips that a dialog is up (1) or gone (0).
void ShowStripsFocus(int up);
