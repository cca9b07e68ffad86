// Shapes as the file readers and writers exchange them: a shape with its
// anchor, turn and flips, its share of an enclosing group, the vertices of
// a line and a callout's pointer. The readers fill these records; the
// writers read them back; the shape paints itself.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "drawing/objects/group_object.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

// A vertex of a line or a callout's pointer, in shape space.
struct ShapeVertex {
    double x, y;
};

// Type codes under the names the readers and writers use.
constexpr int kShapeLine = kTypeLine;
constexpr int kShapeFreeform = kTypeFreeform;
constexpr int kShapePolyline = kTypePolyline;
constexpr int kShapePictureFrame = kTypePictureFrame;
constexpr int kShapeTextBox = kTypeTextBox;
constexpr int kShapeFormControlFirst = kTypeFormControlFirst;
constexpr int kShapeFormControlLast = kTypeFormControlLast;
constexpr int kShapeOleFrameFirst = kTypeOleFrameFirst;
constexpr int kShapeOleFrameLast = kTypeOleFrameLast;
constexpr int kShapeRectangle = kTypeRectangle;
constexpr int kShapeRoundRectangle = 101;
constexpr int kShapeEllipse = 102;
constexpr int kShapeArc = 124;
constexpr int kShapeCalloutFirst = 500;
constexpr int kShapeCalloutLast = 599;

// Anchor flags.
constexpr uint32_t kAnchorHeaderFooter = 0x0010;
constexpr uint32_t kAnchorLocked = 0x0020;
constexpr uint32_t kAnchorOnPage = 0x0040;
constexpr uint32_t kAnchorFooterSide = 0x0080;
constexpr uint32_t kAnchorWrapMask = 0x0300;
constexpr uint32_t kAnchorWrapNone = 0x0100;
constexpr uint32_t kAnchorWrapAround = 0x0200;
constexpr uint32_t kAnchorAutoSize = 0x2000;
constexpr uint32_t kAnchorInFront = 0x8000;
constexpr uint32_t kAnchorFirstPageHeader = 0x10000;
constexpr uint32_t kAnchorFirstPageFooter = 0x20000;

// Where a shape sits: the anchor paragraph (and, for an anchor in a table,
// the row of the table then being read), flags, wrap side, the
// horizontal and vertical placement (alignment kind, reference, offset),
// the size, the header/footer side and the section; lengths in 1/1200 inch.
// The origin is where the layout last placed a shape that is not at an
// absolute position.
struct PlacementAnchor {
    int32_t paragraph;
    int16_t row;
    uint32_t flags;
    uint32_t wrapSide;
    int32_t horizontalKind;  // 0, 1: absolute; 2 and above: aligned
    int32_t horizontalReference;
    int32_t x;
    int32_t verticalKind;
    int32_t verticalReference;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t lastWord;
    int16_t headerFooterSide;
    int16_t section;
    int32_t originX;
    int32_t originY;
};

// What every shape and group carries: the anchor, the turn (radians) and
// flips, and the share of the enclosing group (left, top, right, bottom as
// fractions of the group's width and height).
struct ShapeGeometry {
    PlacementAnchor anchor;
    double rotation;
    int32_t flipHorizontal;
    int32_t flipVertical;
    double groupShare[4];
};

class FrameShape : public Shape {
public:
    explicit FrameShape(int type);
    ~FrameShape() override;
    DrawObject* Clone() const override;
    void CopyFrom(const FrameShape& other);

    ShapeGeometry placement = {};
    int32_t arcFlags[2] = {};
    // Callouts: the pointer's gap and drop length, and the handles' places.
    int32_t calloutGap = 0;
    int32_t calloutDrop = 0;
    std::vector<ShapeVertex> handles;
    RECT calloutBounds = {};  // the bounds with the pointer; empty: the bounds
    // Lines: the vertex ring and whether it closes.
    std::vector<ShapeVertex> vertices;
    int32_t closed = 0;
};

// A group with the geometry of a shape.
class GroupShape : public GroupObject {
public:
    GroupShape();
    DrawObject* Clone() const override;
    ShapeGeometry placement = {};
};

// The object as a shape of the readers, or null for other drawing objects.
FrameShape* AsFrameShape(DrawObject* object);
const FrameShape* AsFrameShape(const DrawObject* object);
// The placement of a shape of the readers or a group, or null.
ShapeGeometry* GetShapeGeometry(DrawObject* object);
