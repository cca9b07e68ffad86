#include "docstruct/comment_frame_objects.h"

#include "docstruct/drawing_anchors.h"
#include "docstruct/drawing_host_context.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"

InlineObject* AddCommentFrame(DrawingPage* layer, Document* doc, const CommentFrameAnchor* anchor) {
    if (!layer || !doc) return nullptr;
    ObjectAnchor a = {};
    if (anchor) {
        a.paragraph = int16_t(anchor->paragraph);
        a.flags = anchor->flags;
        a.horizontalMode = anchor->horizontalPlacement;
        a.verticalReference = anchor->verticalReference;
        a.width = anchor->width;
    }
    DrawContext context;
    InitDrawContext(&context, nullptr, doc, nullptr);
    InlineObject* frame = AddPageCommentFrame(layer, &context, &a);
    if (!frame) return nullptr;
    // The comment column places the frame; it keeps the anchor's paragraph,
    // flags and width.
    frame->placementParagraph = a.paragraph;
    frame->placementFlags = a.flags;
    frame->width = a.width;
    return frame;
}

int RemoveObjectOfHostItem(DrawingPage* layer, const InlineObject* host) {
    return RemovePageCommentFrame(layer, host);
}
