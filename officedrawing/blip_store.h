// The pictures of an Office Drawing stream (its BLIP store) by BLIP number,
// the reading of store entries and BLIP records into picture records, and
// the file headers that the picture decoders need before bare metafile
// and DIB bytes.
#pragma once
#include <windows.h>

#include <cstdint>

class MemoryReader;
class MemoryWriter;
class PictureRecord;

// BLIP number n (1-based, as the pib and fillBlip properties give it) is
// entry n - 1; number 0 means no picture. Placeholders take a number like
// real pictures, so the numbers shapes use keep pointing at the right
// entries. The store holds one reference on each picture.
class BlipStore {
public:
    BlipStore();
    ~BlipStore();
    BlipStore(const BlipStore&) = delete;
    BlipStore& operator=(const BlipStore&) = delete;

    // The entry index, or -1 without memory. With deduplicate, an entry
    // with the picture's UID has its count raised instead.
    int32_t AddPicture(PictureRecord* picture, int deduplicate);
    // A placeholder (10 zero bytes, kind 0, a new UID).
    int32_t AddEmpty();
    void Clear();
    // Copies of the other store's entries, each picture with a reference.
    void CopyFrom(const BlipStore& other);
    int32_t GetCount() const { return count_; }
    int32_t GetCapacity() const { return capacity_; }
    PictureRecord* GetPicture(int32_t i) const;
    int32_t GetRefCount(int32_t i) const;
    int32_t FindByUid(const uint8_t* uid) const;

private:
    struct Entry {
        PictureRecord* picture;
        int32_t refCount;
    };
    int Grow();
    Entry* entries_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

// BLIP types of store entries.
enum BlipType : int32_t {
    kBlipEmf = 2,
    kBlipWmf = 3,
    kBlipPict = 4,
    kBlipJpeg = 5,
    kBlipPng = 6,
    kBlipDib = 7,
    // Word documents also store TIFF and CMYK JPEG pictures.
    kBlipTiff = 17,
    kBlipCmykJpeg = 18,
    kBlipClient = 32,
};
constexpr uint16_t kBlipRecordFirst = 0xF018;
constexpr uint16_t kBlipRecordLast = 0xF117;

// The record instance of a BLIP type (one UID); 0 for an unknown type.
int32_t BlipTypeToInstance(int32_t blipType);
// Picture kinds to BLIP types (other kinds: 1).
int32_t PictureKindToBlipType(int32_t kind);

// Reads the BLIP record at the reader's position into a new picture record
// (without references) or none. The reader is the record's container: the
// record must lie within it. On success the reader stands after the record.
PictureRecord* ReadBlipRecord(MemoryReader* stream, int32_t blipType, int32_t expectedInstance);

// An enhanced metafile as a placeable Windows metafile: the size it takes
// (0 when it does not convert), written to `out` when that holds it. A hint
// of zero width or height gets the metafile's frame (1/100 mm).
uint32_t ConvertEmfToWmf(const uint8_t* emf, uint32_t size, SIZE* hint, uint8_t* out, uint32_t capacity);
// An enhanced metafile drawn on white into a 24-bit bitmap of the pixel
// size: the bitmap file's size (0 on failure), written to `out` when that
// holds it.
uint32_t RenderEmfToDib(const uint8_t* emf, uint32_t size, SIZE pixels, uint8_t* out, uint32_t capacity);

// Appends size bytes from offset of the caller's delay stream to the writer;
// non-zero on success.
using DelayedBlipCallback = int (*)(uint32_t offset, uint32_t size, MemoryWriter* writer, void* user);

// The picture of one store entry (FBSE) whose body the reader holds: a new
// picture record without references, or none when the entry's picture is
// unused, unknown or cannot be had. *damaged is set when the fixed part or
// the name cannot be read.
PictureRecord* ReadStoreEntryPicture(MemoryReader* body, DelayedBlipCallback delayed, void* user, int* damaged);

// One store entry (FBSE) whose body the reader holds (positioned at its
// start, the reader ending with the record). Every entry yields exactly one
// store entry, a placeholder when its picture is unused, unknown or cannot
// be had; 0 only when the fixed part or the name cannot be read.
int ReadBlipStoreEntry(MemoryReader* body, BlipStore* store, DelayedBlipCallback delayed, void* user);

// One BLIP record of the picture (metafiles compressed); a bitmap, TIFF,
// GIF or other kind with a decoded image goes as PNG. 1.
int WriteBlipRecord(MemoryWriter* out, PictureRecord* picture);
// The picture's bytes become PNG from its decoded image (same UID): 1, or 0
// when that cannot be made.
int ConvertPictureToPng(PictureRecord* picture);

// The 22-byte placeable header for a metafile of width and height in
// 1/100 mm (2540 units per inch).
void FillPlaceableWmfHeader(uint8_t header[22], int32_t width, int32_t height);
// The 14-byte bitmap file header for the DIB of dibSize bytes (its info
// header, colours and bits); 0 when the DIB's info header is not whole.
int FillBitmapFileHeader(uint8_t header[14], const uint8_t* dib, uint32_t dibSize);
