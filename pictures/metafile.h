// Windows metafiles: read from a stream, turned by quarter turns and
// cropped by rewriting their records, played into a rectangle record by
// record, rendered into bitmaps and written back as placeable metafiles.
#pragma once
#include "pictures/metafile_player.h"
#include <windows.h>

#include <cstdint>

struct DeviceContext;
class MemoryReader;
class InputStream;
class OutputStream;

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

struct PlaceableHeader {
    uint32_t key;
    uint16_t handle;
    int16_t left, top, right, bottom;
    uint16_t inch;
    uint32_t reserved;
    uint16_t checksum;
};

// The 22 bytes of a placeable header with its checksum: the key, the
// bounding box and the units per inch, handle and reserved word 0.
void StorePlaceableHeader(uint8_t out[22], int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch);

struct MetafileHeader {
    uint16_t type, headerSize, version;
    uint32_t mtSize;  // whole metafile in 16-bit words
    uint16_t objects;
    uint32_t maxRecord;
    uint16_t reserved;
};

// Crop values in 1/10000 of the picture per edge.
struct MetafileCrop {
    int32_t left, top, right, bottom;
};

// What a linked metafile keeps for playing: where it starts in its file,
// its crop, the background colour (-1 none) and the play window.
struct MetafileLink {
    uint32_t fileOffset;
    MetafileCrop crop;
    COLORREF background;
    int32_t windowExtX, windowExtY, windowOrgX, windowOrgY;
};

struct MetafileBits {
    HGLOBAL block;
    uint32_t mtSize;
};

// A metafile without placeable header is measured by the player, unless
// the caller measured it already and gives that frame.
HMETAFILE ReadMetafileStream(MemoryReader& stream, uint32_t offset, SIZE* outSize, uint32_t angle,
                             const MetafileCrop* crop, MetafileLink* outLink, const RECT* measuredFrame = nullptr);
MetafileBits ReadMetafileRecords(MemoryReader& stream, const MetafileHeader& header);
bool TransformMetafileRecords(const PlaceableHeader& placeable, uint8_t* bits, uint32_t mtSize, uint32_t q,
                              const MetafileCrop* crop, int32_t* origin, int32_t* extent);
void TurnPoint(int16_t* x, int16_t* y, uint32_t q, const int32_t turnOrigin[2]);
void TurnRect(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2, uint32_t q, const int32_t turnOrigin[2]);
void CropOffset(const MetafileCrop* crop, const int32_t extent[2], int32_t turnOrigin[2], int32_t x, int32_t y);
void QuarterTurnOffset(uint32_t q, int32_t width, int32_t height, int32_t* x, int32_t* y);
struct PictureHandle;
// The DIB of a DIBSTRETCHBLT or STRETCHDIB record as a picture, checked
// against the record; and a record of the same kind and parameters around
// a picture's DIB (AllocMem, its byte count out).
PictureHandle* DIBFromBitmapRecord(const uint8_t* record, uint32_t recordBytes);
uint8_t* BitmapRecordFromDIB(PictureHandle* picture, const uint8_t* record, uint32_t* outBytes);
bool DrawMetafileFile(DeviceContext* dc, MemoryReader& stream, MetafileLink* link, int32_t x, int32_t y, int32_t w,
                      int32_t h, uint32_t angle);
HANDLE ScaleMetafileIntoRect(MemoryReader* stream, uint32_t offset, HDC hdc, HMETAFILE* hmf, const RECT* rect,
                             const RECT* bounds, bool toDIB, int background);
bool CopyFileRange(InputStream& from, OutputStream& to, uint32_t byteCount);
bool CopyMetafileFile(MemoryReader& from, OutputStream& to);
bool WritePlaceableMetafile(OutputStream& stream, HGLOBAL metafilePict);

// The bounding rectangle of a w x h box with its corner at (x, y) turned by
// angle (1/100 degree) about that corner.
void GetRotatedBoundsLocal(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t angle, RECT* out);
