// The least of the control framework's picture fill that the page surface
// needs: pictures of files are not drawn yet; the rectangle gets the brush.
#pragma once
#include <windows.h>

struct DeviceContext;
struct BrushObject;

// names: the picture's file name and two further names (any may be null);
// mode and option say how it is placed. 1 when something was drawn.
int DrawPictureFileOrFill(DeviceContext* dc, const RECT* rect, const wchar_t* const names[3], int mode, int option,
                          BrushObject* brush);
