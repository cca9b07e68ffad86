/*
 * Turns a codec's source arguments into a positioned stream or one whole block, and moves picture
 * records into and out of codecs. ReadCodecSource opens through OpenCodecSource, reads with
 * ReadExact and closes the stream itself, while a direct caller of OpenCodecSource must close it.
 * CopyPictureForWriting gives a picture its own buffers; the load and store functions copy only
 * the record, so both sides then point to the same ones.
 */
#include "pictures/image_codec.h"

#include <cstring>

#include "base/buf_stream.h"
#include "base/file_layer.h"
#include "base/memory.h"

BufStream* OpenCodecSource(const void* source, uint32_t offset, uint32_t length, uint32_t flags, bool direct) {
    if (!source) return nullptr;
    BufStream* stream = nullptr;
    if (flags & kCodecMemory) {
        // An offset equal to the length still opens, at the end of the block; ReadCodecSource then
        // finds no bytes and returns null.
        if (offset > length) return nullptr;
        stream = OpenMemoryStream(const_cast<void*>(source), length);
    } else {
        const auto* path = static_cast<const wchar_t*>(source);
        stream = direct ? OpenDirectFileStream(path, L"rb") : OpenBufferedFileStream(path, L"rb", 0);
    }
    if (!stream) return nullptr;
    if (offset && BufStreamSeek(stream, int32_t(offset), 0) != 0) {
        CloseBufStream(stream);
        return nullptr;
    }
    return stream;
}

uint8_t* ReadCodecSource(const void* source, uint32_t offset, uint32_t length, uint32_t flags, uint32_t limit,
                         uint32_t* size) {
    *size = 0;
    BufStream* stream = OpenCodecSource(source, offset, length, flags);
    if (!stream) return nullptr;
    uint32_t total = 0;
    if (flags & kCodecMemory) {
        total = length - offset;
    } else {
        int64_t fileSize = GetFileObjectSize(stream->file);
        total = fileSize > int64_t(offset) ? uint32_t(fileSize - offset) : 0;
    }
    uint8_t* bytes = nullptr;
    // The limit is checked before allocating, and an empty source gives null too.
    if (total && total <= limit) {
        bytes = static_cast<uint8_t*>(AllocMem(total, kMemNoZero));
        if (bytes && !ReadExact(stream, bytes, total)) {
            FreeMem(bytes);
            bytes = nullptr;
        }
    }
    CloseBufStream(stream);
    if (bytes) *size = total;
    return bytes;
}

bool ReadExact(BufStream* stream, void* buffer, uint32_t n) {
    if (n == 0) return true;
    // BufStreamRead takes a signed count, so larger sizes are refused before the cast.
    return n <= INT32_MAX && BufStreamRead(buffer, 1, int32_t(n), stream) == int32_t(n);
}

int CopyPictureForWriting(const PictureHandle* from, PictureHandle* to) {
    InitCodecPicture(to);
    to->header = from->header;
    to->stride = from->stride;
    to->bitsSize = from->bitsSize;
    to->paletteCount = from->paletteCount;
    to->transparentColour = from->transparentColour;
    to->format = from->format;
    if (!from->bits || from->bitsSize <= 0) return 0;
    to->bits = static_cast<uint8_t*>(AllocMem(uint32_t(from->bitsSize), kMemNoZero));
    if (!to->bits) return 0;
    memcpy(to->bits, from->bits, size_t(from->bitsSize));
    if (from->palette && from->paletteCount > 0) {
        to->palette = static_cast<uint8_t*>(AllocMem(uint32_t(from->paletteCount) * 4, kMemNoZero));
        if (!to->palette) {
            FreePictureData(to);
            return 0;
        }
        memcpy(to->palette, from->palette, size_t(from->paletteCount) * 4);
    } else {
        // Keeps the count in step with the missing palette.
        to->paletteCount = 0;
    }
    return 1;
}

void LoadPictureIntoCodec(ImageCodec* codec, const PictureHandle* picture) { codec->picture = *picture; }

void StorePictureFromCodec(ImageCodec* codec, PictureHandle* picture) {
    // The codec may have changed the picture's size, so these fields are refreshed from the
    // header.
    codec->picture.bitmapWidth = codec->picture.header.biWidth;
    codec->picture.bitmapHeight = codec->picture.header.biHeight;
    *picture = codec->picture;
}
