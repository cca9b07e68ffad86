// Drawing objects as pictures of themselves, for the writers and the
// clipboard that have no form for the object: what the objects paint
// (their lines and shadows too) on white, at the screen's resolution.
#pragma once
#include <windows.h>

#include <cstdint>

class DrawObject;
class PictureFrameObject;
struct PictureRecord;

// A BMP picture of the objects over the union of what they paint; the
// union's corner in 1/1200 inch goes to `area` when given. Null when there
// is nothing to paint, the picture would be larger than 8192 pixels a
// side, or memory runs out.
PictureRecord* RenderDrawObjectsPicture(DrawObject* const* objects, int count, RECT* area);
// A new picture frame (one reference) showing the object at the size of
// what it paints, its corner at 0, 0; null as above.
PictureFrameObject* RenderObjectBitmap(DrawObject* object);
