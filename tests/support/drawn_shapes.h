// Shapes for tests that lay out or paint drawing objects: a rectangle or
// an ellipse from the shape module, filled or wrapped around by the text.
#pragma once
#include <windows.h>

#include <cstdint>

class DrawObject;
class Shape;
struct DrawingPage;
struct InlineObject;

// A new rectangle shape (an ellipse when asked) with its creator's
// reference, filled with the colour (none for -1) and outlined with the
// line colour (none for -1); its bounds are the rectangle.
Shape* NewTestShape(const RECT& bounds, COLORREF fill, COLORREF line = COLORREF(-1), bool ellipse = false);
// A shape on the layer standing for the host, the text wrapping around it
// as `wrap` says (kWrapSquare, kWrapTight, ...) on the side given; the
// layer holds it.
DrawObject* AddWrappedShape(DrawingPage* layer, InlineObject* host, uint16_t wrap, int side, bool ellipse = false);
// Paints the object laid onto the box (logical units of dc), as a page
// renders one object into a picture; 1 when it was painted.
struct DeviceContext;
int PaintObjectInBox(DeviceContext* dc, DrawObject* object, const RECT& box);
