// The least of the tool strips that a closing drop-down list needs until
// the strips exist: clearing the strips' hot item (there are none yet).
#pragma once
#include <windows.h>

void TrackStripHotItem(HWND window, int zero);
