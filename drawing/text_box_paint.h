// The look of a text box on the page: its fill and its frame line around
// the box's rectangle (the text is drawn by the page painter).
#pragma once
#include <windows.h>

struct DeviceContext;
class TextBoxShape;

// 1 when something was drawn, 0 for a box without fill and line.
int PaintTextBoxLook(DeviceContext* dc, const TextBoxShape* box, const RECT& r);
