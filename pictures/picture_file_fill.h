// A picture file drawn over a rectangle, or the rectangle filled with a
// brush when there is no picture: the page background's painter.
#pragma once
#include <windows.h>

struct DeviceContext;
struct BrushObject;

// names: the picture's file name and two further names (any may be null);
// mode and option are kept with the link. With no file name the brush
// fills the rectangle; a picture that doesn't load leaves it untouched.
// 1 when something was drawn.
int DrawPictureFileOrFill(DeviceContext* dc, const RECT* rect, const wchar_t* const names[3], int mode, int option,
                          BrushObject* brush);
