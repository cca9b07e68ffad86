// A group binds drawing objects into one: it is selected, moved, resized,
// turned and flipped as one, draws, hit-tests and wraps as one, and its
// children follow it through their group anchors (their frames as
// fractions of the group's). Groups nest.
#pragma once

#include "base/ref_counted.h"
#include "drawing/draw_object.h"

// Deeper nesting is not walked: hostile files could nest without end.
constexpr int kMaxGroupNesting = 32;

class GroupObject : public DrawObject {
public:
    GroupObject();
    ~GroupObject() override;

    void ComputeGroupGeometry(const ObjectGeometry* parent = nullptr) override;
    DrawObject* Clone() const override;
    void GetRedrawBounds(RECT* out, int ownOnly) const override;
    void Draw(const ObjectPaintRequest& request) override;
    void DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) override;
    void HitTest(const DragState& drag, ObjectHit* hit) override;
    using DrawObject::Visit;
    int Visit(VisitCallback callback, VisitorRecord* record, int reversed) override;
    int GetWrapExtent(RegionCache* cache, const RECT* rect, int32_t bandTop, int32_t bandBottom, int32_t* left,
                      int32_t* right) const override;
    void TouchGeometry() override;
    int IsOrdinaryShape() const override;

    // The source's own fields and a clone of each of its children, in the
    // source's order; 0 when a child could not be cloned.
    int CopyFrom(const GroupObject& source);
    // The drawing-object fields alone, of any object.
    using DrawObject::CopyFrom;
    // The union of the children's bounds becomes the group's.
    void FitToChildren();
    // Before the children take the group's place on a page: the group
    // takes its rectangle from the host and each child's geometry becomes
    // its own.
    void PrepareUngroup();

    // Adds the child on top of the others; its frame stays its own until
    // AnchorChildren. 1, or 0 without memory.
    int AddMember(DrawObject* child);
    int MemberCount() const { return children.count; }
    // Bottom first; null past the end.
    DrawObject* Member(int i) const;
    // As the Group command makes a group: the union of the children's
    // frames becomes the group's frame and each child's anchor its share.
    void AnchorChildren();

    // Inside a group the head is the bottom-most child, the tail the topmost.
    ObjectList children;
};

// The group behind an object (the object itself), or null.
GroupObject* AsGroupObject(DrawObject* object);
const GroupObject* AsGroupObject(const DrawObject* object);
