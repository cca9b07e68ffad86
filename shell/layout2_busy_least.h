// The least of the shell's busy state and key peek that layout runs need:
// a nested busy count with the status text it was entered with, and the
// test for waiting key input. Tests observe the calls.
#pragma once
#include <windows.h>

#include <cstdint>

// Enters the nested busy state with the status text (a window), or leaves
// it (null).
void SetBusyCursor(HWND window, uint32_t textId);
int GetBusyDepth();
uint32_t GetBusyTextId();
int GetBusyEntryCount();
// Non-zero when a key message waits for the window (peeked, not removed).
int IsKeyInputPending(HWND window);
