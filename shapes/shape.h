// The class of every drawing object with an outline of its own: a type
// code, the line, 3-D, fill and shadow records, ten adjust values and the
// mask of attribute groups the object set itself. A subclass describes its
// geometry in shape space (x and y from -1 to 1, (-1, -1) the top-left
// corner of the unrotated frame, y downward) through the operations below;
// the base paints it (shadow, 3-D body, fill, part content, line), hit-tests
// it by its painted parts, drags its handles and measures its contour for
// text wrapping.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/draw_object.h"
#include "drawing/render/attribute_records.h"

class CoordinateMapping;
class PathBuilder;

// Attribute groups of the attribute mask: which fields an object has set
// itself and so does not take from another shape.
constexpr uint32_t kAttrFillOn = 0x1;
constexpr uint32_t kAttrFillKind = 0x2;
constexpr uint32_t kAttrFillColor = 0x4;
constexpr uint32_t kAttrFillColor2 = 0x8;
constexpr uint32_t kAttrFillTransparency = 0x10;
constexpr uint32_t kAttrFillPicture = 0x20;
constexpr uint32_t kAttrFillGradient = 0x40;
constexpr uint32_t kAttrLineOn = 0x80;
constexpr uint32_t kAttrLineDash = 0x100;
constexpr uint32_t kAttrLineColor = 0x200;
constexpr uint32_t kAttrLineWidth = 0x400;
constexpr uint32_t kAttrLineCompound = 0x800;
constexpr uint32_t kAttrLineArrows = 0x1000;
constexpr uint32_t kAttrShadowOn = 0x2000;
constexpr uint32_t kAttrShadowColor = 0x4000;
constexpr uint32_t kAttrShadowTransparency = 0x8000;
constexpr uint32_t kAttrShadowGeometry = 0x10000;
constexpr uint32_t kAttrVolumeOn = 0x20000;
constexpr uint32_t kAttrVolumeColor = 0x40000;
constexpr uint32_t kAttrVolumeDirection = 0x80000;
constexpr uint32_t kAttrVolumeLighting = 0x100000;
constexpr uint32_t kAttrAdjusts = 0x200000;
constexpr uint32_t kAttrAll = 0xFFFFFFFF;

constexpr int kShapeAdjustCount = 10;
constexpr int kMaxShapeHandles = 5;
// Shape space's reference size of a class (refWidth, refHeight) and what it
// becomes in document units as a default size.
constexpr int32_t kShapeReferenceSize = 1100;
constexpr int32_t kShapeDefaultSize = 1888;

// Marker styles of adjust handles (see DrawHandle).
struct HandleSpec {
    double x, y;     // default position in shape space
    int32_t marker;  // 1..6
};

// What a class says of its geometry. The caller owns it and presets
// partCount to 1.
struct GeometryDescriptor {
    int32_t partCount;
    int32_t handleCount;  // 0..5
    HandleSpec handles[kMaxShapeHandles];
    int32_t allows3D;
    int32_t hasLineEnds;
    int32_t refWidth, refHeight;
};

// The two shared connection-point lists, (x, y) pairs ended by (0, 0): the
// four side midpoints and the eight points of the inscribed circle.
extern const double kSideMidpointSites[];
extern const double kCirclePointSites[];

class Shape : public DrawObject {
public:
    Shape();
    ~Shape() override;

    // ---- the object operations this class overrides ----
    void InheritAttributes(const DrawObject* other) override;
    int32_t GetTypeCode() const override;
    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    // A new object of the same code and variant from the factory, with this
    // one copied into it; null when the factory makes none.
    DrawObject* Clone() const override;
    void GetRedrawBounds(RECT* out, int flag) const override;
    void GetRenderInfo(ObjectRenderRecord* out, void* itemData, const double* box) const override;
    // The layout's text placement: the class's text rectangle and the
    // margins the object set itself.
    void GetRenderInfo(DrawRenderInfo* out) const override;
    void Draw(const ObjectPaintRequest& request) override;
    void DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) override;
    void DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) override;
    void HitTest(const DragState& drag, ObjectHit* hit) override;
    void HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) override;
    void BuildBoundsPath(DeviceContext* dc, ShapePath* path) const override;
    int DragHandle(const ObjectHit& hit, const DragState& drag) override;
    int GetConnectionSite(int32_t index, POINT* point, int32_t* side) const override;
    int GetWrapExtent(RegionCache* cache, const RECT* rect, int32_t bandTop, int32_t bandBottom, int32_t* left,
                      int32_t* right) const override;
    // The object's affine transform, wrapped in the envelope warp of the
    // variant when `warp` is set. The caller deletes it.
    CoordinateMapping* MakeTransform(int warp, double minimumSize) const override;

    // ---- what a class says of its geometry ----
    virtual void GetGeometryDescriptor(GeometryDescriptor* descriptor) const;
    virtual int HasLineEnds() const;
    virtual int GetHandleCount() const;
    virtual int GetPartCount() const;
    // Only parts that answer non-zero are drawn in the shadow.
    virtual int PartCastsShadow(int part) const;
    virtual void ResetAdjust(int i);
    virtual void ResetAllAdjusts();
    virtual double GetAdjust(int i) const;
    // Values below 0.0001 (and non-numbers) become 0, above 0.9999 become 1.
    virtual void SetAdjust(int i, double value);
    virtual void SetFactoryVariant(int32_t value);
    // Between a part's fill and its line: picture and OLE frames paint
    // their content here.
    virtual void DrawPartContent(const ObjectPaintRequest& request, int part);
    // Emits path part `part` and ends it with EndPart; 1.
    virtual int BuildPath(PathBuilder* builder, int part) const;
    virtual void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const;
    // Parts that answer 0 are left out of the outline feedback.
    virtual int PartInOutline(int part) const;
    virtual void GetHandlePosition(int i, double* x, double* y) const;
    virtual void SetHandlePosition(int i, double x, double y);
    // Connection site i in shape space; 0 when there is none.
    virtual int GetConnectionPoint(int i, double* x, double* y) const;
    virtual const double* GetClassTable() const;

    // ---- non-virtual operations ----
    int Allows3D() const;
    void CopyFrom(const Shape& other);
    // Adjust (i >= 0), shadow (-1 the second set's, -2 the first's) and 3-D
    // (-3) handle points in document units.
    void GetHandlePoint(int i, POINT* point) const;

    // ---- fields, in order, behind those of the object ----
    int32_t typeCode = 0;
    LineAttributes line;
    VolumeAttributes volume;
    FillAttributes fill;
    ShadowAttributes shadow;
    int32_t variant = 0;  // the envelope-warp kind of MakeTransform
    double adjusts[kShapeAdjustCount];
    uint32_t attributeMask = kAttrAll;

private:
    // The shadow layers' quads chained after the transform, the outline's
    // parts, the volume's mesh: the pieces of painting and of the contour.
    void PaintShadow(const ObjectPaintRequest& request, const CoordinateMapping& transform, const RECT& bounds,
                     const RECT* clip, double scale);
    void PaintVolume(const ObjectPaintRequest& request, const CoordinateMapping& transform, const RECT& bounds);
    void PaintParts(const ObjectPaintRequest& request, const CoordinateMapping& transform, const RECT& device,
                    const RECT* clip, double scale, int32_t pixelSize);
    void PaintCommentConnector(const ObjectPaintRequest& request, const CoordinateMapping& transform);
    void DrawPlainOutline(DeviceContext* dc, const CoordinateMapping& mapping) const;
    void DrawVolumeOutline(DeviceContext* dc) const;
    void DrawShadowOutline(DeviceContext* dc, double t) const;
    void BuildContour(ShapePath* path) const;
};

// Types 18 (the text box) and 100 (the rectangle): the base shape as it is.
class RectangleShape : public Shape {
public:
    RectangleShape();
    ~RectangleShape() override;
};

// The object as a shape (every factory object but form controls), or null.
Shape* AsShape(DrawObject* object);
const Shape* AsShape(const DrawObject* object);
