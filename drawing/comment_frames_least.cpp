/*
 * Builds a comment frame from two parts, a text frame owned by the document and a shape that
 * points to it, and puts the shape on a drawing page. The two are freed separately, so a failure
 * after the text frame exists has to free that frame explicitly.
 */
#include "drawing/comment_frames_least.h"

#include <cwchar>
#include <new>

#include "docmodel/document.h"
#include "docmodel/text_frames.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"

namespace {

constexpr int kNameCapacity = 40;

bool NameUsed(const DrawingPage* page, const wchar_t* name) {
    wchar_t other[kDrawObjectNameUnits];
    for (int i = 0; i < page->count; ++i) {
        page->objects[i]->CopyName(other, kDrawObjectNameUnits);
        if (wcscmp(other, name) == 0) return true;
    }
    return false;
}

}  // namespace

CommentFrameShape::CommentFrameShape() : DrawObject(kDrawKindRectangle), fillColour(kCommentFrameFill) {}

// The copy points to the same host item as its source; no second text frame is made.
DrawObject* CommentFrameShape::Clone() const {
    auto* copy = new (std::nothrow) CommentFrameShape();
    if (!copy) return nullptr;
    copy->CopyCommonFrom(*this);
    copy->fillColour = fillColour;
    copy->shapeFlags = shapeFlags;
    return copy;
}

InlineObject* AddCommentFrame(DrawingPage* page, Document* doc, const CommentFrameAnchor* anchor,
                              uint32_t shapeFlags) {
    if (!page) return nullptr;
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectHostItem, 0);
    if (!frame) return nullptr;
    frame->placementParagraph = anchor ? anchor->paragraph : 0;
    frame->placementFlags = anchor ? anchor->flags : 0;
    frame->width = anchor ? anchor->width : 0;
    auto* shape = new (std::nothrow) CommentFrameShape();
    if (!shape) {
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    shape->hostItem = frame;
    shape->shapeFlags |= shapeFlags;
    wchar_t name[kNameCapacity];
    // Numbering starts after the page's object count and climbs past names in use: with 3 objects
    // the first try is Comment4, and if that is taken, Comment5.
    for (int n = page->count + 1;; ++n) {
        swprintf(name, kNameCapacity, L"Comment%d", n);
        if (!NameUsed(page, name)) break;
    }
    shape->SetName(name);
    const int added = AddDrawingObject(page, shape);
    shape->Release();  // the page's reference, if any, keeps it
    // The shape's destructor leaves its host item alone, so the frame must be freed here.
    if (!added) {
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    return frame;
}

int RemoveObjectOfHostItem(DrawingPage* page, const InlineObject* host) {
    DrawObject* object = FindObjectByHostItem(page, host);
    if (!object) return 0;
    DeleteDrawingObject(page, object);
    return 1;
}
