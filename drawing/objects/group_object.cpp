/*
 * Holds child objects in an ordered list and passes drawing, hit testing, visiting and text
 * wrapping on to them, so that together they answer as one object. Placement flows down: the group
 * settles its own geometry and hands it to each child through ComputeGroupGeometry. FitToChildren
 * and AnchorChildren go the other way and derive the group's frame from the children. Walks that
 * draw, hit-test, clone or run a visitor go over a snapshot of the list, while the plain geometry
 * loops follow its nodes. GetWrapExtent moves the children for a moment and puts them back,
 * although it is const.
 */
#include "drawing/objects/group_object.h"

#include <cmath>
#include <new>

#include "base/text_helpers.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/object_traversal.h"

namespace {

DrawObject* Child(const ObjectListNode* node) { return static_cast<DrawObject*>(node->object); }

// One walk over the children as a snapshot, bottom first unless topFirst.
struct Children {
    ObjectListSnapshot snapshot;
    Children(const ObjectList& list, int topFirst) { TakeObjectListSnapshot(&snapshot, &list, topFirst); }
    ~Children() { FreeObjectListSnapshot(&snapshot); }
    // Two copies would free the same snapshot.
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;
    DrawObject* Next() { return static_cast<DrawObject*>(NextSnapshotItem(&snapshot, -1)); }
};

}  // namespace

GroupObject::GroupObject() : DrawObject(kDrawGroupKind) {}

GroupObject::~GroupObject() { children.Destroy(); }

void GroupObject::ComputeGroupGeometry(const ObjectGeometry* parent) {
    // The group's own geometry has to be settled first, since it is the parent frame for the
    // children. A nested group repeats this one level down.
    DrawObject::ComputeGroupGeometry(parent);
    for (ObjectListNode* n = children.head; n; n = n->next) Child(n)->ComputeGroupGeometry(&geometry);
}

DrawObject* GroupObject::Clone() const {
    auto* copy = new (std::nothrow) GroupObject();
    if (!copy) return nullptr;
    if (!copy->CopyFrom(*this)) {
        copy->Release();
        return nullptr;
    }
    return copy;
}

int GroupObject::CopyFrom(const GroupObject& source) {
    DrawObject::CopyFrom(source);
    children.Destroy();
    // Tail first, each clone at the head: the copy keeps the source's order.
    Children walk(source.children, 1);
    while (DrawObject* child = walk.Next()) {
        DrawObject* clone = child->Clone();
        // The walk runs from the top, so a failure leaves the copy with only the topmost children.
        // Clone then releases that partial copy.
        if (!clone) return 0;
        AppendToObjectList(&children, clone, 1);
        // The list holds its own reference by now, so the one from Clone is given up.
        clone->Release();
    }
    return 1;
}

void GroupObject::GetRedrawBounds(RECT* out, int ownOnly) const {
    GetExtendedBounds(out);
    if (ownOnly) return;
    for (const ObjectListNode* n = children.head; n; n = n->next) {
        RECT r;
        // The children are asked with ownOnly 0, so a nested group includes its own children as
        // well.
        Child(n)->GetRedrawBounds(&r, 0);
        UnionRect(out, r);
    }
}

void GroupObject::Draw(const ObjectPaintRequest& request) {
    Children walk(children, 0);
    while (DrawObject* child = walk.Next()) child->Draw(request);
}

void GroupObject::DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) {
    if (hit && hit->kind == kTrackWrapEdge) {
        DrawObject::DrawOutline(dc, hit, drag);
        return;
    }
    Children walk(children, 0);
    while (DrawObject* child = walk.Next()) child->DrawOutline(dc, hit, drag);
}

void GroupObject::HitTest(const DragState& drag, ObjectHit* hit) {
    DrawObject::HitTest(drag, hit);
    // Other kinds found by the base test stand, so they win over a child at the same spot.
    if (hit->kind == kTrackOutsidePart || hit->kind == kTrackInside) {
        // Inside the frame only a child counts, the topmost first.
        hit->kind = kTrackNothing;
        // A gap between the children leaves the kind at kTrackNothing, even though the point lies
        // within the group's frame.
        Children walk(children, 1);
        while (DrawObject* child = walk.Next()) {
            child->HitTest(drag, hit);
            if (hit->kind != kTrackNothing) break;
        }
        if (hit->kind == kTrackControl || hit->kind == kTrackControlSecond) hit->kind = kTrackInside;
    }
    // A hit on a child selects the group.
    hit->object = this;
}

int GroupObject::Visit(VisitCallback callback, VisitorRecord* record, int reversed) {
    // The group comes before its children in either direction, and a 0 from it ends the walk.
    if (!DrawObject::Visit(callback, record, reversed)) return 0;
    // The group at the limit has itself been visited; its children are skipped without stopping
    // the rest of the walk.
    if (record->depth >= kMaxGroupNesting) return 1;
    VisitorRecord inner = *record;
    ++inner.depth;
    int all = 1;
    Children walk(children, reversed);
    while (DrawObject* child = walk.Next()) {
        GroupAnchor box = child->groupAnchor;
        // Boxes are fractions of the outermost group's frame. With this group at 0.2 to 0.6 and a
        // child anchor of 0.25 to 0.75, the width is 0.4 and the child's box runs from 0.3 to 0.5.
        if (const GroupAnchor* b = record->box) {
            const double w = b->right - b->left, h = b->bottom - b->top;
            box = {b->left + w * box.left, b->top + h * box.top, b->left + w * box.right, b->top + h * box.bottom};
        }
        inner.box = &box;
        if (!child->Visit(callback, &inner, reversed)) {
            all = 0;
            break;
        }
    }
    // Handed back after an early stop too, so the caller sees what the callback found. Depth and
    // box stay with the copy.
    record->result = inner.result;
    record->visited = inner.visited;
    return all;
}

int GroupObject::GetWrapExtent(RegionCache* cache, const RECT* rect, int32_t bandTop, int32_t bandBottom,
                               int32_t* left, int32_t* right) const {
    ObjectGeometry copy = geometry;
    RECT r;
    if (rect)
        r = *rect;
    else
        GetBounds(&r);
    double f[4] = {double(r.left), double(r.top), double(r.right), double(r.bottom)};
    // The angle is in radians. Nearer to a quarter turn than to none or a half, the frame swaps
    // width and height about its centre: 0, 0, 100, 40 becomes 30, -30, 70, 70.
    if (std::cos(2 * ownRotation) < 0) {
        const double w = f[2] - f[0], h = f[3] - f[1], sx = f[0] + f[2], sy = f[1] + f[3];
        f[0] = RoundToNearest((sx - h) / 2);
        f[2] = RoundToNearest((sx + h) / 2);
        f[1] = RoundToNearest((sy - w) / 2);
        f[3] = RoundToNearest((sy + w) / 2);
    }
    copy.left = f[0];
    copy.top = f[1];
    copy.right = f[2];
    copy.bottom = f[3];
    bool any = false;
    int32_t l = 32767, rr = 0;
    for (const ObjectListNode* n = children.head; n; n = n->next) {
        DrawObject* child = Child(n);
        child->ComputeGroupGeometry(&copy);
        const RECT placed = {LONG(child->geometry.left), LONG(child->geometry.top), LONG(child->geometry.right),
                             LONG(child->geometry.bottom)};
        int32_t saved[4];
        // The child answers with the group's wrap distances in place of its own, which are saved
        // for the way out.
        for (int i = 0; i < 4; ++i) {
            saved[i] = child->wrapDistances[i];
            child->wrapDistances[i] = wrapDistances[i];
        }
        int32_t cl = 0, cr = 0;
        if (child->GetWrapExtent(cache, &placed, bandTop, bandBottom, &cl, &cr)) {
            any = true;
            if (cl < l) l = cl;
            if (cr > rr) rr = cr;
        }
        for (int i = 0; i < 4; ++i) child->wrapDistances[i] = saved[i];
        // Lays the child out from the group's real geometry again, whether or not it had an extent
        // in the band.
        child->ComputeGroupGeometry(&geometry);
    }
    if (!any) return 0;
    *left = l;
    *right = rr;
    return 1;
}

void GroupObject::TouchGeometry() {
    DrawObject::TouchGeometry();
    for (ObjectListNode* n = children.head; n; n = n->next) Child(n)->TouchGeometry();
}

int GroupObject::IsOrdinaryShape() const {
    for (const ObjectListNode* n = children.head; n; n = n->next) {
        const DrawObject* c = Child(n);
        const int32_t t = c->GetTypeCode();
        // Type codes 13 to 15 pass as well. An empty group counts as ordinary.
        if (!c->IsOrdinaryShape() && !(t >= 13 && t <= 15)) return 0;
    }
    return 1;
}

void GroupObject::FitToChildren() {
    RECT all;
    if (!GetUnionBounds(&children, &all)) return;
    SetBounds(all);
}

void GroupObject::PrepareUngroup() {
    ComputeGroupGeometry(nullptr);
    for (ObjectListNode* n = children.head; n; n = n->next) Child(n)->RecomputeGeometry();
}

int GroupObject::AddMember(DrawObject* child) {
    const int32_t before = children.count;
    return child && AppendToObjectList(&children, child, 0) > before ? 1 : 0;
}

DrawObject* GroupObject::Member(int i) const {
    const ObjectListNode* n = children.head;
    for (; n && i > 0; --i) n = n->next;
    // A negative i skips the loop and fails the test for 0, so it gives null too.
    return n && i == 0 ? Child(n) : nullptr;
}

void GroupObject::AnchorChildren() {
    // A child placed by its whole-unit bounds alone takes them as its frame.
    for (ObjectListNode* n = children.head; n; n = n->next) {
        DrawObject* child = Child(n);
        if (child->geometry.rotation != 0) continue;
        RECT b;
        child->GetBounds(&b);
        child->SetBounds(b);
    }
    RECT all;
    // The children's frames must be final here, as the anchors are their shares of the union. The
    // last loop then places each child from its anchor.
    GroupBoundsAndAnchors(&children, &all);
    SetBounds(all);
    for (ObjectListNode* n = children.head; n; n = n->next) Child(n)->ComputeGroupGeometry(&geometry);
}

GroupObject* AsGroupObject(DrawObject* object) { return dynamic_cast<GroupObject*>(object); }
const GroupObject* AsGroupObject(const DrawObject* object) { return dynamic_cast<const GroupObject*>(object); }
