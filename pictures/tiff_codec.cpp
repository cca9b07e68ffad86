// TIFF through libtiff: bilevel pictures in as 1 bit, everything else
// through the library's RGBA reader as 24 bits; 24-bit RGB files out with
// PackBits, one row a strip. The library reads through an input/output
// layer of the program's own: a file with a base offset (a TIFF inside a
// larger file reads as if it stood alone) or a memory block.
#include <tiffio.h>

#include <cstring>

#include "base/buf_stream.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/raster_ops.h"

namespace {

struct TiffSource {
    FileObject* file;       // or null for a memory block
    const uint8_t* block;
    uint64_t size, position;
    uint32_t base;          // file offset of the TIFF's first byte
};

tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t n) {
    auto* s = static_cast<TiffSource*>(h);
    if (n <= 0) return 0;
    if (s->file) {
        int64_t got = 0;
        while (got < n) {
            int32_t step = int32_t(n - got > 0x40000000 ? 0x40000000 : n - got);
            int32_t r = FileRead(static_cast<uint8_t*>(buffer) + got, 1, step, s->file);
            if (r <= 0) break;
            got += r;
        }
        return tmsize_t(got);
    }
    uint64_t left = s->position < s->size ? s->size - s->position : 0;
    uint64_t take = uint64_t(n) < left ? uint64_t(n) : left;
    if (take) memcpy(buffer, s->block + s->position, size_t(take));
    s->position += take;
    return tmsize_t(take);
}

tmsize_t TiffWrite(thandle_t h, void* buffer, tmsize_t n) {
    auto* s = static_cast<TiffSource*>(h);
    if (!s->file || n <= 0 || n > INT32_MAX) return 0;
    return FileWrite(buffer, 1, int32_t(n), s->file);
}

toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
    auto* s = static_cast<TiffSource*>(h);
    if (s->file) {
        int64_t target = int64_t(offset);
        if (whence == SEEK_SET) target += s->base;
        else if (whence == SEEK_CUR) target += FileTell(s->file);
        else target += GetFileObjectSize(s->file);
        if (target < 0 || target > INT32_MAX) return toff_t(-1);
        if (FileSeek(s->file, int32_t(target), 0) != 0) return toff_t(-1);
        return toff_t(target - s->base);
    }
    uint64_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? s->position + offset : s->size + offset;
    s->position = target;
    return target;
}

int TiffClose(thandle_t) { return 0; }

toff_t TiffSize(thandle_t h) {
    auto* s = static_cast<TiffSource*>(h);
    if (s->file) {
        int64_t size = GetFileObjectSize(s->file);
        return size > s->base ? toff_t(size - s->base) : 0;
    }
    return s->size;
}

int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

TIFF* OpenTiff(TiffSource* s, const char* mode) {
    // The library's complaints go nowhere: codecs report nothing.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return TIFFClientOpen("picture", mode, s, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap, TiffUnmap);
}

int DecodeTiff(TIFF* tif, PictureHandle* p, uint32_t flags) {
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, photometric = 0, planar = 1, samples = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = 0xFFFF;
    const bool bilevel = bits == 1 && samples == 1 && planar == 1 && (photometric == 0 || photometric == 1);
    if (!SetPictureLayout(p, width, height, bilevel ? 1 : 24)) return 0;
    p->paletteCount = bilevel ? 2 : 0;
    if (flags & kCodecHeaderOnly) return 1;
    // Every strip or tile lies inside the data before anything is made
    // for the picture: a header declaring rows it has no bytes for is refused.
    const uint64_t dataSize = TIFFGetSizeProc(tif)(TIFFClientdata(tif));
    const uint32_t striles = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (striles == 0) return 0;
    for (uint32_t i = 0; i < striles; ++i) {
        int error = 0;
        const uint64_t at = TIFFGetStrileOffsetWithErr(tif, i, &error);
        const uint64_t bytes = TIFFGetStrileByteCountWithErr(tif, i, &error);
        if (error || at > dataSize || bytes > dataSize - at) return 0;
    }
    if (!AllocatePictureBits(p)) return 0;
    if (bilevel) {
        const uint8_t black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 0};
        memcpy(p->palette, photometric == 1 ? black : white, 4);
        memcpy(p->palette + 4, photometric == 1 ? white : black, 4);
        const tmsize_t lineSize = TIFFScanlineSize(tif);
        const uint32_t rowBytes = (width + 7) / 8;
        if (lineSize <= 0) return 0;
        const uint64_t bufferSize = uint64_t(lineSize) > rowBytes ? uint64_t(lineSize) : rowBytes;
        auto* line = static_cast<uint8_t*>(AllocMem(uint32_t(bufferSize)));
        if (!line) return 0;
        // A row that can't be read ends the picture; the rows left stay at entry 0.
        for (uint32_t i = 0; i < height; ++i) {
            if (TIFFReadScanline(tif, line, i, 0) < 0) break;
            memcpy(p->bits + size_t(height - 1 - i) * p->stride, line, rowBytes);
        }
        FreeMem(line);
        return 1;
    }
    // The library's RGBA reader fills bands of rows, so that no raster of
    // the whole picture is ever made; it stops at the first error. Tiles
    // of YCbCr samples (old-style JPEG keeps them so) it puts together
    // wrongly from a row inside a tile, reading past its buffer: those
    // pictures are read in one band.
    char message[1024] = {};
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 0, message)) return 0;
    image.req_orientation = ORIENTATION_TOPLEFT;
    const uint32_t band = TIFFIsTiled(tif) && photometric == PHOTOMETRIC_YCBCR ? height : 64;
    const uint64_t rasterBytes = uint64_t(width) * band * 4 + 4;
    auto* raster = rasterBytes <= 0xFFFFFFFFu ? static_cast<uint32_t*>(AllocMem(uint32_t(rasterBytes), kMemNoZero)) : nullptr;
    int ok = raster != nullptr;
    for (uint32_t top = 0; ok && top < height; top += band) {
        const uint32_t rows = height - top < band ? height - top : band;
        image.row_offset = int(top);
        image.col_offset = 0;
        ok = TIFFRGBAImageGet(&image, raster, width, rows);
        for (uint32_t k = 0; ok && k < rows; ++k) {
            const uint32_t* in = raster + size_t(k) * width;
            uint8_t* out = p->bits + size_t(height - 1 - (top + k)) * p->stride;
            for (uint32_t x = 0; x < width; ++x, out += 3) {
                out[0] = uint8_t(in[x] >> 16);  // blue, green, red
                out[1] = uint8_t(in[x] >> 8);
                out[2] = uint8_t(in[x]);
            }
        }
    }
    TIFFRGBAImageEnd(&image);
    FreeMem(raster);
    return ok ? 1 : 0;
}

}  // namespace

int TiffCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    if (!source) return 0;
    TiffSource s = {};
    if (flags & kCodecMemory) {
        if (offset > length) return 0;
        s.block = static_cast<const uint8_t*>(source) + offset;
        s.size = length - offset;
    } else {
        s.file = FileOpen(static_cast<const wchar_t*>(source), L"rb");
        if (!s.file) return 0;
        s.base = offset;
        if (FileSeek(s.file, int32_t(offset), 0) != 0) {
            FileClose(s.file);
            return 0;
        }
    }
    TIFF* tif = OpenTiff(&s, (flags & kCodecMemory) ? "rm" : "r");
    int result = tif ? DecodeTiff(tif, &picture, flags) : 0;
    if (tif) TIFFClose(tif);
    if (s.file) FileClose(s.file);
    if (!result) {
        ReleaseCodecPicture(&picture);
        return 0;
    }
    picture.format = kPictureTiff;
    return 1;
}

int TiffCodec::Write(const void* target, uint32_t length, uint32_t) {
    if (!target || !picture.bits) return 0;
    PictureHandle copy;
    PictureHandle* p = &picture;
    const bool converted = picture.header.biBitCount != 24;
    if (converted) {
        if (!CopyPictureForWriting(&picture, &copy) || !ConvertPictureTo24Bit(&copy, 0)) {
            FreePictureData(&copy);
            return 0;
        }
        p = &copy;
    }
    TiffSource s = {};
    s.file = FileOpen(static_cast<const wchar_t*>(target), length ? L"r+b" : L"wb");
    s.base = length;
    TIFF* tif = nullptr;
    if (s.file && FileSeek(s.file, int32_t(length), 0) == 0) tif = OpenTiff(&s, "w");
    if (!tif) {
        if (s.file) FileClose(s.file);
        if (converted) FreePictureData(&copy);
        return 0;
    }
    FlipPictureVertically(p);
    SwapRedAndBlue(p);
    const uint32_t width = uint32_t(p->header.biWidth), height = uint32_t(p->header.biHeight);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    // The picture's own resolution, in dots per inch.
    const float xDpi = float(p->header.biXPelsPerMeter > 0 ? p->header.biXPelsPerMeter : 2953) * 0.0254f;
    const float yDpi = float(p->header.biYPelsPerMeter > 0 ? p->header.biYPelsPerMeter : 2953) * 0.0254f;
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, xDpi);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, yDpi);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 1));
    int ok = 1;
    for (uint32_t i = 0; i < height && ok; ++i) ok = TIFFWriteScanline(tif, p->bits + size_t(i) * p->stride, i, 0) >= 0;
    TIFFClose(tif);
    FileClose(s.file);
    FlipPictureVertically(p);
    SwapRedAndBlue(p);
    if (converted) FreePictureData(&copy);
    return ok;
}
