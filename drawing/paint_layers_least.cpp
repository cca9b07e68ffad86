/*
 * Paints a layer's shapes as solid rectangles, in one pass for those behind and one for those in
 * front, and marks the selected shape with square corner handles. A list shared by the whole
 * program ties each document to its layer.
 */
#include "drawing/paint_layers_least.h"

#include <vector>

#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "layout/paint_pages.h"
#include "view/view_cursor.h"

namespace {

struct LayerOfDocument {
    const Document* doc;
    DrawingSelection* layer;
};
// Holds plain pointers and frees nothing; a layer must be replaced or set to null here before it
// is deleted.
std::vector<LayerOfDocument> gLayers;

// Pass 1 takes the shapes in front and any other value the rest, so no shape is painted in both.
bool InPass(const LayerShape& s, int pass) {
    const bool front = (s.flags & kShapeInFront) != 0;
    return pass == 1 ? front : !front;
}

}  // namespace

int DrawingSelection::PaintLayer(DrawContext* context, DeviceContext* dc, int withFeedback, int pass,
                                 const RECT* clip) {
    (void)withFeedback;
    // Without a page in the context, -1 turns the page test off.
    const int page = context && context->spare ? context->spare->page : -1;
    for (int32_t i = 0; i < count; ++i) {
        const LayerShape& s = shapes[i];
        if ((s.flags & kShapeHidden) || !InPass(s, pass) || (page >= 0 && s.page != page)) continue;
        RECT r = s.rect;
        if (clip) {
            // The clip decides whether a shape is painted, not how much of it.
            RECT c;
            if (!IntersectRect(&c, &r, clip)) continue;
        }
        COLORREF colour = s.colour;
        if (s.transparency > 0 && s.transparency < 100) {
            int32_t p[4] = {r.left, r.top, r.right, r.bottom};
            MapPointsToDevice(dc, p, 2);
            // The corners are sorted because the mapping may flip an axis.
            RECT device = {p[0] < p[2] ? p[0] : p[2], p[1] < p[3] ? p[1] : p[3], p[0] < p[2] ? p[2] : p[0],
                           p[1] < p[3] ? p[3] : p[1]};
            View* view = context ? context->view : nullptr;
            if (view && view->printPass) SetViewPageClip(view, &device);
            // Over white: the share of the colour that shows through.
            auto mix = [&](int c) { return (c * (100 - s.transparency) + 255 * s.transparency) / 100; };
            // At a transparency of 30 a channel of 100 becomes (7000 + 7650) / 100 = 146.
            colour = RGB(mix(GetRValue(s.colour)), mix(GetGValue(s.colour)), mix(GetBValue(s.colour)));
        }
        BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, colour);
        if (brush) {
            FillLogicalRect(dc, &r, brush);
            DestroyBrush(brush);
        }
    }
    return 1;
}

int DrawingSelection::PaintSelectionInRect(DrawContext* context, DeviceContext* dc, int, int, const RECT* rect) {
    (void)context;
    if (selected < 0 || selected >= count) return 0;
    const RECT& r = shapes[selected].rect;
    // Five device pixels in logical units, so handles look equally large at any zoom.
    const int32_t hx = DeviceToLogicalWidth(dc, 5), hy = DeviceToLogicalHeight(dc, 5);
    const POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    for (const POINT& c : corners) {
        RECT handle = {c.x - hx / 2, c.y - hy / 2, c.x - hx / 2 + hx, c.y - hy / 2 + hy};
        if (rect) {
            RECT in;
            if (!IntersectRect(&in, &handle, rect)) continue;
        }
        FillLogicalRect(dc, &handle, GetStockBrush(5));
    }
    return 1;
}

DrawingSelection* GetDocumentBodyLayer(const Document* doc) {
    for (const LayerOfDocument& e : gLayers)
        if (e.doc == doc) return e.layer;
    return nullptr;
}

void SetDocumentBodyLayer(const Document* doc, DrawingSelection* layer) {
    for (LayerOfDocument& e : gLayers)
        if (e.doc == doc) {
            e.layer = layer;
            return;
        }
    // Reached just for a document without an entry, so each has one at most.
    gLayers.push_back({doc, layer});
}
