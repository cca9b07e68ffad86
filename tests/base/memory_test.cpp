#include "base/memory.h"

#include <gtest/gtest.h>

#include "base/moving_stores.h"

#include <cstring>
#include <vector>

namespace {

bool AllZero(const void* p, uint32_t from, uint32_t to) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (uint32_t i = from; i < to; ++i)
        if (b[i]) return false;
    return true;
}

// The stores as built or as the check of moving stores makes them, for
// the scope (tests of where a block grows hold for the usual build).
struct StoresMoving {
    explicit StoresMoving(bool on) : was(MovingStores()) { SetMovingStores(on); }
    ~StoresMoving() { SetMovingStores(was); }
    bool was;
};

constexpr uint32_t kGrain = sizeof(void*) > 4 ? uint32_t(sizeof(void*)) : 4u;
uint32_t Grain(uint32_t n) { return (n + kGrain - 1) / kGrain * kGrain; }

}  // namespace

TEST(AllocMem, SmallRequestsShareOneRecycledBlockSize) {
    EXPECT_EQ(AllocMem(0), nullptr);
    void* one = AllocMem(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(GetMemSize(one), 256u);
    EXPECT_TRUE(AllZero(one, 0, 256));
    std::memset(one, 0xAB, 256);
    FreeMem(one);
    // Last freed, first reused, and zeroed again.
    void* again = AllocMem(200);
    EXPECT_EQ(again, one);
    EXPECT_TRUE(AllZero(again, 0, 256));
    FreeMem(again);

    void* big = AllocMem(300, kMemNoZero);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(GetMemSize(big), 300u);
    FreeMem(big);
    void* small = AllocMem(100);
    EXPECT_NE(small, big) << "a heap block must not reach the free list";
    FreeMem(small);

    FreeMem(nullptr);
    EXPECT_EQ(GetMemSize(nullptr), 0u);
}

TEST(ReallocMem, GrowsShrinksAndKeepsContent) {
    StoresMoving usual(false);
    void* p = ReallocMem(nullptr, 20);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetMemSize(p), 256u);
    std::memset(p, 0x11, 100);
    EXPECT_EQ(ReallocMem(p, 0), nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(p)[99], 0x11) << "a refused resize leaves the block as it was";

    EXPECT_EQ(ReallocMem(p, 200), p);
    std::memset(p, 0x22, 256);
    void* grown = ReallocMem(p, 1000);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GetMemSize(grown), 1000u);
    EXPECT_EQ(static_cast<uint8_t*>(grown)[255], 0x22);
    EXPECT_TRUE(AllZero(grown, 256, 1000));

    void* shrunk = ReallocMem(grown, 100);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(GetMemSize(shrunk), 256u);
    EXPECT_EQ(static_cast<uint8_t*>(shrunk)[99], 0x22);
    FreeMem(shrunk);
}

// A block taken at its exact size below 256 bytes is resized as the heap
// block it is: only its own bytes are copied.
TEST(ReallocMem, ExactSmallBlockIsResizedAsAHeapBlock) {
    auto* p = static_cast<uint8_t*>(AllocMem(16, kMemExactSize));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetMemSize(p), 16u);
    std::memset(p, 0x5A, 16);
    auto* q = static_cast<uint8_t*>(ReallocMem(p, 600));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(GetMemSize(q), 600u);
    EXPECT_EQ(q[15], 0x5A);
    EXPECT_TRUE(AllZero(q, 16, 600));
    FreeMem(q);
}

TEST(AllocMem, RequestsTooLargeForTheHeaderFail) {
    EXPECT_EQ(AllocMem(0xFFFFFFFFu), nullptr);
    void* p = AllocMem(400);
    EXPECT_EQ(ReallocMem(p, 0xFFFFFFF8u), nullptr);
    EXPECT_EQ(GetMemSize(p), 400u);
    FreeMem(p);
}

TEST(MemPool, ChunkSizeGrowsForLargeRequests) {
    MemPool* pool = CreatePool(1024, 1024, 4000, 0);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(GetPoolChunkSize(pool), 6064u);
    EXPECT_EQ(GetPoolChunkCount(pool), 1u);
    void* big = PoolAlloc(pool, 6065);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(GetPoolBlockSize(big), Grain(6065));
    EXPECT_EQ(GetPoolChunkSize(pool), 2 * Grain(6065));
    EXPECT_EQ(GetPoolChunkCount(pool), 2u);
    DestroyPool(pool);
    DestroyPool(nullptr);
    EXPECT_EQ(PoolAlloc(nullptr, 10), nullptr);
    EXPECT_EQ(PoolRealloc(nullptr, 10), nullptr);
}

TEST(MemPool, SmallAndEmptyRequests) {
    MemPool* pool = CreatePool(1, 256, 1000, 0);
    void* empty = PoolAlloc(pool, 0);
    EXPECT_NE(empty, nullptr);
    void* five = PoolAlloc(pool, 5);
    ASSERT_NE(five, nullptr);
    EXPECT_GE(GetPoolBlockSize(five), Grain(5));
    EXPECT_LT(GetPoolBlockSize(five), Grain(5) + 32 + 64);
    EXPECT_TRUE(AllZero(five, 0, GetPoolBlockSize(five)));
    EXPECT_EQ(IsNullBlock(nullptr), 1);
    EXPECT_EQ(IsNullBlock(five), 0);
    DestroyPool(pool);
}

// Freeing three neighbours in every order merges them into one free block
// that the next request of their whole size (headers included) reuses.
TEST(MemPool, FreedNeighboursMergeInAnyOrder) {
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        MemPool* pool = CreatePool(1, 256, 4000, 0);
        void* before = PoolAlloc(pool, 64);
        void* blocks[3] = {PoolAlloc(pool, 64), PoolAlloc(pool, 64), PoolAlloc(pool, 64)};
        void* after = PoolAlloc(pool, 64);
        ASSERT_NE(after, nullptr);
        const uint32_t span = uint32_t(static_cast<uint8_t*>(after) - static_cast<uint8_t*>(blocks[0])) -
                              uint32_t(static_cast<uint8_t*>(blocks[1]) - static_cast<uint8_t*>(blocks[0]) - 64);
        for (int i : order) PoolFree(blocks[i]);
        void* whole = PoolAlloc(pool, span);
        EXPECT_EQ(whole, blocks[0]) << "order " << order[0] << order[1] << order[2];
        EXPECT_NE(before, nullptr);
        DestroyPool(pool);
    }
}

// A block given back twice goes on the free list once: the pool hands it
// out to one request only.
TEST(MemPool, ABlockFreedTwiceIsHandedOutOnce) {
    MemPool* pool = CreatePool(1, 256, 4000, 0);
    void* first = PoolAlloc(pool, 64);
    void* kept = PoolAlloc(pool, 64);
    ASSERT_NE(kept, nullptr);
    PoolFree(first);
    PoolFree(first);
    void* a = PoolAlloc(pool, 64);
    void* b = PoolAlloc(pool, 64);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, kept);
    EXPECT_NE(b, kept);
    DestroyPool(pool);
}

TEST(MemPool, ReallocInPlaceOrMoved) {
    StoresMoving usual(false);
    MemPool* pool = CreatePool(1, 256, 4000, 0);
    auto* p = static_cast<uint8_t*>(PoolAlloc(pool, 64));
    PoolAlloc(pool, 16);  // keeps p from growing into free space
    std::memset(p, 0x77, 64);
    EXPECT_EQ(PoolRealloc(p, 40), p);
    EXPECT_EQ(GetPoolBlockSize(p), 64u);
    EXPECT_EQ(p[39], 0x77);
    EXPECT_TRUE(AllZero(p, 40, 64));

    std::memset(p, 0x66, 64);
    auto* moved = static_cast<uint8_t*>(PoolRealloc(p, 31));
    EXPECT_NE(moved, p);
    EXPECT_EQ(moved[30], 0x66);

    std::memset(moved, 0x55, GetPoolBlockSize(moved));
    auto* grown = static_cast<uint8_t*>(PoolRealloc(moved, 100));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[30], 0x55);
    EXPECT_TRUE(AllZero(grown, GetPoolBlockSize(moved) < 100 ? 32 : 100, 100));
    DestroyPool(pool);
}

// Many allocations and frees in a scattered order: every block keeps its
// own bytes, and the pool answers all requests after a reset.
TEST(MemPool, ScatteredUseKeepsBlocksApart) {
    MemPool* pool = CreatePool(1, 256, 2000, 0);
    std::vector<std::pair<uint8_t*, uint32_t>> live;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 3000; ++round) {
        if (live.empty() || next() % 3 != 0) {
            uint32_t size = next() % 700;
            auto* p = static_cast<uint8_t*>(PoolAlloc(pool, size));
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(AllZero(p, 0, size));
            std::memset(p, int(live.size() & 0xFF), size);
            live.push_back({p, size});
        } else {
            size_t i = next() % live.size();
            auto [p, size] = live[i];
            for (uint32_t k = 0; k < size; ++k) ASSERT_EQ(p[k], uint8_t(i & 0xFF)) << "block overwritten";
            PoolFree(p);
            live[i] = live.back();
            live.pop_back();
            // The moved entry keeps its fill value under its new index.
            if (i < live.size()) std::memset(live[i].first, int(i & 0xFF), live[i].second);
        }
    }
    ResetPool(pool);
    EXPECT_NE(PoolAlloc(pool, 1500), nullptr);
    DestroyPool(pool);
}

// A block is all zeros whether it comes from the chunk's untouched end,
// from freed blocks merged with that end (headers included) or after a
// reset: only the never-used end is left uncleared.
TEST(MemPool, EveryBlockStartsCleared) {
    MemPool* pool = CreatePool(1, 256, 4000, 0);
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < 6; ++i) {
        auto* p = static_cast<uint8_t*>(PoolAlloc(pool, 100));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(AllZero(p, 0, 100));
        std::memset(p, 0xAB, 100);
        blocks.push_back(p);
    }
    // The last three go back and merge with the untouched rest.
    for (int i = 5; i >= 3; --i) PoolFree(blocks[i]);
    auto* merged = static_cast<uint8_t*>(PoolAlloc(pool, 1000));
    ASSERT_EQ(merged, blocks[3]);
    EXPECT_TRUE(AllZero(merged, 0, 1000));
    std::memset(merged, 0xCD, 1000);
    ResetPool(pool);
    auto* whole = static_cast<uint8_t*>(PoolAlloc(pool, 3000));
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(AllZero(whole, 0, 3000));
    DestroyPool(pool);
}

// Next fit across chunks full of small holes: the block chosen is the first
// in search order that fits, whichever chunks are passed over on the way.
TEST(MemPool, NextFitPassesChunksOfSmallHoles) {
    MemPool* pool = CreatePool(0, 0, 0, 0);  // chunks of 2064 bytes
    ASSERT_NE(pool, nullptr);
    // Three chunks tiled with 64-byte blocks (the block that opens a fourth
    // chunk is given back, so the fourth chunk is one free block).
    std::vector<void*> blocks[3];
    for (;;) {
        void* p = PoolAlloc(pool, 64);
        ASSERT_NE(p, nullptr);
        const uint32_t chunk = GetPoolChunkCount(pool) - 1;
        if (chunk == 3) {
            PoolFree(p);
            break;
        }
        blocks[chunk].push_back(p);
    }
    ASSERT_EQ(GetPoolChunkCount(pool), 4u);
    // Every other block freed: holes of 64 bytes only, except three merged
    // holes in the third chunk. The last free is the first chunk's first
    // hole, where the search starts.
    for (int k = 2; k >= 0; --k)
        for (size_t i = k == 0 ? 2 : 0; i + 1 < blocks[k].size(); i += 2) PoolFree(blocks[k][i]);
    PoolFree(blocks[2][3]);
    PoolFree(blocks[0][0]);
    // 150 bytes: not in the first chunk's holes, none in the second's, the
    // merged hole in the third rather than the free fourth chunk.
    auto* wide = static_cast<uint8_t*>(PoolAlloc(pool, 150));
    EXPECT_EQ(wide, blocks[2][2]);
    EXPECT_EQ(GetPoolChunkCount(pool), 4u);
    // The search goes on from the split-off rest of that hole (small
    // enough for the rest, whatever the size of a block's header).
    auto* next = static_cast<uint8_t*>(PoolAlloc(pool, 32));
    EXPECT_GT(next, wide);
    EXPECT_LT(next, static_cast<uint8_t*>(blocks[2][5]));
    DestroyPool(pool);
}

// The check of pointers kept across a growth: every resize of a block or a
// pool block moves it, keeps its bytes, and leaves poison where it stood,
// until the held blocks are handed back (a pool's when it goes).
TEST(MovingStores, EveryResizeMovesAndPoisonsTheOldBytes) {
    StoresMoving moving(true);
    auto* heap = static_cast<uint8_t*>(AllocMem(40));
    std::memset(heap, 0x5A, 40);
    auto* heapAfter = static_cast<uint8_t*>(ReallocMem(heap, 48));
    ASSERT_NE(heapAfter, nullptr);
    EXPECT_NE(heapAfter, heap);  // within the same list block, too
    EXPECT_EQ(heapAfter[39], 0x5A);
    EXPECT_TRUE(AllZero(heapAfter, 40, 48));
    EXPECT_EQ(heap[0], kMovedStoreByte);
    EXPECT_EQ(heap[39], kMovedStoreByte);

    MemPool* pool = CreatePool(1, 256, 4000, 0);
    auto* p = static_cast<uint8_t*>(PoolAlloc(pool, 64));
    std::memset(p, 0x77, 64);
    auto* shrunk = static_cast<uint8_t*>(PoolRealloc(p, 60));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_NE(shrunk, p);
    EXPECT_EQ(shrunk[59], 0x77);
    EXPECT_EQ(p[0], kMovedStoreByte);
    // A stored pointer read from the old bytes is no address.
    void* stale = nullptr;
    std::memcpy(&stale, p, sizeof stale);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(stale) >> (8 * sizeof(void*) - 8), uintptr_t(kMovedStoreByte));
    DestroyPool(pool);
    FreeMem(heapAfter);
    ReleaseMovedBlocks();
}
