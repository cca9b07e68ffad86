// A frame's look moved onto the drawing object that shows it: the fill
// from its shading, the outline from a border line, the name, the text
// insets, the vertical text alignment, the growth settings and the wrap
// distances.
#pragma once
#include <cstdint>

class DrawObject;
struct BorderLine;
struct Shading;

// Any of the pointers may be null (that part stays as it is, except fill
// and outline, which go off). Takes effect on shapes; other objects only
// take the name.
void SetDrawingFrameStyle(DrawObject* object, const Shading* shading, const BorderLine* line, const wchar_t* name,
                          const int16_t* inner, int32_t verticalAlignment, int growVertically, int growHorizontally,
                          const int16_t* wrap);
