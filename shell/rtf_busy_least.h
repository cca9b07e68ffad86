// The least of the shell's busy state that the readers and writers need
// until the shell's own is here: a nesting count and the wait cursor.
#pragma once
#include <windows.h>

// With a window: begin (or nest) the busy state; with null: end one level.
void SetBusyCursor(HWND window, int statusTextId);
int BusyNesting();
