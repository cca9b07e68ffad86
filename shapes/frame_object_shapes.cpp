/*
 * Builds, copies and clones the shapes and groups that carry a placement, and finds that placement
 * on a drawing object. A shape is cloned by one CopyFrom, a group by cloning its members in order
 * and adding them to a new group. Code that only needs the anchor or the turn can ask
 * GetShapeGeometry, which accepts both kinds.
 */
#include "shapes/frame_object_shapes.h"

#include <new>

FrameShape::FrameShape(int type) {
    typeCode = type;
    // The readers' shapes are filled only where their files say so, and
    // give their text its margins themselves.
    fill.present = 0;
    for (int32_t& m : textMargins) m = 0;
}

FrameShape::~FrameShape() = default;

void FrameShape::CopyFrom(const FrameShape& other) {
    Shape::CopyFrom(other);
    placement = other.placement;
    arcFlags[0] = other.arcFlags[0];
    arcFlags[1] = other.arcFlags[1];
    calloutGap = other.calloutGap;
    calloutDrop = other.calloutDrop;
    handles = other.handles;
    calloutBounds = other.calloutBounds;
    vertices = other.vertices;
    closed = other.closed;
}

DrawObject* FrameShape::Clone() const {
    auto* copy = new (std::nothrow) FrameShape(typeCode);
    if (copy) copy->CopyFrom(*this);
    return copy;
}

GroupShape::GroupShape() = default;

DrawObject* GroupShape::Clone() const {
    auto* copy = new (std::nothrow) GroupShape();
    if (!copy) return nullptr;
    copy->CopyCommonFrom(*this);
    copy->placement = placement;
    for (int i = 0; i < MemberCount(); ++i) {
        DrawObject* member = Member(i)->Clone();
        // The local reference is dropped below whether or not the member was added, so an added
        // member lives on by the group's hold alone.
        const int added = member ? copy->AddMember(member) : 0;
        if (member) member->Release();
        // One failed member gives up the whole copy: the caller gets a full group or null.
        if (!added) {
            copy->Release();
            return nullptr;
        }
    }
    return copy;
}

FrameShape* AsFrameShape(DrawObject* object) { return dynamic_cast<FrameShape*>(object); }
const FrameShape* AsFrameShape(const DrawObject* object) { return dynamic_cast<const FrameShape*>(object); }

// The result points into the object itself, so it must not outlive it.
ShapeGeometry* GetShapeGeometry(DrawObject* object) {
    if (FrameShape* shape = AsFrameShape(object)) return &shape->placement;
    if (auto* group = dynamic_cast<GroupShape*>(object)) return &group->placement;
    return nullptr;
}
