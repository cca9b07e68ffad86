#include "drawing/drawing_model_install.h"

#include "docmodel/drawing_model_hooks.h"
#include "docstruct/comment_frame_objects.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host_context.h"

namespace {

InlineObject* AddCommentFrameObject(DrawingPage* layer, Document* doc, const CommentFrameAnchor* anchor) {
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

}  // namespace

void InstallDrawingModelHooks() {
    DrawingModelHooks& h = GetDrawingModelHooks();
    h.deleteDrawingPage = DeleteDrawingPage;
    h.addCommentFrame = AddCommentFrameObject;
    h.removeCommentFrame = RemovePageCommentFrame;
}
