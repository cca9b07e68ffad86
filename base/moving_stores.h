// A check for pointers kept into a growable store across a call that can
// grow it. While it is on, every ReallocMem and PoolRealloc moves its block,
// whatever the size asked: the old bytes are filled with kMovedStoreByte and
// kept out of use for a while. A pointer read through a stale one is then
// 0xFDFD... and faults where it is followed, and a write through a stale one
// is caught when the old bytes are handed back (the program ends there).
//
// On when the build defines QLV_MOVING_STORES (the CMake option of that
// name) or the environment holds QLV_MOVING_STORES=1; tests turn it on and
// off for themselves.
#pragma once
#include <cstdint>

struct MemPool;

constexpr uint8_t kMovedStoreByte = 0xFD;

bool MovingStores();
void SetMovingStores(bool on);

// The old block of a move: poisoned and held back. `pool` is the pool it
// belongs to, or null for an AllocMem block.
void HoldMovedBlock(void* payload, uint32_t size, MemPool* pool);
// Lets go of the held blocks of a pool that is reset or destroyed.
void ForgetMovedBlocksOf(const MemPool* pool);
// Hands every held block back (after checking it): tests, at their end.
void ReleaseMovedBlocks();
