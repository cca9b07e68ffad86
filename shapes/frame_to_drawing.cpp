/*
 * Turns a text frame into the host item of a new text box, and holds the undo step for objects on
 * a layer. ConvertFrameToDrawing reads the frame's borders and shading, hands them to the box
 * through SetDrawingFrameStyle, and then resets the frame to a plain format placed by the anchor.
 * The steps that can return null all come before the anchor or the frame is changed.
 * LayerObjectUndo swaps between adding and removing, each Apply returning the opposite step.
 */
#include "shapes/frame_to_drawing.h"

#include <new>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "shapes/frame_style.h"
#include "shapes/text_box_shape.h"

bool AllBorderLinesEqual(const BorderSet* set) {
    const BorderLine* lines[4] = {&set->top, &set->bottom, &set->left, &set->right};
    for (const BorderLine* l : lines) {
        const BorderLine* first = lines[0];
        if (l->type != first->type) return false;
        // The types were matched just above, so the first line has none either, and leftover
        // colours or widths do not count.
        if (l->type == 0) continue;
        if (l->colour != first->colour || l->width != first->width) return false;
        if (l->type != 1 && l->secondWidth != first->secondWidth) return false;
    }
    return true;
}

DrawObject* ConvertFrameToDrawing(Document* doc, FrameObject* frame, PlacementAnchor* anchor, uint32_t frameFlagValue) {
    if (!doc || !frame || !anchor) return nullptr;
    ObjectFormat format;
    InitObjectFormat(&format);
    if (frame->objectFormat >= 0 && frame->objectFormat < doc->objectFormats.count)
        format = doc->objectFormats.items[frame->objectFormat];
    ObjectFormat plain;
    InitObjectFormat(&plain);
    // This is looked up before the box is made, so a failure leaves nothing to free.
    const int plainIndex = FindOrAddObjectFormat(doc, &plain);
    if (plainIndex < 0) return nullptr;
    auto* box = new (std::nothrow) TextBoxShape();
    if (!box) return nullptr;

    const BorderSet& b = format.borders;
    // Left, top, right, bottom, as the inner distances run.
    const BorderLine* sides[4] = {&b.left, &b.top, &b.right, &b.bottom};
    int16_t inner[4];
    const BorderLine* outline = nullptr;
    if (AllBorderLinesEqual(&b)) {
        if (b.top.type != 0) {
            outline = &b.top;
            const int32_t w = GetBorderLineWidth(&b.top);
            // The outline is drawn centred on the box's edge, so the box shrinks by half a line on
            // each side and the inner distances take the other half. With x 100 and a line of 20,
            // the box starts at 110 and the inner distance grows by 10.
            anchor->x += w / 2;
            anchor->y += w / 2;
            anchor->width -= w;
            anchor->height -= w;
        }
        for (int i = 0; i < 4; ++i)
            inner[i] = int16_t(frame->innerDistances[i] + (sides[i]->type ? GetBorderLineWidth(sides[i]) / 2 : 0));
    } else {
        // Without an outline the box keeps its full size, so the inner distance takes the whole
        // line: a left line of 20 adds 20, and the text starts at the same place as with an
        // outline.
        for (int i = 0; i < 4; ++i)
            inner[i] = int16_t(frame->innerDistances[i] + (sides[i]->type ? GetBorderLineWidth(sides[i]) : 0));
    }
    box->placement.anchor = *anchor;
    box->bounds = {anchor->x, anchor->y, anchor->x + anchor->width, anchor->y + anchor->height};
    box->hostItem = frame;
    // An empty name is passed as null, so it does not replace the object's name. Bit 1 of the
    // frame's flags is growth downwards, bit 2 growth sideways.
    SetDrawingFrameStyle(box, &format.shading, outline, frame->name[0] ? frame->name : nullptr, inner,
                         frame->verticalAlignment, frame->frameFlags & 1, frame->frameFlags & 2, frame->wrapDistances);
    box->textBoxWord = int32_t(frameFlagValue);

    // The borders live in the drawing now.
    frame->objectFormat = plainIndex;
    frame->flags = kObjectHostItem;
    ApplyAnchorToHostItem(*anchor, frame);
    frame->x = anchor->x;
    frame->y = anchor->y;
    // The frame gets the same distances that the shape took as its text margins, so the two agree.
    for (int i = 0; i < 4; ++i) frame->innerDistances[i] = inner[i];
    frame->textArea[0] = frame->textArea[1] = 0;
    frame->textArea[2] = frame->textArea[3] = kWholeRatio;
    frame->anchorStory = nullptr;
    frame->anchorParagraph = nullptr;
    frame->anchorOffset = frame->anchorRun = 0;
    return box;
}

LayerObjectUndo::LayerObjectUndo(int name, DrawingPage* layer, DrawObject* object, bool onLayer)
    : DrawUndoAction(name), layer_(layer), object_(object), onLayer_(onLayer) {
    if (layer_) layer_->AddRef();
    if (object_) object_->AddRef();
}

LayerObjectUndo::~LayerObjectUndo() {
    if (object_) object_->Release();
    DeleteDrawingPage(layer_);
}

DrawUndoAction* LayerObjectUndo::Apply() {
    if (!layer_ || !object_) return nullptr;
    // The inverse takes its own references before the layer is touched, so the object outlives its
    // removal.
    auto* inverse = new (std::nothrow) LayerObjectUndo(Name(), layer_, object_, !onLayer_);
    if (!inverse) return nullptr;
    if (onLayer_) {
        // Put back later where it stood in the drawing order.
        for (int i = 0; i < layer_->count; ++i)
            if (layer_->objects[i] == object_) inverse->index_ = i;
        // The position has to be found before this call, since afterwards the object is no longer
        // in the list.
        DeleteDrawingObject(layer_, object_);
    } else {
        if (!AddDrawingObject(layer_, object_)) {
            delete inverse;
            return nullptr;
        }
        // The added object is expected at the end and is moved down to its old place. With five
        // objects and index 1, those at 1 to 3 move up to 2 to 4; with index -1 it stays last.
        const int at = index_ >= 0 && index_ < layer_->count ? index_ : layer_->count - 1;
        for (int i = layer_->count - 1; i > at; --i) layer_->objects[i] = layer_->objects[i - 1];
        layer_->objects[at] = object_;
    }
    inverse->AddRef();
    return inverse;
}
