#include "base/memory.h"

#include <cstdlib>
#include <cstring>

#include "base/moving_stores.h"
#include "base/thread_roles.h"

namespace {

// Header ahead of every AllocMem payload. Its size is a multiple of the
// heap's alignment on both targets, so payloads stay aligned.
struct alignas(2 * sizeof(void*)) BlockHeader {
    BlockHeader* link;  // next free list block while on the free list, else null
    uint32_t capacity;  // payload bytes the block really has
};

// The free list is the main thread's: other threads take and give back
// their small blocks on the C heap, which locks for itself.
BlockHeader* freeListHead = nullptr;

BlockHeader* HeaderOf(const void* payload) {
    return reinterpret_cast<BlockHeader*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(payload)) -
                                          sizeof(BlockHeader));
}
void* PayloadOf(BlockHeader* h) { return reinterpret_cast<uint8_t*>(h) + sizeof(BlockHeader); }

bool FitsWithHeader(uint64_t size, uint64_t header) { return size + header <= UINT32_MAX; }

BlockHeader* NewHeapBlock(uint32_t size) {
    if (!FitsWithHeader(size, sizeof(BlockHeader))) return nullptr;
    auto* h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!h) return nullptr;
    h->link = nullptr;
    h->capacity = size;
    return h;
}

BlockHeader* TakeListBlock() {
    if (IsOffMainThread()) return NewHeapBlock(kListBlockSize);
    if (BlockHeader* h = freeListHead) {
        freeListHead = h->link;
        h->link = nullptr;
        return h;
    }
    return NewHeapBlock(kListBlockSize);
}

void PushListBlock(BlockHeader* h) {
    if (IsOffMainThread()) {
        std::free(h);
        return;
    }
    h->link = freeListHead;
    freeListHead = h;
}

}  // namespace

void* AllocMem(uint32_t size, uint16_t flags) {
    if (size == 0) return nullptr;
    BlockHeader* h = (size > kListBlockSize || (flags & kMemExactSize)) ? NewHeapBlock(size) : TakeListBlock();
    if (!h) return nullptr;
    h->link = nullptr;
    void* p = PayloadOf(h);
    if (!(flags & kMemNoZero)) std::memset(p, 0, h->capacity);
    return p;
}

void FreeMem(void* block) {
    if (!block) return;
    BlockHeader* h = HeaderOf(block);
    if (h->capacity == kListBlockSize)
        PushListBlock(h);
    else
        std::free(h);
}

uint32_t GetMemSize(const void* block) { return block ? HeaderOf(block)->capacity : 0; }

// The kind of a block is told by its capacity alone (256: a list block).
// A block taken at its exact size below 256 bytes is therefore a heap block
// here too, and is resized as one: treating it as a list block would copy
// and recycle bytes it does not have.
void* ReallocMem(void* block, uint32_t size, uint16_t flags) {
    if (!block) return AllocMem(size, flags);
    if (size == 0) return nullptr;
    BlockHeader* h = HeaderOf(block);
    const uint32_t old = h->capacity;
    if (MovingStores()) {
        void* fresh = AllocMem(size, flags);
        if (!fresh) return nullptr;
        const uint32_t kept = GetMemSize(fresh);
        std::memcpy(fresh, block, old < kept ? old : kept);
        HoldMovedBlock(block, old, nullptr);
        return fresh;
    }
    const bool isList = old == kListBlockSize;
    void* result = block;
    if (!isList && size > kListBlockSize) {
        if (!FitsWithHeader(size, sizeof(BlockHeader))) return nullptr;
        auto* grown = static_cast<BlockHeader*>(std::realloc(h, sizeof(BlockHeader) + size));
        if (!grown) return nullptr;
        grown->capacity = size;
        result = PayloadOf(grown);
    } else if (!isList) {
        BlockHeader* list = TakeListBlock();
        if (!list) return nullptr;
        result = PayloadOf(list);
        std::memcpy(result, block, old < size ? old : size);
        std::free(h);
    } else if (size > kListBlockSize) {
        BlockHeader* heap = NewHeapBlock(size);
        if (!heap) return nullptr;
        result = PayloadOf(heap);
        std::memcpy(result, block, kListBlockSize);
        PushListBlock(h);
    }
    if (old < size && !(flags & kMemNoZero))
        std::memset(static_cast<uint8_t*>(result) + old, 0, size - old);
    return result;
}

// ---------------------------------------------------------------- pools

struct PoolChunk;

namespace {

// The header ahead of every pool payload: its size, where its chunk
// starts and, while it is free, its neighbours on its free list, all as
// 32-bit offsets from the chunk's start (a chunk is below 4 GB; 0 is no
// block). Four words of 32 bits, not four of a pointer's size: the headers
// of a large document's blocks were a third of its memory. The links stay
// out of the payload, where a write through a stale pointer would break
// the free list rather than only the freed bytes.
//
// A block in use has no list links: its nextFree word holds kInUse, and
// its prevFree word the offset of the free block that ends where it
// starts (0 when the block before it is in use). Two free blocks are
// never neighbours, so freeing a block finds the free blocks on both
// sides from its own header alone, whatever the length of the free lists.
struct PoolBlock {
    uint32_t size;         // payload bytes
    uint32_t chunkOffset;  // bytes from the chunk's start to this header
    uint32_t nextFree;     // next free block of its list; kInUse while in use
    uint32_t prevFree;     // previous free block; while in use, the free block just before
};

constexpr uint32_t kInUse = 0xFFFFFFFFu;

// Pool sizes are kept in multiples of this grain: 4 bytes on the 32-bit
// build; on the 64-bit build the pointer size, so that the pointers that
// records keep in pool memory stay aligned.
constexpr uint32_t kGrain = sizeof(void*) > 4 ? uint32_t(sizeof(void*)) : 4u;
constexpr uint32_t kSplitMinimum = 32u;
constexpr uint32_t kChunkExtra = 2064;
constexpr uint64_t kMaxGrownChunk = 8u << 20;

// The free blocks of a chunk stand on lists by size, so that a request
// looks only at blocks that can hold it: one list for each size below
// 32 grains, then four lists for each power of two. A chunk left full of
// small holes costs a larger request nothing; walking the holes made every
// request cost as much as the pool had holes, and a read as much as the
// square of its blocks.
constexpr uint32_t kExactBins = 32;
constexpr uint32_t kExactLog = kGrain == 8 ? 8 : 7;  // log2(kExactBins * kGrain)
constexpr uint32_t kBins = kExactBins + (32 - kExactLog) * 4;
constexpr uint32_t kBinWords = (kBins + 31) / 32;
static_assert(kExactBins * kGrain == 1u << kExactLog);

uint32_t BinOf(uint32_t size) {
    if (size < kExactBins * kGrain) return size / kGrain;
    const uint32_t log = 31 - uint32_t(__builtin_clz(size));
    return kExactBins + (log - kExactLog) * 4 + ((size >> (log - 2)) & 3);
}

}  // namespace

struct PoolChunk {
    uint8_t* end;
    PoolChunk* next;
    MemPool* owner;
    // The bytes from here to the chunk's end have never been handed out and
    // are still the zeros the chunk was made with: a block taken from them
    // needs no clearing (most blocks of a document being read are).
    uint8_t* cleanFrom;
    // No free block of the chunk is larger than this: the search skips a
    // chunk that cannot hold a request.
    uint32_t largestFree;
    uint32_t binMap[kBinWords];  // a bit for each list that has blocks
    uint32_t bins[kBins];        // each list's first block; 0 none
};

struct MemPool {
    uint32_t chunkSize;
    // Where the next request looks first: the rest of the block last split,
    // or the block last freed (null when neither is left). Requests in a row
    // take neighbouring blocks.
    PoolBlock* rover;
    PoolChunk* firstChunk;
    PoolChunk* lastChunk;
    PoolChunk* searchFrom;  // the chunk of the block last taken or given back
    uint64_t chunkBytes;    // the payload bytes of all chunks
};

namespace {

static_assert(sizeof(PoolChunk) % kGrain == 0 && sizeof(PoolChunk) % alignof(PoolBlock) == 0);
static_assert(sizeof(PoolBlock) % kGrain == 0);
static_assert(kSplitMinimum >= sizeof(PoolBlock) + kGrain);

uint8_t* PayloadStart(PoolBlock* b) { return reinterpret_cast<uint8_t*>(b) + sizeof(PoolBlock); }
PoolChunk* ChunkOf(PoolBlock* b) {
    return reinterpret_cast<PoolChunk*>(reinterpret_cast<uint8_t*>(b) - b->chunkOffset);
}
void SetChunk(PoolBlock* b, PoolChunk* c) {
    b->chunkOffset = uint32_t(reinterpret_cast<uint8_t*>(b) - reinterpret_cast<uint8_t*>(c));
}
PoolBlock* BlockAt(PoolChunk* c, uint32_t offset) {
    return offset ? reinterpret_cast<PoolBlock*>(reinterpret_cast<uint8_t*>(c) + offset) : nullptr;
}
uint8_t* BlockEnd(PoolBlock* b) { return PayloadStart(b) + b->size; }
bool IsInUse(const PoolBlock* b) { return b->nextFree == kInUse; }
// The block that starts where b ends; null at the chunk's end.
PoolBlock* Following(PoolChunk* c, PoolBlock* b) {
    uint8_t* end = BlockEnd(b);
    return end < c->end ? reinterpret_cast<PoolBlock*>(end) : nullptr;
}
PoolBlock* BlockOfPayload(const void* p) {
    return reinterpret_cast<PoolBlock*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(p)) - sizeof(PoolBlock));
}
PoolBlock* FirstBlock(PoolChunk* c) {
    return reinterpret_cast<PoolBlock*>(reinterpret_cast<uint8_t*>(c) + sizeof(PoolChunk));
}

// A free block onto the front of the list of its size.
void LinkFree(PoolChunk* c, PoolBlock* b) {
    const uint32_t bin = BinOf(b->size);
    const uint32_t head = c->bins[bin];
    b->nextFree = head;
    b->prevFree = 0;
    if (head) BlockAt(c, head)->prevFree = b->chunkOffset;
    c->bins[bin] = b->chunkOffset;
    c->binMap[bin / 32] |= 1u << (bin % 32);
}

// A free block off its list (its size still the one it was listed by).
void UnlinkFree(PoolChunk* c, PoolBlock* b) {
    const uint32_t bin = BinOf(b->size);
    if (PoolBlock* prev = BlockAt(c, b->prevFree)) prev->nextFree = b->nextFree;
    else c->bins[bin] = b->nextFree;
    if (PoolBlock* next = BlockAt(c, b->nextFree)) next->prevFree = b->prevFree;
    if (!c->bins[bin]) c->binMap[bin / 32] &= ~(1u << (bin % 32));
}

// The chunk's payload as one free block, as it was made.
void ClearChunk(PoolChunk* c) {
    std::memset(c->binMap, 0, sizeof c->binMap);
    std::memset(c->bins, 0, sizeof c->bins);
    PoolBlock* b = FirstBlock(c);
    b->size = uint32_t(c->end - PayloadStart(b));
    SetChunk(b, c);
    c->largestFree = b->size;
    LinkFree(c, b);
}

PoolChunk* NewChunk(MemPool* pool, uint32_t size) {
    uint64_t total = uint64_t(size) + sizeof(PoolChunk) + sizeof(PoolBlock);
    if (total > UINT32_MAX) return nullptr;
    auto* c = static_cast<PoolChunk*>(std::calloc(1, size_t(total)));
    if (!c) return nullptr;
    c->end = reinterpret_cast<uint8_t*>(c) + total;
    c->next = nullptr;
    c->owner = pool;
    c->cleanFrom = PayloadStart(FirstBlock(c));
    ClearChunk(c);
    pool->chunkBytes += size;
    return c;
}

void AppendChunk(MemPool* pool, PoolChunk* c) {
    if (pool->lastChunk) pool->lastChunk->next = c;
    else pool->firstChunk = c;
    pool->lastChunk = c;
}

PoolChunk* NextChunkCircular(MemPool* pool, PoolChunk* c) { return c->next ? c->next : pool->firstChunk; }

// The first non-empty list above `bin`; kBins when none.
uint32_t NextBinAbove(const PoolChunk* c, uint32_t bin) {
    for (uint32_t word = (bin + 1) / 32, from = (bin + 1) % 32; word < kBinWords; ++word, from = 0) {
        const uint32_t bits = c->binMap[word] & (~0u << from);
        if (bits) return word * 32 + uint32_t(__builtin_ctz(bits));
    }
    return kBins;
}

// A free block of the chunk of at least `size` bytes: the front block of
// the request's own list when it fits, else the front block of the next
// list up (every block there fits), else the first fit further down the
// request's own list; null when none, and the chunk's bound then says so.
PoolBlock* FitInChunk(PoolChunk* c, uint32_t size) {
    if (c->largestFree < size) return nullptr;
    const uint32_t bin = BinOf(size);
    PoolBlock* own = BlockAt(c, c->bins[bin]);
    if (own && own->size >= size) return own;
    const uint32_t above = NextBinAbove(c, bin);
    if (above < kBins) return BlockAt(c, c->bins[above]);
    for (PoolBlock* b = own; b; b = BlockAt(c, b->nextFree))
        if (b->size >= size) return b;
    c->largestFree = size - 1;
    return nullptr;
}

// The rover when it fits, else the chunks from the last one used on, in
// circular order (the first after the last).
PoolBlock* SearchFit(MemPool* pool, uint32_t size) {
    if (pool->rover && pool->rover->size >= size) return pool->rover;
    PoolChunk* start = pool->searchFrom ? pool->searchFrom : pool->firstChunk;
    PoolChunk* c = start;
    do {
        if (PoolBlock* b = FitInChunk(c, size)) return b;
        c = NextChunkCircular(pool, c);
    } while (c != start);
    return nullptr;
}

PoolBlock* PoolAllocBlock(MemPool* pool, uint32_t size) {
    uint64_t rounded = (uint64_t(size) + kGrain - 1) / kGrain * kGrain;
    if (rounded + sizeof(PoolChunk) + sizeof(PoolBlock) > UINT32_MAX || rounded * 2 > UINT32_MAX) return nullptr;
    size = uint32_t(rounded);

    PoolBlock* chosen = nullptr;
    if (pool->firstChunk && size <= pool->chunkSize) chosen = SearchFit(pool, size);
    if (!chosen) {
        const uint32_t chunkSize = size > pool->chunkSize ? size * 2 : pool->chunkSize;
        // A pool that has grown large takes chunks of a quarter of its size
        // (up to kMaxGrownChunk): the search and the chunk list walk every
        // chunk, so a large document in chunks of the first size made each
        // new chunk cost as much as the document had chunks.
        uint64_t grown = pool->chunkBytes / 4;
        if (grown > kMaxGrownChunk) grown = kMaxGrownChunk;
        grown = (grown + kGrain - 1) / kGrain * kGrain;
        PoolChunk* c = NewChunk(pool, grown > chunkSize ? uint32_t(grown) : chunkSize);
        if (!c) return nullptr;
        pool->chunkSize = chunkSize;
        AppendChunk(pool, c);
        chosen = FirstBlock(c);
    }

    PoolChunk* chunk = ChunkOf(chosen);
    UnlinkFree(chunk, chosen);
    PoolBlock* remainder = nullptr;
    if (chosen->size - size >= kSplitMinimum) {
        remainder = reinterpret_cast<PoolBlock*>(PayloadStart(chosen) + size);
        remainder->size = chosen->size - size - uint32_t(sizeof(PoolBlock));
        SetChunk(remainder, chunk);
        LinkFree(chunk, remainder);
        chosen->size = size;
    }
    // The block after the chosen one learns which free block now ends
    // where it starts: the remainder, or none.
    if (PoolBlock* after = Following(chunk, remainder ? remainder : chosen))
        after->prevFree = remainder ? remainder->chunkOffset : 0;
    chosen->nextFree = kInUse;
    chosen->prevFree = 0;
    pool->rover = remainder;
    pool->searchFrom = chunk;

    // Only the part of the block below the chunk's clean bytes is cleared;
    // a remainder's header counts as used, as a later merge can make it
    // part of a payload.
    uint8_t* start = PayloadStart(chosen);
    uint8_t* end = BlockEnd(chosen);
    if (start < chunk->cleanFrom) std::memset(start, 0, size_t((end < chunk->cleanFrom ? end : chunk->cleanFrom) - start));
    uint8_t* used = remainder ? PayloadStart(remainder) : end;
    if (used > chunk->cleanFrom) chunk->cleanFrom = used;
    return chosen;
}

void PoolReleaseBlock(MemPool* pool, PoolBlock* block) {
    PoolChunk* chunk = ChunkOf(block);
    PoolBlock* before = BlockAt(chunk, block->prevFree);
    PoolBlock* after = Following(chunk, block);
    if (after && IsInUse(after)) after = nullptr;
    PoolBlock* cur = block;
    // The free block before grows over this one, and this one (or the
    // block before) over the free block after.
    if (before) {
        UnlinkFree(chunk, before);
        before->size += uint32_t(sizeof(PoolBlock)) + block->size;
        cur = before;
    }
    if (after) {
        UnlinkFree(chunk, after);
        cur->size += uint32_t(sizeof(PoolBlock)) + after->size;
    }
    LinkFree(chunk, cur);
    if (PoolBlock* next = Following(chunk, cur)) next->prevFree = cur->chunkOffset;
    if (cur->size > chunk->largestFree) chunk->largestFree = cur->size;
    pool->rover = cur;
    pool->searchFrom = chunk;
}

}  // namespace

MemPool* CreatePool(uint32_t, uint32_t, uint32_t creationSize, uint32_t) {
    if (uint64_t(creationSize) + kChunkExtra > UINT32_MAX / 2) return nullptr;
    auto* pool = static_cast<MemPool*>(AllocMem(sizeof(MemPool)));
    if (!pool) return nullptr;
    pool->chunkSize = (creationSize + kChunkExtra + kGrain - 1) / kGrain * kGrain;
    PoolChunk* c = NewChunk(pool, pool->chunkSize);
    if (!c) {
        FreeMem(pool);
        return nullptr;
    }
    pool->firstChunk = pool->lastChunk = pool->searchFrom = c;
    pool->rover = FirstBlock(c);
    return pool;
}

void DestroyPool(MemPool* pool) {
    if (!pool) return;
    ForgetMovedBlocksOf(pool);
    for (PoolChunk* c = pool->firstChunk; c;) {
        PoolChunk* next = c->next;
        std::free(c);
        c = next;
    }
    FreeMem(pool);
}

void ResetPool(MemPool* pool) {
    if (!pool) return;
    ForgetMovedBlocksOf(pool);
    for (PoolChunk* c = pool->firstChunk; c; c = c->next) {
        ClearChunk(c);
        c->cleanFrom = c->end;
    }
    pool->searchFrom = pool->firstChunk;
    pool->rover = pool->firstChunk ? FirstBlock(pool->firstChunk) : nullptr;
}

void* PoolAlloc(MemPool* pool, uint32_t size) {
    if (!pool) return nullptr;
    PoolBlock* b = PoolAllocBlock(pool, size);
    return b ? PayloadStart(b) : nullptr;
}

void* PoolAllocBeside(const void* block, uint32_t size) {
    return block ? PoolAlloc(ChunkOf(BlockOfPayload(block))->owner, size) : nullptr;
}

void PoolFree(void* block) {
    if (!block) return;
    PoolBlock* b = BlockOfPayload(block);
    // A block freed twice is already on the list: freeing it again would
    // link it into the list a second time.
    if (!IsInUse(b)) return;
    if (MemPool* pool = ChunkOf(b)->owner) PoolReleaseBlock(pool, b);
}

void* PoolRealloc(void* block, uint32_t size) {
    if (!block) return nullptr;
    PoolBlock* b = BlockOfPayload(block);
    MemPool* pool = ChunkOf(b)->owner;
    if (!pool) return nullptr;
    uint32_t old = b->size;
    if (MovingStores()) {
        void* fresh = PoolAlloc(pool, size);
        if (!fresh) return nullptr;
        std::memcpy(fresh, block, old < size ? old : size);
        HoldMovedBlock(block, old, pool);
        return fresh;
    }
    if (size <= old && uint64_t(old) <= uint64_t(size) + 32) {
        std::memset(static_cast<uint8_t*>(block) + size, 0, old - size);
        return block;
    }
    void* fresh = PoolAlloc(pool, size);
    if (!fresh) return nullptr;
    std::memcpy(fresh, block, old < size ? old : size);
    PoolFree(block);
    return fresh;
}

uint32_t GetPoolBlockSize(const void* block) { return BlockOfPayload(block)->size; }

int IsNullBlock(const void* p) { return p == nullptr ? 1 : 0; }

uint32_t GetPoolChunkSize(const MemPool* pool) { return pool ? pool->chunkSize : 0; }

uint32_t GetPoolChunkCount(const MemPool* pool) {
    uint32_t n = 0;
    for (PoolChunk* c = pool ? pool->firstChunk : nullptr; c; c = c->next) ++n;
    return n;
}
