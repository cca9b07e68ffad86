/*
 * Creates simple shapes for tests and either ties them to an inline object on a layer or paints an
 * object through a temporary page. NewTestShape leaves its reference with the caller, while
 * AddWrappedShape gives that reference up after adding the shape, so its result is valid only as
 * long as the layer holds it.
 */
#include "tests/support/drawn_shapes.h"

#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "graphics/device_context.h"
#include "drawing/render/path_builder.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

namespace {

// The ellipse inscribed in the frame.
class TestEllipse : public Shape {
public:
    int BuildPath(PathBuilder* b, int) const override {
        b->Ellipse(-1, -1, 1, 1, 1);
        b->EndPart();
        return 1;
    }
};

}  // namespace

Shape* NewTestShape(const RECT& bounds, COLORREF fill, COLORREF line, bool ellipse) {
    Shape* s = ellipse ? new TestEllipse() : AsShape(CreateDrawObject(kTypeRectangle, 0));
    if (ellipse) s->typeCode = 102;
    s->fill.present = fill != COLORREF(-1);
    s->fill.color = fill;
    s->line.present = line != COLORREF(-1);
    s->line.color = line;
    s->SetBounds(bounds);
    return s;
}

DrawObject* AddWrappedShape(DrawingPage* layer, InlineObject* host, uint16_t wrap, int side, bool ellipse) {
    Shape* s = NewTestShape({host->x, host->y, host->x + host->width, host->y + host->height}, RGB(200, 200, 200),
                            COLORREF(-1), ellipse);
    // The old wrap bits are cleared first so that they cannot mix with the new kind; the other
    // placement flags stay.
    host->placementFlags = (host->placementFlags & ~uint32_t(0x300)) | wrap;
    host->wrapSideWord = (host->wrapSideWord & ~3u) | uint32_t(side & 3);
    s->hostItem = host;
    AddDrawingObject(layer, s);
    s->Release();
    return s;
}

int PaintObjectInBox(DeviceContext* dc, DrawObject* object, const RECT& box) {
    DrawingPage* page = NewDrawingPage();
    if (!page || !object) {
        DeleteDrawingPage(page);
        return 0;
    }
    DCPair origin;
    // The object is placed by size alone, so the box's top left corner becomes the origin while it
    // is painted. The saved origin is put back afterwards for the caller's later drawing.
    ShiftLogicalOrigin(dc, -box.left, -box.top, &origin);
    page->PlaceObjectInRect(nullptr, object, {box.right - box.left, box.bottom - box.top}, dc, 1);
    SetLogicalOrigin(dc, origin.x, origin.y, nullptr);
    DeleteDrawingPage(page);
    return 1;
}
