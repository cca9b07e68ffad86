// One GDI region with the bounding rectangle of its defining points, in
// device pixels of the context it is used with: painters fill and clip
// through it, hit tests ask it whether a point lies inside.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

struct ShapeRegion {
    ShapeRegion() = default;
    ~ShapeRegion() { Clear(); }
    ShapeRegion(const ShapeRegion&) = delete;
    ShapeRegion& operator=(const ShapeRegion&) = delete;

    RECT bounds = {0, 0, 0, 0};  // all zero when empty
    HRGN region = nullptr;       // owned; null is the empty region

    void InitCopy(const ShapeRegion& other) { CopyFrom(other); }
    void CopyFrom(const ShapeRegion& other);
    void InitRect(const RECT& rect);
    // Builds the region from a point list with kind bytes (or one polygon
    // without): parts are united, figures within a part combine even-odd.
    void SetPolygons(int32_t n, const POINT* points, const uint8_t* kinds);
    void Clear();

    int GetBounds(RECT* rect) const;
    int ContainsPoint(int32_t x, int32_t y) const;
    int ContainsRect(const RECT& rect) const;
    bool IsEmpty() const { return region == nullptr; }

    void Offset(int32_t dx, int32_t dy);
    void Combine(const RECT* rect);
    void Intersect(const ShapeRegion& other);
    void Union(const ShapeRegion& other);

    // Saves the context's state and narrows its clip to the region; always
    // paired with RestoreClip. 1 when a clip was applied.
    int SelectClip(DeviceContext* dc) const;
    void RestoreClip(DeviceContext* dc) const;
    void FillSolid(DeviceContext* dc, COLORREF colour) const;

private:
    void SetPolygonsOfOnePart(int32_t n, const POINT* points, const uint8_t* kinds);
};

ShapeRegion* NewShapeRegion();
void DeletingDestroy(ShapeRegion* region);
