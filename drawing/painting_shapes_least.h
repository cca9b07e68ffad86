// The least of the drawing selection's painting that page painting needs
// until it paints through the drawing pages: one drawing object painted
// into a rectangle (groups through their members, each placed by its share
// of the group's bounds; every other object paints itself, laid into its
// place for the moment), and the selection handles around an object.
#pragma once
#include <windows.h>

class DrawObject;
struct DeviceContext;
struct DrawContext;

// Paints the object with its bounds laid onto `target` (logical units of
// dc); 1 when the object was asked to paint.
int PaintDrawObject(DrawContext* context, DeviceContext* dc, DrawObject* object, const RECT* target);
// The eight handles of a selected object around the rectangle, limited to
// `limit` when given.
void PaintDrawObjectHandles(DeviceContext* dc, const RECT* rect, const RECT* limit);
