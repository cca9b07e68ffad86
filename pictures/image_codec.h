// Picture codecs: one object per format family turns a file or a memory
// block into the raster form of a PictureHandle (rows bottom-up, padded to
// 4 bytes, blue-green-red pixels, palette entries blue first) and writes
// such pictures back. A codec lives for one Read or Write: the loader takes
// the picture it made by value, the saver lends it the caller's picture.
#pragma once
#include <cstdint>

#include "pictures/picture_handle.h"

struct BufStream;

// Read flags.
constexpr uint32_t kCodecHeaderOnly = 1;  // size and depth only, no pixels kept
constexpr uint32_t kCodecMemory = 2;      // the source is a memory block of `length` bytes
constexpr uint32_t kPngKeepClearColour = 8;
constexpr uint32_t kPngKeepSource = 16;
constexpr uint32_t kPngRgbOrder = 32;

// The key colour of transparent pixels: red 254, green 253, blue 254.
constexpr int32_t kPictureKeyColour = 0xFEFDFE;

class ImageCodec {
public:
    // 1 on success, 0 on failure; the picture is complete only on success.
    virtual int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) = 0;
    // 1 (PNG into memory: the byte count) on success, 0 on failure; the
    // picture placed in the codec is unchanged afterwards.
    virtual int Write(const void* target, uint32_t length, uint32_t flags) = 0;

    PictureHandle picture;

protected:
    ImageCodec() { InitCodecPicture(&picture); }
    // A codec owns nothing once its picture was taken: no virtual destructor.
    ~ImageCodec() = default;
};

// The two headers of a bitmap file (54 bytes, read as one block), and the
// length of the file when known (0 when not).
struct BmpFileHeaders {
    uint16_t type;
    uint32_t fileSize, bitsOffset, headerSize;
    int32_t width, height;
    uint16_t planes, bitCount;
    uint32_t compression, imageSize;
    int32_t xResolution, yResolution;
    uint32_t coloursUsed, coloursImportant;
    uint32_t actualFileSize;
};

class BmpCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    int Write(const void* target, uint32_t length, uint32_t flags) override;
    BmpFileHeaders headers{};
};

// The picture of a bitmap file's headers: width, height, bit count, stride
// and bits size, and for 1, 4 and 8 bits the palette entries between the
// headers and the bits (capped at 2, 16 and 256). 0 when the layout does
// not fit a picture.
int SetBmpPictureHeader(PictureHandle* picture, const BmpFileHeaders& headers);

// The picture record lent to a codec that works on it (its buffers shared),
// and taken back afterwards with the size of the picture it now holds.
void LoadPictureIntoCodec(ImageCodec* codec, const PictureHandle* picture);
void StorePictureFromCodec(ImageCodec* codec, PictureHandle* picture);

class GifCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    int Write(const void* target, uint32_t length, uint32_t flags) override;
    uint32_t colourCount = 0;  // entries of the table written
    uint32_t cube = 0;         // 1 when the table was the 6 x 6 x 6 cube
};

class JpegCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    // flags: quality (0 or above 100: 100), 0x100 progressive.
    int Write(const void* target, uint32_t length, uint32_t flags) override;
};

class PngCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    // With kCodecMemory the target is a block of `length` bytes.
    int Write(const void* target, uint32_t length, uint32_t flags) override;
};

class TiffCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    // `length` is the base offset of the TIFF within its file.
    int Write(const void* target, uint32_t length, uint32_t flags) override;
};

class PcxCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    int Write(const void* target, uint32_t length, uint32_t flags) override;
};

class TgaCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    int Write(const void* target, uint32_t length, uint32_t flags) override;
};

class PhotoCdCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    int Write(const void*, uint32_t, uint32_t) override { return 0; }
};

// Sun raster, IFF ILBM, GEM IMG/XIMG, PNM and XBM, tried in that order.
class MiscRasterCodec final : public ImageCodec {
public:
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    int Write(const void*, uint32_t, uint32_t) override { return 0; }
};

// Windows metafiles (placeable or not) and enhanced metafiles, kept as a
// GDI metafile with a pixel size and no bits.
class MetafileCodec final : public ImageCodec {
public:
    explicit MetafileCodec(uint32_t maxPixels = kDefaultMetafileMaxPixels) : maxPixels(maxPixels) {}
    int Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) override;
    int Write(const void* target, uint32_t length, uint32_t flags) override;
    static constexpr uint32_t kDefaultMetafileMaxPixels = 1048576;
    uint32_t maxPixels;  // the largest width x height a metafile picture gets
};

// Opens a codec source: a file through a read buffer (or directly) or the
// caller's memory block, positioned at `offset`; null when it can't be
// opened or the offset lies outside it.
BufStream* OpenCodecSource(const void* source, uint32_t offset, uint32_t length, uint32_t flags, bool direct = false);
// All bytes of a source from `offset` (at most `length` of a memory block,
// of a file up to its end), in a block of AllocMem; null when the source
// can't be read or passes `limit`.
uint8_t* ReadCodecSource(const void* source, uint32_t offset, uint32_t length, uint32_t flags, uint32_t limit,
                         uint32_t* size);
// Reads exactly n bytes; false when fewer are there.
bool ReadExact(BufStream* stream, void* buffer, uint32_t n);
// A picture of its own with copies of `from`'s bits and palette (no
// metafile, packed data or caches); 0 when memory is short.
int CopyPictureForWriting(const PictureHandle* from, PictureHandle* to);
