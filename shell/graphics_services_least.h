// The least of the shell's services that the graphics device layer reads
// beside the application record: the system colours and the drawing guard.
#pragma once
#include <windows.h>

#include <cstdint>

#include "shell/busy_state.h"

// GetSysColor, except that a COLOR_GRAYTEXT of 0 gives 0xFF000000 (no colour).
COLORREF GetSysColorOrNone(int index);

