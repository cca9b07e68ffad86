#include "drawing/render/shape_region.h"

#include <new>
#include <vector>

#include "drawing/render/shape_path.h"
#include "graphics/device_context.h"

namespace {

bool Overlap(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

RECT BoundsOf(int32_t n, const POINT* points) {
    RECT r = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (int32_t i = 1; i < n; ++i) {
        if (points[i].x < r.left) r.left = points[i].x;
        if (points[i].x > r.right) r.right = points[i].x;
        if (points[i].y < r.top) r.top = points[i].y;
        if (points[i].y > r.bottom) r.bottom = points[i].y;
    }
    return r;
}

// One part: its figures combined by the alternate rule.
HRGN PartRegion(int32_t n, const POINT* points, const uint8_t* kinds) {
    if (!kinds) return CreatePolygonRgn(points, n, ALTERNATE);
    std::vector<INT> lengths;
    int32_t from = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (kinds[i] & kPathClose) {
            lengths.push_back(i - from + 1);
            from = i + 1;
        }
    }
    if (lengths.size() >= 2) return CreatePolyPolygonRgn(points, lengths.data(), int(lengths.size()), ALTERNATE);
    if (lengths.size() == 1) return CreatePolygonRgn(points, lengths[0], ALTERNATE);
    return CreatePolygonRgn(points, n, ALTERNATE);
}

}  // namespace

void ShapeRegion::CopyFrom(const ShapeRegion& other) {
    if (&other == this) return;
    Clear();
    if (!other.region) return;
    region = CreateRectRgn(0, 0, 1, 1);
    if (!region) return;
    CombineRgn(region, other.region, nullptr, RGN_COPY);
    bounds = other.bounds;
}

void ShapeRegion::InitRect(const RECT& rect) {
    Clear();
    region = CreateRectRgnIndirect(&rect);
    if (region) bounds = rect;
}

void ShapeRegion::SetPolygons(int32_t n, const POINT* points, const uint8_t* kinds) {
    Clear();
    if (n <= 0 || !points) return;
    if (kinds) {
        bool parts = false;
        for (int32_t i = 0; i + 1 < n && !parts; ++i) parts = (kinds[i] & kPathPartEnd) != 0;
        if (parts) {
            int32_t from = 0;
            for (int32_t i = 0; i < n; ++i) {
                if ((kinds[i] & kPathPartEnd) || i == n - 1) {
                    ShapeRegion part;
                    part.SetPolygonsOfOnePart(i - from + 1, points + from, kinds + from);
                    Union(part);
                    from = i + 1;
                }
            }
            return;
        }
    }
    SetPolygonsOfOnePart(n, points, kinds);
}

void ShapeRegion::SetPolygonsOfOnePart(int32_t n, const POINT* points, const uint8_t* kinds) {
    Clear();
    if (n <= 0) return;
    region = PartRegion(n, points, kinds);
    if (region) bounds = BoundsOf(n, points);
}

void ShapeRegion::Clear() {
    if (region) DeleteObject(region);
    region = nullptr;
    bounds = {0, 0, 0, 0};
}

int ShapeRegion::GetBounds(RECT* rect) const {
    if (!region) return 0;
    if (rect) *rect = bounds;
    return 1;
}

int ShapeRegion::ContainsPoint(int32_t x, int32_t y) const {
    if (!region || x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom) return 0;
    return PtInRegion(region, x, y) ? 1 : 0;
}

int ShapeRegion::ContainsRect(const RECT& rect) const {
    if (!region) return 0;
    if (rect.top < bounds.top || bounds.bottom < rect.bottom || rect.left < bounds.left || bounds.right < rect.right)
        return 0;
    return RectInRegion(region, &rect) ? 1 : 0;
}

void ShapeRegion::Offset(int32_t dx, int32_t dy) {
    if (!region) return;
    OffsetRgn(region, dx, dy);
    OffsetRect(&bounds, dx, dy);
}

void ShapeRegion::Combine(const RECT* rect) {
    if (!rect) return;
    if (!region || !Overlap(bounds, *rect)) {
        Clear();
        return;
    }
    HRGN box = CreateRectRgnIndirect(rect);
    if (!box) return;
    HRGN result = CreateRectRgn(0, 0, 1, 1);
    if (result && CombineRgn(result, region, box, RGN_AND) != ERROR) {
        DeleteObject(region);
        region = result;
        bounds = {bounds.left > rect->left ? bounds.left : rect->left, bounds.top > rect->top ? bounds.top : rect->top,
                  bounds.right < rect->right ? bounds.right : rect->right,
                  bounds.bottom < rect->bottom ? bounds.bottom : rect->bottom};
    } else if (result) {
        DeleteObject(result);
    }
    DeleteObject(box);
}

void ShapeRegion::Intersect(const ShapeRegion& other) {
    if (!region || !other.region || !Overlap(bounds, other.bounds)) {
        Clear();
        return;
    }
    CombineRgn(region, region, other.region, RGN_AND);
    bounds = {bounds.left > other.bounds.left ? bounds.left : other.bounds.left,
              bounds.top > other.bounds.top ? bounds.top : other.bounds.top,
              bounds.right < other.bounds.right ? bounds.right : other.bounds.right,
              bounds.bottom < other.bounds.bottom ? bounds.bottom : other.bounds.bottom};
}

void ShapeRegion::Union(const ShapeRegion& other) {
    if (!other.region) return;
    if (!region) {
        CopyFrom(other);
        return;
    }
    CombineRgn(region, region, other.region, RGN_OR);
    if (other.bounds.left < bounds.left) bounds.left = other.bounds.left;
    if (other.bounds.top < bounds.top) bounds.top = other.bounds.top;
    if (other.bounds.right > bounds.right) bounds.right = other.bounds.right;
    if (other.bounds.bottom > bounds.bottom) bounds.bottom = other.bounds.bottom;
}

int ShapeRegion::SelectClip(DeviceContext* dc) const {
    SaveDCState(dc);
    if (!region) return 0;
    ExtSelectClipRgn(GetDCHandle(dc), region, RGN_AND);
    return 1;
}

void ShapeRegion::RestoreClip(DeviceContext* dc) const { RestoreDCState(dc, -1); }

void ShapeRegion::FillSolid(DeviceContext* dc, COLORREF colour) const {
    if (!region) return;
    HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF);
    if (!brush) return;
    FillRgn(GetDCHandle(dc), region, brush);
    DeleteObject(brush);
}

ShapeRegion* NewShapeRegion() { return new (std::nothrow) ShapeRegion(); }

void DeletingDestroy(ShapeRegion* region) { delete region; }
