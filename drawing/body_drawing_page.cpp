#include "drawing/body_drawing_page.h"

#include "docmodel/document.h"
#include "drawing/draw_object.h"

DrawingPage* BodyDrawingPage(Document* doc) {
    if (!doc) return nullptr;
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage();
    return doc->objectLayer;
}
