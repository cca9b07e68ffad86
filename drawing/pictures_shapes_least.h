// The least of the drawing objects' shape paths and regions that the
// render and region caches of the pictures need, until the drawing module
// builds its own: a path of points, a GDI region with its bounds, and
// painting a fill or a line into them. The module's own paths and regions
// (drawing/render) carry the real names; the caches still speak this
// simpler form under the same names, given here as aliases so that the two
// never meet in one symbol.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

struct DeviceContext;

struct LeastShapePath {
    std::vector<POINT> points;
    std::vector<uint8_t> kinds;  // one kind byte per point (0 move, 1 line)

    void Offset(int32_t dx, int32_t dy);
    bool GetBounds(RECT* out) const;  // false when empty
    void CopyFrom(const LeastShapePath& source);
    void Destroy();
    bool IsEmpty() const { return points.empty(); }
    // Distance from the point to the nearest segment in pixels, -1 without segments.
    int32_t DistanceTo(int32_t x, int32_t y) const;
    // The leftmost and rightmost x of the path's segments inside the band
    // [top, bottom], widened by the margin; 0 when the band misses them.
    int SpanInBand(int32_t top, int32_t bottom, int32_t margin, int32_t* left, int32_t* right) const;
};
using ShapePath = LeastShapePath;
void DestroyShapePath(ShapePath* path);

struct LeastShapeRegion {
    HRGN region = nullptr;
    RECT bounds = {};
    HRGN savedClip = nullptr;
    bool hadClip = false;

    explicit LeastShapeRegion(HRGN r);
    ~LeastShapeRegion();
    bool GetBounds(RECT* out) const;  // false when empty
    bool ContainsPoint(int32_t x, int32_t y) const;
    void Offset(int32_t dx, int32_t dy);
    void SelectClip(HDC hdc);
    void RestoreClip(HDC hdc);
};
using ShapeRegion = LeastShapeRegion;
void DeleteShapeRegion(ShapeRegion* region);

// A fill record of the least: one solid colour.
struct ShapeFill {
    COLORREF colour;
};
// A line record of the least: colour and width in device pixels at scale 1.
struct ShapeLine {
    COLORREF colour;
    int32_t width;
};
void PaintFill(DeviceContext* dc, ShapeRegion* region, const ShapeFill* fill, const RECT* rectangle,
               const ShapePath* path, int32_t extra);
void StrokePath(DeviceContext* dc, const ShapePath* path, const ShapeLine* line, double scale);
// A request without arguments to the drawing host (its answer).
int DrawingHostRequest(int request);
