/*
 * Connects the document model to the drawing layer by filling a shared table of function pointers.
 * Many entries point straight at a drawing function, while captureless lambdas adapt the methods
 * of pages and objects to plain calls. Comment frames take a detour through a helper that
 * translates their anchor first.
 */
#include "drawing/drawing_model_install.h"

#include <utility>

#include "docmodel/drawing_model_hooks.h"
#include "docstruct/comment_frame_objects.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host_context.h"

namespace {

// Without an anchor the zeroed record is used, so the new frame gets paragraph 0, flags 0 and
// width 0.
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
    h.newPage = []() { return NewDrawingPage(); };
    h.deletePage = DeleteDrawingPage;
    h.inlinePage = GetInlineDrawingPage;
    h.objectCount = DrawingPageObjectCount;
    h.objectAt = DrawingPageObjectAt;
    h.addClone = AddCloneOf;
    h.removeObject = DeleteDrawingObject;
    // The source page does the transfer, so a null source makes this a no-op.
    h.moveObject = [](DrawingPage* from, DrawObject* object, DrawingPage* to) {
        if (from) from->MoveObjectTo(nullptr, object, to);
    };
    // Pointer, count and capacity describe one array and must change hands together. No object is
    // copied and no reference count changes; the caller ends up holding the page's former array.
    h.swapObjects = [](DrawingPage* page, DrawObject*** objects, int32_t* count, int32_t* capacity) {
        std::swap(page->objects, *objects);
        std::swap(page->count, *count);
        std::swap(page->capacity, *capacity);
    };
    h.forEachHostItem = ForEachHostItem;
    h.forEachHostItemOf = ForEachHostItemOf;
    h.kind = [](const DrawObject* object) { return object->Kind(); };
    h.typeCode = [](const DrawObject* object) { return int(object->GetTypeCode()); };
    h.copyName = [](const DrawObject* object, wchar_t* out, int capacity) { object->CopyName(out, capacity); };
    h.hostItem = [](const DrawObject* object) { return object->hostItem; };
    // Stores only the pointer: the geometry is not recomputed here.
    h.setHostItem = [](DrawObject* object, InlineObject* host) { object->hostItem = host; };
    h.addRef = [](DrawObject* object) { object->AddRef(); };
    // The last reference deletes the object, so the caller must not touch it afterwards unless it
    // holds another.
    h.release = [](DrawObject* object) { object->Release(); };
    // Two arguments select the non-virtual walk, so a visitor's 0 ends it and becomes the hook's
    // result.
    h.visit = [](DrawObject* object, DrawingModelHooks::ObjectVisitor visitor, void* user) {
        return object->Visit(visitor, user);
    };
    h.addCommentFrame = AddCommentFrameObject;
    h.removeCommentFrame = RemovePageCommentFrame;
}
