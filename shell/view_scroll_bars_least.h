// The least of the shell's scroll-bar services for document windows until
// the shell's own exist: range, page and position of a DVSCROLLBAR window.
#pragma once
#include <windows.h>

#include <cstdint>

// The range with its page (the visible part); disable greys the bar.
void SetScrollBarRange(HWND bar, int kind, int32_t minimum, int32_t maximum, int32_t page, int disable);
void SetScrollBarPos(HWND bar, int kind, int32_t position, int redraw);
void GetScrollBarRange(HWND bar, int kind, int32_t* minimum, int32_t* maximum);
int32_t GetScrollBarPos(HWND bar);
