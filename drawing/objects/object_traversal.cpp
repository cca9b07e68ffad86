/*
 * Runs painting, hit testing, edits and searches over a list or page of drawing objects by taking
 * a snapshot first and then calling one method on each object in turn. Functions that accept
 * either source share a template, and the snapshot step hides that lists keep the topmost object
 * first while pages keep it last. Work that must reach inside groups goes through VisitAll,
 * DrawObject::Visit and a callback; the other walks treat a group as one object. Results travel
 * through the caller's ObjectHit, VisitorRecord or output pointer. The rectangle helpers also
 * serve DirtyRectList, which collects areas and merges them through UnionRect.
 */
#include "drawing/objects/object_traversal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/memory.h"
#include "base/text_helpers.h"
#include "docstruct/drawing_object_lists.h"
#include "drawing/draw_object.h"
#include "drawing/host/tracking_records.h"

namespace {

// The cast is unchecked, so a list walked here must hold nothing but DrawObjects, although
// ObjectList itself accepts any RefCounted.
DrawObject* AsObject(RefCounted* item) { return static_cast<DrawObject*>(item); }

// One walk over a snapshot, freed at the end of the scope.
struct Walk {
    // The snapshot owns its array but not the objects. Code run during a walk may unlink an object
    // from the list, but an object still to be visited has to stay alive.
    ObjectListSnapshot snapshot;
    Walk(const ObjectList* list, int reversed) { TakeObjectSnapshot(&snapshot, list, reversed); }
    Walk(const DrawingPage* page, int reversed) { TakeObjectSnapshot(&snapshot, page, reversed); }
    ~Walk() { FreeObjectListSnapshot(&snapshot); }
    // A copy would free the same snapshot array twice.
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    // Null marks the end of the walk, which is why the callers can loop on the returned pointer
    // alone.
    DrawObject* Next() { return AsObject(NextSnapshotItem(&snapshot, -1)); }
    int32_t Count() const { return snapshot.count; }
};

bool IsCommentFrame(const DrawObject* o) { return (o->flags & kDrawFlagCommentFrame) != 0; }

// The host's answer is compared with 0 and with 1 exactly, so an object with any other answer is
// in neither layer and is passed over even when the mask has both bits.
bool InLayers(DrawObject* o, int32_t mask) {
    const int behind = HostIsBehindText(o->hostItemData);
    return ((mask & kPaintInFront) && behind == 0) || ((mask & kPaintBehind) && behind == 1);
}

// One record serves the whole walk: values and result carry over from object to object, while
// topLevel, depth and box are reset for each list element because the descent into a group may
// change them. A 0 from Visit ends the walk for the remaining elements too.
template <class Source>
int VisitAll(const Source* source, VisitCallback callback, int reversed, intptr_t a, intptr_t b, intptr_t c) {
    VisitorRecord record{};
    record.values[0] = a;
    record.values[1] = b;
    record.values[2] = c;
    Walk walk(source, reversed);
    while (DrawObject* o = walk.Next()) {
        record.topLevel = o;
        record.depth = 0;
        record.box = nullptr;
        if (!o->Visit(callback, &record, reversed)) break;
    }
    return record.result;
}

template <class Source>
void UpdateAll(const Source* source) {
    Walk walk(source, 0);
    while (DrawObject* o = walk.Next()) o->ComputeGroupGeometry(nullptr);
}

// Walks in reverse, bottom object first, so that higher objects paint over lower ones.
template <class Source>
void DrawAll(const Source* source, const ObjectPaintRequest& r, int skipCommentFrames) {
    Walk walk(source, 1);
    while (DrawObject* o = walk.Next()) {
        if (skipCommentFrames && IsCommentFrame(o)) continue;
        if (!HostIsObjectOnPage(o) || !InLayers(o, r.layerMask)) continue;
        if (r.hasClip) {
            // The redraw bounds are tested, not the plain bounds that selection and alignment use.
            // The comparison includes the edges: an object whose right edge equals the left edge
            // of the clip is still drawn.
            RECT b;
            o->GetRedrawBounds(&b, 0);
            if (!(b.right >= r.clip[0] && r.clip[2] >= b.left && b.bottom >= r.clip[1] && r.clip[3] >= b.top)) continue;
        }
        o->Draw(r);
    }
}

// Walks topmost first and stops at the first object that sets a kind, so the object seen on top
// wins. The caller must pass a hit whose kind is kTrackNothing; with a kind already set, the walk
// would end after the first eligible object.
template <class Source>
void HitTestAll(const Source* source, const DragState& drag, ObjectHit* hit, int skipCommentFrames, int32_t mask) {
    Walk walk(source, 0);
    while (DrawObject* o = walk.Next()) {
        if (skipCommentFrames && IsCommentFrame(o)) continue;
        // Objects of other pages of the layer are not under the point.
        if (!InLayers(o, mask) || !HostIsObjectOnPage(o)) continue;
        o->HitTest(drag, hit);
        if (hit->kind != kTrackNothing) return;
    }
}

struct SyncState {
    int placement, properties;
    const DrawObject* only;
};

// A group is not sent itself; returning 1 lets the visit go on to its members, which carry the
// host items. The same answer passes over objects that have no host item.
int SyncLeaf(VisitorRecord* r) {
    DrawObject* o = r->visited;
    if (o->GetTypeCode() == kDrawGroupKind || !o->hostItem) return 1;
    const auto* s = reinterpret_cast<const SyncState*>(r->values[0]);
    // The comparison is with the top-level element, so `only` has to be an element of the walked
    // source. A group member passed as `only` matches nothing.
    if (s->only && r->topLevel != s->only) return 1;
    ObjectRenderRecord record;
    // A group member is described with the host data of its outermost group, plus its box as
    // fractions of that group's frame. At the top level the box is null.
    o->GetRenderInfo(&record, r->topLevel->hostItemData, r->box ? &r->box->left : nullptr);
    // Properties take precedence: with both switches set, only HostApplyItemProperties is called.
    if (s->properties)
        HostApplyItemProperties(o->hostItem, &record);
    else if (s->placement)
        HostApplyItemPlacement(o->hostItem, &record);
    return s->only ? 0 : 1;
}

template <class Source>
void SyncAll(const Source* source, int placement, int properties, const DrawObject* only) {
    HostBeginBatch();
    // The callback receives the address of this local as an integer. That works because VisitAll
    // finishes before the function returns.
    SyncState state{placement, properties, only};
    VisitAll(source, SyncLeaf, 0, reinterpret_cast<intptr_t>(&state), 0, 0);
    HostEndBatch();
}

// Leaves result at 0 until the object is met, then sets 1 and ends the walk. Since Visit also runs
// the callback for groups and their members, nested objects are found as well.
int StopAtObject(VisitorRecord* r) {
    if (r->visited != reinterpret_cast<const DrawObject*>(r->values[0])) return 1;
    r->result = 1;
    return 0;
}

// The frame of an object as a group takes it: turned a quarter about its
// centre when the object is turned nearer a quarter turn.
void TurnedFrame(const DrawObject* o, double f[4]) {
    f[0] = o->geometry.left;
    f[1] = o->geometry.top;
    f[2] = o->geometry.right;
    f[3] = o->geometry.bottom;
    // cos(2a) is negative for angles between 45 and 135 degrees and again between 225 and 315,
    // which are the ones nearer a quarter turn. Other angles keep the frame as it is.
    if (std::cos(2 * o->ownRotation) >= 0) return;
    // Width and height change places around the same centre. A frame 0, 0, 100, 40 has w 100, h
    // 40, sx 100 and sy 40, which gives 30, -30, 70, 70; the centre stays at 50, 20.
    const double w = f[2] - f[0], h = f[3] - f[1], sx = f[0] + f[2], sy = f[1] + f[3];
    f[0] = (sx - h) / 2;
    f[2] = (sx + h) / 2;
    f[1] = (sy - w) / 2;
    f[3] = (sy + w) / 2;
}

double Fraction(double v, double origin, double span) { return span != 0 ? (v - origin) / span : 0; }

// Both edges count as covered, so a rectangle whose right equals its left and whose bottom equals
// its top has area 1, not 0.
uint32_t InclusiveArea(const RECT& r) { return uint32_t(r.right - r.left + 1) * uint32_t(r.bottom - r.top + 1); }

}  // namespace

void TakeObjectSnapshot(ObjectListSnapshot* snapshot, const ObjectList* list, int reversed) {
    TakeObjectListSnapshot(snapshot, list, reversed);
}

void TakeObjectSnapshot(ObjectListSnapshot* snapshot, const DrawingPage* page, int reversed) {
    *snapshot = ObjectListSnapshot{};
    // A null page, an empty page and a failed allocation all leave the empty snapshot set above,
    // so the walk simply visits nothing.
    const int32_t n = page ? page->count : 0;
    if (n <= 0) return;
    auto* items = static_cast<RefCounted**>(std::malloc(sizeof(RefCounted*) * size_t(n)));
    if (!items) return;
    // The page keeps its topmost object last.
    for (int32_t i = 0; i < n; ++i) items[i] = page->objects[reversed ? i : n - 1 - i];
    snapshot->items = items;
    snapshot->count = n;
}

int VisitObjects(const ObjectList* list, VisitCallback callback, int reversed, intptr_t a, intptr_t b, intptr_t c) {
    return VisitAll(list, callback, reversed, a, b, c);
}

int VisitObjects(const DrawingPage* page, VisitCallback callback, int reversed, intptr_t a, intptr_t b, intptr_t c) {
    return VisitAll(page, callback, reversed, a, b, c);
}

void InvalidateAllObjects(const ObjectList* list) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) o->Invalidate();
}

void UpdateAllGeometry(const ObjectList* list) { UpdateAll(list); }
void UpdateAllGeometry(const DrawingPage* page) { UpdateAll(page); }

void DrawObjects(const ObjectList* list, const ObjectPaintRequest& request, int skipCommentFrames) {
    DrawAll(list, request, skipCommentFrames);
}

void DrawObjects(const DrawingPage* page, const ObjectPaintRequest& request, int skipCommentFrames) {
    DrawAll(page, request, skipCommentFrames);
}

void DrawPageLayers(const DrawingPage* page, DeviceContext* dc, const RECT* clip, int forView) {
    // The zeros only fill the array when there is no clip; the request is then given a null
    // pointer instead of this box.
    const int32_t box[4] = {clip ? clip->left : 0, clip ? clip->top : 0, clip ? clip->right : 0,
                            clip ? clip->bottom : 0};
    ObjectPaintRequest request;
    InitPaintRequest(&request, dc, clip ? box : nullptr, forView, kPaintInFront | kPaintBehind, 0, nullptr);
    DrawAll(page, request, 0);
}

void DrawOutlines(const ObjectList* list, DeviceContext* dc, const ObjectHit* hit, const DragState& drag) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next())
        if (HostIsObjectOnPage(o)) o->DrawOutline(dc, hit, drag);
}

void DrawSelectionFrames(const ObjectList* list, const ObjectPaintRequest& request, int skipCommentFrames) {
    Walk walk(list, 0);
    // Counts the whole list, including comment frames and objects of other pages that the loop
    // then skips. HitTestSelectionHandles counts the same way, so drawn frames and handle hits
    // agree on whether the selection is single.
    const int single = walk.Count() == 1;
    while (DrawObject* o = walk.Next()) {
        if (skipCommentFrames && IsCommentFrame(o)) continue;
        if (HostIsObjectOnPage(o)) o->DrawSelectionFrame(request, single);
    }
}

void HitTestObjects(const ObjectList* list, const DragState& drag, ObjectHit* hit, int skipCommentFrames,
                    int32_t layerMask) {
    HitTestAll(list, drag, hit, skipCommentFrames, layerMask);
}

void HitTestObjects(const DrawingPage* page, const DragState& drag, ObjectHit* hit, int skipCommentFrames,
                    int32_t layerMask) {
    HitTestAll(page, drag, hit, skipCommentFrames, layerMask);
}

void HitTestSelectionHandles(const ObjectList* list, const DragState& drag, ObjectHit* hit, int skipCommentFrames) {
    Walk walk(list, 0);
    const int single = walk.Count() == 1;
    while (DrawObject* o = walk.Next()) {
        if ((skipCommentFrames && IsCommentFrame(o)) || !HostIsObjectOnPage(o)) continue;
        o->HitTestHandles(drag, hit, single);
        if (hit->kind != kTrackNothing) return;
    }
}

int GetUnionBounds(const ObjectList* list, RECT* out) {
    *out = RECT{0, 0, 0, 0};
    Walk walk(list, 0);
    bool any = false;
    while (DrawObject* o = walk.Next()) {
        RECT b;
        o->GetBounds(&b);
        // The first bounds are copied, not united, because uniting with the initial 0, 0, 0, 0
        // would stretch the result to the origin.
        if (any)
            UnionRect(out, b);
        else
            *out = b;
        any = true;
    }
    return any ? 1 : 0;
}

// Snaps the top left and bottom right corners, then takes for each axis the smaller of the two
// shifts. If the left edge would move by 3 and the right edge by -2, the x offset is -2. On a tie
// the right or bottom edge decides.
void SnapRectOffset(const RECT& rect, POINT* offset, int invertSnap) {
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    HostSnapPoints(corners, 2, invertSnap != 0);
    const LONG dl = corners[0].x - rect.left, dt = corners[0].y - rect.top;
    const LONG dr = corners[1].x - rect.right, db = corners[1].y - rect.bottom;
    offset->x = std::labs(dl) < std::labs(dr) ? dl : dr;
    offset->y = std::labs(dt) >= std::labs(db) ? db : dt;
}

// Snaps the pointer position as the hit kind requires, passes it to the objects through DragHandle
// and ORs their answers together. The snapping writes into the caller's drag state, so that is
// restored at the end; otherwise the next mouse move would start from a snapped position.
int ApplyTrackingDrag(const ObjectList* list, const ObjectHit& hit, DragState* drag) {
    const DragState saved = *drag;
    const int32_t k = hit.kind;
    auto snapPoint = [&] {
        POINT p = {drag->x, drag->y};
        HostSnapPoints(&p, 1, drag->gridInvert != 0);
        drag->x = p.x;
        drag->y = p.y;
    };
    if (k == kTrackOutsidePart || k == kTrackInside) {
        RECT u;
        if (GetUnionBounds(list, &u)) {
            // A move snaps the edges of the whole selection, not the pointer. With a grid of 10, a
            // union from 102 to 206 and a pointer going from 50 to 60, the moved edges are 112 and
            // 216, which snap by -2 and 4; the smaller shift turns x into 58.
            const LONG dx = drag->x - drag->startX, dy = drag->y - drag->startY;
            const RECT moved = {u.left + dx, u.top + dy, u.right + dx, u.bottom + dy};
            POINT offset;
            SnapRectOffset(moved, &offset, drag->gridInvert);
            drag->x += offset.x;
            drag->y += offset.y;
        }
    } else if (k == kTrackAdjust) {
        const int32_t t = hit.object ? hit.object->GetTypeCode() : 0;
        // Adjust handles snap only on objects with type codes 13 to 15. On others, or without a
        // hit object, the raw pointer position is used.
        if (t >= 13 && t <= 15) snapPoint();
    } else if ((k >= kTrackResize && k <= kTrackPivot) || (k >= kTrackVertex && k <= kTrackVertexOut) ||
               k == kTrackConnectorEnd) {
        snapPoint();
    }
    int result = 0;
    // The kinds are tested as ranges here and above, so the order of the kTrack constants matters:
    // a new constant placed inside a range takes on its behaviour. Kinds in this range act on the
    // whole list, the rest on the hit object alone.
    if (k >= kTrackOutsidePart && k <= kTrackRotate) {
        bool hitInList = false;
        Walk walk(list, 0);
        while (DrawObject* o = walk.Next()) {
            if (o == hit.object) {
                hitInList = true;
                continue;
            }
            result |= o->DragHandle(hit, *drag);
        }
        // The hit object goes last, so that while the others are dragged, hit still refers to an
        // object this drag has not changed. If it is not in the list, it is left alone.
        if (hitInList) result |= hit.object->DragHandle(hit, *drag);
    } else if (hit.object) {
        result = hit.object->DragHandle(hit, *drag);
    }
    *drag = saved;
    return result;
}

void RotateObjects(const ObjectList* list, double angle) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) o->Rotate(angle, nullptr);
}

void MoveObjects(const ObjectList* list, double dx, double dy) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) o->Move(dx, dy, 1);
}

void FlipObjects(const ObjectList* list, int horizontal, int vertical) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) o->Flip(horizontal, vertical);
}

int AreAllOrdinaryShapes(const ObjectList* list) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next())
        if (!o->IsOrdinaryShape()) return 0;
    // An empty list also answers 1, as it does in CanMoveObjects.
    return 1;
}

int CanMoveObjects(const ObjectList* list) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next())
        if (o->flags & kDrawFlagMoveLocked) return 0;
    return 1;
}

int AnyObjectFlagged(const ObjectList* list) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next())
        if (o->flags & kDrawFlagKept) return 1;
    return 0;
}

void AlignObjects(const ObjectList* list, int horizontal, int side) {
    RECT u;
    // The union is taken once, before anything moves, so every object is aligned to the same
    // edges.
    if (!GetUnionBounds(list, &u)) return;
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) {
        RECT b;
        o->GetBounds(&b);
        const LONG lo = horizontal ? u.left : u.top, hi = horizontal ? u.right : u.bottom;
        const LONG blo = horizontal ? b.left : b.top, bhi = horizontal ? b.right : b.bottom;
        // For the centre, half the difference of the edge sums is the distance between the
        // midpoints. A union 0 to 100 and an object 20 to 40 give (100 - 60) / 2 = 20, which puts
        // the object at 40 to 60.
        const LONG d = side < 0 ? lo - blo : side == 0 ? (lo + hi - blo - bhi) / 2 : hi - bhi;
        o->Move(horizontal ? d : 0, horizontal ? 0 : d, 0);
    }
}

// Keeps the first and last objects in place and moves those between them so that all gaps are
// equal. Objects at 0-10, 15-25 and 60-70 have gaps of 5 and 35, so g is 20 and the middle one
// moves by 15 to 30-40. With fewer than three objects there is nothing to spread.
void DistributeObjects(const ObjectList* list, int horizontal) {
    struct Item {
        LONG start, end;
        DrawObject* object;
    };
    std::vector<Item> items;
    {
        Walk walk(list, 0);
        if (walk.Count() < 3) return;
        while (DrawObject* o = walk.Next()) {
            RECT b;
            o->GetBounds(&b);
            items.push_back(horizontal ? Item{b.left, b.right, o} : Item{b.top, b.bottom, o});
        }
    }
    // Sorts by centre: the sum of start and end is twice the midpoint, so no division is needed.
    // This order also decides which two objects stay fixed.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.start + a.end < b.start + b.end; });
    const size_t n = items.size();
    double gaps = 0;
    // Overlapping neighbours add a negative gap, so g can be negative and the objects are then
    // spread with equal overlaps.
    for (size_t i = 1; i < n; ++i) gaps += items[i].start - items[i - 1].end;
    const double g = gaps / double(n - 1);
    double p = items[0].end + g;
    for (size_t i = 1; i + 1 < n; ++i) {
        // Only the target position is cut to a whole unit. The running position p keeps its
        // fraction, so the rounding does not add up from one object to the next.
        const double d = std::trunc(p) - items[i].start;
        items[i].object->Move(horizontal ? d : 0, horizontal ? 0 : d, 0);
        p += (items[i].end - items[i].start) + g;
    }
}

int SelectObjectsInRect(const ObjectList* list, const RECT* rect, int skipCommentFrames, ObjectList* out) {
    RECT r = rect ? *rect : RECT{};
    // The rectangle may come with its corners in any order, as from a drag up or to the left. The
    // containment test below needs them sorted.
    if (rect) NormalizeRect(&r);
    int count = 0;
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) {
        const bool comment = IsCommentFrame(o);
        // A comment frame is never added to a selection that already holds something, so it cannot
        // be mixed with other objects in `out`.
        if (comment && (skipCommentFrames || (out && out->count > 0))) continue;
        // Without a rectangle neither the position nor IsShown is checked, so hidden objects are
        // taken too.
        if (rect) {
            RECT b;
            o->GetBounds(&b);
            if (b.left < r.left || b.top < r.top || b.right > r.right || b.bottom > r.bottom || !o->IsShown()) continue;
        }
        // Counts the matching objects, including those `out` already contained. With a null `out`
        // the function only counts.
        ++count;
        if (out && !ObjectListContains(out, o)) AppendToObjectList(out, o, 1);
        if (comment) break;  // a comment frame is taken alone
    }
    return count;
}

// Needs two passes, because the anchors are fractions of the complete union. In a union 200 wide
// that starts at 0, an object from 50 to 100 gets left 0.25 and right 0.5. An empty list sets no
// anchors and yields a zero rectangle.
void GroupBoundsAndAnchors(const ObjectList* list, RECT* out) {
    double u[4] = {0, 0, 0, 0};
    bool any = false;
    {
        Walk walk(list, 0);
        while (DrawObject* o = walk.Next()) {
            double f[4];
            TurnedFrame(o, f);
            if (!any) {
                for (int i = 0; i < 4; ++i) u[i] = f[i];
                any = true;
                continue;
            }
            u[0] = std::fmin(u[0], f[0]);
            u[1] = std::fmin(u[1], f[1]);
            u[2] = std::fmax(u[2], f[2]);
            u[3] = std::fmax(u[3], f[3]);
        }
    }
    const double w = u[2] - u[0], h = u[3] - u[1];
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) {
        double f[4];
        TurnedFrame(o, f);
        // Objects without width (or height) span the group's along that axis.
        o->groupAnchor.left = w != 0 ? Fraction(f[0], u[0], w) : 0;
        o->groupAnchor.right = w != 0 ? Fraction(f[2], u[0], w) : 1;
        o->groupAnchor.top = h != 0 ? Fraction(f[1], u[1], h) : 0;
        o->groupAnchor.bottom = h != 0 ? Fraction(f[3], u[1], h) : 1;
    }
    // Only the reported frame is rounded; the anchors above come from the unrounded union.
    if (out) *out = {RoundToNearest(u[0]), RoundToNearest(u[1]), RoundToNearest(u[2]), RoundToNearest(u[3])};
}

void SyncHostItems(const ObjectList* list, int placement, int properties, const DrawObject* only) {
    SyncAll(list, placement, properties, only);
}

void SyncHostItems(const DrawingPage* page, int placement, int properties, const DrawObject* only) {
    SyncAll(page, placement, properties, only);
}

int ContainsObject(const ObjectList* list, const DrawObject* object) {
    return VisitAll(list, StopAtObject, 0, reinterpret_cast<intptr_t>(object), 0, 0);
}

int ContainsObject(const DrawingPage* page, const DrawObject* object) {
    return VisitAll(page, StopAtObject, 0, reinterpret_cast<intptr_t>(object), 0, 0);
}

DrawObject* FindObjectById(const ObjectList* list, int32_t id) {
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next())
        if (o->id == id) return o;
    return nullptr;
}

DrawObject* FindLastSelectedIn(const ObjectList* list, const ObjectList* other, int firstOnly) {
    DrawObject* found = nullptr;
    Walk walk(list, 0);
    while (DrawObject* o = walk.Next()) {
        if (!ObjectListContains(other, o)) continue;
        found = o;
        if (firstOnly) break;
    }
    return found;
}

int32_t AppendToList(ObjectList* list, RefCounted* object, int atHead) {
    return AppendToObjectList(list, object, atHead);
}

// Gives up one reference per entry and accepts null entries and a null array. The array has to
// come from AllocMem, since FreeMem releases it.
void ReleaseObjectArray(RefCounted** objects, int32_t count) {
    if (!objects) return;
    for (int32_t i = 0; i < count; ++i)
        if (objects[i]) objects[i]->Release(1);
    FreeMem(objects);
}

// ---- rectangles -----------------------------------------------------------

void NormalizeRect(RECT* r) {
    if (r->right < r->left) std::swap(r->left, r->right);
    if (r->bottom < r->top) std::swap(r->top, r->bottom);
}

// Unlike the Windows function of the same name, this overload does not ignore empty rectangles:
// uniting with 0, 0, 0, 0 extends the result to the origin.
void UnionRect(RECT* r, const RECT& o) {
    r->left = std::min(r->left, o.left);
    r->top = std::min(r->top, o.top);
    r->right = std::max(r->right, o.right);
    r->bottom = std::max(r->bottom, o.bottom);
}

int RectsOverlapWithin(const RECT& a, const RECT& b, int32_t dx, int32_t dy) {
    if (b.bottom < a.top + dy || a.bottom < b.top + dy || b.right < a.left + dx || a.right < b.left + dx) return 0;
    return 1;
}

void FitAspectInRect(const RECT& rect, SIZE aspect, RECT* out) {
    *out = rect;
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (aspect.cx <= 0 || aspect.cy <= 0) return;
    // Compares the two ratios by cross-multiplying in 64 bits, which avoids both division and
    // 32-bit overflow. For a 200 by 100 rectangle and the aspect 4:3, 400 < 600 means the height
    // is the limit: the width becomes 133 and the result runs from 33 to 166. An aspect with a
    // zero or negative side leaves the whole rectangle.
    if (int64_t(height) * aspect.cx < int64_t(width) * aspect.cy) {
        const LONG w = LONG(int64_t(height) * aspect.cx / aspect.cy);
        out->left = (rect.left + rect.right - w) / 2;
        out->right = out->left + w;
    } else {
        const LONG h = LONG(int64_t(width) * aspect.cy / aspect.cx);
        out->top = (rect.top + rect.bottom - h) / 2;
        out->bottom = out->top + h;
    }
}

DirtyRectList::DirtyRectList(uint8_t mergeMode)
    : mergeMode_(mergeMode), rects_(nullptr), count_(0), capacity_(mergeMode ? 10 : 1) {
    rects_ = static_cast<RECT*>(AllocMem(uint32_t(capacity_) * sizeof(RECT), 0));
    // With capacity 0 equal to the count, the next Append tries to allocate again, so a failure
    // here does not disable the list for good.
    if (!rects_) capacity_ = 0;
}

DirtyRectList::~DirtyRectList() { FreeMem(rects_); }

int32_t DirtyRectList::Append(const RECT& rect) {
    if (count_ == capacity_) {
        const int32_t capacity = count_ + 20;
        auto* grown = static_cast<RECT*>(AllocMem(uint32_t(capacity) * sizeof(RECT), 0));
        // Without memory the new rectangle is dropped and the old array stays in use; the caller
        // can tell only from the unchanged count.
        if (!grown) return count_;
        for (int32_t i = 0; i < count_; ++i) grown[i] = rects_[i];
        FreeMem(rects_);
        rects_ = grown;
        capacity_ = capacity;
    }
    rects_[count_++] = rect;
    return count_;
}

int32_t DirtyRectList::Add(const RECT& rect) {
    if (mergeMode_ >= 10) return Append(rect);
    if (mergeMode_ == 0) {
        if (count_ == 0) return Append(rect);
        // In this mode the list never holds more than one rectangle, which is why the constructor
        // reserves space for just one.
        UnionRect(&rects_[count_ - 1], rect);
        return count_;
    }
    for (int32_t i = 0; i < count_; ++i) {
        RECT u = rects_[i];
        UnionRect(&u, rect);
        // Merges when the union's area is at most 5 / mode times the sum of both areas, so a
        // higher mode merges less readily. In mode 5, squares covering 0-9 and 10-19 have a union
        // of 200 against a sum of 200 and merge; with the second at 11-20 the union is 210 and it
        // is appended.
        if (uint32_t(mergeMode_) * InclusiveArea(u) <= 5u * (InclusiveArea(rect) + InclusiveArea(rects_[i]))) {
            // The grown rectangle is not compared with the other entries again, so entries may
            // overlap each other.
            rects_[i] = u;
            return count_;
        }
    }
    return Append(rect);
}

// An index out of range gives null. The pointer is good only until an Add enlarges the array,
// which frees the old one.
const RECT* DirtyRectList::Get(int32_t i) const { return i >= 0 && i < count_ ? &rects_[i] : nullptr; }
