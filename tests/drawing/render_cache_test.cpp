// The render and region caches of drawing objects: buckets by the id's
// second byte, the key pair, bitmaps up to 640,000 pixels, hit testing
// near the outline, cached wrap spans, aging by the caches' clock.
#include <gtest/gtest.h>

#include <windows.h>

#include "graphics/device_context.h"
#include "drawing/render/render_caches.h"
#include "tests/support/graphics_canvas.h"

namespace {

DWORD fakeNow = 0;
DWORD FakeClock() { return fakeNow; }

ShapePath* Square(int32_t x, int32_t y, int32_t side) {
    auto* p = new ShapePath;
    p->MoveTo(x, y);
    p->LineTo(x + side, y);
    p->LineTo(x + side, y + side);
    p->LineTo(x, y + side);
    p->LineTo(x, y);
    return p;
}

ShapeRegion* RectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ShapeRegion* r = NewShapeRegion();
    r->InitRect({left, top, right, bottom});
    return r;
}

}  // namespace

TEST(RenderCache, BucketsKeysAndDrops) {
    EXPECT_EQ(CacheBucketOf(0x0100), CacheBucketOf(0x0101));
    EXPECT_NE(CacheBucketOf(0x0001), CacheBucketOf(0x0100));
    RenderCache cache;
    RenderCacheEntry* a = cache.FindOrCreate(0x0100);
    RenderCacheEntry* b = cache.FindOrCreate(0x0101);
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(cache.buckets[1].count, 2);
    EXPECT_EQ(cache.FindOrCreate(0x0100), a);
    EXPECT_EQ(cache.Find(0x0001), nullptr);
    cache.SetKey(0, 0);  // the stored pair: everything stays
    EXPECT_EQ(cache.EntryCount(), 2);
    cache.Drop(0x0101);
    EXPECT_EQ(cache.EntryCount(), 1);
    cache.SetKey(7, 0);  // another pair empties the cache
    EXPECT_EQ(cache.EntryCount(), 0);
    EXPECT_EQ(cache.key1, 7);

    RenderCacheEntry* e = cache.FindOrCreate(5);
    const RECT r = {1, 2, 3, 4};
    e->Store(nullptr, &r, nullptr, 9);
    EXPECT_EQ(e->IsFor(nullptr, &r, nullptr, 9), 1);
    EXPECT_EQ(e->IsFor(nullptr, &r, nullptr, 8), 0);
    uint8_t transform[16] = {1};
    EXPECT_EQ(e->IsFor(nullptr, &r, transform, 9), 0);
}

TEST(RenderCache, RegionsBitmapsAndHits) {
    GraphicsCanvas canvas(200, 200, 96, 96);
    RenderCache cache;
    RenderCacheEntry* e = cache.FindOrCreate(1);
    e->SetPath(canvas.dc(), Square(10, 10, 50));
    // A small region's bitmap is painted once and kept.
    DeviceContext* small = CreateMemoryDeviceContext(canvas.dc(), 50, 50);
    RECT all = {0, 0, 50, 50};
    FillRect(GetDCHandle(small), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    e->SetRegion(canvas.dc(), RectRegion(10, 10, 60, 60), small, 0);
    EXPECT_EQ(e->bitmap, small);
    EXPECT_EQ(canvas.Pixel(30, 30), RGB(0, 0, 0));
    canvas.Clear();
    EXPECT_EQ(e->Paint(canvas.dc(), nullptr, nullptr, 0), 1);
    EXPECT_EQ(canvas.Pixel(30, 30), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(70, 70), RGB(255, 255, 255));
    // Hits: inside the region, and within 3 pixels of the outline.
    EXPECT_EQ(e->ContainsPoint(30, 30), 1);
    e->bitmapOnly = 1;  // the host answers no: only the outline counts
    EXPECT_EQ(e->ContainsPoint(30, 30), 0);
    EXPECT_EQ(e->ContainsPoint(63, 30), 1);
    EXPECT_EQ(e->ContainsPoint(64, 30), 0);
    EXPECT_EQ(e->Paint(canvas.dc(), nullptr, nullptr, 0), 0);
    e->bitmapOnly = 0;

    // A region over 640,000 pixels: painted from the bitmap once, not kept.
    RenderCacheEntry* big = cache.FindOrCreate(2);
    DeviceContext* large = CreateMemoryDeviceContext(canvas.dc(), 900, 900);
    big->SetRegion(canvas.dc(), RectRegion(0, 0, 900, 900), large, 0);
    EXPECT_EQ(big->bitmap, nullptr);
    // Without a bitmap the fill paints the region.
    canvas.Clear();
    FillAttributes red;
    InitFillAttributes(&red);
    red.present = 1;
    red.kind = kFillSolid;
    red.color = RGB(255, 0, 0);
    EXPECT_EQ(big->Paint(canvas.dc(), &red, nullptr, 0), 1);
    EXPECT_EQ(canvas.Pixel(100, 100), RGB(255, 0, 0));
    LineAttributes blue;
    InitLineAttributes(&blue);
    blue.present = 1;
    blue.color = RGB(0, 0, 255);
    blue.width = 1;
    EXPECT_EQ(e->StrokeOutline(canvas.dc(), &blue), 1);
    EXPECT_EQ(canvas.Pixel(30, 10), RGB(0, 0, 255));
    EXPECT_EQ(big->StrokeOutline(canvas.dc(), &blue), 0);  // no path
}

TEST(RegionCache, SpansAndAgingByTheClock) {
    SetCacheClock(FakeClock);
    fakeNow = 1000;
    RegionCache cache;
    RegionCacheEntry* e = cache.FindOrCreate(0x0203);
    const RECT r = {0, 0, 100, 100};
    ShapePath* path = e->Set(&r, 4);
    ShapePath* square = Square(20, 20, 40);
    path->CopyFrom(*square, nullptr);
    delete square;
    EXPECT_EQ(e->Matches(&r, 4), 1);
    EXPECT_EQ(e->Matches(&r, 5), 0);
    int32_t left = 0, right = 0;
    EXPECT_EQ(e->GetSpan(30, 40, &left, &right, 2), 1);
    EXPECT_EQ(left, 18);
    EXPECT_EQ(right, 62);
    EXPECT_EQ(e->GetSpan(30, 40, &left, &right, 2), 1);  // from the records
    EXPECT_EQ(e->spanQueries, 1);
    EXPECT_EQ(e->GetSpan(70, 80, &left, &right, 2), 0);  // below the path

    // Untouched for more than 30 s: gone at the next pass, which runs at
    // most every 30 s.
    RegionCacheEntry* kept = cache.FindOrCreate(0x0204);
    fakeNow = 31000;
    cache.Age();  // the first pass
    EXPECT_EQ(cache.EntryCount(), 2);
    fakeNow = 32000;
    kept->Touch();
    fakeNow = 45000;
    cache.Age();  // too soon after the last pass
    EXPECT_EQ(cache.EntryCount(), 2);
    fakeNow = 61001;
    cache.Age();
    EXPECT_EQ(cache.Find(0x0203), nullptr);
    EXPECT_NE(cache.Find(0x0204), nullptr);
    SetCacheClock(nullptr);
}

TEST(RegionCache, TheSharedCacheAgesFromTheViewsMessages) {
    SetCacheClock(FakeClock);
    fakeNow = 5000;
    AgeRegionCache();  // no cache yet: nothing made
    RegionCache* shared = GetRegionCache();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GetRegionCache(), shared);
    shared->FindOrCreate(0x0301);
    fakeNow = 20000;
    AgeRegionCache();
    EXPECT_EQ(shared->EntryCount(), 1);
    fakeNow = 36000;  // 31 s after the entry was made and the cache began
    AgeRegionCache();
    EXPECT_EQ(shared->EntryCount(), 0);
    FreeRegionCache();
    SetCacheClock(nullptr);
}
