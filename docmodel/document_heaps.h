// The document's three heaps and the allocation entry points that show the
// out-of-memory message.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;

constexpr uint32_t kTextOutOfMemory = TEXT_ID(18472);

int CreateDocumentPools(Document* doc);
void* AllocDocumentBlock(Document* doc, uint32_t size);
void* AllocDocumentNode(Document* doc, uint32_t size);
void* AllocDocumentSmallBlock(Document* doc, uint32_t size);
void* ReallocDocumentBlock(void* block, uint32_t size);
// A block of the heap that `block` came from.
void* AllocDocumentBlockBeside(const void* block, uint32_t size);
int PointsToUnits(int points);

// Test hook: the allocation after `count` further successful ones fails
// (as if the heap were exhausted); -1 turns it off.
void SetDocumentHeapFailureAfter(int count);
