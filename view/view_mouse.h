// Mouse input of the view: placing the caret and dragging a selection in
// the text, words by double click, and the hover timer.
#pragma once
#include <windows.h>

#include <cstdint>

struct View;

// 1 when the move was handled here.
int ViewMouseMove(View* view, int x, int y, uint32_t keys, int real);
void ViewMouseDown(View* view, int x, int y, uint32_t keys);
void ViewMouseUp(View* view, int x, int y, uint32_t keys);
void ViewDoubleClick(View* view, int x, int y, uint32_t keys);
void RepeatLastMouseMove(View* view);
// The window point of the last press.
POINT ViewMouseDownPoint();
// After a real move: the hover timer (1603, 20 ms) starts while the
// pointer is over the client area; the tick repeats the move once the
// pointer stood still for 500 ms.
void ArmHoverTimer(View* view, int32_t x, int32_t y);
void HoverTimerTick(View* view);
// Operates the selected form field: 1 opens a drop-down's list, 2 chooses
// its entry `value`, 3 toggles a check box, 4 checks and 5 clears it.
void DoFormFieldAction(View* view, int action, int value);
