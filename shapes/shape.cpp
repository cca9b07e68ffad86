/*
 * Paints a drawing object from outlines given in a -1 to 1 shape space, and supplies its hit
 * tests, draggable handles, redraw bounds and wrap contour. The common path is that MakeTransform
 * yields a mapping, a PathBuilder takes it, and the virtual BuildPath emits one part through it.
 * Shadows chain a second mapping behind the first, and a 3-D body turns part 0 into a mesh. Draw
 * resolves the colour records before the paint helpers read them. The attribute mask links editing
 * to inheritance: a drag or reset sets a group's bit, and InheritAttributes leaves such groups
 * alone.
 */
#include "shapes/shape.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "drawing/host/drawing_host.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/drawing_numbers.h"
#include "drawing/render/extrusion_mesh.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/selection_handles.h"
#include "drawing/render/shadow_geometry.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"
#include "pictures/picture_attributes.h"
#include "shapes/shape_factory.h"

// Top, left, bottom, right, then the (0, 0) pair that ends the list. GetConnectionPoint has no
// count to go by, so a table without that pair would be read past its end, and the centre itself
// can't be a site.
const double kSideMidpointSites[] = {0, -1, -1, 0, 0, 1, 1, 0, 0, 0};
namespace {
// The cosine of 45 degrees, so the diagonal sites lie on the circle of radius 1.
constexpr double kCircleR = 0.7071067811865476;
}  // namespace
// Starts at the top and goes by way of the left side in steps of 45 degrees. The order is the site
// index that callers pass, so reordering would move existing connections.
const double kCirclePointSites[] = {0,  -1, -kCircleR, -kCircleR, -1, 0,        -kCircleR, kCircleR, 0, 1,
                                    kCircleR, kCircleR, 1, 0,        kCircleR, -kCircleR, 0,         0};

namespace {

using MappingPtr = std::unique_ptr<CoordinateMapping>;

// Draw gives these types a different minimum size, and DrawOutline shows their plain outline in
// place of the solid one.
bool IsConnectorType(int32_t type) { return type >= 13 && type <= 15; }
// PaintShadow lets these types cast a filled shadow even when they have no fill of their own.
bool IsFrameType(int32_t type) { return type == 17 || (type >= 50 && type <= 58); }
// Codes below 100 that still name shapes: lines, connectors, text
// effects, picture frames, text boxes and OLE frames.
bool IsShapeType(int32_t type) { return type >= 100 || (type >= 10 && type <= 18) || (type >= 50 && type <= 58); }

// The rectangle's corners in device pixels, ordered.
RECT ToDevice(DeviceContext* dc, const RECT& r) {
    // Two (x, y) pairs, so the count passed below is 2 points and not 4 numbers. The mapping may
    // flip an axis, which is why the results are sorted afterwards.
    int32_t p[4] = {r.left, r.top, r.right, r.bottom};
    MapPointsToDevice(dc, p, 2);
    return {p[0] < p[2] ? p[0] : p[2], p[1] < p[3] ? p[1] : p[3], p[0] < p[2] ? p[2] : p[0],
            p[1] < p[3] ? p[3] : p[1]};
}

// An empty rectangle gets no special treatment: uniting with {0, 0, 0, 0} stretches the result to
// the origin, so callers pass only boxes that were really computed.
void Unite(RECT* a, const RECT& b) {
    if (b.left < a->left) a->left = b.left;
    if (b.top < a->top) a->top = b.top;
    if (b.right > a->right) a->right = b.right;
    if (b.bottom > a->bottom) a->bottom = b.bottom;
}

// The quad's top and bottom edges are horizontal, so two y values are enough, but all four x
// values count because skew can push any corner outermost. A shadow may also be turned over, hence
// the comparison of topY and bottomY.
RECT QuadBox(const ShadowQuad& q) {
    RECT r = {q.bottomLeftX, q.topY < q.bottomY ? q.topY : q.bottomY, q.bottomLeftX,
              q.topY < q.bottomY ? q.bottomY : q.topY};
    for (int32_t x : {q.bottomRightX, q.topRightX, q.topLeftX}) {
        if (x < r.left) r.left = x;
        if (x > r.right) r.right = x;
    }
    return r;
}

// The clip is in device pixels, so the path must be too. A null clip leaves the region whole.
void FillRegionOf(const ShapePath& path, const RECT* clip, ShapeRegion* region) {
    region->SetPolygons(path.count, path.points, path.kinds);
    if (clip) region->Combine(clip);
}

// Zero counts as positive: 0 and 5 agree, while 0 and -5 differ.
int SignDiffers(int32_t a, int32_t b) { return (a < 0) != (b < 0); }

}  // namespace

// ---- construction -------------------------------------------------------

Shape::Shape() {
    InitFillAttributes(&fill);
    InitLineAttributes(&line);
    InitVolumeAttributes(&volume);
    InitShadowAttributes(&shadow);
    for (double& a : adjusts) a = 0.5;
    // With every bit set a new shape takes nothing from another one. InheritAttributes has an
    // effect only after bits have been cleared.
    attributeMask = kAttrAll;
}

Shape::~Shape() = default;

RectangleShape::RectangleShape() = default;
RectangleShape::~RectangleShape() = default;

// Null comes back both for a null argument and for an object that is not a Shape, so one test of
// the result covers both.
Shape* AsShape(DrawObject* object) { return dynamic_cast<Shape*>(object); }
const Shape* AsShape(const DrawObject* object) { return dynamic_cast<const Shape*>(object); }

// The variant is not among the copied fields; Clone hands it to the factory instead. A field added
// to the class has to be added here as well, or clones lose it.
void Shape::CopyFrom(const Shape& other) {
    DrawObject::CopyFrom(other);
    typeCode = other.typeCode;
    for (int i = 0; i < kShapeAdjustCount; ++i) adjusts[i] = other.adjusts[i];
    line = other.line;
    fill = other.fill;
    volume = other.volume;
    shadow = other.shadow;
    attributeMask = other.attributeMask;
}

DrawObject* Shape::Clone() const {
    DrawObject* made = CreateDrawObject(typeCode, variant);
    Shape* copy = AsShape(made);
    if (!copy) {
        // The factory may return an object that is no Shape. It must be released here, since the
        // caller only sees null.
        if (made) made->Release();
        return nullptr;
    }
    copy->CopyFrom(*this);
    return copy;
}

// ---- attributes ---------------------------------------------------------

void Shape::InheritAttributes(const DrawObject* other) {
    if (!other) return;
    const Shape* s = AsShape(other);
    // Another kind of object skips the attribute groups but still reaches the base class call at
    // the end.
    if (s && IsShapeType(s->GetTypeCode())) {
        const uint32_t mine = attributeMask, theirs = s->attributeMask;
        // A group is taken only if the other shape set it and this one did not: with mine 0x1 and
        // theirs 0x5, the fill colour (0x4) is taken and the fill switch (0x1) is kept. The mask
        // is not updated, so a taken value stays open to replacement by a later call.
        auto take = [&](uint32_t bit) { return !(mine & bit) && (theirs & bit); };
        const FillAttributes& f = s->fill;
        if (take(kAttrFillOn)) fill.present = f.present;
        // The comma joins both assignments under the one condition, as in the transparency line
        // below; a semicolon there would make the second one unconditional.
        if (take(kAttrFillKind)) fill.kind = f.kind, fill.pictureMode = f.pictureMode;
        if (take(kAttrFillColor)) fill.color = f.color;
        if (take(kAttrFillColor2)) fill.color2 = f.color2;
        if (take(kAttrFillTransparency)) fill.transparency = f.transparency, fill.transparency2 = f.transparency2;
        if (take(kAttrFillPicture)) std::memcpy(fill.pictureId, f.pictureId, sizeof fill.pictureId);
        if (take(kAttrFillGradient)) {
            fill.gradientSpread = f.gradientSpread;
            fill.autoSteps = f.autoSteps;
            fill.stepCount = f.stepCount;
            fill.centerX = f.centerX;
            fill.centerY = f.centerY;
            fill.angle = f.angle;
            fill.mirrored = f.mirrored;
            fill.stopCount = f.stopCount;
            // Copies all slots and not just stopCount of them, so no old stops stay behind the new
            // ones.
            for (int i = 0; i < kMaxGradientStops; ++i) fill.stops[i] = f.stops[i];
        }
        const LineAttributes& l = s->line;
        if (take(kAttrLineOn)) line.present = l.present;
        if (take(kAttrLineDash)) line.dashStyle = l.dashStyle;
        if (take(kAttrLineColor)) line.color = l.color;
        if (take(kAttrLineWidth)) line.width = l.width;
        if (take(kAttrLineCompound)) {
            line.lineCount = l.lineCount;
            for (int i = 0; i < 3; ++i) line.lineWidths[i] = l.lineWidths[i];
            line.lineGap = l.lineGap;
        }
        if (take(kAttrLineArrows)) {
            line.startArrow = l.startArrow;
            line.startArrowLength = l.startArrowLength;
            line.startArrowWidth = l.startArrowWidth;
            line.endArrow = l.endArrow;
            line.endArrowLength = l.endArrowLength;
            line.endArrowWidth = l.endArrowWidth;
        }
        const ShadowAttributes& h = s->shadow;
        if (take(kAttrShadowOn)) shadow.present = h.present;
        // One bit covers both shadow sets, so their colours are inherited together or not at all.
        for (int i = 0; i < 2; ++i) {
            if (take(kAttrShadowColor)) shadow.sets[i].color = h.sets[i].color;
            if (take(kAttrShadowTransparency)) shadow.sets[i].transparency = h.sets[i].transparency;
        }
        if (take(kAttrShadowGeometry)) {
            shadow.perspective = h.perspective;
            shadow.anchor = h.anchor;
            shadow.perspectiveDistance = h.perspectiveDistance;
            shadow.layerCount = h.layerCount;
            for (int i = 0; i < 2; ++i) {
                ShadowSet& t = shadow.sets[i];
                const ShadowSet& o = h.sets[i];
                t.offsetX = o.offsetX;
                t.offsetY = o.offsetY;
                t.scaleX = o.scaleX;
                t.scaleY = o.scaleY;
                t.skew = o.skew;
            }
        }
        const VolumeAttributes& v = s->volume;
        if (take(kAttrVolumeOn)) volume.present = v.present;
        if (take(kAttrVolumeColor)) {
            volume.useFillColor = v.useFillColor;
            volume.extrusionColor = v.extrusionColor;
            volume.lightFront = v.lightFront;
        }
        if (take(kAttrVolumeDirection)) {
            volume.wireframe = v.wireframe;
            volume.edgeWidth = v.edgeWidth;
            volume.depth = v.depth;
            volume.rotationX = v.rotationX;
            volume.rotationY = v.rotationY;
            volume.perspective = v.perspective;
            volume.viewDistance = v.viewDistance;
            volume.skewX = v.skewX;
            volume.skewY = v.skewY;
        }
        if (take(kAttrVolumeLighting)) {
            volume.diffuse = v.diffuse;
            volume.specular = v.specular;
            volume.ambient = v.ambient;
            volume.lights[0] = v.lights[0];
            volume.lights[1] = v.lights[1];
        }
        // Adjust values mean something only within one kind of shape.
        if (take(kAttrAdjusts) && s->typeCode == typeCode)
            for (int i = 0; i < kShapeAdjustCount; ++i) adjusts[i] = s->adjusts[i];
    }
    DrawObject::InheritAttributes(other);
}

int32_t Shape::GetTypeCode() const { return typeCode; }

void Shape::GetDefaultSize(int32_t* width, int32_t* height) const {
    // Only partCount is preset here; the other fields hold no value until GetGeometryDescriptor
    // fills them, so an override must set refWidth and refHeight. A reference width of 1100 gives
    // 1888 and one of 550 gives 944; the 64-bit product keeps large values from overflowing.
    GeometryDescriptor d;
    d.partCount = 1;
    GetGeometryDescriptor(&d);
    *width = int32_t(int64_t(d.refWidth) * kShapeDefaultSize / kShapeReferenceSize);
    *height = int32_t(int64_t(d.refHeight) * kShapeDefaultSize / kShapeReferenceSize);
}

void Shape::GetRenderInfo(ObjectRenderRecord* out, void* itemData, const double* box) const {
    DrawObject::GetRenderInfo(out, itemData, box);
    // Half the line lies inside the outline, and one more unit is added: a width of 20 gives an
    // inset of 11.
    if (line.present) out->lineInset = line.width / 2 + 1;
}

void Shape::GetRenderInfo(DrawRenderInfo* out) const {
    DrawObject::GetRenderInfo(out);
    // The whole frame is the text area unless GetTextRect changes it.
    double text[4] = {-1, -1, 1, 1};
    GetTextRect(text);
    for (int i = 0; i < 4; ++i) {
        // Moves shape space to a fraction of the frame: -1 becomes 0, -0.5 becomes 0.25 and 1
        // becomes 1. If the result is not finite, left and top fall back to 0 and right and bottom
        // to the full extent.
        const double f = (text[i] + 1) / 2;
        out->textRect[i] = std::isfinite(f) ? RoundCoordinate(f * kRenderFractionOne) : (i < 2 ? 0 : kRenderFractionOne);
    }
    // Automatic margins are left to the text engine's own frame insets.
    if (automaticMargins) return;
    // The record holds 16-bit insets, so values are clamped before the cast: -5 becomes 0 and
    // 40000 becomes 32767 where a bare cast would wrap to a negative number.
    for (int i = 0; i < 4; ++i) {
        const int32_t m = textMargins[i];
        out->insets[i] = int16_t(m < 0 ? 0 : m > 32767 ? 32767 : m);
    }
}

// ---- geometry of the class ----------------------------------------------

void Shape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    // partCount is deliberately absent from the fields set here, because callers preset it to 1.
    // An override that calls this first gets valid defaults and then changes what differs.
    d->handleCount = 0;
    for (HandleSpec& h : d->handles) h = {0, 0, 0};
    d->allows3D = 1;
    d->hasLineEnds = 0;
    d->refWidth = d->refHeight = kShapeReferenceSize;
}

namespace {

// Asks the virtual GetGeometryDescriptor anew on each call, so the answer follows the current
// state of the shape. Clearing the record first means that fields an override leaves out read as
// zero.
GeometryDescriptor FreshDescriptor(const Shape& shape) {
    GeometryDescriptor d;
    std::memset(&d, 0, sizeof d);
    d.partCount = 1;
    shape.GetGeometryDescriptor(&d);
    return d;
}

}  // namespace

int Shape::HasLineEnds() const { return FreshDescriptor(*this).hasLineEnds; }

// The limit matches the size of the handles array, which DrawSelectionFrame indexes with this
// count.
int Shape::GetHandleCount() const {
    const int32_t n = FreshDescriptor(*this).handleCount;
    return n < 0 ? 0 : (n > kMaxShapeHandles ? kMaxShapeHandles : n);
}

int Shape::GetPartCount() const {
    const int32_t n = FreshDescriptor(*this).partCount;
    return n < 0 ? 0 : n;
}

int Shape::Allows3D() const { return FreshDescriptor(*this).allows3D; }

int Shape::PartCastsShadow(int) const { return 1; }

// The index is checked against the array size and not against the class's handle count;
// ResetAllAdjusts stays within the latter. The default goes through SetHandlePosition, so the
// class itself turns a position into adjust values, and the mask bit makes the result the shape's
// own.
void Shape::ResetAdjust(int i) {
    if (i < 0 || i >= kMaxShapeHandles) return;
    const GeometryDescriptor d = FreshDescriptor(*this);
    SetHandlePosition(i, d.handles[i].x, d.handles[i].y);
    attributeMask |= kAttrAdjusts;
    TouchGeometry();
}

void Shape::ResetAllAdjusts() {
    const int n = GetHandleCount();
    for (int i = 0; i < n; ++i) ResetAdjust(i);
}

double Shape::GetAdjust(int i) const { return i >= 0 && i < kShapeAdjustCount ? adjusts[i] : 0; }

void Shape::SetAdjust(int i, double value) {
    if (i < 0 || i >= kShapeAdjustCount) return;
    // A value that is not a number fails the first test too.
    if (!(value >= 0.0001))
        adjusts[i] = 0.0;
    else if (value > 0.9999)
        adjusts[i] = 1.0;
    else
        adjusts[i] = value;
}

void Shape::SetFactoryVariant(int32_t value) { variant = value; }

void Shape::DrawPartContent(const ObjectPaintRequest&, int) {}

// The full frame, clockwise on screen from the top-left corner. The part number is ignored, so a
// subclass that reports several parts must override this or it gets the same rectangle for each.
int Shape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(-1, -1);
    b->LineTo(1, -1);
    b->LineTo(1, 1);
    b->LineTo(-1, 1);
    b->LineTo(-1, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}

// Callers pass copies made for one part, so an override can change them without altering the
// shape's own records.
void Shape::AdjustPartAttributes(FillAttributes*, LineAttributes*, int) const {}

int Shape::PartInOutline(int) const { return 1; }

void Shape::GetHandlePosition(int, double*, double*) const {}

void Shape::SetHandlePosition(int, double, double) {}

const double* Shape::GetClassTable() const { return kSideMidpointSites; }

int Shape::GetConnectionPoint(int i, double* x, double* y) const {
    const double* table = GetClassTable();
    if (i < 0 || !table) return 0;
    // Walks from the start instead of reading entry i directly, so an index beyond the end stops
    // at the closing pair. In the side list, index 2 yields (0, 1), the bottom, while index 7
    // stops at entry 4 and returns 0 with x and y untouched.
    for (int k = 0; k <= i; ++k)
        if (std::fabs(table[2 * k]) + std::fabs(table[2 * k + 1]) <= 1e-6) return 0;
    *x = table[2 * i];
    *y = table[2 * i + 1];
    return 1;
}

// ---- transforms ---------------------------------------------------------

CoordinateMapping* Shape::MakeTransform(int warp, double minimumSize) const {
    // The result can be null and is passed on as such, so callers test it before use.
    AffineMapping* affine = NewObjectMapping(geometry, minimumSize);
    // Kinds outside 1..33 leave shape space as it is: no warp to wrap.
    if (!affine || !warp || variant < 1 || variant >= kEnvelopeWarpKinds) return affine;
    return NewWarpedTransform(affine, adjusts, variant);
}

void Shape::BuildBoundsPath(DeviceContext* dc, ShapePath* path) const {
    // Only part 0 goes into the bounds path. If there is no transform, the path is left as it was.
    MappingPtr t(MakeTransform(1, 1.0));
    if (!t) return;
    PathBuilder b(dc, t.get(), path);
    BuildPath(&b, 0);
}

int Shape::GetConnectionSite(int32_t index, POINT* point, int32_t* side) const {
    if (flags & kDrawFlagCommentFrame) return 0;
    double x, y;
    if (!GetConnectionPoint(index, &x, &y)) return 0;
    if (point) {
        ObjectTransform t(*this, 1, 1.0);
        *point = t.MapPoint(x, y);
    }
    if (side) {
        int32_t dx, dy;
        // The larger coordinate decides the side, and a tie goes to top or bottom: the circle site
        // at (-0.707, -0.707) counts as top. The direction is a unit step with y downward, so top
        // is (0, -1).
        if (std::fabs(y) >= std::fabs(x)) {
            dx = 0;
            dy = y > 0 ? 1 : -1;
        } else {
            dx = x > 0 ? 1 : -1;
            dy = 0;
        }
        // The rotation is in radians, and its sign is reversed here. Adding 45 before dividing by
        // 90 rounds to the nearest quarter turn: 100 degrees gives 1, and 350 gives 4, which the
        // remainder makes 0. A value that is not finite counts as no turn, since casting it to an
        // integer is undefined.
        double degrees = geometry.rotation / -kPi * 180;
        if (degrees < 0) degrees += 360;
        const int32_t turns = std::isfinite(degrees) ? int32_t((degrees + 45) / 90) % 4 : 0;
        // Each pass turns the direction a quarter clockwise on screen: top (0, -1) becomes right
        // (1, 0). The side code that follows is then 1 for top, 3 for left, 5 for right and 7 for
        // bottom.
        for (int32_t n = 0; n < turns; ++n) {
            const int32_t t = dx;
            dx = -dy;
            dy = t;
        }
        *side = dy * 3 + dx + 4;
    }
    return 1;
}

// ---- painting -----------------------------------------------------------

void Shape::PaintCommentConnector(const ObjectPaintRequest& request, const CoordinateMapping& transform) {
    POINT anchor;
    // Without an anchor from the host there is nothing to point at, and no connector is drawn.
    if (!HostGetItemAnchorPoint(hostItem, &anchor)) return;
    auto map = [&](double x, double y) {
        transform.Apply(&x, &y);
        return POINT{RoundCoordinate(x), RoundCoordinate(y)};
    };
    // The centre of the frame, which stays the starting point for types other than 18.
    POINT start = map(0, 0);
    if (typeCode == 18) {
        // The corner nearest the anchor.
        int64_t best = -1;
        for (double cx : {-1.0, 1.0})
            for (double cy : {-1.0, 1.0}) {
                const POINT c = map(cx, cy);
                // Horizontal plus vertical distance, in 64 bits so that far-apart points don't
                // overflow. With corners (0, 0), (0, 50), (100, 0), (100, 50) and the anchor at
                // (130, 10), the distances are 140, 170, 40 and 70, so the line starts at (100,
                // 0). On a tie the corner tried first wins.
                const int64_t d = std::llabs(int64_t(c.x) - anchor.x) + std::llabs(int64_t(c.y) - anchor.y);
                if (best < 0 || d < best) best = d, start = c;
            }
    }
    int32_t p[4] = {start.x, start.y, anchor.x, anchor.y};
    MapPointsToDevice(request.dc, p, 2);
    ShapePath path;
    path.MoveTo(p[0], p[1]);
    path.LineTo(p[2], p[3]);
    LineAttributes connector;
    // The connector has default line attributes and not those of the shape. The path runs from
    // frame to anchor, so the end arrow points at the anchor.
    InitLineAttributes(&connector);
    connector.endArrow = kArrowTriangle;
    PixelMappingScope scope(request.dc);
    StrokePath(request.dc, path, connector, 1.0);
}

void Shape::PaintShadow(const ObjectPaintRequest& request, const CoordinateMapping& transform, const RECT& bounds,
                        const RECT* clip, double scale) {
    DeviceContext* dc = request.dc;
    // A count of zero or less still paints one layer; BuildContour applies the same rule.
    const int32_t layers = shadow.layerCount > 0 ? shadow.layerCount : 1;
    const int parts = GetPartCount();
    for (int32_t j = 0; j < layers; ++j) {
        const ShadowLayer layer = GetShadowLayer(shadow, j);
        FourCornerMapping quad;
        // A layer whose mapping can't be formed is skipped, and the remaining ones are still
        // painted.
        if (!SetShadowMapping(shadow, bounds, layer.t, &quad)) continue;
        // Points pass through the shape's transform first and then through the shadow quad, so the
        // shadow follows the warp and rotation. The chain refers to both mappings, which must
        // outlive it.
        ComposedMapping chain(const_cast<CoordinateMapping*>(&transform), 0, &quad);
        for (int k = 0; k < parts; ++k) {
            if (!PartCastsShadow(k)) continue;
            ShapePath path;
            PathBuilder b(dc, &chain, &path);
            BuildPath(&b, k);
            FillAttributes f = fill;
            LineAttributes l = line;
            AdjustPartAttributes(&f, &l, k);
            // Opened after BuildPath and closed at the end of the iteration, so the next part is
            // again built under the context's own mapping.
            PixelMappingScope scope(dc);
            // A filled part or a frame casts its whole area, while an unfilled part casts only its
            // line. With neither fill nor line it casts nothing.
            if (f.present || IsFrameType(typeCode)) {
                ShapeRegion region;
                FillRegionOf(path, clip, &region);
                FillRegionTransparent(dc, region, layer.colour, layer.transparency);
            } else if (l.present) {
                LineAttributes own = line;
                own.color = layer.colour;
                StrokePath(dc, path, own, scale);
            }
        }
    }
}

void Shape::PaintVolume(const ObjectPaintRequest& request, const CoordinateMapping& transform, const RECT& bounds) {
    ShapePath outline;
    // No device context is given, unlike in PaintParts: the mesh is set up against bounds in
    // document units, so the outline has to stay in those units too.
    PathBuilder b(nullptr, &transform, &outline);
    BuildPath(&b, 0);
    Mesh3D mesh;
    if (!mesh.BuildFromPath(outline, volume.depth)) return;
    mesh.SetupView(bounds, volume);
    mesh.Paint(request.dc, volume, fill, line, nullptr);
}

void Shape::PaintParts(const ObjectPaintRequest& request, const CoordinateMapping& transform, const RECT& device,
                       const RECT* clip, double scale, int32_t pixelSize) {
    DeviceContext* dc = request.dc;
    const int parts = GetPartCount();
    for (int l = 0; l < parts; ++l) {
        // Fresh copies for each part, so that changes made by AdjustPartAttributes don't carry
        // over to the next part.
        FillAttributes f = fill;
        LineAttributes stroke = line;
        AdjustPartAttributes(&f, &stroke, l);
        ShapePath path;
        PathBuilder b(dc, &transform, &path);
        BuildPath(&b, l);
        if (f.present) {
            ShapeRegion region;
            FillRegionOf(path, clip, &region);
            PixelMappingScope scope(dc);
            PaintFill(dc, region, f, &device, &path, pixelSize);
        }
        // Must stay between fill and line, so content covers the fill and the line stays on top.
        // It also runs outside both pixel scopes, and so under the context's own mapping.
        DrawPartContent(request, l);
        if (stroke.present) {
            PixelMappingScope scope(dc);
            StrokePath(dc, path, stroke, scale);
        }
    }
}

void Shape::Draw(const ObjectPaintRequest& request) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    // Cached painting depends on visibility alone. Other painting skips objects not marked for
    // printing, unless the host prints hidden ones, and items the host has not placed.
    if (request.useCache) {
        if (!IsShown()) return;
    } else {
        if (!(flags & kDrawFlagPrinted) && !HostPrintHiddenObjects()) return;
        if (hostItemData && (ItemDataFlags(hostItemData) & kItemNotPlaced)) return;
    }
    // These update the shape's own records in place. They must come before the paint helpers,
    // which read the members directly and don't resolve colours themselves.
    ResolveFillColors(&fill);
    ResolveLineColors(&line);
    ResolveVolumeColors(&volume);
    ResolveShadowColors(&shadow);

    RECT clipDevice = {};
    // Null stands for no clip; otherwise this points at the local above, which lives until Draw
    // returns.
    const RECT* clip = nullptr;
    if (request.hasClip) {
        clipDevice = ToDevice(dc, {request.clip[0], request.clip[1], request.clip[2], request.clip[3]});
        clip = &clipDevice;
    }
    RECT bounds;
    GetBounds(&bounds);
    const RECT device = ToDevice(dc, bounds);
    SetPictureTileOrigin(device.left, device.top);

    // Connectors with at least two handles get a minimum size of 1; all else may shrink to 0.
    const double minimum = IsConnectorType(typeCode) && GetHandleCount() > 1 ? 1.0 : 0.0;
    MappingPtr transform(MakeTransform(1, minimum));
    if (!transform) return;
    // Measuring 1000 units keeps the fraction that a single unit would lose to rounding: if they
    // span 96 pixels, the scale is 0.096.
    const double scale = LogicalToDeviceWidth(dc, 1000) / 1000.0;
    const int32_t pixelSize = request.useCache ? 0 : DeviceToLogicalWidth(dc, 1);

    // The order is the stacking: connector at the bottom, then shadow, then the body. A 3-D body
    // replaces the flat parts, so PaintParts and its part content are skipped for it.
    if ((flags & kDrawFlagCommentFrame) && hostItem) PaintCommentConnector(request, *transform);
    if (shadow.present) PaintShadow(request, *transform, bounds, clip, scale);
    if (volume.present)
        PaintVolume(request, *transform, bounds);
    else
        PaintParts(request, *transform, device, clip, scale, pixelSize);
    DrawObject::Draw(request);
}

// ---- feedback and handles -----------------------------------------------

void Shape::DrawPlainOutline(DeviceContext* dc, const CoordinateMapping& mapping) const {
    const int parts = GetPartCount();
    // One path gathers the chosen parts and is drawn in a single XOR pass. Drawing the same
    // outline again erases it, so both calls need the same geometry.
    ShapePath path;
    for (int l = 0; l < parts; ++l) {
        if (!PartInOutline(l)) continue;
        PathBuilder b(dc, &mapping, &path);
        BuildPath(&b, l);
    }
    PixelMappingScope scope(dc);
    DrawXorPath(dc, path, 0xFF0000, PS_DOT);
}

void Shape::DrawVolumeOutline(DeviceContext* dc) const {
    // Uses the frame without the envelope warp: the feedback is the box of the body, not its real
    // outline.
    MappingPtr t(MakeTransform(0, 0));
    if (!t) return;
    RECT bounds;
    GetBounds(&bounds);
    Mesh3D mesh;
    if (!mesh.CreateFromCorners(*t, volume.depth)) return;
    mesh.SetupView(bounds, volume);
    mesh.DrawXorFaces(dc);
}

// The value t picks the shadow position: 0 is the first set and 1 the second.
void Shape::DrawShadowOutline(DeviceContext* dc, double t) const {
    MappingPtr transform(MakeTransform(1, 1.0));
    if (!transform) return;
    RECT bounds;
    GetBounds(&bounds);
    FourCornerMapping quad;
    if (!SetShadowMapping(shadow, bounds, t, &quad)) return;
    ComposedMapping chain(transform.get(), 0, &quad);
    DrawPlainOutline(dc, chain);
}

void Shape::DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) {
    if (!dc) return;
    auto plain = [&] {
        MappingPtr t(MakeTransform(1, 1.0));
        if (t) DrawPlainOutline(dc, *t);
    };
    // Connectors show their plain outline where others show the solid.
    auto solid = [&] {
        if (IsConnectorType(typeCode))
            plain();
        else
            DrawVolumeOutline(dc);
    };
    const int32_t kind = hit ? hit->kind : 0;
    // Without a hit, or with kinds 1 to 4, the object as a whole is shown: the solid if it has a
    // 3-D body, else the flat outline.
    if (!hit || (kind >= 1 && kind <= 4)) {
        if (volume.present)
            solid();
        else
            plain();
    } else if (kind == kTrackPivot || kind == kTrackWrapEdge || (kind == kTrackAdjust && hit->object != this)) {
        DrawObject::DrawOutline(dc, hit, drag);
    } else if (kind == kTrackAdjust) {
        // The handle numbers are those of GetHandlePoint, so the feedback shows only what is being
        // dragged: -3 the body, -1 and -2 the shadow, and the others the outline.
        if (hit->handle == -3)
            solid();
        else if (hit->handle == -1 || hit->handle == -2)
            DrawShadowOutline(dc, hit->handle == -1 ? 1.0 : 0.0);
        else
            plain();
    } else {
        plain();
    }
}

void Shape::GetHandlePoint(int i, POINT* point) const {
    RECT bounds;
    GetBounds(&bounds);
    // The sum is formed in 64 bits, as two large coordinates could overflow a LONG. The centre
    // serves as the fallback for a shadow without a usable point and for indexes below -3.
    const POINT centre = {LONG((int64_t(bounds.left) + bounds.right) / 2),
                          LONG((int64_t(bounds.top) + bounds.bottom) / 2)};
    if (i == -3) {
        ProjectVolumeHandle(volume, bounds, point);
    } else if (i == -2 || i == -1) {
        if (!ShadowHandlePoint(shadow, bounds, i == -2 ? 0 : 1, point)) *point = centre;
    } else if (i >= 0) {
        // The base GetHandlePosition writes nothing, so these zeros place the handle at the centre
        // of shape space.
        double x = 0, y = 0;
        GetHandlePosition(i, &x, &y);
        ObjectTransform t(*this, 1, 1.0);
        *point = t.MapPoint(x, y);
    } else {
        *point = centre;
    }
}

namespace {

// With several layers the handle belongs to the second set, otherwise to the first. Drawing and
// hit testing both ask here, so the visible handle is the one that responds.
int ShadowHandleIndex(const ShadowAttributes& shadow) { return shadow.layerCount > 1 ? -1 : -2; }

}  // namespace

void Shape::DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) {
    DrawObject::DrawSelectionFrame(request, showExtras);
    DeviceContext* dc = request.dc;
    if (!showExtras || !dc) return;
    POINT p;
    if (volume.present) {
        GetHandlePoint(-3, &p);
        DrawHandleAt(dc, kHandleVolume, p, &geometry, 0);
    }
    if (shadow.present) {
        GetHandlePoint(ShadowHandleIndex(shadow), &p);
        DrawHandleAt(dc, kHandleShadow, p, &geometry, 0);
    }
    const GeometryDescriptor d = FreshDescriptor(*this);
    // At most 5, so indexing d.handles below stays inside the array.
    const int n = GetHandleCount();
    for (int i = 0; i < n; ++i) {
        GetHandlePoint(i, &p);
        DrawHandleAt(dc, kHandleAdjust, p, &geometry, d.handles[i].marker);
    }
}

void Shape::HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) {
    if (showExtras) {
        // Kind and object are filled in before any test, and a match adds only the handle index.
        // Where handles overlap, the first match wins: 3-D, then shadow, then the adjust handles
        // in order.
        hit->kind = kTrackAdjust;
        hit->object = this;
        const POINT at = {drag.x, drag.y};
        auto test = [&](int index, int kind) {
            POINT p;
            GetHandlePoint(index, &p);
            if (!HitHandle(kind, at, p)) return false;
            hit->handle = index;
            return true;
        };
        if (volume.present && test(-3, kHandleVolume)) return;
        if (shadow.present && test(ShadowHandleIndex(shadow), kHandleShadow)) return;
        const int n = GetHandleCount();
        for (int i = 0; i < n; ++i)
            if (test(i, kHandleAdjust)) return;
    }
    // Takes back the kind preset above; otherwise a miss would still look like an adjust hit to
    // the base class and the caller.
    hit->kind = kTrackNothing;
    DrawObject::HitTestHandles(drag, hit, showExtras);
}

int Shape::DragHandle(const ObjectHit& hit, const DragState& drag) {
    if (hit.kind != kTrackAdjust || hit.object != this) return DrawObject::DragHandle(hit, drag);
    RECT bounds;
    GetBounds(&bounds);
    if (hit.handle == -3) {
        // Shift takes precedence over the perspective setting when choosing the mask that tells
        // DragVolumeHandle what to change.
        const uint32_t mask = drag.shift ? 16 : (volume.perspective ? 3 : 12);
        DragVolumeHandle(&volume, bounds, drag.x, drag.y, mask);
        attributeMask |= kAttrVolumeDirection;
        TouchGeometry();
    } else if (hit.handle == -2 || hit.handle == -1) {
        ShadowSet& first = shadow.sets[0];
        const ShadowSet& second = shadow.sets[1];
        // Has to be read before DragShadowHandle, which changes the offsets being compared.
        const bool differed =
            SignDiffers(first.offsetX, second.offsetX) || SignDiffers(first.offsetY, second.offsetY);
        DragShadowHandle(&shadow, bounds, hit.handle == -1 ? 1 : 0, drag.x, drag.y, drag.shift);
        // Dragging the second set also moves the first. If the second set's offset becomes (40,
        // 20), the first becomes (-40, -20) when their signs differed before the drag, and (20,
        // 10) when they agreed.
        if (hit.handle == -1) {
            // The nearer layer follows the farther one.
            first.offsetX = differed ? -second.offsetX : second.offsetX / 2;
            first.offsetY = differed ? -second.offsetY : second.offsetY / 2;
        }
        attributeMask |= kAttrShadowGeometry;
    } else if (hit.handle >= 0) {
        ObjectTransform t(*this, 0, 1.0);
        double x, y;
        // Turns the pointer position back into shape space, the only space in which
        // SetHandlePosition works.
        t.MapPointBack({drag.x, drag.y}, &x, &y);
        SetHandlePosition(hit.handle, x, y);
        attributeMask |= kAttrAdjusts;
        TouchGeometry();
    }
    return 1;
}

// ---- hit tests, bounds and contours -------------------------------------

void Shape::HitTest(const DragState& drag, ObjectHit* hit) {
    if (!IsShown()) return;
    if (hostItem) {
        // A point strictly inside the text area goes to the host item before the shape's own test;
        // a point exactly on the edge does not count.
        RECT text;
        if (HostGetItemTextRect(hostItem, &text) && drag.x > text.left && drag.x < text.right && drag.y > text.top &&
            drag.y < text.bottom) {
            hit->kind = kTrackHostItem;
            hit->object = this;
            hit->hostItem = hostItem;
            // This points into the shape itself, so the hit must not be used after the shape is
            // gone. A link that was already found is kept.
            if (!hit->hyperlink && hyperlink.kind != kLinkNone) hit->hyperlink = &hyperlink;
            return;
        }
    }
    // Painted parts outside the box (shadows, thick lines) count once the
    // render cache keeps this object's parts; until then the box decides.
    DrawObject::HitTest(drag, hit);
}

void Shape::GetRedrawBounds(RECT* out, int) const {
    GetExtendedBounds(out);
    RECT bounds;
    GetBounds(&bounds);
    if (volume.present) {
        // A copy, because Unite changes the output while the view still needs the extended box.
        // The frame built from it has no rotation or skew, and its centre is computed in doubles
        // to avoid overflow.
        const RECT e = *out;
        AffineMapping m;
        m.Set((double(e.left) + e.right) / 2, (double(e.top) + e.bottom) / 2, double(e.right) - e.left,
              double(e.bottom) - e.top, 0, 0, 0);
        Mesh3D mesh;
        if (mesh.CreateFromCorners(m, volume.depth)) {
            mesh.SetupView(e, volume);
            RECT projected;
            mesh.GetProjectedBounds(&projected);
            Unite(out, projected);
        }
    }
    if (shadow.present) {
        ShadowQuad q;
        // Only the two ends of the shadow are measured, t = 0 and, with several layers, t = 1. A
        // quad that can't be computed adds nothing.
        if (ComputeShadowQuad(shadow, bounds, 0, &q)) Unite(out, QuadBox(q));
        if (shadow.layerCount > 1 && ComputeShadowQuad(shadow, bounds, 1.0, &q)) Unite(out, QuadBox(q));
    }
    // Added last, so the allowance for the line also surrounds the shadow and the body.
    const int32_t extent = LineExtent(line);
    out->left -= extent;
    out->top -= extent;
    out->right += extent;
    out->bottom += extent;
}

void Shape::BuildContour(ShapePath* contour) const {
    MappingPtr transform(MakeTransform(1, 0));
    if (!transform) return;
    // Read straight from the geometry fields, which GetWrapExtent replaces for the duration of the
    // call.
    RECT bounds = {RoundCoordinate(geometry.left), RoundCoordinate(geometry.top), RoundCoordinate(geometry.right),
                   RoundCoordinate(geometry.bottom)};
    const int parts = GetPartCount();
    // With a 3-D body, the contour consists of the projected faces alone; flat parts and shadow
    // are left out.
    if (volume.present) {
        ShapePath outline;
        PathBuilder b(nullptr, transform.get(), &outline);
        BuildPath(&b, 0);
        Mesh3D mesh;
        if (!mesh.BuildFromPath(outline, volume.depth)) return;
        mesh.SetupView(bounds, volume);
        mesh.CollectFacePaths(contour);
        return;
    }
    // Every builder appends to the same contour, so text wraps around the parts and, further down,
    // the shadow layers together.
    for (int l = 0; l < parts; ++l) {
        PathBuilder b(nullptr, transform.get(), contour);
        BuildPath(&b, l);
    }
    if (!shadow.present) return;
    const int32_t layers = shadow.layerCount > 0 ? shadow.layerCount : 1;
    for (int32_t j = 0; j < layers; ++j) {
        FourCornerMapping quad;
        if (!SetShadowMapping(shadow, bounds, GetShadowLayer(shadow, j).t, &quad)) continue;
        ComposedMapping chain(transform.get(), 0, &quad);
        for (int l = 0; l < parts; ++l) {
            PathBuilder b(nullptr, &chain, contour);
            BuildPath(&b, l);
        }
    }
}

int Shape::GetWrapExtent(RegionCache*, const RECT* rect, int32_t bandTop, int32_t bandBottom, int32_t* left,
                         int32_t* right) const {
    RECT r;
    if (rect)
        r = *rect;
    else
        GetBounds(&r);
    // The contour for that rectangle: the frame is set to it for the moment.
    ShapePath contour;
    {
        Shape* self = const_cast<Shape*>(this);
        // BuildContour works only from the member geometry, so the requested rectangle is put
        // there and the saved copy restored right after. Code added in between must not return
        // early, or the object keeps the wrong frame. The rotation is not replaced and still
        // applies.
        const ObjectGeometry saved = geometry;
        self->geometry.left = r.left;
        self->geometry.right = r.right;
        self->geometry.top = r.top;
        self->geometry.bottom = r.bottom;
        BuildContour(&contour);
        self->geometry = saved;
    }
    // The distances are stored in RECT order: left, top, right, bottom.
    RECT margins = {wrapDistances[0], wrapDistances[1], wrapDistances[2], wrapDistances[3]};
    // Compared with the whole mask, so every bit in it must be set, not just one. The top and
    // bottom distances are then dropped, and only left and right still widen the span.
    if (hostItemData && (ItemDataFlags(hostItemData) & kItemWrapSides) == kItemWrapSides) margins.top = margins.bottom = 0;
    return contour.GetSpanInBand(bandTop, bandBottom, left, right, &margins);
}
