// Mouse input of the view: placing the caret and dragging a selection in
// the text, words by double click, and the hover timer.
#pragma once
#include <cstdint>

struct View;

// 1 when the move was handled here.
int ViewMouseMove(View* view, int x, int y, uint32_t keys, int real);
void ViewMouseDown(View* view, int x, int y, uint32_t keys);
void ViewMouseUp(View* view, int x, int y, uint32_t keys);
void ViewDoubleClick(View* view, int x, int y, uint32_t keys);
void RepeatLastMouseMove(View* view);
void HoverTimerTick(View* view);
