/*
 * Makes text boxes whose text lives in a separate frame object, and copies them.
 * AddTextBoxWithFrame builds in a fixed order, first the frame, then the shape, then the entry on
 * the page, and each failure undoes the steps before it. On success the page keeps the box alive,
 * so the pointer returned carries no reference for the caller to release.
 */
#include "shapes/text_box_shape.h"

#include <new>

#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"

TextBoxShape::TextBoxShape() : FrameShape(kShapeTextBox) {}

DrawObject* TextBoxShape::Clone() const {
    auto* copy = new (std::nothrow) TextBoxShape();
    if (!copy) return nullptr;
    // CopyFrom takes the source as its base part; the fields this class adds are copied one by one
    // below, so a new field needs its own line here.
    copy->CopyFrom(*this);
    copy->fixedHeight = fixedHeight;
    copy->pageWidth = pageWidth;
    copy->pageHeight = pageHeight;
    copy->autoHeight = autoHeight;
    copy->autoWidth = autoWidth;
    copy->textBoxWord = textBoxWord;
    for (int i = 0; i < 4; ++i) copy->textDistances[i] = textDistances[i];
    return copy;
}

TextBoxShape* AsTextBox(DrawObject* object) { return dynamic_cast<TextBoxShape*>(object); }

FrameObject* TextBoxFrame(const DrawObject* object) {
    if (!object || !object->hostItem || object->hostItem->type != kObjectFrame) return nullptr;
    return AsFrame(object->hostItem);
}

void ApplyAnchorToHostItem(const PlacementAnchor& anchor, InlineObject* host) {
    host->placementParagraph = anchor.paragraph;
    host->placementFlags = anchor.flags;
    host->wrapSideWord = anchor.wrapSide;
    host->horizontalSpec[0] = anchor.horizontalKind;
    host->horizontalSpec[1] = anchor.horizontalReference;
    host->horizontalSpec[2] = anchor.x;
    host->verticalSpec[0] = anchor.verticalKind;
    host->verticalSpec[1] = anchor.verticalReference;
    host->verticalSpec[2] = anchor.y;
    host->width = anchor.width;
    host->height = anchor.height;
    host->headerKind = anchor.headerFooterSide;
    host->headerSection = anchor.section;
}

TextBoxShape* AddTextBoxWithFrame(DrawingPage* page, Document* doc, const PlacementAnchor& anchor, bool atHead) {
    if (!page || !doc) return nullptr;
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectHostItem, 0);
    if (!frame) return nullptr;
    ApplyAnchorToHostItem(anchor, frame);
    // The text fills the whole box.
    frame->textArea[0] = frame->textArea[1] = 0;
    frame->textArea[2] = frame->textArea[3] = kWholeRatio;
    auto* box = new (std::nothrow) TextBoxShape();
    if (!box) {
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    box->placement.anchor = anchor;
    box->hostItem = frame;
    // Stored as edges, not as a size: x 100 with width 300 gives a right edge of 400.
    box->bounds = {anchor.x, anchor.y, anchor.x + anchor.width, anchor.y + anchor.height};
    if (!AddDrawingObject(page, box)) {
        box->Release();
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    box->Release();  // the page holds it now
    // The shift overwrites the last slot, so it relies on the box having been added at the end: A,
    // B, box becomes A, A, B and then box, A, B.
    if (atHead && page->count > 1) {
        for (int32_t i = page->count - 1; i > 0; --i) page->objects[i] = page->objects[i - 1];
        page->objects[0] = box;
    }
    return box;
}
