/*
 * Puts a text frame on the body's drawing page as a pair of objects: a FrameObject with the
 * placement, and a TextFrameDrawObject that keeps the anchor and points to the frame.
 * AddPositionedTextFrame makes the page on demand, then the frame, then the drawing object, and
 * frees the frame if a later step fails.
 */
#include "drawing/word_header_frames.h"

#include <new>

#include "docmodel/document.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"

DrawObject* TextFrameDrawObject::Clone() const {
    auto* copy = new (std::nothrow) TextFrameDrawObject;
    if (!copy) return nullptr;
    copy->CopyCommonFrom(*this);
    // The anchor is declared in this class, not in DrawObject, so it is copied separately.
    copy->anchor = anchor;
    return copy;
}

DrawingPage* GetBodyDrawingPage(Document* doc) {
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage();
    return doc->objectLayer;
}

FrameObject* AddPositionedTextFrame(Document* doc, const PageObjectAnchor& anchor, bool footer) {
    DrawingPage* page = GetBodyDrawingPage(doc);
    if (!page) return nullptr;
    const int32_t size[2] = {anchor.width, anchor.height};
    FrameObject* frame = CreateFrameObject(doc, size, kObjectHostItem, 0);
    if (!frame) return nullptr;
    auto* object = new (std::nothrow) TextFrameDrawObject;
    if (!object) {
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    object->anchor = anchor;
    object->hostItem = frame;
    frame->placementFlags = kHostAllPending;
    frame->placementParagraph = anchor.paragraph;
    frame->horizontalSpec[0] = kAlignStart;
    frame->horizontalSpec[1] = kRefPage;
    frame->horizontalSpec[2] = anchor.x;
    // Only the vertical alignment differs for a footer; anchor.y is the offset in both cases.
    frame->verticalSpec[0] = footer ? kAlignEnd : kAlignStart;
    frame->verticalSpec[1] = kRefPage;
    frame->verticalSpec[2] = anchor.y;
    frame->placementSection = anchor.section;
    const int added = AddDrawingObject(page, object);
    // Released whether or not the page took it, so a failed add leaves only the frame to free.
    object->Release();  // the page holds it now
    if (!added) {
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    return frame;
}
