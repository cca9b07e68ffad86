/*
 * Passes the making and removing of comment frames to the drawing module's hooks; making one needs
 * both layer and document.
 */
#include "docstruct/comment_frame_objects.h"

#include "docmodel/drawing_model_hooks.h"

InlineObject* AddCommentFrame(DrawingPage* layer, Document* doc, const CommentFrameAnchor* anchor) {
    if (!layer || !doc) return nullptr;
    return GetDrawingModelHooks().addCommentFrame(layer, doc, anchor);
}

int RemoveObjectOfHostItem(DrawingPage* layer, const InlineObject* host) {
    return GetDrawingModelHooks().removeCommentFrame(layer, host);
}
