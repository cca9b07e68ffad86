#include "drawing/object_hit.h"

#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"

namespace {

bool OfKind(const InlineObject* host, int kind) {
    const bool front = (host->flags & kObjectInFrontOfText) != 0;
    return kind == kTrackAny || (kind == kTrackInFront) == front;
}

}  // namespace

RECT HostItemBox(const InlineObject* host) {
    RECT r = {LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
    NormalizeRect(&r);
    return r;
}

int HitObjectHandle(const RECT& r, int32_t x, int32_t y, int32_t tolerance) {
    const int32_t mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    const POINT at[8] = {{r.left, r.top},     {mx, r.top},    {r.right, r.top},   {r.right, my},
                         {r.right, r.bottom}, {mx, r.bottom}, {r.left, r.bottom}, {r.left, my}};
    int best = kHandleNone;
    int64_t bestDistance = 0;
    for (int i = 0; i < 8; ++i) {
        const int32_t dx = x - at[i].x, dy = y - at[i].y;
        if (dx > tolerance || dx < -tolerance || dy > tolerance || dy < -tolerance) continue;
        // Handles of a small box overlap: the nearest one wins.
        const int64_t d = int64_t(dx) * dx + int64_t(dy) * dy;
        if (best == kHandleNone || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

DrawObject* HitLayerObject(DrawingPage* layer, bool section, int32_t pageOrSlot, int32_t x, int32_t y, int kind) {
    if (!layer) return nullptr;
    // Painted first to last: the last one lies on top.
    for (int32_t i = layer->count - 1; i >= 0; --i) {
        DrawObject* object = layer->objects[i];
        const InlineObject* host = object ? object->hostItem : nullptr;
        if (!host || (host->flags & kObjectHiddenHost) || !OfKind(host, kind)) continue;
        if ((section ? host->headerFooterSlot : host->placementPage) != pageOrSlot) continue;
        const RECT b = HostItemBox(host);
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return object;
    }
    return nullptr;
}

