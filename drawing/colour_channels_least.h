// Colour arithmetic of the drawing module that the text engine borrows.
#pragma once
#include <windows.h>

// The colour with value added to each channel, each held within 0..255.
COLORREF AddToColorChannels(COLORREF colour, int value);
