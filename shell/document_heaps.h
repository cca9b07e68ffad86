// Life of a Document record: creating, resetting to the empty default
// document, clearing and freeing, and the document's three heaps with the
// allocation entry points that show the out-of-memory message.
#pragma once
#include <cstdint>

#include "shell/services/language_file.h"

struct Document;

constexpr uint32_t kTextOutOfMemory = TEXT_ID(18472);

struct DefaultPageRecord {
    int16_t zero[2];
    int16_t width;
    int16_t height;
    int16_t margins[4];
    int32_t tabDistance;
};

Document* NewDocument(const DefaultPageRecord* page, int flag);
int ResetDocument(Document* doc, const DefaultPageRecord* page, int flag = 0);
void ClearDocument(Document* doc);
void FreeDocument(Document* doc);
int CreateDocumentPools(Document* doc);
void* AllocDocumentBlock(Document* doc, uint32_t size);
void* AllocDocumentNode(Document* doc, uint32_t size);
void* AllocDocumentSmallBlock(Document* doc, uint32_t size);
void* ReallocDocumentBlock(void* block, uint32_t size);
int PointsToUnits(int points);

// Test hook: the allocation after `count` further successful ones fails
// (as if the heap were exhausted); -1 turns it off.
void SetDocumentHeapFailureAfter(int count);
