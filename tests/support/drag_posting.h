// A mouse drag as the mouse would send it, all posted in order to a window
// whose drag loop pumps messages itself: the press, a first move that
// starts the loop, the move to the target and the release, which the loop
// finds queued. Works across processes; in the test's own process the
// caller dispatches the queue.
#pragma once
#include <windows.h>

// From `from` (the window's client coordinates) to the screen point `to`.
void PostMouseDrag(HWND window, POINT from, POINT toScreen);
