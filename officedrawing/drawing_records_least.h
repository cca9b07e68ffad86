// The least of the Office Drawing reader that the Word import needs: the
// record header, the walk over a record list for one record type, the
// pictures (BLIPs) behind a store entry or standing alone, and the file
// header that goes before a bare DIB. Every read goes through the
// bounds-checked memory reader.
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

// A picture taken out of a BLIP: its file bytes as the picture records
// want them and the picture kind (1 BMP, 2 JPEG, 3 PNG, 5 EMF, 6 WMF,
// 8 TIFF); kind 4 (a Macintosh picture) carries no bytes: the caller
// shows its placeholder.
struct BlipPicture {
    std::vector<uint8_t> bytes;
    int32_t kind = 0;
};
// The BLIP record whose header was just read (the reader at its body);
// 1 and the picture, 0 for an unknown, damaged or undecodable BLIP.
int ReadBlipRecord(MemoryReader* reader, const DrawingRecordHeader& header, BlipPicture* out);
// The store entry (FBSE) whose header was just read: its BLIP, when it
// follows in the same record; 0 when the entry holds none (its picture is
// then at the entry's delay offset, given in *delayOffset and *delaySize).
int ReadStoreEntryBlip(MemoryReader* reader, const DrawingRecordHeader& header, BlipPicture* out,
                       uint32_t* delayOffset, uint32_t* delaySize);
