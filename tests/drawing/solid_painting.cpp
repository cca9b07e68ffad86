/*
 * Paints a test shape from its outline function and attributes by calling the rendering parts
 * directly. The outline is drawn in units from -1 to 1 and mapped to its place, size and turn
 * while the path is built. The shadow layers come first, and then either the solid or the flat
 * fill and line. Handles are painted by a separate call, from the same upright rectangle.
 */
#include "tests/drawing/solid_painting.h"

#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/extrusion_mesh.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/line_paint.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/selection_handles.h"
#include "drawing/render/shadow_geometry.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"

void RectangleOutline(PathBuilder* b) {
    b->MoveTo(-1, -1);
    b->LineTo(1, -1);
    b->LineTo(1, 1);
    b->LineTo(-1, 1);
    b->CloseFigure();
    b->EndPart();
}

void EllipseOutline(PathBuilder* b) {
    b->Ellipse(-1, -1, 1, 1, 1);
    b->EndPart();
}

void ArrowOutline(PathBuilder* b) {
    b->MoveTo(-1, -0.4);
    b->LineTo(0.2, -0.4);
    b->LineTo(0.2, -1);
    b->LineTo(1, 0);
    b->LineTo(0.2, 1);
    b->LineTo(0.2, 0.4);
    b->LineTo(-1, 0.4);
    b->CloseFigure();
    b->EndPart();
}

TestSolid::TestSolid() {
    InitFillAttributes(&fill);
    // Set after the initialiser, which would otherwise overwrite it.
    fill.present = 1;
    InitLineAttributes(&line);
    InitShadowAttributes(&shadow);
    InitVolumeAttributes(&volume);
}

// The upright frame around the centre. Angle and flips are left out, as they enter through the
// mapping in PaintSolid.
RECT SolidRect(const TestSolid& s) {
    return {LONG(s.cx - s.width / 2), LONG(s.cy - s.height / 2), LONG(s.cx + s.width / 2), LONG(s.cy + s.height / 2)};
}

namespace {

void FillPath(DeviceContext* dc, const ShapePath& path, COLORREF colour, int transparency) {
    ShapeRegion region;
    region.SetPolygons(path.count, path.points, path.kinds);
    // The path was built with the device context and is already in pixels, so the context is
    // switched to pixels for the fill.
    PixelMappingScope scope(dc);
    FillRegionTransparent(dc, region, colour, transparency);
}

}  // namespace

void PaintSolidHandles(DeviceContext* dc, const TestSolid& s) {
    const RECT rect = SolidRect(s);
    POINT p;
    // With more than one layer the handle belongs to set 1, otherwise to set 0. The point is used
    // just when the call reports success.
    if (s.shadow.present && ShadowHandlePoint(s.shadow, rect, s.shadow.layerCount > 1 ? 1 : 0, &p))
        DrawHandle(dc, kHandleShadow, p.x, p.y, nullptr, 0);
    if (s.volume.present) {
        ProjectVolumeHandle(s.volume, rect, &p);
        DrawHandle(dc, kHandleVolume, p.x, p.y, nullptr, 0);
    }
}

void PaintSolid(DeviceContext* dc, const TestSolid& s) {
    AffineMapping transform;
    transform.Set(s.cx, s.cy, s.width, s.height, s.angle, s.flipH, s.flipV);
    const RECT rect = SolidRect(s);
    // A present shadow with a layer count of 0 still paints one layer.
    for (int32_t j = 0; s.shadow.present && j < (s.shadow.layerCount > 0 ? s.shadow.layerCount : 1); ++j) {
        const ShadowLayer layer = GetShadowLayer(s.shadow, j);
        FourCornerMapping quad;
        // A shadow that cannot be mapped ends the loop, and the shape itself is still painted.
        if (!SetShadowMapping(s.shadow, rect, layer.t, &quad)) break;
        // The outline passes through the shape's own placement and then through the shadow's four
        // corners, so the shadow follows turns and flips.
        ComposedMapping chain(&transform, 0, &quad);
        ShapePath path;
        PathBuilder b(dc, &chain, &path);
        s.outline(&b);
        FillPath(dc, path, layer.colour, layer.transparency);
    }
    if (s.volume.present) {
        ShapePath outline;
        // Without a device context the points stay in document units, matching the depth and the
        // rectangle given to the mesh.
        PathBuilder b(nullptr, &transform, &outline);
        s.outline(&b);
        Mesh3D mesh;
        if (mesh.BuildFromPath(outline, s.volume.depth)) {
            mesh.SetupView(rect, s.volume);
            mesh.Paint(dc, s.volume, s.fill, s.line, nullptr);
        }
        // A solid replaces the flat fill and line, even when no mesh could be built.
        return;
    }
    ShapePath path;
    PathBuilder b(dc, &transform, &path);
    s.outline(&b);
    if (s.fill.present) {
        ShapeRegion region;
        region.SetPolygons(path.count, path.points, path.kinds);
        // This scope ends with the block, so the width below is measured under the normal mapping
        // again.
        PixelMappingScope scope(dc);
        PaintFill(dc, region, s.fill, nullptr, &path, 0);
    }
    // Measuring 1000 units keeps the rounding to whole pixels small: if they cover 80 pixels, the
    // scale is 0.08. This must come before the next scope, which switches to pixels.
    const double scale = LogicalToDeviceWidth(dc, 1000) / 1000.0;
    PixelMappingScope scope(dc);
    StrokePath(dc, path, s.line, scale);
}
