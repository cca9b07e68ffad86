#include "drawing/object_mode.h"

#include <cwchar>

#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/object_hit.h"

namespace {

// The box a handle drag gives: the edges that the handle names follow the
// mouse; a box pulled over its opposite edge turns round.
RECT SizedBox(const RECT& start, int handle, int32_t dx, int32_t dy) {
    RECT r = start;
    const bool left = handle == kHandleTopLeft || handle == kHandleLeft || handle == kHandleBottomLeft;
    const bool right = handle == kHandleTopRight || handle == kHandleRight || handle == kHandleBottomRight;
    const bool top = handle == kHandleTopLeft || handle == kHandleTop || handle == kHandleTopRight;
    const bool bottom = handle == kHandleBottomLeft || handle == kHandleBottom || handle == kHandleBottomRight;
    if (left) r.left += dx;
    if (right) r.right += dx;
    if (top) r.top += dy;
    if (bottom) r.bottom += dy;
    NormalizeRect(&r);
    return r;
}

bool SetHostBox(InlineObject* host, const RECT& r) {
    if (host->x == r.left && host->y == r.top && host->width == r.right - r.left && host->height == r.bottom - r.top)
        return false;
    host->x = r.left;
    host->y = r.top;
    host->width = r.right - r.left;
    host->height = r.bottom - r.top;
    return true;
}

}  // namespace

void InitLayerSelection(LayerSelection* s, DrawingPage* layer, bool section) {
    // A record made again for another page keeps its drawing selection.
    DrawingSelection* editor = s->editor;
    *s = LayerSelection{};
    s->editor = editor;
    s->layer = layer;
    s->section = section;
    s->handle = kHandleNone;
}

int LayerHandleAt(const LayerSelection* s, int32_t x, int32_t y, int32_t tolerance) {
    if (!s->selected) return kHandleNone;
    return HitObjectHandle(HostItemBox(s->selected), x, y, tolerance);
}

int LayerMouseDown(LayerSelection* s, int32_t part, int32_t x, int32_t y, uint32_t, int32_t tolerance) {
    s->dragged = nullptr;
    s->handle = kHandleNone;
    InlineObject* host = nullptr;
    int handle = s->part == part ? LayerHandleAt(s, x, y, tolerance) : kHandleNone;
    if (handle != kHandleNone) {
        host = s->selected;
    } else if (DrawObject* object = HitLayerObject(s->layer, s->section, part, x, y, kTrackAny)) {
        host = object->hostItem;
    }
    s->selected = host;
    s->part = part;
    if (!host) return 0;
    s->dragged = host;
    s->handle = handle;
    s->startBox = HostItemBox(host);
    s->downX = x;
    s->downY = y;
    return kLayerDragStarted;
}

int LayerMouseMove(LayerSelection* s, int32_t x, int32_t y, uint32_t, wchar_t* status, int capacity) {
    if (!s->dragged) return 0;
    const int32_t dx = x - s->downX, dy = y - s->downY;
    RECT r = s->startBox;
    if (s->handle == kHandleNone) OffsetRect(&r, dx, dy);
    else r = SizedBox(s->startBox, s->handle, dx, dy);
    const bool changed = SetHostBox(s->dragged, r);
    if (status && capacity > 0)
        swprintf(status, size_t(capacity), L"%ld, %ld  %ld x %ld", long(r.left), long(r.top), long(r.right - r.left),
                 long(r.bottom - r.top));
    return changed ? 1 : 0;
}

int LayerMouseUp(LayerSelection* s, int32_t x, int32_t y, uint32_t keys) {
    if (!s->dragged) return 0;
    LayerMouseMove(s, x, y, keys, nullptr, 0);
    const RECT now = HostItemBox(s->dragged);
    const bool changed = !EqualRect(&now, &s->startBox);
    s->dragged = nullptr;
    s->handle = kHandleNone;
    return changed ? kLayerBoxChanged : 0;
}

int LayerHandleCommand(LayerSelection* s, int command) {
    switch (command) {
        case kLayerDeselect:
            s->selected = nullptr;
            s->dragged = nullptr;
            return 1;
        case kLayerSelectAll:
            // One object at a time: the topmost of the part.
            if (!s->layer) return 0;
            for (int32_t i = s->layer->count - 1; i >= 0; --i) {
                DrawObject* object = s->layer->objects[i];
                InlineObject* host = object ? object->hostItem : nullptr;
                if (host && (s->section ? host->headerFooterSlot : host->placementPage) == s->part) {
                    s->selected = host;
                    return 1;
                }
            }
            return 0;
        default: return 0;
    }
}
