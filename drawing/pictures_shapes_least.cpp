/*
 * Keeps shapes as point paths or GDI regions, answers geometric questions about them and paints
 * them in a solid colour. The path methods walk the points pairwise, each point joined to the one
 * before unless its kind starts a new figure. A region object owns its GDI region, keeps the
 * bounding box beside it and can narrow a device context's clip, which RestoreClip then puts back.
 */
#include "drawing/pictures_shapes_least.h"

#include "drawing/host/drawing_host.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "graphics/device_context.h"

void ShapePath::Offset(int32_t dx, int32_t dy) {
    for (POINT& p : points) p.x += dx, p.y += dy;
}

bool ShapePath::GetBounds(RECT* out) const {
    if (points.empty()) return false;
    RECT r = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const POINT& p : points) {
        if (p.x < r.left) r.left = p.x;
        if (p.x > r.right) r.right = p.x;
        if (p.y < r.top) r.top = p.y;
        if (p.y > r.bottom) r.bottom = p.y;
    }
    *out = r;
    return true;
}

void ShapePath::CopyFrom(const ShapePath& source) {
    points = source.points;
    kinds = source.kinds;
}

void ShapePath::Destroy() {
    points.clear();
    kinds.clear();
}

int32_t ShapePath::DistanceTo(int32_t x, int32_t y) const {
    double best = -1;
    for (size_t i = 1; i < points.size(); ++i) {
        // A point of kind 0 begins a new figure, so no segment leads to it. A point without a kind
        // byte counts as a line.
        if (i < kinds.size() && kinds[i] == 0) continue;
        const double ax = points[i - 1].x, ay = points[i - 1].y, bx = points[i].x, by = points[i].y;
        const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
        // The point is projected onto the segment and t held to 0..1, so beyond an end the
        // distance is measured to that end. For the segment (0,0) to (10,0) and the point (13,4),
        // t is 1.3, held to 1, and the distance is 5. A segment without length is treated as its
        // one point.
        double t = len > 0 ? ((x - ax) * dx + (y - ay) * dy) / len : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const double d = std::hypot(x - (ax + t * dx), y - (ay + t * dy));
        if (best < 0 || d < best) best = d;
    }
    return best < 0 ? -1 : int32_t(std::floor(best + 0.5));
}

int ShapePath::SpanInBand(int32_t top, int32_t bottom, int32_t margin, int32_t* left, int32_t* right) const {
    bool any = false;
    double lo = 0, hi = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        if (i < kinds.size() && kinds[i] == 0) continue;
        POINT a = points[i - 1], b = points[i];
        if (a.y > b.y) std::swap(a, b);
        if (b.y < top || a.y > bottom) continue;
        // The segment's part inside the band.
        const double t0 = b.y == a.y ? 0 : (double(std::max<LONG>(a.y, top)) - a.y) / (b.y - a.y);
        // For a segment from (0,0) to (100,100) and a band from 20 to 50, t0 is 0.2 and t1 is 0.5,
        // so it covers x 20 to 50. A horizontal segment counts with its full length.
        const double t1 = b.y == a.y ? 1 : (double(std::min<LONG>(b.y, bottom)) - a.y) / (b.y - a.y);
        for (double t : {t0, t1}) {
            const double xs = a.x + t * (b.x - a.x);
            if (!any) lo = hi = xs, any = true;
            lo = std::min(lo, xs), hi = std::max(hi, xs);
        }
    }
    if (!any) return 0;
    *left = int32_t(std::floor(lo)) - margin;
    *right = int32_t(std::ceil(hi)) + margin;
    return 1;
}

void DestroyShapePath(ShapePath* path) { delete path; }

// Takes ownership of the region, which the destructor deletes; the caller must not delete it as
// well.
LeastShapeRegion::LeastShapeRegion(HRGN r) : region(r) {
    if (region) GetRgnBox(region, &bounds);
}

LeastShapeRegion::~LeastShapeRegion() {
    if (region) DeleteObject(region);
    if (savedClip) DeleteObject(savedClip);
}

bool ShapeRegion::GetBounds(RECT* out) const {
    if (!region || IsRectEmpty(&bounds)) return false;
    *out = bounds;
    return true;
}

bool ShapeRegion::ContainsPoint(int32_t x, int32_t y) const { return region && PtInRegion(region, x, y); }

void ShapeRegion::Offset(int32_t dx, int32_t dy) {
    if (!region) return;
    OffsetRgn(region, dx, dy);
    // The stored box has to move with the region, since GetBounds answers from it without asking
    // GDI again.
    OffsetRect(&bounds, dx, dy);
}

void ShapeRegion::SelectClip(HDC hdc) {
    if (!savedClip) savedClip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the context has a clip region. Otherwise RestoreClip selects
    // null, which removes clipping altogether. One clip is remembered per object, so each
    // SelectClip needs its RestoreClip before the next.
    hadClip = GetClipRgn(hdc, savedClip) == 1;
    ExtSelectClipRgn(hdc, region, RGN_AND);
}

void ShapeRegion::RestoreClip(HDC hdc) { SelectClipRgn(hdc, hadClip ? savedClip : nullptr); }

void DeleteShapeRegion(ShapeRegion* region) { delete region; }

void PaintFill(DeviceContext* dc, ShapeRegion* region, const ShapeFill* fill, const RECT*, const ShapePath*, int32_t) {
    if (!dc || !region || !region->region || !fill) return;
    HBRUSH brush = CreateSolidBrush(fill->colour);
    FillRgn(GetDCHandle(dc), region->region, brush);
    DeleteObject(brush);
}

void StrokePath(DeviceContext* dc, const ShapePath* path, const ShapeLine* line, double scale) {
    if (!dc || !path || !line || path->points.size() < 2) return;
    HDC hdc = GetDCHandle(dc);
    // The scaled width is rounded: width 3 at scale 0.5 gives 2. A result of 0 still draws, as GDI
    // makes such a pen one pixel wide.
    HPEN pen = CreatePen(PS_SOLID, int(line->width * scale + 0.5), line->colour);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, path->points[0].x, path->points[0].y, nullptr);
    for (size_t i = 1; i < path->points.size(); ++i) {
        if (i < path->kinds.size() && path->kinds[i] == 0) MoveToEx(hdc, path->points[i].x, path->points[i].y, nullptr);
        else LineTo(hdc, path->points[i].x, path->points[i].y);
    }
    // The pen must be out of the context before it is deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

int DrawingHostRequest(int request) { return int(SendHostMessage(request, 0, 0)); }
