// Shapes as the file readers and writers exchange them: a drawing object
// with its anchor, line, fill, shadow, arrowheads, turn and flips, its
// share of an enclosing group, the vertices of a line, the text margins and,
// for picture frames, the picture with its crop. The readers fill these
// records; the writers read them back.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/group_object.h"

class PictureRecord;

// Shape type codes (the kind of the drawing object).
constexpr int kShapeGroup = kDrawGroupKind;
constexpr int kShapeLine = 10;
constexpr int kShapePolyline = 11;
constexpr int kShapeFreeform = 12;
constexpr int kShapePictureFrame = 17;
constexpr int kShapeTextBox = 18;
constexpr int kShapeFormControlFirst = 20;
constexpr int kShapeFormControlLast = 29;
constexpr int kShapeOleFrameFirst = 50;
constexpr int kShapeOleFrameLast = 58;
constexpr int kShapeRectangle = 100;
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

// Line kinds and styles.
constexpr int32_t kLineSingle = 1;
constexpr int32_t kLineDouble = 2;
constexpr int32_t kLineHairline = 1;  // as a width

struct LineAttributes {
    int32_t present;
    COLORREF colour;
    int32_t width;  // total width; 1: a hairline
    int32_t kind;   // 1 single, 2 double
    int32_t firstWidth;
    int32_t secondWidth;
    int32_t gap;
    int32_t style;  // dash kind 0 (solid) to 9
};

// Fill kinds.
constexpr int32_t kFillSolid = 0;
constexpr int32_t kFillPattern = 1;
constexpr int32_t kFillNone = 2;

struct FillAttributes {
    int32_t present;
    int32_t kind;
    COLORREF fore;
    COLORREF back;
    uint8_t patternId[16];
};

struct ShadowAttributes {
    int32_t present;
    int32_t dx;
    int32_t dy;
};

// An arrowhead: its kind, width and length values (percent).
struct ArrowHead {
    int32_t kind;
    int32_t width;
    int32_t length;
};

// A vertex of a line in the shape's -1..1 box.
struct ShapeVertex {
    double x;
    double y;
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

class FrameShape : public DrawObject {
public:
    explicit FrameShape(int type);
    ~FrameShape() override;
    DrawObject* Clone() const override;

    ShapeGeometry geometry = {};
    LineAttributes line = {};
    FillAttributes fill = {};
    ShadowAttributes shadow = {};
    ArrowHead arrows[2] = {};  // the first (end) and second (start) arrowhead
    int32_t textMargins[4] = {};  // left, top, right, bottom
    int32_t arcFlags[2] = {};
    // Callouts: the pointer's gap and drop length, and the handles' places.
    int32_t calloutGap = 0;
    int32_t calloutDrop = 0;
    std::vector<ShapeVertex> handles;
    RECT calloutBounds = {};  // the bounds with the pointer; empty: the bounds
    // Lines: the vertex ring and whether it closes.
    std::vector<ShapeVertex> vertices;
    int32_t closed = 0;

protected:
    void CopyShapeFrom(const FrameShape& other);
};

// A picture frame (type 17) and the OLE frames (50 to 58) that derive from
// it: the picture (one reference held), its linked file, the crop in
// ten-thousandths of the picture, the scales in tenths of a percent.
class PictureFrameShape : public FrameShape {
public:
    explicit PictureFrameShape(int type = kShapePictureFrame);
    ~PictureFrameShape() override;
    DrawObject* Clone() const override;
    // Replaces the picture (the old one released, the new one referenced).
    void SetPicture(PictureRecord* picture, const wchar_t* name);

    PictureRecord* picture = nullptr;
    wchar_t linkedName[MAX_PATH] = {};
    int32_t crop[4] = {};
    int32_t kept = 1;  // the picture's bytes are kept in the document
    int32_t scaleX = 1000;
    int32_t scaleY = 1000;
};

// A group with the geometry of a shape.
class GroupShape : public GroupObject {
public:
    GroupShape();
    DrawObject* Clone() const override;
    ShapeGeometry geometry = {};
};

// A new shape of the type (groups, picture frames and OLE frames of their
// classes); null without memory.
DrawObject* CreateFrameShape(int type, int variant);
// The object as a shape, or null for other drawing objects.
FrameShape* AsFrameShape(DrawObject* object);
const FrameShape* AsFrameShape(const DrawObject* object);
// The geometry of a shape or a group, or null.
ShapeGeometry* GetShapeGeometry(DrawObject* object);
