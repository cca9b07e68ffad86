#include "pictures/picture_load_save.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/metafile_codec.h"
#include "pictures/picture_packing.h"
#include "pictures/quantise.h"
#include "pictures/raster_ops.h"
#include "services/application_record.h"

namespace {

// The chain of readers, in the order they are tried.
enum ChainReader { kJpeg, kPng, kTiff, kBmp, kMetafile, kGif, kPcx, kPhotoCd, kTga, kMisc, kChainEnd };

int FirstReaderFor(int32_t format) {
    switch (format) {
    case kPicturePng: return kPng;
    case kPictureTiff: return kTiff;
    case kPictureBmp: return kBmp;
    case kPictureMetafile: return kMetafile;
    case kPictureGif: return kGif;
    case kPicturePcx: return kPcx;
    case kPicturePhotoCd: return kPhotoCd;
    case kPictureTga: return kTga;
    default: return kJpeg;
    }
}

template <typename Codec>
bool TryRead(Codec& codec, const void* source, uint32_t offset, uint32_t length, uint32_t flags, PictureHandle* out) {
    if (!codec.Read(source, offset, length, flags)) {
        ReleaseCodecPicture(&codec.picture);
        return false;
    }
    *out = codec.picture;  // the buffers move with the copy
    return true;
}

bool ReadWith(int reader, const void* source, uint32_t offset, uint32_t length, uint32_t flags, PictureHandle* out) {
    switch (reader) {
    case kJpeg: { JpegCodec c; return TryRead(c, source, offset, length, flags, out); }
    case kPng: { PngCodec c; return TryRead(c, source, offset, length, flags, out); }
    case kTiff: { TiffCodec c; return TryRead(c, source, offset, length, flags, out); }
    case kBmp: { BmpCodec c; return TryRead(c, source, offset, length, flags, out); }
    case kMetafile: { MetafileCodec c(GetMetafileMaxPixels()); return TryRead(c, source, offset, length, flags, out); }
    case kGif: { GifCodec c; return TryRead(c, source, offset, length, flags, out); }
    case kPcx: { PcxCodec c; return TryRead(c, source, offset, length, flags, out); }
    case kPhotoCd: { PhotoCdCodec c; return TryRead(c, source, offset, length, flags, out); }
    case kTga: { TgaCodec c; return TryRead(c, source, offset, length, flags, out); }
    default: { MiscRasterCodec c; return TryRead(c, source, offset, length, flags, out); }
    }
}

template <typename Codec>
int WriteWith(PictureHandle* picture, const void* target, uint32_t length, uint32_t flags) {
    Codec codec;
    LoadPictureIntoCodec(&codec, picture);  // lent: the codec frees nothing
    return codec.Write(target, length, flags);
}

int32_t WriterForExtension(const wchar_t* extension) {
    struct Name {
        const wchar_t* extension;
        int32_t format;
    };
    static const Name kNames[] = {{L"bmp", kPictureBmp}, {L"jpg", kPictureJpeg}, {L"tif", kPictureTiff},
                                  {L"pcx", kPicturePcx}, {L"gif", kPictureGif},  {L"tga", kPictureTga},
                                  {L"png", kPicturePng}, {L"wmf", kPictureMetafile}};
    if (!extension) return 0;
    for (const Name& n : kNames)
        if (_wcsicmp(extension, n.extension) == 0) return n.format;
    return 0;
}

int WriteByFormat(int32_t format, PictureHandle* p, const void* target, uint32_t length, uint32_t flags) {
    switch (format) {
    case kPictureBmp: return WriteWith<BmpCodec>(p, target, length, flags);
    case kPictureGif: return WriteWith<GifCodec>(p, target, length, flags);
    case kPictureJpeg: return WriteWith<JpegCodec>(p, target, length, flags);
    case kPicturePcx: return WriteWith<PcxCodec>(p, target, length, flags);
    case kPicturePng: return WriteWith<PngCodec>(p, target, length, flags);
    case kPictureTga: return WriteWith<TgaCodec>(p, target, length, flags);
    case kPictureTiff: return WriteWith<TiffCodec>(p, target, length, flags);
    case kPictureMetafile: return WriteWith<MetafileCodec>(p, target, length, flags);
    default: return 0;
    }
}

// A picture read from memory keeps the bytes it came in as its packed form
// when they are compact: packing its pixels as a PNG again cost several
// times its reading (a Word file of photographs read at a fifth of the
// speed of the others), and the file gives the same pixels back when the
// picture is drawn. A JPEG always does; a PNG, TIFF, BMP or GIF when its
// bytes are at most half its pixels (a compressed TIFF) and it was read
// as a plain load reads it again when drawn. Bytes as big as the pixels
// (an uncompressed bitmap), or of a kind the signature does not tell, are
// packed as a PNG instead.
bool KeepsItsBytes(const PictureHandle* p, const uint8_t* bytes, uint32_t length, uint32_t flags) {
    // Only bytes whose signature says they are the picture's own format.
    if (PictureStreamFormat(bytes, length) != p->format) return false;
    if (p->format == kPictureJpeg) return true;
    return !(flags & ~(kCodecMemory | kLoadAnyFormat)) && uint64_t(length) * 2 <= uint64_t(uint32_t(p->bitsSize));
}

void KeepBytesAsPacked(PictureHandle* p, const uint8_t* bytes, uint32_t length, uint32_t flags) {
    if (!p->bits || p->palette || p->packedData || p->header.biBitCount != 24 || PicturePackingSuspended() ||
        !KeepsItsBytes(p, bytes, length, flags))
        return;
    void* kept = AllocMem(length, kMemNoZero);
    if (!kept) return;  // packed as a PNG instead
    memcpy(kept, bytes, length);
    p->packedData = kept;
    FreeMem(p->bits);
    p->bits = nullptr;
    p->packing = p->format;
}

// A 24-bit JPEG read from memory keeps its bytes as its packed form
// anyway: its header is read and the pixels are decoded first when the
// picture is drawn, rather than decoded whole here and thrown away (a
// photograph's pixels are tens of megabytes). Not while packing is
// suspended: the drawing's own read of the bytes comes that way.
PictureHandle* ReadJpegHeaderOnly(const void* source, uint32_t offset, uint32_t length, int32_t format, uint32_t flags) {
    if (!(flags & kCodecMemory) || (flags & (kCodecHeaderOnly | kLoadKeepDepth)) || PicturePackingSuspended() ||
        FirstReaderFor(format) != kJpeg)
        return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(source) + offset;
    if (PictureStreamFormat(bytes, length) != kPictureJpeg) return nullptr;
    PictureHandle read;
    if (!ReadWith(kJpeg, source, offset, length, flags | kCodecHeaderOnly, &read)) return nullptr;
    void* kept = read.header.biBitCount == 24 && !read.palette ? AllocMem(length, kMemNoZero) : nullptr;
    auto* picture = kept ? static_cast<PictureHandle*>(AllocMem(sizeof(PictureHandle))) : nullptr;
    if (!picture) {
        FreeMem(kept);
        FreePictureData(&read);
        return nullptr;  // read whole instead
    }
    memcpy(kept, bytes, length);
    *picture = read;
    picture->packedData = kept;
    picture->packing = kPictureJpeg;
    return picture;
}

}  // namespace

PictureHandle* LoadPictureByType(const void* source, uint32_t offset, uint32_t length, int32_t format, uint32_t flags) {
    if (!source) return nullptr;
    if (!(flags & kCodecMemory) && !*static_cast<const wchar_t*>(source)) return nullptr;
    if (PictureHandle* undecoded = ReadJpegHeaderOnly(source, offset, length, format, flags)) return undecoded;
    PictureHandle read;
    bool found = false;
    for (int reader = FirstReaderFor(format); reader < kChainEnd && !found; ++reader)
        found = ReadWith(reader, source, offset, length, flags, &read);
    if (!found) return nullptr;
    if (read.header.biBitCount != 24 && !read.palette && read.bits && !(flags & (kCodecHeaderOnly | kLoadKeepDepth)) &&
        !ConvertPictureTo24Bit(&read, 1)) {
        FreePictureData(&read);
        return nullptr;
    }
    auto* picture = static_cast<PictureHandle*>(AllocMem(sizeof(PictureHandle)));
    if (!picture) {
        FreePictureData(&read);
        return nullptr;
    }
    *picture = read;
    if (!(flags & kCodecHeaderOnly)) {
        if (flags & kCodecMemory) KeepBytesAsPacked(picture, static_cast<const uint8_t*>(source) + offset, length, flags);
        SetPicturePacking(kPicturePng, picture);
    }
    return picture;
}

PictureHandle* LoadPictureAnyFormat(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    return LoadPictureByType(source, offset, length, -1, flags | kLoadAnyFormat);
}

PictureHandle* LoadPictureFromSource(const wchar_t* path) { return LoadPictureAnyFormat(path, 0, 0, 0); }

PictureHandle* LoadPictureFromMemory(const void* bytes, uint32_t length) {
    return LoadPictureAnyFormat(bytes, 0, length, kCodecMemory);
}

int SavePicture(const void* target, const wchar_t* extension, PictureHandle* picture, uint32_t flags, uint32_t length,
                int32_t format) {
    if (!(flags & kCodecMemory) && (!target || !*static_cast<const wchar_t*>(target))) return 0;
    switch (format) {
    case kPictureBmp: case kPictureGif: case kPictureJpeg: case kPicturePhotoCd: case kPicturePcx:
    case kPicturePng: case kPictureTga: case kPictureTiff: case kPictureMetafile: break;
    default: format = WriterForExtension(extension);
    }
    if (!format || format == kPicturePhotoCd || !picture) return 0;
    const int bpp = picture->header.biBitCount;
    const bool widen = format == kPicturePng && bpp > 8 && bpp < 24;
    const bool reduce = format == kPictureGif && bpp > 8;
    if (!widen && !reduce) {
        SetPicturePacking(0, picture);
        const int written = picture->bits || picture->format == kPictureMetafile
                                ? WriteByFormat(format, picture, target, length, flags)
                                : 0;
        SetPicturePacking(kPicturePng, picture);
        return written;
    }
    // Depths the writer doesn't take are written from a converted copy.
    PictureHandle copy;
    int result = 0;
    SetPicturePacking(0, picture);
    const int copied = CopyPictureForWriting(picture, &copy);
    SetPicturePacking(kPicturePng, picture);
    if (copied &&
        (widen ? ConvertPictureTo24Bit(&copy, 0) : QuantisePicture(&copy, 256, kQuantiseFloydSteinberg)))
        result = WriteByFormat(format, &copy, target, length, flags);
    FreePictureData(&copy);
    return result;
}

int GetPictureTransparentColour(const PictureHandle* picture, uint32_t* colour) {
    if (!picture) return 0;
    if (picture->format == kPictureMetafile) {
        *colour = 0x1000000;
        return 1;
    }
    if (picture->transparentColour == -1) return 0;
    *colour = uint32_t(picture->transparentColour);
    return 1;
}
