// Drawings in running text as a view places them: each type-13 object's
// drawing stands on the document's inline drawing page at the place its
// line gives it on its page.
#pragma once
#include <cstdint>

struct DeviceContext;
struct DrawingInlineObject;
struct View;

// The view's flag while it places or edits an inline drawing (the drawing
// host's questions of size then answer for the cursor's line).
constexpr uint32_t kViewPlacingInlineDrawing = 0x1000;
// Flag of PlaceInlineDrawingObject: the drawing is not told of its new frame.
constexpr uint32_t kPlaceQuietly = 0x2;

// Puts the object's drawing on the document's inline drawing page (made on
// first use) and gives it its frame on the page of the object's line: at
// the object's box in that line, of the object's own size. Nothing for an
// object without a drawing; the frame is left alone while the object's
// line is not laid out.
void PlaceInlineDrawingObject(View* view, DeviceContext* dc, DrawingInlineObject* object, uint32_t flags);
