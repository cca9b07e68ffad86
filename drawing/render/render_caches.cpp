/*
 * Keeps computed shapes per object id in small hashed buckets of reference-counted entries. The
 * render cache holds paths, regions and bitmaps relative to the device position of the logical
 * origin, so a scrolled view can reuse them by shifting them there and back. The region cache
 * holds an outline with the horizontal spans already worked out for bands of it, and drops entries
 * that have gone untouched for a while. In both, a caller checks that an entry fits its rectangle
 * and key, and otherwise resets it and fills it again.
 */
#include "drawing/render/render_caches.h"

#include <cstring>
#include <new>

#include "base/memory.h"
#include "drawing/host/drawing_host.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/line_paint.h"
#include "graphics/device_context.h"

namespace {

DWORD (*cacheClock)() = nullptr;

constexpr DWORD kAgeMs = 30000;
constexpr int64_t kMostBitmapPixels = 640000;

template <typename Entry>
Entry* FindIn(const RefPointerArray& bucket, uint32_t id) {
    for (int32_t i = 0; i < bucket.count; ++i) {
        auto* e = static_cast<Entry*>(bucket.items[i]);
        // The cast is unchecked, so a bucket must hold only entries of the type asked for. The
        // pointer returned carries no reference of its own.
        if (e->objectId == id) return e;
    }
    return nullptr;
}

bool Equal16(const uint8_t* a, const uint8_t* b) {
    static const uint8_t zeros[16] = {};
    // A null transform counts as sixteen zero bytes, which is also what Store writes for null.
    return memcmp(a ? a : zeros, b ? b : zeros, 16) == 0;
}

void ZeroOrigin(DeviceContext* dc, int32_t* x, int32_t* y) {
    *x = dc ? MapXToDevice(dc, 0) : 0;
    *y = dc ? MapYToDevice(dc, 0) : 0;
}

}  // namespace

void SetCacheClock(DWORD (*clock)()) { cacheClock = clock; }
DWORD CacheClock() { return cacheClock ? cacheClock() : GetTickCount(); }

bool RefPointerArray::Append(RefCounted* item) {
    if (count == capacity) {
        auto* grown = static_cast<RefCounted**>(ReallocMem(items, uint32_t(capacity + 10) * sizeof(RefCounted*)));
        // On failure the old array stays valid and the item has gained no reference, so the caller
        // still has to dispose of it.
        if (!grown) return false;
        items = grown;
        capacity += 10;
    }
    item->AddRef();
    items[count++] = item;
    return true;
}

void RefPointerArray::RemoveAt(int32_t index) {
    if (index < 0 || index >= count) return;
    RefCounted* item = items[index];
    memmove(items + index, items + index + 1, size_t(count - index - 1) * sizeof(RefCounted*));
    --count;
    // Released last, when the array no longer refers to the item, as this may destroy it.
    item->Release(1);
}

void RefPointerArray::Clear() {
    while (count > 0) RemoveAt(count - 1);
    FreeMem(items);
    items = nullptr;
    capacity = 0;
}

// Render cache.

RenderCacheEntry::~RenderCacheEntry() {
    delete path;
    DeletingDestroy(region);
    if (bitmap) ReleaseMemoryDeviceContext(bitmap);
}

int RenderCacheEntry::IsFor(DeviceContext*, const RECT* r, const uint8_t* t, int32_t k) const {
    const RECT zero = {};
    return k == key && memcmp(r ? r : &zero, &rectangle, sizeof(RECT)) == 0 && Equal16(t, transform) ? 1 : 0;
}

// Starts the entry afresh for a new rectangle, transform and key: whatever was kept belongs to the
// old ones and is freed. Path and region are set afterwards.
void RenderCacheEntry::Store(DeviceContext*, const RECT* r, const uint8_t* t, int32_t k) {
    rectangle = r ? *r : RECT{};
    if (t) memcpy(transform, t, 16);
    else memset(transform, 0, 16);
    key = k;
    delete path;
    path = nullptr;
    DeletingDestroy(region);
    region = nullptr;
    if (bitmap) ReleaseMemoryDeviceContext(bitmap);
    bitmap = nullptr;
}

void RenderCacheEntry::SetPath(DeviceContext* dc, ShapePath* p) {
    // The path already kept has been shifted to the origin; going on would delete it and then use
    // it.
    if (p == path) return;
    delete path;
    path = p;
    if (!path) return;
    int32_t x, y;
    ZeroOrigin(dc, &x, &y);
    // Takes ownership of the path and shifts it in place. With the origin at device x 100, a point
    // at 130 is kept as 30.
    path->Offset(-x, -y);
}

// Takes over both the region and the bitmap. The bitmap's top left pixel belongs to the top left
// of the region's bounds.
void RenderCacheEntry::SetRegion(DeviceContext* dc, ShapeRegion* r, DeviceContext* b, int only) {
    if (r != region) DeletingDestroy(region);
    if (bitmap) ReleaseMemoryDeviceContext(bitmap);
    region = r;
    bitmap = nullptr;
    bitmapOnly = only;
    RECT bounds;
    const bool hasBounds = region && region->GetBounds(&bounds);
    // The picture is shown now, while the region is still in the context's device coordinates; the
    // shift below ends that.
    if (hasBounds && b && dc) {
        region->SelectClip(dc);
        BitBlt(GetDCHandle(dc), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
               GetDCHandle(b), 0, 0, SRCCOPY);
        region->RestoreClip(dc);
    }
    int32_t x, y;
    ZeroOrigin(dc, &x, &y);
    if (region) region->Offset(-x, -y);
    // A bitmap of 800 by 800 is just kept, a larger one is released after this one use. The
    // product is taken in 64 bits against overflow.
    const bool small = hasBounds && int64_t(bounds.right - bounds.left) * (bounds.bottom - bounds.top) <= kMostBitmapPixels;
    if (b && small) bitmap = b;
    else if (b) ReleaseMemoryDeviceContext(b);
}

// Returns 0 when nothing was painted, so the caller has to paint the shape itself. A kept bitmap
// is preferred to filling again.
int RenderCacheEntry::Paint(DeviceContext* dc, const FillAttributes* fill, const RECT* r, int32_t pixelSize) {
    if (!region || bitmapOnly || !dc) return 0;
    int32_t x, y;
    ZeroOrigin(dc, &x, &y);
    region->Offset(x, y);
    int painted = 0;
    RECT bounds;
    if (bitmap && region->GetBounds(&bounds)) {
        region->SelectClip(dc);
        BitBlt(GetDCHandle(dc), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
               GetDCHandle(bitmap), 0, 0, SRCCOPY);
        region->RestoreClip(dc);
        painted = 1;
    } else if (fill) {
        // The path is shifted in a copy, leaving the kept one relative to the origin.
        ShapePath moved;
        if (path) {
            moved.CopyFrom(*path, nullptr);
            moved.Offset(x, y);
        }
        PaintFill(dc, *region, *fill, r, path ? &moved : nullptr, pixelSize);
        painted = 1;
    }
    // Undoes the shift exactly; otherwise the region would drift with every paint.
    region->Offset(-x, -y);
    return painted;
}

int RenderCacheEntry::StrokeOutline(DeviceContext* dc, const LineAttributes* line) {
    if (!path || !line) return 0;
    int32_t x, y;
    ZeroOrigin(dc, &x, &y);
    path->Offset(x, y);
    // Converting 1000 units keeps the fraction of the scale: 1500 pixels give 1.5, where
    // converting a single unit would round it away.
    StrokePath(dc, *path, *line, LogicalToDeviceWidth(dc, 1000) / 1000.0);
    path->Offset(-x, -y);
    return 1;
}

// Expects a point relative to the logical origin, as path and region are kept. Up to 3 pixels from
// the outline still counts as a hit, and a negative distance does not.
int RenderCacheEntry::ContainsPoint(int32_t x, int32_t y) const {
    // A region kept only for its bitmap hits in the view mode that asks for it.
    if (region && (!bitmapOnly || HostQueryViewMode()) && region->ContainsPoint(x, y)) return 1;
    if (path && path->count > 0) {
        const int32_t d = path->DistanceToPoint(x, y);
        if (d >= 0 && d <= 3) return 1;
    }
    return 0;
}

void RenderCacheEntry::SetBitmap(DeviceContext* b) { bitmap = b; }

int RenderCacheEntry::BlitBitmap(DeviceContext* dc, const RECT* r) {
    if (!bitmap || !dc || !r) return 0;
    int32_t pts[4] = {r->left, r->top, r->right, r->bottom};
    MapPointsToDevice(dc, pts, 2);
    BitBlt(GetDCHandle(dc), pts[0], pts[1], pts[2] - pts[0], pts[3] - pts[1], GetDCHandle(bitmap), 0, 0, SRCCOPY);
    return 1;
}

RenderCache::~RenderCache() { ClearRenderCache(this); }

void TouchRenderCacheEntry(RenderCache* cache, uint32_t objectId) {
    if (cache) cache->FindOrCreate(objectId);
}

void ClearRenderCache(RenderCache* cache) {
    if (!cache) return;
    cache->key1 = cache->key2 = 0;
    for (RefPointerArray& b : cache->buckets) b.Clear();
}

void RenderCache::SetKey(int32_t k1, int32_t k2) {
    if (k1 == key1 && k2 == key2) return;
    // Clearing also zeroes the keys, so the new ones must be set after it.
    ClearRenderCache(this);
    key1 = k1, key2 = k2;
}

RenderCacheEntry* RenderCache::Find(uint32_t id) const {
    return FindIn<RenderCacheEntry>(buckets[CacheBucketOf(id)], id);
}

RenderCacheEntry* RenderCache::FindOrCreate(uint32_t id) {
    if (RenderCacheEntry* e = Find(id)) return e;
    auto* e = new RenderCacheEntry;
    e->objectId = id;
    if (!buckets[CacheBucketOf(id)].Append(e)) {
        delete e;
        return nullptr;
    }
    return e;
}

void RenderCache::Drop(uint32_t id) {
    RefPointerArray& b = buckets[CacheBucketOf(id)];
    // Runs backwards because RemoveAt moves the later items down.
    for (int32_t i = b.count - 1; i >= 0; --i)
        if (static_cast<RenderCacheEntry*>(b.items[i])->objectId == id) b.RemoveAt(i);
}

int32_t RenderCache::EntryCount() const {
    int32_t n = 0;
    for (const RefPointerArray& b : buckets) n += b.count;
    return n;
}

// Region cache.

RegionCacheEntry::~RegionCacheEntry() { FreeMem(spans); }

int RegionCacheEntry::Matches(const RECT* r, int32_t k) const {
    // Unlike the render cache's test, a null rectangle never matches.
    return r && k == key && memcmp(r, &rectangle, sizeof(RECT)) == 0 ? 1 : 0;
}

ShapePath* RegionCacheEntry::Set(const RECT* r, int32_t k) {
    rectangle = r ? *r : RECT{};
    key = k;
    // The spans were worked out from the old path and are void once it changes. The caller fills
    // the returned path, which stays the entry's own.
    FreeMem(spans);
    spans = nullptr;
    spanCount = spanCapacity = 0;
    path.Destroy();
    return &path;
}

// Looking an entry up does not renew its stamp; only this keeps it from ageing out.
void RegionCacheEntry::Touch() { stamp = CacheClock(); }

// Finds the outline's horizontal extent within a band, from memory when the same band was asked
// for before. On 0, left and right are left untouched. A remembered span keeps the margin it was
// computed with until Set clears it.
int RegionCacheEntry::GetSpan(int32_t bandStart, int32_t bandEnd, int32_t* left, int32_t* right, int32_t margin) {
    RECT bounds;
    if (path.count == 0 || !path.GetBounds(&bounds) || bandEnd < bounds.top || bandStart > bounds.bottom) return 0;
    int32_t i = 0;
    while (i < spanCount && spans[i].bandStart < bandStart) ++i;
    // Spans are ordered by band start. With bands starting at 0, 20 and 40, asking for 60 appends,
    // while asking for 10 overwrites the slot of 20; the order holds either way.
    if (i == spanCount) {
        if (spanCount == spanCapacity) {
            auto* grown = static_cast<WrapSpan*>(AllocMem(uint32_t(spanCapacity + 50) * sizeof(WrapSpan)));
            if (!grown) return 0;
            if (spans) memcpy(grown, spans, size_t(spanCount) * sizeof(WrapSpan));
            FreeMem(spans);
            spans = grown;
            spanCapacity += 50;
        }
        spans[spanCount++] = WrapSpan{};
    }
    WrapSpan& s = spans[i];
    if (s.bandStart == bandStart && s.bandEnd == bandEnd) {
        // Both zero is the mark of a band with nothing in it, so that it is not searched again.
        if (s.left == 0 && s.right == 0) return 0;
        *left = s.left, *right = s.right;
        return 1;
    }
    ++spanQueries;
    int32_t l = 0, r = 0;
    const RECT widen = {margin, 0, margin, 0};
    const int found = path.GetSpanInBand(bandStart, bandEnd, &l, &r, &widen);
    s = WrapSpan{found ? l : 0, bandStart, found ? r : 0, bandEnd};
    if (found) *left = l, *right = r;
    return found;
}

RegionCache::~RegionCache() {
    for (RefPointerArray& b : buckets) b.Clear();
}

void RegionCache::Age() {
    const DWORD now = CacheClock();
    // Unsigned subtraction stays right when the tick count wraps round to zero.
    if (now - lastAging < kAgeMs) return;
    for (RefPointerArray& b : buckets)
        for (int32_t i = b.count - 1; i >= 0; --i)
            if (now - static_cast<RegionCacheEntry*>(b.items[i])->stamp > kAgeMs) b.RemoveAt(i);
    lastAging = now;
}

RegionCacheEntry* RegionCache::Find(uint32_t id) const {
    return FindIn<RegionCacheEntry>(buckets[CacheBucketOf(id)], id);
}

RegionCacheEntry* RegionCache::FindOrCreate(uint32_t id) {
    if (RegionCacheEntry* e = Find(id)) return e;
    auto* e = new RegionCacheEntry;
    e->objectId = id;
    // Without a current stamp, the next ageing pass could drop the new entry at once.
    e->stamp = CacheClock();
    if (!buckets[CacheBucketOf(id)].Append(e)) {
        delete e;
        return nullptr;
    }
    return e;
}

namespace {
RegionCache* gRegionCache = nullptr;
}

RegionCache* GetRegionCache() {
    if (!gRegionCache) {
        gRegionCache = new (std::nothrow) RegionCache;
        if (gRegionCache) {
            // The global pointer's own reference, given back in FreeRegionCache. Callers only
            // borrow the cache and get null if it could not be allocated.
            gRegionCache->AddRef();
            gRegionCache->lastAging = CacheClock();
        }
    }
    return gRegionCache;
}

void AgeRegionCache() {
    if (gRegionCache) gRegionCache->Age();
}

void FreeRegionCache() {
    if (gRegionCache) gRegionCache->Release(1);
    // Cleared so that the next request makes a new cache.
    gRegionCache = nullptr;
}

int32_t RegionCache::EntryCount() const {
    int32_t n = 0;
    for (const RefPointerArray& b : buckets) n += b.count;
    return n;
}
