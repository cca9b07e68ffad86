// The general allocator (small blocks recycled on one free list) and
// memory pools that hand out many small records of one owner.
#pragma once
#include <cstdint>

// AllocMem flags.
constexpr uint16_t kMemNoZero = 1;     // leave the new bytes uninitialised
constexpr uint16_t kMemExactSize = 2;  // C-heap block of exactly the size asked

// Blocks of 1 to 256 bytes all get a 256-byte block from the free list.
constexpr uint32_t kListBlockSize = 256;

void* AllocMem(uint32_t size, uint16_t flags = 0);
void FreeMem(void* block);
void* ReallocMem(void* block, uint32_t size, uint16_t flags = 0);
uint32_t GetMemSize(const void* block);

struct MemPool;

// Only the third argument (the creation size) has an effect.
MemPool* CreatePool(uint32_t unused1, uint32_t unused2, uint32_t creationSize, uint32_t unused4);
void DestroyPool(MemPool* pool);
void ResetPool(MemPool* pool);
// Blocks come zeroed.
void* PoolAlloc(MemPool* pool, uint32_t size);
// A block of the pool that `block` came from.
void* PoolAllocBeside(const void* block, uint32_t size);
void PoolFree(void* block);
void* PoolRealloc(void* block, uint32_t size);
uint32_t GetPoolBlockSize(const void* block);
int IsNullBlock(const void* p);

// Inspection for tests and diagnostics.
uint32_t GetPoolChunkSize(const MemPool* pool);
uint32_t GetPoolChunkCount(const MemPool* pool);
