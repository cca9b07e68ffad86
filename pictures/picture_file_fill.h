// A picture file drawn over a rectangle, or the rectangle filled with a
// brush when there is no picture: the page background's painter.
#pragma once
#include <windows.h>

struct DeviceContext;
struct BrushObject;

// names: the picture's file name and two further names (any may be null);
// mode and option are kept with the link. The brush (when given) fills the
// rectangle; a picture of pixels is then tiled over it from its top left,
// another kind drawn once into it. 1 when something was drawn (0 when the
// picture doesn't load).
int DrawPictureFileOrFill(DeviceContext* dc, const RECT* rect, const wchar_t* const names[3], int mode, int option,
                          BrushObject* brush);
