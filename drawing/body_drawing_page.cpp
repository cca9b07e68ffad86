#include "drawing/body_drawing_page.h"

#include "docmodel/document.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_container.h"

DrawingPage* BodyDrawingPage(Document* doc) {
    if (!doc) return nullptr;
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage(DocumentDrawingContainer(doc));
    return doc->objectLayer;
}
