// The least of the Office Drawing reader that the Word import's own walk
// over its drawings needs: the record header and the walk over a record
// list for one record type. Every read goes through the bounds-checked
// memory reader; pictures are read by the picture store (blip_store.h).
#pragma once
#include <cstdint>
#include <vector>

#include "officedrawing/blip_store.h"

class MemoryReader;

constexpr uint16_t kDrawingBStore = 0xF001;
constexpr uint16_t kDrawingShapeContainer = 0xF004;
constexpr uint16_t kDrawingStoreEntry = 0xF007;  // FBSE
constexpr uint16_t kDrawingShape = 0xF00A;       // FSP
constexpr uint16_t kDrawingOptions = 0xF00B;     // OPT
constexpr uint16_t kDrawingBlipFirst = 0xF018;
constexpr uint16_t kDrawingBlipLast = 0xF117;
constexpr uint16_t kDrawingTertiaryOptions = 0xF122;

struct DrawingRecordHeader {
    uint16_t version;   // 4 bits; 15 marks a container
    uint16_t instance;  // 12 bits
    uint16_t type;
    uint32_t length;
};

// Reads a record header; 0 when the header or its body does not fit in
// what remains of the reader (the reader is then left where it was).
int ReadDrawingRecordHeader(MemoryReader* reader, DrawingRecordHeader* header);
// Walks the records from the reader's position (their bodies skipped)
// until one of the type; 1 with the reader at its body, else 0.
int FindDrawingRecord(MemoryReader* reader, uint16_t type, DrawingRecordHeader* found);
