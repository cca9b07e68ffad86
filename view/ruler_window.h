// What the horizontal and the vertical ruler windows share: their creation
// as hidden children of the document window, shown by a view option, and
// the frame of their value setters (a whole repaint only on a change).
#pragma once
#include <windows.h>

#include <cstdint>

struct View;

// The head of both rulers' state records.
struct RulerWindowLinks {
    HWND window;
    HWND viewWindow;
    View* view;
    int32_t visible;
    int32_t repaints;  // whole repaints asked for (counted for checks)
};

// Creates the ruler window of the class (registered first) with the state
// in window word 0; it is shown when view option word B has optionBit and
// becomes the view's ruler in *viewSlot. On failure the state is freed and
// the result is null.
HWND CreateRulerWindow(RulerWindowLinks* state, const wchar_t* className, int (*registerClass)(HINSTANCE),
                       HWND parent, HWND viewWindow, View* view, int width, int height, uint32_t optionBit,
                       HWND* viewSlot);
// The messages both rulers answer alike: the paint (through the ruler's own
// painter, given the client size), the erase it makes needless, and the right
// and middle buttons, which capture the mouse until released and then give
// the focus back to the view. Any other message, and the end of every one
// handled here, goes to the default procedure.
LRESULT HandleRulerWindowMessage(RulerWindowLinks* state, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 void (*paint)(RulerWindowLinks* state, HDC dc, int width, int height));
// Ends a value setter: a changed value counts one whole repaint and
// invalidates the ruler.
void RepaintRulerIfChanged(RulerWindowLinks* state, bool changed);
