// What a frame or form field taken onto a drawing layer hands to its
// drawing object and back: the display flags, the stacking order and the
// size limits of an auto-sizing frame.
#pragma once
#include <cstdint>

class DrawObject;
struct InlineObject;

// The drawing flags from the object's display flags (shown, printed and
// the three kept bits), and its stacking order.
void CopyFrameFlagsToDrawing(DrawObject* drawing, const InlineObject* object);
// The reverse: display flag bits 0, 1, 5, 7 and 8 from the drawing flags.
void CopyDrawingFlagsToFrame(const DrawObject* drawing, InlineObject* object);
// The limits of an auto-sizing text frame; a picture or OLE frame is
// fitted to the minimum width and height instead.
void SetDrawingSizeLimits(DrawObject* drawing, int32_t minWidth, int32_t maxWidth, int32_t minHeight,
                          int32_t maxHeight);
