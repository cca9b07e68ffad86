/*
 * Finds a section's first-page header or footer box by walking the object layer in order and
 * checking the frame's flag, the anchor's kind bits and its section.
 */
#include "rtf/writer/rtf_first_page_boxes.h"

#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/drawing_page.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/text_box_shape.h"

TextBoxShape* FindRtfFirstPageBox(Document* doc, int section, uint32_t kind) {
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i) {
        TextBoxShape* box = AsTextBox(doc->objectLayer->objects[i]);
        const FrameObject* frame = TextBoxFrame(box);
        // The first match wins if several boxes fit.
        if (box && frame && (frame->frameFlags & kFrameHeaderFooterBox) && (box->placement.anchor.flags & kind) &&
            box->placement.anchor.section == section)
            return box;
    }
    return nullptr;
}
