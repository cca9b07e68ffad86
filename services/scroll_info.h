// The scroll-information calls every subsystem goes through, so that the
// drawing module and the controls reach the system by one door.
#pragma once
#include <windows.h>

// Passed to the system unchanged: the bar's position after the change.
int SetScrollInfoWrapper(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// Passed to the system unchanged: nonzero when the fields were filled.
BOOL GetScrollInfoWrapper(HWND window, int bar, SCROLLINFO* info);
