// PCX (1 to 24 bits in, 24 bits out) and Truevision TGA (uncompressed and
// run-length, colour-mapped, true-colour and grey in; 24 bits out).
#include <cstring>

#include "base/buf_stream.h"
#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "pictures/image_codec.h"
#include "pictures/raster_ops.h"

namespace {

// Stores a colour in the palette's order of blue, green, red and zero: 0x112233 becomes 0x33,
// 0x22, 0x11, 0.
void StoreRgb(uint8_t* entry, uint32_t rgb) {  // rgb: red in bits 16-23
    entry[0] = uint8_t(rgb);
    entry[1] = uint8_t(rgb >> 8);
    entry[2] = uint8_t(rgb >> 16);
    entry[3] = 0;
}

// Used for 4-bit pictures whose version, 1 or 3, means that the header's palette is not to be
// read.
const uint32_t kPcxStandard16[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                     0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                     0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

struct PcxHeader {
    uint8_t manufacturer, version, encoding, bitsPerPixel;
    uint16_t xMin, yMin, xMax, yMax;
    uint8_t palette[48];
    uint8_t planes;
    uint16_t bytesPerLine;
};

// Takes the fields one at a time in file order, so the struct's padding does not matter. The
// resolution words and the reserved byte are read only to keep the later fields in place: planes
// at byte 65 and bytesPerLine at 66.
bool ParsePcxHeader(const uint8_t* b, PcxHeader* h) {
    MemoryReader r(b, 128);
    uint16_t resolution;
    uint8_t reserved;
    return r.ReadU8(&h->manufacturer) && r.ReadU8(&h->version) && r.ReadU8(&h->encoding) &&
           r.ReadU8(&h->bitsPerPixel) && r.ReadU16(&h->xMin) && r.ReadU16(&h->yMin) && r.ReadU16(&h->xMax) &&
           r.ReadU16(&h->yMax) && r.ReadU16(&resolution) && r.ReadU16(&resolution) && r.Read(h->palette, 48) &&
           r.ReadU8(&reserved) && r.ReadU8(&h->planes) && r.ReadU16(&h->bytesPerLine);
}

// Unpacks one line at a time across all its planes, stores it bottom-up, and sets the palette
// last, because an 8-bit table comes after the pixels. `length` serves only to find that table
// from the end of the source.
int ReadPcx(PictureHandle* p, BufStream* s, uint32_t length, uint32_t flags) {
    uint8_t head[128];
    PcxHeader h;
    if (!ReadExact(s, head, 128) || !ParsePcxHeader(head, &h)) return 0;
    if (h.bitsPerPixel >= 25 || h.encoding >= 2 || h.planes >= 5 || h.manufacturer != 10 || h.version >= 6 ||
        h.yMax < h.yMin || h.xMax < h.xMin || h.yMax - h.yMin >= 16001 || h.xMax - h.xMin >= 16001)
        return 0;
    const int bitCount = h.bitsPerPixel * h.planes;
    // Depth is bits per plane times planes, so four planes of 1 bit and one plane of 4 bits both
    // make a 4-bit picture; they are told apart again when the rows are stored.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return 0;
    const int32_t width = h.xMax - h.xMin + 1, height = h.yMax - h.yMin + 1;
    if (!SetPictureLayout(p, width, height, bitCount)) return 0;
    p->paletteCount = bitCount <= 8 ? 1 << bitCount : 0;
    if (flags & kCodecHeaderOnly) return 1;
    // One line of all planes together. Runs are decoded against this total, so a run may go from
    // one plane into the next.
    const uint32_t L = uint32_t(h.bytesPerLine) * h.planes;
    // Each plane's line must hold the row's pixels.
    if (L == 0 || uint64_t(h.bytesPerLine) * 8 < uint64_t(width) * h.bitsPerPixel) return 0;
    if (!AllocatePictureBits(p)) return 0;
    // Rows that are copied whole keep 0xFF in any padding the file's line does not cover; the
    // other two cases clear their row first.
    memset(p->bits, 0xFF, size_t(p->bitsSize));
    auto* line = static_cast<uint8_t*>(AllocMem(L));
    if (!line) return 0;
    int ok = 1;
    for (int32_t k = 1; k <= height && ok; ++k) {
        if (h.encoding == 1) {
            uint32_t n = 0;
            while (n < L) {
                uint8_t b;
                if (!ReadExact(s, &b, 1)) {
                    ok = 0;
                    break;
                }
                // Values below 0xC0 stand for themselves; from 0xC0 up the low six bits are a
                // count for the byte that follows, so 0xC5, 0x20 gives five bytes of 0x20. A count
                // of 0 uses up both bytes and writes nothing.
                if (b < 0xC0) {
                    line[n++] = b;
                    continue;
                }
                uint32_t count = b & 0x3F;
                uint8_t v;
                if (!ReadExact(s, &v, 1)) {
                    ok = 0;
                    break;
                }
                // A run never carries over into the next line; what does not fit is dropped.
                if (count > L - n) count = L - n;
                memset(line + n, v, count);
                n += count;
            }
        } else if (!ReadExact(s, line, L)) {
            ok = 0;
        }
        // One incomplete line refuses the whole picture. Leaving by break still reaches the
        // FreeMem below.
        if (!ok) break;
        // The file's first line, k = 1, goes to the last row in memory, so no flip is needed
        // afterwards.
        uint8_t* row = p->bits + size_t(height - k) * p->stride;
        if (bitCount == 4 && h.planes == 4) {
            // The pixels are merged in with |=, two to a byte, so the row must start at zero.
            memset(row, 0, p->stride);
            const uint32_t plane = L / 4;
            for (int32_t x = 0; x < width; ++x) {
                int v = 0;
                // Plane r supplies bit r of the index. An even x goes to the high half of the byte
                // and an odd x to the low half.
                for (int r = 0; r < 4; ++r)
                    if (line[r * plane + uint32_t(x) / 8] & (0x80 >> (x % 8))) v |= 1 << r;
                row[x / 2] |= uint8_t((x & 1) ? v : v << 4);
            }
        } else if (bitCount == 24) {
            memset(row, 0, p->stride);
            for (int32_t x = 0; x < width; ++x) {
                row[3 * x + 2] = line[x];
                row[3 * x + 1] = line[h.bytesPerLine + x];
                row[3 * x] = line[2 * h.bytesPerLine + x];
            }
        } else {
            memcpy(row, line, L < p->stride ? L : p->stride);
        }
    }
    FreeMem(line);
    if (!ok) return 0;
    if (bitCount <= 8) {
        if (h.version == 1 || h.version == 3) {
            if (bitCount == 1) {
                StoreRgb(p->palette, 0);
                StoreRgb(p->palette + 4, 0xFFFFFF);
            } else if (bitCount == 4) {
                for (int i = 0; i < 16; ++i) StoreRgb(p->palette + 4 * i, kPcxStandard16[i]);
            } else {
                // The fixed table: red from the middle counter, blue from the outer and inner ones.
                for (int a = 0; a < 6; ++a)
                    for (int b = 0; b < 6; ++b)
                        for (int c = 0; c < 6; ++c)
                            StoreRgb(p->palette + 4 * (36 * a + 6 * b + c), uint32_t(51 * b) << 16 | uint32_t((51 * a) | (51 * c)));
            }
        } else if (bitCount <= 4) {
            // The 48 palette bytes are red, green, blue triples, exactly enough for the 16 entries
            // of a 4-bit picture.
            for (int i = 0; i < p->paletteCount; ++i)
                StoreRgb(p->palette + 4 * i, uint32_t(h.palette[3 * i]) << 16 | uint32_t(h.palette[3 * i + 1]) << 8 | h.palette[3 * i + 2]);
        } else {
            uint8_t marker = 0;
            // The table should follow the pixels behind a byte of 12. If it does not, the last 768
            // bytes of the source are taken instead, and a source shorter than that is read from
            // where it stands.
            if (!ReadExact(s, &marker, 1) || marker != 12) {
                if (length >= 768) BufStreamSeek(s, int32_t(length - 768), 0);
            }
            // Zeroed first, so entries missing from a short table come out black.
            uint8_t table[768] = {};
            BufStreamRead(table, 1, 768, s);
            for (int i = 0; i < 256; ++i)
                StoreRgb(p->palette + 4 * i, uint32_t(table[3 * i]) << 16 | uint32_t(table[3 * i + 1]) << 8 | table[3 * i + 2]);
        }
    }
    p->format = kPicturePcx;
    return 1;
}

// One plane's bytes, run-length encoded.
void EncodePcxPlane(const uint8_t* in, uint32_t n, uint8_t* out, uint32_t* used) {
    // The output can reach twice the input, when each byte needs a count of its own, and the
    // caller's buffer must allow for that.
    uint32_t o = 0;
    for (uint32_t i = 0; i < n;) {
        uint32_t run = 1;
        while (i + run < n && run < 63 && in[i + run] == in[i]) ++run;
        // A single byte of 0xC0 or more would read back as a count, so it is written as a run of
        // one: 0xC5 becomes 0xC1, 0xC5. Runs stop at 63, the most six bits hold, so 100 equal
        // bytes v become 0xFF, v, 0xE5, v.
        if (run > 1 || in[i] >= 0xC0) {
            out[o++] = uint8_t(0xC0 | run);
            out[o++] = in[i];
        } else {
            out[o++] = in[i];
        }
        i += run;
    }
    *used = o;
}

// The header fields the reader needs; the image origin in bytes 8 to 11 is left out.
struct TgaHeader {
    uint8_t idLength, mapType, imageType;
    uint16_t mapFirst, mapLength;
    uint8_t mapEntrySize;
    uint16_t width, height;
    uint8_t depth, descriptor;
};

// Reads the pixels with no gaps between rows, then spreads them to the stride, and mirrors or
// flips as the descriptor asks. `offset` is needed because the seek past the header counts from
// the start of the source.
int ReadTga(PictureHandle* p, BufStream* s, uint32_t offset, uint32_t flags) {
    uint8_t b[18];
    if (!ReadExact(s, b, 18)) return 0;
    TgaHeader h = {b[0], b[1], b[2], LoadU16(b + 3), LoadU16(b + 5), b[7], LoadU16(b + 12), LoadU16(b + 14), b[16], b[17]};
    if (h.mapType >= 2 || h.imageType >= 12 || h.mapEntrySize > 32 || h.depth < 1 || h.depth > 32 || h.width < 1 ||
        h.width > 16000 || h.height < 1 || h.height > 16000)
        return 0;
    // Only whole-byte pixels are stored the way the picture holds them.
    if (h.depth != 8 && h.depth != 16 && h.depth != 24 && h.depth != 32) return 0;
    // Only 8-bit pixels are looked up in a colour map. A map that comes with a deeper picture is
    // skipped further down.
    const bool mapped = h.depth == 8 && h.mapType == 1;
    // A first index past the map's length leaves no entries: refused.
    if (mapped && h.mapFirst >= h.mapLength) return 0;
    if (!SetPictureLayout(p, h.width, h.height, h.depth)) return 0;
    p->paletteCount = mapped ? h.mapLength - h.mapFirst : 0;
    if (flags & kCodecHeaderOnly) return 1;
    if (!AllocatePictureBits(p)) return 0;
    if (h.depth == 8 && !mapped) {
        // Grey pictures read through a ramp.
        FreeMem(p->palette);
        // The layout was set up with no palette for this case, so one of 256 entries of 4 bytes is
        // made here.
        p->paletteCount = 256;
        p->palette = static_cast<uint8_t*>(AllocMem(1024));
        if (!p->palette) return 0;
        for (int i = 0; i < 256; ++i) p->palette[4 * i] = p->palette[4 * i + 1] = p->palette[4 * i + 2] = uint8_t(i);
    }
    BufStreamSeek(s, int32_t(offset + 18 + h.idLength), 0);
    // Rounded up to whole bytes, so a 15-bit entry takes 2. The 32-bit limit checked above keeps
    // it within the 4 bytes of `e`.
    const uint32_t entryBytes = (h.mapEntrySize + 7u) / 8;
    if (h.mapType == 1) {
        if (mapped) {
            BufStreamSeek(s, int32_t(h.mapFirst * entryBytes), 1);
            for (int i = 0; i < p->paletteCount; ++i) {
                uint8_t e[4] = {};
                if (!ReadExact(s, e, entryBytes)) break;
                uint8_t* out = p->palette + 4 * i;
                if (h.mapEntrySize == 15 || h.mapEntrySize == 16) {
                    const uint16_t v = LoadU16(e);
                    // Widens five bits to eight while keeping both ends exact: 0 stays 0, 1
                    // becomes 15 and 31 becomes 255.
                    auto five = [](uint32_t c) { return uint8_t(c ? c * 8 + 7 : 0); };
                    // Blue is in the low five bits, then green, then red; bit 15 is ignored.
                    out[0] = five(v & 31), out[1] = five((v >> 5) & 31), out[2] = five((v >> 10) & 31);
                } else if (h.mapEntrySize == 24 || h.mapEntrySize == 32) {
                    out[0] = e[0], out[1] = e[1], out[2] = e[2];
                }
            }
        } else {
            // The pixels do not use this map, but its bytes lie before them: 256 entries of 24
            // bits are 768 bytes to pass.
            BufStreamSeek(s, int32_t(uint32_t(h.mapLength) * entryBytes + uint32_t(h.mapFirst) * 0), 1);
        }
    }
    const uint32_t pixelBytes = h.depth / 8u;
    const uint32_t tight = uint32_t(h.width) * pixelBytes;
    const uint64_t total = uint64_t(tight) * h.height;
    if (h.imageType == 1 || h.imageType == 2 || h.imageType == 3) {
        BufStreamRead(p->bits, 1, int32_t(total), s);  // a short file leaves the rest black
    } else if (h.imageType == 9 || h.imageType == 10 || h.imageType == 11) {
        uint64_t done = 0;
        while (done < total) {
            uint8_t header;
            if (!ReadExact(s, &header, 1)) return 0;
            // The low seven bits hold the count less one: 0x83 with 3-byte pixels means 4 pixels,
            // or 12 bytes.
            uint64_t n = uint64_t((header & 0x7F) + 1) * pixelBytes;
            // `done` runs over the whole picture, so a packet may cross from row to row; only one
            // that passes the end of the picture is cut.
            if (n > total - done) n = total - done;
            if (header & 0x80) {
                uint8_t px[4];
                if (!ReadExact(s, px, pixelBytes)) return 0;
                // The packet's one pixel is repeated byte by byte, with i % pixelBytes going round
                // its channels.
                for (uint64_t i = 0; i < n; ++i) p->bits[done + i] = px[i % pixelBytes];
            } else if (!ReadExact(s, p->bits + done, uint32_t(n))) {
                return 0;
            }
            done += n;
        }
    }
    // This has to come before the mirror and the flip, which need the rows at their final stride.
    if (p->stride != tight) ExpandRowsToStride(p, tight, p->stride);
    if (h.descriptor & 0x10) MirrorPictureHorizontally(p);
    // TGA rows normally start at the bottom, as the picture's do, so only a file marked as
    // starting at the top is turned over.
    if (h.descriptor & 0x20) FlipPictureVertically(p);
    p->format = kPictureTga;
    return 1;
}

}  // namespace

// For a file the length passed in is replaced by the file's real size, since ReadPcx looks for the
// palette 768 bytes before the end. An unknown or empty size becomes 0, which turns that seek off.
int PcxCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    BufStream* s = OpenCodecSource(source, offset, length, flags);
    if (!s) return 0;
    if (!(flags & kCodecMemory)) {
        int32_t size = GetFileObjectSize(s->file);
        length = size > 0 ? uint32_t(size) : 0;
    }
    int result = ReadPcx(&picture, s, length, flags);
    CloseBufStream(s);
    // ReadPcx returns without freeing the bits or palette it allocated, so they are released here.
    if (!result) ReleaseCodecPicture(&picture);
    return result;
}

int PcxCodec::Write(const void* target, uint32_t, uint32_t) {
    PictureHandle* p = &picture;
    if (!target || !p->bits) return 0;
    uint8_t head[128] = {};
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    // Lines are rounded up to an even number of bytes: a width of 5 is stored as 6.
    const uint16_t bytesPerLine = uint16_t((w + 1) & ~1);
    head[0] = 10, head[1] = 5, head[2] = 1;
    // The header holds the last column and row, not the size, so one is taken off; the first ones
    // stay 0.
    StoreU16(head + 8, uint16_t(w - 1));
    StoreU16(head + 10, uint16_t(h - 1));
    const bool full = p->header.biBitCount == 24;
    if (full) {
        head[3] = 8, head[65] = 3;
        StoreU16(head + 66, bytesPerLine);
        StoreU16(head + 68, 1);
    }
    BufStream* s = OpenDirectFileStream(static_cast<const wchar_t*>(target), L"wb");
    if (!s) return 0;
    bool ok = BufStreamWrite(head, 1, 128, s) == 128;
    if (full && ok) {
        auto* line = static_cast<uint8_t*>(AllocMem(3u * bytesPerLine));
        // Twice the plane's length is the worst case EncodePcxPlane can produce.
        auto* encoded = static_cast<uint8_t*>(AllocMem(2u * bytesPerLine));
        ok = line && encoded;
        for (int32_t y = h - 1; ok && y >= 0; --y) {  // top row first
            // Clears the padding byte of an odd width, which the loop below does not write.
            memset(line, 0, 3u * bytesPerLine);
            const uint8_t* row = p->bits + size_t(y) * p->stride;
            for (int32_t x = 0; x < w; ++x) {
                line[x] = row[3 * x + 2];
                line[bytesPerLine + x] = row[3 * x + 1];
                line[2 * bytesPerLine + x] = row[3 * x];
            }
            for (int plane = 0; plane < 3 && ok; ++plane) {
                uint32_t used = 0;
                // Each plane is encoded by itself, so no run crosses from one colour into the
                // next.
                EncodePcxPlane(line + plane * bytesPerLine, bytesPerLine, encoded, &used);
                ok = BufStreamWrite(encoded, 1, int32_t(used), s) == int32_t(used);
            }
        }
        FreeMem(line);
        FreeMem(encoded);
    }
    CloseBufStream(s);
    return ok ? 1 : 0;
}

int TgaCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    BufStream* s = OpenCodecSource(source, offset, length, flags);
    if (!s) return 0;
    int result = ReadTga(&picture, s, offset, flags);
    CloseBufStream(s);
    if (!result) ReleaseCodecPicture(&picture);
    return result;
}

// Writes uncompressed 24-bit pixels in the order they are held, blue first and bottom row first.
// The descriptor byte stays 0, which describes just that, so ReadTga needs no flip to read them
// back.
int TgaCodec::Write(const void* target, uint32_t, uint32_t) {
    const PictureHandle* p = &picture;
    if (!target || !p->bits || p->header.biBitCount != 24) return 0;
    uint8_t head[18] = {};
    head[2] = 2;
    StoreU16(head + 12, uint16_t(p->header.biWidth));
    StoreU16(head + 14, uint16_t(p->header.biHeight));
    head[16] = 24;
    BufStream* s = OpenDirectFileStream(static_cast<const wchar_t*>(target), L"wb");
    if (!s) return 0;
    bool ok = BufStreamWrite(head, 1, 18, s) == 18;
    // TGA rows have no padding, so only the pixel bytes of each row are written and the rest of
    // the stride is left out.
    const int32_t rowBytes = p->header.biWidth * 3;
    for (int32_t y = 0; ok && y < p->header.biHeight; ++y)
        ok = BufStreamWrite(p->bits + size_t(y) * p->stride, 1, rowBytes, s) == rowBytes;
    // One byte after the last row. ReadTga takes just width x height pixels and never gets to it.
    const uint8_t end = 0xEF;
    ok = ok && BufStreamWrite(&end, 1, 1, s) == 1;
    CloseBufStream(s);
    return ok ? 1 : 0;
}
