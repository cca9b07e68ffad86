#include "drawing/frame_object_shapes.h"

#include <cwchar>
#include <new>

#include "drawing/text_box_shape.h"
#include "pictures/picture_record.h"

Shape::Shape(int type) : DrawObject(type) {
    line.present = 1;
    line.kind = kLineSingle;
    line.width = line.firstWidth = kLineHairline;
    fill.kind = kFillNone;
    fill.back = RGB(255, 255, 255);
}

Shape::~Shape() = default;

void Shape::CopyShapeFrom(const Shape& other) {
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

DrawObject* Shape::Clone() const {
    auto* copy = new (std::nothrow) Shape(Kind());
    if (copy) copy->CopyShapeFrom(*this);
    return copy;
}

PictureFrameShape::PictureFrameShape(int type) : Shape(type) {}

PictureFrameShape::~PictureFrameShape() {
    if (picture) picture->Release(1);
}

DrawObject* PictureFrameShape::Clone() const {
    auto* copy = new (std::nothrow) PictureFrameShape(Kind());
    if (!copy) return nullptr;
    copy->CopyShapeFrom(*this);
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
        if (member) member->Release();
        if (!added) {
            copy->Release();
            return nullptr;
        }
    }
    return copy;
}

DrawObject* CreateDrawObject(int type, int variant) {
    (void)variant;  // every type has one class here
    if (type == kShapeGroup) return new (std::nothrow) GroupShape();
    if (type == kShapeTextBox) return new (std::nothrow) TextBoxShape();
    if (type == kShapePictureFrame || (type >= kShapeOleFrameFirst && type <= kShapeOleFrameLast))
        return new (std::nothrow) PictureFrameShape(type);
    if (type <= 0) return nullptr;
    return new (std::nothrow) Shape(type);
}

Shape* AsShape(DrawObject* object) { return dynamic_cast<Shape*>(object); }
const Shape* AsShape(const DrawObject* object) { return dynamic_cast<const Shape*>(object); }

ShapeGeometry* GetShapeGeometry(DrawObject* object) {
    if (Shape* shape = AsShape(object)) return &shape->geometry;
    if (auto* group = dynamic_cast<GroupShape*>(object)) return &group->geometry;
    return nullptr;
}
