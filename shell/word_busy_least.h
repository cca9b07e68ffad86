// The least of the shell's busy state that the Word import needs until the
// shell's own is built: a nesting count (a window enters a level, none
// leaves one) and the wait cursor while it is above 0.
#pragma once
#include <windows.h>

#include <cstdint>

void SetBusyCursor(HWND window, uint32_t textId);
int GetBusyDepth();
