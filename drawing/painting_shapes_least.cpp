/*
 * Paints one drawing object into a target rectangle, and the selection handles around one. A group
 * is taken apart recursively: each member's bounds are mapped from the group's bounds into the
 * target, until an object that is not a group is reached. That object draws itself while its
 * geometry and bounds are replaced by the target, and both are put back afterwards. The handles
 * need no object, just the rectangle they surround.
 */
#include "drawing/painting_shapes_least.h"

#include "drawing/draw_object.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/group_object.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"

namespace {

// A rectangle of the object's own space laid onto the target, as the
// object's bounds are laid onto it.
RECT MapInto(const RECT& r, const RECT& from, const RECT& to) {
    const int32_t fw = from.right - from.left, fh = from.bottom - from.top;
    const int32_t tw = to.right - to.left, th = to.bottom - to.top;
    // A source without width puts x on the target's left edge instead of dividing by zero. With a
    // source of 100 to 300 and a target of 0 to 50, x 200 gives 0 + 100 * 50 / 200 = 25.
    auto x = [&](int32_t v) { return fw ? to.left + MulDiv(v - from.left, tw, fw) : to.left; };
    auto y = [&](int32_t v) { return fh ? to.top + MulDiv(v - from.top, th, fh) : to.top; };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

// Every other object paints itself, laid into the target for the moment.
int DrawInto(DrawObject* object, DeviceContext* dc, const RECT& target) {
    const ObjectGeometry saved = object->geometry;
    const RECT savedBounds = object->bounds;
    object->geometry.pageMatch = 0;
    object->geometry.left = target.left;
    object->geometry.top = target.top;
    object->geometry.right = target.right;
    object->geometry.bottom = target.bottom;
    object->bounds = target;
    ObjectPaintRequest request;
    InitPaintRequest(&request, dc, nullptr, 1, kPaintInFront | kPaintBehind, 0, nullptr);
    object->Draw(request);
    object->geometry = saved;
    object->bounds = savedBounds;
    return 1;
}

}  // namespace

int PaintDrawObject(DrawContext* context, DeviceContext* dc, DrawObject* object, const RECT* target) {
    if (!object || !target) return 0;
    if (object->Kind() == kDrawGroupKind) {
        auto* group = static_cast<GroupObject*>(object);
        // The geometry is computed before the bounds are read, because the members are placed
        // relative to them.
        group->ComputeGroupGeometry();
        RECT all;
        group->GetBounds(&all);
        int painted = 0;
        for (int i = 0; i < group->MemberCount(); ++i) {
            DrawObject* member = group->Member(i);
            RECT own;
            member->GetBounds(&own);
            const RECT placed = MapInto(own, all, *target);
            painted |= PaintDrawObject(context, dc, member, &placed);
        }
        return painted;
    }
    return DrawInto(object, dc, *target);
}

void PaintDrawObjectHandles(DeviceContext* dc, const RECT* r, const RECT* limit) {
    // Five device pixels, turned into logical units so that the handles keep their size on the
    // device at any zoom.
    const int32_t hx = DeviceToLogicalWidth(dc, 5), hy = DeviceToLogicalHeight(dc, 5);
    const int32_t mx = (r->left + r->right) / 2, my = (r->top + r->bottom) / 2;
    const POINT at[8] = {{r->left, r->top},    {mx, r->top},         {r->right, r->top}, {r->right, my},
                         {r->right, r->bottom}, {mx, r->bottom}, {r->left, r->bottom}, {r->left, my}};
    for (const POINT& c : at) {
        // The far edge is the near edge plus the full size, so halving an odd size loses nothing:
        // hx 5 around x 100 gives 98 to 103.
        RECT handle = {c.x - hx / 2, c.y - hy / 2, c.x - hx / 2 + hx, c.y - hy / 2 + hy};
        RECT in;
        if (limit && !IntersectRect(&in, &handle, limit)) continue;
        FillLogicalRect(dc, &handle, GetStockBrush(5));
    }
}
