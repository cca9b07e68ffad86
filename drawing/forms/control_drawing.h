// Painting pieces of form controls, shared with the text's form fields:
// colour channels moved by an amount, 3-D and flat frames, arrow buttons and
// banded bars. Rectangles are in device pixels, right and bottom exclusive.
#pragma once
#include <windows.h>

#include "graphics/colours.h"

struct DeviceContext;

// AddToColorChannels is graphics/colours.h's.

// `count` nested outlines, each one pixel inside the last: flat ones in the
// colour, 3-D ones lit from the top left (sunken: dark there).
void Draw3DFrame(DeviceContext* dc, const RECT& rect, int threeD, int sunken, COLORREF colour, int count);

enum ArrowDirection : int {
    kArrowUp = 1,
    kArrowLeft = 3,
    kArrowNone = 4,  // the face without an arrow
    kArrowRight = 5,
    kArrowDown = 7,
};

// A button face with a triangle pointing in the direction (system colours).
void DrawArrowButton(DeviceContext* dc, const RECT& rect, int pressed, int threeD, int direction, int disabled);
// A bar with a band at each end (scroll-bar colours).
void DrawBandedBar(DeviceContext* dc, const RECT& rect, int dark, int shadowed, int horizontal, int disabled);
