// The least of the shell's services that the graphics device layer reads
// beside the application record: the system colours and the drawing guard.
#pragma once
#include <windows.h>

#include <cstdint>

// GetSysColor, except that a COLOR_GRAYTEXT of 0 gives 0xFF000000 (no colour).
COLORREF GetSysColorOrNone(int index);

// Raised while screen text output is under way.
void EnterDrawGuard();
void LeaveDrawGuard();
bool IsDrawGuardSet();
