// What the system's metafile record player may be given. It trusts the
// counts inside a record (points, polygons, text lengths, the DIB of the
// bitmap records, object indices) and reads past the record, or loops,
// when they lie; each record is checked against its own size first.
#pragma once
#include <windows.h>

#include <cstdint>

// True when the record (recordBytes long, as its size field says) is of a
// type the player accepts and every count and index in it fits the record
// and the handle table of handleCount objects. A type this cannot check is
// never played.
bool MetafileRecordFits(const uint8_t* record, uint32_t recordBytes, uint32_t handleCount);

// A DIB of a bitmap record: header, masks, colour table (DIB_RGB_COLORS or
// DIB_PAL_COLORS entries) and pixel rows all inside the bytes given.
bool MetafileDibFits(const uint8_t* dib, uint32_t bytes, uint32_t usage);

// Where the pixel rows of a DIB that fits start (bytes from its header),
// its compression and the image size its header gives; false when it does
// not fit.
struct MetafileDibLayout {
    uint32_t bitsOffset;
    uint32_t compression;
    uint32_t imageSize;
};
bool ReadMetafileDibLayout(const uint8_t* dib, uint32_t bytes, uint32_t usage, MetafileDibLayout* layout);

// Where the DIB of a bitmap record stands (bytes from the record's start)
// and its colour usage; false for a record that carries none.
bool FindMetafileRecordDib(const uint8_t* record, uint32_t recordBytes, uint32_t* offset, uint32_t* usage);

// An object-creating record that is not played still takes its slot of the
// handle table (the lowest free one), so that later records find the
// objects they mean: an empty object of the same kind stands in for it.
void HoldSlotOfSkippedRecord(HANDLETABLE* table, int handleCount, uint16_t function);
