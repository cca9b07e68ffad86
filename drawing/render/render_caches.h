// Caches of drawing objects' work, keyed by the object's 32-bit id over
// 256 buckets (the id's second-lowest byte): the render cache keeps an
// object's outline, filled region and rendered bitmap for one rectangle,
// transform and key; the region cache keeps its outline for text wrapping
// with the spans already asked, and forgets entries unused for 30 seconds.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/ref_counted.h"
#include "drawing/render/attribute_records.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/shape_region.h"

struct DeviceContext;

// An array of counted objects: inserting takes a reference, removing
// releases it. Grows 10 slots at a time.
struct RefPointerArray {
    RefCounted** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    bool Append(RefCounted* item);
    void RemoveAt(int32_t index);
    void Clear();
};

inline int CacheBucketOf(uint32_t id) { return int((id >> 8) & 0xFF); }

class RenderCacheEntry final : public RefCounted {
public:
    ~RenderCacheEntry() override;
    int IsFor(DeviceContext* dc, const RECT* rectangle, const uint8_t* transform, int32_t key) const;
    void Store(DeviceContext* dc, const RECT* rectangle, const uint8_t* transform, int32_t key);
    // The entry takes the path and the region (made with new) and deletes
    // them.
    void SetPath(DeviceContext* dc, ShapePath* path);
    void SetRegion(DeviceContext* dc, ShapeRegion* region, DeviceContext* bitmap, int bitmapOnly);
    int Paint(DeviceContext* dc, const FillAttributes* fill, const RECT* rectangle, int32_t pixelSize);
    int StrokeOutline(DeviceContext* dc, const LineAttributes* line);
    int ContainsPoint(int32_t x, int32_t y) const;
    void SetBitmap(DeviceContext* bitmap);
    int BlitBitmap(DeviceContext* dc, const RECT* rectangle);

    uint32_t objectId = 0;
    ShapePath* path = nullptr;
    ShapeRegion* region = nullptr;
    int32_t key = 0;
    RECT rectangle = {};
    uint8_t transform[16] = {};
    DeviceContext* bitmap = nullptr;  // a memory device context, owned
    int32_t bitmapOnly = 0;
};

class RenderCache final : public RefCounted {
public:
    ~RenderCache() override;
    void SetKey(int32_t key1, int32_t key2);
    RenderCacheEntry* Find(uint32_t id) const;
    RenderCacheEntry* FindOrCreate(uint32_t id);
    void Drop(uint32_t id);
    int32_t EntryCount() const;

    int32_t key1 = 0, key2 = 0;
    RefPointerArray buckets[256];
};
void ClearRenderCache(RenderCache* cache);
// The object's entry of the cache, made when missing: its cached
// rendering is kept for the next paint.
void TouchRenderCacheEntry(RenderCache* cache, uint32_t objectId);

struct WrapSpan {
    int32_t left, bandStart, right, bandEnd;
};

class RegionCacheEntry final : public RefCounted {
public:
    ~RegionCacheEntry() override;
    int Matches(const RECT* rectangle, int32_t key) const;
    ShapePath* Set(const RECT* rectangle, int32_t key);
    void Touch();
    int GetSpan(int32_t bandStart, int32_t bandEnd, int32_t* left, int32_t* right, int32_t margin);

    uint32_t objectId = 0;
    DWORD stamp = 0;
    RECT rectangle = {};
    int32_t key = 0;
    ShapePath path;
    WrapSpan* spans = nullptr;
    int32_t spanCount = 0, spanCapacity = 0;
    int32_t spanQueries = 0;  // span queries of the path made (not answered from the records)
};

class RegionCache final : public RefCounted {
public:
    ~RegionCache() override;
    void Age();
    RegionCacheEntry* Find(uint32_t id) const;
    RegionCacheEntry* FindOrCreate(uint32_t id);
    int32_t EntryCount() const;

    RefPointerArray buckets[256];
    DWORD lastAging = 0;
};

// The region cache of the drawing objects' wrap outlines (one for the
// process, as object ids are), made on first use; null without memory.
RegionCache* GetRegionCache();
// Ages the region cache, if there is one: called from the view's message
// handling, it costs a clock read between passes.
void AgeRegionCache();
// Releases the region cache and every entry in it.
void FreeRegionCache();

// The clock of the caches' time stamps (GetTickCount unless a test sets one).
void SetCacheClock(DWORD (*clock)());
DWORD CacheClock();
