/*
 * Creates a document's three pools and routes block requests through them, so that a failed
 * request shows the out-of-memory message and returns null. A missing document or block ends the
 * same way. The failure counter is shared by all the allocation functions here, but creating the
 * pools does not consult it.
 */
#include "docmodel/document_heaps.h"

#include <cstring>

#include "base/base_hooks.h"
#include "base/memory.h"
#include "docmodel/document.h"

namespace {

int gFailAfter = -1;

// With a count of 2, two requests pass (2, 1, 0) and the third fails. The counter then stays at 0,
// so later requests fail too until it is set again.
bool InjectedFailure() {
    if (gFailAfter < 0) return false;
    if (gFailAfter == 0) return true;
    --gFailAfter;
    return false;
}

void* OutOfMemory() {
    BaseErrorMessage(nullptr, kTextOutOfMemory);
    return nullptr;
}

// Pool blocks come zeroed.
void* AllocFrom(MemPool* pool, uint32_t size) {
    void* block = (pool && !InjectedFailure()) ? PoolAlloc(pool, size) : nullptr;
    if (!block) return OutOfMemory();
    return block;
}

}  // namespace

void SetDocumentHeapFailureAfter(int count) { gFailAfter = count; }

int PointsToUnits(int points) {
    if (points < 0) points = 10;
    // 72 points make 1200 units, and adding 36, half the divisor, rounds to nearest: 10 points,
    // also used for negative input, give 12036 / 72 = 167.
    return (points * 1200 + 36) / 72;
}

int CreateDocumentPools(Document* doc) {
    MemPool* small = CreatePool(0, 0, 4096, 0);
    // Each pool is tried only if the one before it exists, so a non-null scratch proves all three.
    // The document is written only then and stays untouched on failure.
    MemPool* large = small ? CreatePool(0, 0, 32768, 0) : nullptr;
    MemPool* scratch = large ? CreatePool(0, 0, 4096, 0) : nullptr;
    if (!scratch) {
        if (large) DestroyPool(large);
        if (small) DestroyPool(small);
        return 0;
    }
    doc->smallPool = small;
    doc->largePool = large;
    doc->scratchPool = scratch;
    return 1;
}

void* AllocDocumentBlock(Document* doc, uint32_t size) { return AllocFrom(doc ? doc->largePool : nullptr, size); }
void* AllocDocumentNode(Document* doc, uint32_t size) { return AllocDocumentBlock(doc, size); }
void* AllocDocumentSmallBlock(Document* doc, uint32_t size) { return AllocFrom(doc ? doc->smallPool : nullptr, size); }

void* AllocDocumentBlockBeside(const void* block, uint32_t size) {
    void* fresh = (block && !InjectedFailure()) ? PoolAllocBeside(block, size) : nullptr;
    if (!fresh) return OutOfMemory();
    return fresh;
}

void* ReallocDocumentBlock(void* block, uint32_t size) {
    void* fresh = (block && !InjectedFailure()) ? PoolRealloc(block, size) : nullptr;
    if (!fresh) return OutOfMemory();
    return fresh;
}
