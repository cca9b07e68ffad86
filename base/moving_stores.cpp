#include "base/moving_stores.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/memory.h"
#include "base/thread_roles.h"

namespace {

// The old blocks held back, oldest first in a ring. Only the main thread
// holds blocks (the pools are its own); another thread's old blocks are
// poisoned and freed at once.
struct HeldBlock {
    void* payload;
    uint32_t size;
    MemPool* pool;
};
constexpr int kHeldMax = 16384;
constexpr uint64_t kHeldBytesMax = 128ull << 20;
HeldBlock gHeld[kHeldMax];
int gHeldFirst = 0, gHeldCount = 0;
uint64_t gHeldBytes = 0;

int gOverride = -1;  // -1: as built and as the environment says

bool FromBuildOrEnvironment() {
#ifdef QLV_MOVING_STORES
    return true;
#else
    const char* v = std::getenv("QLV_MOVING_STORES");
    return v && v[0] == '1';
#endif
}

// The old bytes must still be poison: anything else was written through
// a pointer kept across the move.
void CheckPoison(const HeldBlock& h) {
    const auto* p = static_cast<const uint8_t*>(h.payload);
    for (uint32_t i = 0; i < h.size; ++i) {
        if (p[i] != kMovedStoreByte) {
            std::fprintf(stderr, "moving stores: byte %u of a moved block of %u bytes was written after the move\n",
                         unsigned(i), unsigned(h.size));
            std::fflush(stderr);
            __builtin_trap();
        }
    }
}

void GiveBack(const HeldBlock& h) {
    CheckPoison(h);
    if (h.pool) PoolFree(h.payload);
    else FreeMem(h.payload);
}

void DropOldest() {
    const HeldBlock h = gHeld[gHeldFirst];
    gHeldFirst = (gHeldFirst + 1) % kHeldMax;
    --gHeldCount;
    gHeldBytes -= h.size;
    GiveBack(h);
}

}  // namespace

bool MovingStores() {
    static const bool configured = FromBuildOrEnvironment();
    return gOverride < 0 ? configured : gOverride != 0;
}

void SetMovingStores(bool on) {
    if (!on) ReleaseMovedBlocks();
    gOverride = on ? 1 : 0;
}

void HoldMovedBlock(void* payload, uint32_t size, MemPool* pool) {
    if (!payload) return;
    std::memset(payload, kMovedStoreByte, size);
    if (IsOffMainThread()) {
        GiveBack({payload, size, pool});
        return;
    }
    while (gHeldCount > 0 && (gHeldCount == kHeldMax || gHeldBytes + size > kHeldBytesMax)) DropOldest();
    gHeld[(gHeldFirst + gHeldCount) % kHeldMax] = {payload, size, pool};
    ++gHeldCount;
    gHeldBytes += size;
}

void ForgetMovedBlocksOf(const MemPool* pool) {
    if (!pool || IsOffMainThread() || gHeldCount == 0) return;
    // Kept in their order, without the pool's.
    int kept = 0;
    for (int i = 0; i < gHeldCount; ++i) {
        const HeldBlock h = gHeld[(gHeldFirst + i) % kHeldMax];
        if (h.pool == pool) {
            CheckPoison(h);
            gHeldBytes -= h.size;
        } else {
            gHeld[(gHeldFirst + kept++) % kHeldMax] = h;
        }
    }
    gHeldCount = kept;
}

void ReleaseMovedBlocks() {
    if (IsOffMainThread()) return;
    while (gHeldCount > 0) DropOldest();
}
