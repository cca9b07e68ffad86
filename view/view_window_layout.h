// The document window's parts and where they go: the view, the two scroll
// bars, the two rulers, the browse strip under the vertical scroll bar and
// the filler square between the scroll bars. The browse strip
// ("DVVERTBUTTONS") steps to the previous or next target of a chosen kind
// (page, heading, field, ...); the same class, disabled, is the filler.
#pragma once
#include <windows.h>

#include <cstdint>

#include "view/browse_targets.h"

struct View;

constexpr wchar_t kVerticalButtonsClass[] = L"DVVERTBUTTONS";
// The browse strip's auto-repeat timer.
constexpr UINT_PTR kBrowseRepeatTimer = 23;

struct VerticalButtonState {
    HWND window;
    View* view;
    int32_t enabled;   // 1 the browse strip, 0 the corner filler
    int32_t pressed;   // the tracked button is drawn pressed
    int32_t tracking;  // a button was pressed and the mouse is captured
    int32_t button;    // 0 up, 1 menu, 2 down; -1 none
    int32_t width, height;
    int32_t firstDelay, repeatDelay;  // ms
    int32_t reserved[2];
    int32_t target;  // 9570 to 9578
    int32_t repeatBlocked;
};

int RegisterVerticalButtonClass(HINSTANCE instance);
// A visible child of the document window; null when it cannot be made.
HWND CreateVerticalButtonStrip(HWND parent, View* view, int enabled);
VerticalButtonState* GetVerticalButtonState(HWND window);
// The button (0 to 2) under the point, -1 outside them.
int HitTestBrowseButton(const VerticalButtonState* state, int x, int y);
// The up (0) or down (2) button's step, or the menu (1) at the mouse.
void BrowseButtonAction(VerticalButtonState* state, int button);

// Horizontal: the option is on and the view is not the outline view;
// vertical: the option is on in page view.
int IsRulerShown(const View* view, int horizontal);
// Shows what the options and the view mode ask for and places it all in
// the document window.
void LayoutDocumentWindow(View* view);
