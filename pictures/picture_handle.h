// Decoded pictures: a device-independent bitmap (info header, palette,
// bits) or a Windows metafile, with the caches that drawing fills. Every
// reader produces one, the image operations work on its bitmap, and the
// rest of the program passes pictures around as this record.
#pragma once
#include <windows.h>

#include <cstdint>

// Format codes: one bit each.
constexpr int32_t kPictureFormatNone = -1;
constexpr int32_t kPictureBmp = 1;
constexpr int32_t kPictureGif = 2;
constexpr int32_t kPictureJpeg = 4;
constexpr int32_t kPicturePhotoCd = 8;
constexpr int32_t kPicturePcx = 16;
constexpr int32_t kPicturePng = 32;
constexpr int32_t kPictureTga = 64;
constexpr int32_t kPictureTiff = 128;
constexpr int32_t kPictureIff = 256;
constexpr int32_t kPictureSunRaster = 512;
constexpr int32_t kPictureGemXimg = 1024;
constexpr int32_t kPicturePnm = 2048;
constexpr int32_t kPictureXbm = 0x4000;
constexpr int32_t kPictureMetafile = 0x8000;

// The one ceiling of decoded pixels: no reader or operation makes a bitmap
// of more bytes than this.
constexpr uint64_t kMaxDecodedPictureBytes = 256ull << 20;

constexpr int32_t kDefaultPixelsPerMetre = 2953;

struct PictureHandle {
    BITMAPINFOHEADER header;  // width, height (positive: rows bottom-up), bit count, ...
    int32_t format;           // format code the picture came from, -1 none
    void* packedData;         // encoded picture while packed (kept after unpacking)
    int32_t packing;          // 0 raw bits present, else the encoding's format code (32 PNG)
    uint16_t stride;          // bytes per row, a multiple of 4
    int32_t bitsSize;         // stride x height
    uint8_t* bits;            // raw rows, bottom row first; null while packed and for metafiles
    int32_t paletteCount;
    uint8_t* palette;  // paletteCount entries of blue, green, red, reserved
    int32_t transparentColour;  // RGB drawn transparent, -1 none
    HMETAFILE metafile;
    HGLOBAL packedDib;  // cached global DIB, or null
    int32_t bitmapWidth;
    int32_t bitmapHeight;
    int32_t bitmapPrinting;
    int32_t bitmapPartFlag;
    int32_t bitmapPart[4];  // left, top, right, bottom of the part shown
    void* cacheEntry;       // entry in the display bitmap cache, or null
    int32_t maskColour;
    int32_t metafileFrame[4];
    // 1 once the kept bytes failed to give the pixels back (a JPEG read by
    // its header alone whose data is broken): no decode is tried again.
    int32_t undecodable;
};

// Frees packed data, bits, palette, packed DIB and metafile and clears the
// fields; 0 for null.
int FreePictureData(PictureHandle* picture);
// FreePictureData, then the record itself.
int FreePicture(PictureHandle* picture);
PictureHandle* SetMonochromeColourCount(PictureHandle* picture, int* isMetafile);
uint32_t GetDibPaletteSize(const BITMAPINFOHEADER& header);
uint32_t GetDibImageSize(const BITMAPINFOHEADER& header);
// The empty picture: header size 40, planes 1, 2953 pixels per metre,
// format -1, transparent colour -1, everything else 0.
void InitCodecPicture(PictureHandle* picture);
// A new empty picture from AllocMem, or null.
PictureHandle* NewPicture();

// Bytes per row of a picture of that width and depth, padded to 4 bytes;
// 0 when the row would not fit the 16-bit stride field.
uint32_t PictureRowStride(int64_t width, int bitCount);
// Sets width, height, bit count, stride and bits size; 0 (nothing changed)
// when the rows would not fit the stride field or the bits would pass the
// decoded-picture ceiling. Readers call it before any decoding starts.
int SetPictureLayout(PictureHandle* picture, int64_t width, int64_t height, int bitCount);
// Gives the picture a zeroed palette of its palette count (unless it has
// one) and zeroed bits of its header's size (or of its bits size, when a
// reader asked for more room); 0 when they would pass the decoded-picture
// ceiling or the stride field, or memory is short, and then the picture's
// data is released. Frees bits already there.
int AllocatePictureBits(PictureHandle* picture);
// What a codec does with the picture it holds when it is dropped.
int ReleaseCodecPicture(PictureHandle* picture);

// Accessors the image operations share.
inline int32_t PictureWidth(const PictureHandle* p) { return p->header.biWidth; }
inline int32_t PictureHeight(const PictureHandle* p) { return p->header.biHeight; }
inline int PictureDepth(const PictureHandle* p) { return p->header.biBitCount; }
