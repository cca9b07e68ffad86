// The least of the tool strips that start-up calls until they are built:
// its "CtlStrips" stage (user buttons, the tooltip window, the button
// command table and the strips themselves).
#pragma once
#include <windows.h>

// Always 1; no strips are made yet.
int CreateToolStrips(HWND frame);
