// The vertical ruler left of a document view: for every visible page a
// scale that starts at the page's top. A display only.
#pragma once
#include <windows.h>

#include <cstdint>

#include "view/ruler_horizontal.h"

struct View;

constexpr int kVerticalRulerWidth = 18;

struct VerticalRulerState : RulerWindowLinks {
    int32_t zoom;
    int32_t firstPageTop;  // document units in the window's vertical coordinate
    uint16_t pageHeight;
    uint16_t pageGap;
    int32_t numberStart;
    int32_t topBand;  // pixel rows at the top left alone
    int32_t disabled;
    RulerTicks ticks;
};

int RegisterVerticalRulerClass(HINSTANCE instance);
HWND CreateVerticalRuler(HWND parent, HWND viewWindow, View* view);
VerticalRulerState* GetVerticalRulerState(HWND ruler);
// Kinds 7 zoom, 9 disabled, 10 visible, 12 the width (18 visible, else
// 0), 13 top band, 14 first page top (a) with the page height in the low
// and the gap in the high half of c, 18 repaint. 0 otherwise.
int VerticalRulerSetValue(HWND ruler, int kind, int32_t a, int32_t c);
void SetVerticalRulerZoom(VerticalRulerState* state, int32_t zoom);
void PaintVerticalRuler(const VerticalRulerState* state, HDC dc, int width, int height);
