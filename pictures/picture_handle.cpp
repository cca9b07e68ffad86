/*
 * Makes, sizes and releases the records that hold decoded pictures. A reader starts from an empty
 * picture, has width, height and depth turned into stride and byte size under the decoded-picture
 * ceiling, and gets its buffers allocated from those same fields. Freeing clears each pointer as
 * it goes, so a record can be released again or refilled. It also takes the picture out of the
 * display bitmap cache, whose entry points back at the record.
 */
#include "pictures/picture_handle.h"

#include "base/memory.h"
#include "pictures/picture_packing.h"

int FreePictureData(PictureHandle* picture) {
    if (!picture) return 0;
    RemoveCachedBitmap(picture);
    FreeMem(picture->packedData);
    picture->packedData = nullptr;
    FreeMem(picture->bits);
    picture->bits = nullptr;
    FreeMem(picture->palette);
    picture->palette = nullptr;
    if (picture->packedDib) GlobalFree(picture->packedDib);
    picture->packedDib = nullptr;
    if (picture->metafile) DeleteMetaFile(picture->metafile);
    picture->metafile = nullptr;
    return 1;
}

int FreePicture(PictureHandle* picture) {
    if (!picture) return 0;
    FreePictureData(picture);
    FreeMem(picture);
    return 1;
}

// A count of 0 leaves the table size to the bit depth, as GetDibPaletteSize reads it; a 1-bit
// picture gets 2 entries, 8 bytes.
PictureHandle* SetMonochromeColourCount(PictureHandle* picture, int* isMetafile) {
    if (!picture) return nullptr;
    picture->header.biClrUsed = picture->header.biBitCount == 1 ? 2 : 0;
    if (isMetafile) *isMetafile = picture->format == kPictureMetafile;
    return picture;
}

uint32_t GetDibPaletteSize(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed) return header.biClrUsed * 4;
    switch (header.biBitCount) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    case 16:
    case 32: return 12;
    default: return 0;
    }
}

uint32_t GetDibImageSize(const BITMAPINFOHEADER& header) {
    uint64_t rowBits = uint64_t(uint32_t(header.biWidth)) * header.biBitCount;
    // Bits round up to bytes, then bytes to a multiple of 4: 5 pixels of 24 bits are 120 bits, 15
    // bytes, a row of 16.
    uint64_t row = ((rowBits + 7) / 8 + 3) & ~uint64_t(3);
    // Widened before negating, because the lowest 32-bit height has no positive counterpart in 32
    // bits.
    uint64_t rows = header.biHeight < 0 ? uint64_t(-int64_t(header.biHeight)) : uint64_t(header.biHeight);
    uint64_t size = row * rows;
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

void InitCodecPicture(PictureHandle* picture) {
    *picture = PictureHandle{};
    picture->header.biSize = 40;
    picture->header.biPlanes = 1;
    picture->header.biXPelsPerMeter = kDefaultPixelsPerMetre;
    picture->header.biYPelsPerMeter = kDefaultPixelsPerMetre;
    picture->format = kPictureFormatNone;
    picture->transparentColour = -1;
}

PictureHandle* NewPicture() {
    auto* p = static_cast<PictureHandle*>(AllocMem(sizeof(PictureHandle)));
    if (p) InitCodecPicture(p);
    return p;
}

uint32_t PictureRowStride(int64_t width, int bitCount) {
    if (width <= 0) return 0;
    uint64_t stride = (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4;
    // 0xFFFC is the largest multiple of 4 that a 16-bit stride holds. At 24 bits a width of 21844
    // gives exactly 65532 bytes and passes; 21845 needs 65536 and yields 0.
    return stride > 0xFFFC ? 0 : uint32_t(stride);
}

int SetPictureLayout(PictureHandle* picture, int64_t width, int64_t height, int bitCount) {
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return 0;
    uint32_t stride = PictureRowStride(width, bitCount);
    // Both tests come before the first write, so a refused layout leaves the picture as it was.
    // The ceiling also keeps the size within the signed bitsSize.
    if (!stride || uint64_t(stride) * uint64_t(height) > kMaxDecodedPictureBytes) return 0;
    picture->header.biWidth = int32_t(width);
    picture->header.biHeight = int32_t(height);
    picture->header.biBitCount = uint16_t(bitCount);
    picture->stride = uint16_t(stride);
    picture->bitsSize = int32_t(uint64_t(stride) * uint64_t(height));
    picture->header.biSizeImage = uint32_t(picture->bitsSize);
    return 1;
}

int AllocatePictureBits(PictureHandle* picture) {
    uint32_t stride = PictureRowStride(picture->header.biWidth, picture->header.biBitCount);
    if (!stride || picture->header.biHeight <= 0) return 0;
    uint64_t size = uint64_t(stride) * uint32_t(picture->header.biHeight);
    // A reader may ask for more room than its rows (GIF keeps room for 24 bits).
    if (picture->bitsSize > 0 && uint64_t(picture->bitsSize) > size) size = uint64_t(picture->bitsSize);
    if (size > kMaxDecodedPictureBytes) return 0;
    if (picture->paletteCount < 0 || picture->paletteCount > 65536) return 0;
    // Held in a local until the bits are there too, so that a failure can free it without the
    // picture ever pointing at it.
    uint8_t* palette = nullptr;
    if (picture->paletteCount > 0 && !picture->palette) {
        palette = static_cast<uint8_t*>(AllocMem(uint32_t(picture->paletteCount) * 4));
        if (!palette) {
            ReleaseCodecPicture(picture);
            return 0;
        }
    }
    auto* bits = static_cast<uint8_t*>(AllocMem(uint32_t(size)));
    if (!bits) {
        FreeMem(palette);
        ReleaseCodecPicture(picture);
        return 0;
    }
    if (palette) picture->palette = palette;
    FreeMem(picture->bits);
    picture->bits = bits;
    picture->stride = uint16_t(stride);
    picture->bitsSize = int32_t(size);
    // Counts the rows alone, even where bitsSize includes the extra room a reader asked for.
    picture->header.biSizeImage = uint32_t(uint64_t(stride) * uint32_t(picture->header.biHeight));
    return 1;
}

int ReleaseCodecPicture(PictureHandle* picture) { return FreePictureData(picture); }
