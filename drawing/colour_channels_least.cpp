/*
 * Adds one signed value to red, green and blue: 250 plus 10 gives 255.
 */
#include "drawing/colour_channels_least.h"

namespace {
int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
}  // namespace

COLORREF AddToColorChannels(COLORREF colour, int value) {
    return RGB(Clamp(GetRValue(colour) + value), Clamp(GetGValue(colour) + value), Clamp(GetBValue(colour) + value));
}
