// A text frame taken onto a drawing layer: the frame becomes the host item
// of a text-box shape, which takes over its borders and shading; and the
// undo step that takes an object off a layer again or puts it back.
#pragma once
#include <cstdint>

#include "drawing/draw_undo.h"

class DrawObject;
struct BorderSet;
struct Document;
struct DrawingPage;
struct FrameObject;
struct PlacementAnchor;

// The four lines have one type; lines of type 0 are equal, others need the
// same colour and width, and lines that are not single the same second
// width (the gap is not compared).
bool AllBorderLinesEqual(const BorderSet* set);

// A text box whose host item is the frame, placed at `anchor`. With four
// equal lines the top line is the outline and the box shrinks inwards by
// half of it; else there is no outline. The inner distances grow by what
// the lines took; the frame's own object format becomes the default one
// and its flags those of a layer object. Null without memory (the frame
// is left as it was).
DrawObject* ConvertFrameToDrawing(Document* doc, FrameObject* frame, PlacementAnchor* anchor, uint32_t frameFlagValue);

// Adding an object to a layer (present = false: it is not there yet) or
// taking it off: applying the step does it and gives the step back.
class LayerObjectUndo : public DrawUndoAction {
public:
    // Holds a reference on the page and on the object.
    LayerObjectUndo(int name, DrawingPage* layer, DrawObject* object, bool onLayer);
    ~LayerObjectUndo() override;
    DrawUndoAction* Apply() override;

private:
    DrawingPage* layer_;
    DrawObject* object_;
    bool onLayer_;
    int index_ = -1;  // where a removed object goes back; -1 on top
};
