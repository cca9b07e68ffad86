/*
 * Builds, copies and destroys shape records. CreateFrameShape picks the class for a type code, and
 * Clone makes an independent object of the same kind: shape data goes through CopyShapeFrom, a
 * picture is shared by reference count, and group members are cloned one by one. AsFrameShape and
 * GetShapeGeometry lead from a plain drawing object back to its record.
 */
#include "drawing/frame_object_shapes.h"

#include <cwchar>
#include <new>

#include "drawing/text_box_shape.h"
#include "pictures/picture_record.h"

// A new shape starts with a single hairline and no fill; fill.present stays 0 from the member
// initialiser.
FrameShape::FrameShape(int type) : DrawObject(type) {
    line.present = 1;
    line.kind = kLineSingle;
    line.width = line.firstWidth = kLineHairline;
    fill.kind = kFillNone;
    fill.back = RGB(255, 255, 255);
}

FrameShape::~FrameShape() = default;

// Copies member by member, so a field added to FrameShape must be added here too or clones will
// lose it.
void FrameShape::CopyShapeFrom(const FrameShape& other) {
    CopyCommonFrom(other);
    geometry = other.geometry;
    line = other.line;
    fill = other.fill;
    shadow = other.shadow;
    arrows[0] = other.arrows[0];
    arrows[1] = other.arrows[1];
    for (int i = 0; i < 4; ++i) textMargins[i] = other.textMargins[i];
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
    auto* copy = new (std::nothrow) FrameShape(Kind());
    if (copy) copy->CopyShapeFrom(*this);
    return copy;
}

PictureFrameShape::PictureFrameShape(int type) : FrameShape(type) {}

PictureFrameShape::~PictureFrameShape() {
    if (picture) picture->Release(1);
}

DrawObject* PictureFrameShape::Clone() const {
    auto* copy = new (std::nothrow) PictureFrameShape(Kind());
    if (!copy) return nullptr;
    copy->CopyShapeFrom(*this);
    // SetPicture takes a reference for the copy, so original and copy can be destroyed in either
    // order.
    copy->SetPicture(picture, linkedName);
    for (int i = 0; i < 4; ++i) copy->crop[i] = crop[i];
    copy->kept = kept;
    copy->scaleX = scaleX;
    copy->scaleY = scaleY;
    return copy;
}

void PictureFrameShape::SetPicture(PictureRecord* newPicture, const wchar_t* name) {
    // Referenced first, so that setting the same picture keeps it.
    if (newPicture) newPicture->AddRef();
    if (picture) picture->Release(1);
    picture = newPicture;
    // When the caller passes this object's own buffer it is left alone, since clearing it first
    // would erase the source. Otherwise MAX_PATH - 1 characters at most are appended, leaving room
    // for the terminator.
    if (name != linkedName) {
        linkedName[0] = 0;
        if (name) wcsncat(linkedName, name, MAX_PATH - 1);
    }
}

GroupShape::GroupShape() = default;

DrawObject* GroupShape::Clone() const {
    auto* copy = new (std::nothrow) GroupShape();
    if (!copy) return nullptr;
    copy->CopyCommonFrom(*this);
    copy->geometry = geometry;
    for (int i = 0; i < MemberCount(); ++i) {
        DrawObject* member = Member(i)->Clone();
        const int added = member ? copy->AddMember(member) : 0;
        // The local reference is dropped whether or not the group took the member. One failure
        // discards the whole copy, so a partial group is never returned.
        if (member) member->Release();
        if (!added) {
            copy->Release();
            return nullptr;
        }
    }
    return copy;
}

DrawObject* CreateFrameShape(int type, int variant) {
    (void)variant;  // every type has one class here
    if (type == kShapeGroup) return new (std::nothrow) GroupShape();
    if (type == kShapeTextBox) return new (std::nothrow) TextBoxShape();
    if (type == kShapePictureFrame || (type >= kShapeOleFrameFirst && type <= kShapeOleFrameLast))
        return new (std::nothrow) PictureFrameShape(type);
    if (type <= 0) return nullptr;
    return new (std::nothrow) FrameShape(type);
}

FrameShape* AsFrameShape(DrawObject* object) { return dynamic_cast<FrameShape*>(object); }
const FrameShape* AsFrameShape(const DrawObject* object) { return dynamic_cast<const FrameShape*>(object); }

ShapeGeometry* GetShapeGeometry(DrawObject* object) {
    if (FrameShape* shape = AsFrameShape(object)) return &shape->geometry;
    // GroupShape does not derive from FrameShape, so it needs its own cast.
    if (auto* group = dynamic_cast<GroupShape*>(object)) return &group->geometry;
    return nullptr;
}
