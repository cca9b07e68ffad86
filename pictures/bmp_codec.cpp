// Windows bitmap files: uncompressed, RLE8, RLE4 and bit-field pictures of
// 1 to 32 bits in; uncompressed files out.
#include <algorithm>
#include <cstring>

#include "base/buf_stream.h"
#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "pictures/image_codec.h"

namespace {

bool ParseBmpFileHeaders(const uint8_t* bytes, BmpFileHeaders* h) {
    MemoryReader r(bytes, 54);
    uint16_t reserved;
    return r.ReadU16(&h->type) && r.ReadU32(&h->fileSize) && r.ReadU16(&reserved) && r.ReadU16(&reserved) &&
           r.ReadU32(&h->bitsOffset) && r.ReadU32(&h->headerSize) && r.ReadI32(&h->width) && r.ReadI32(&h->height) &&
           r.ReadU16(&h->planes) && r.ReadU16(&h->bitCount) && r.ReadU32(&h->compression) &&
           r.ReadU32(&h->imageSize) && r.ReadI32(&h->xResolution) && r.ReadI32(&h->yResolution) &&
           r.ReadU32(&h->coloursUsed) && r.ReadU32(&h->coloursImportant);
}

uint16_t GuessBmpBitCount(const BmpFileHeaders& h) {
    const uint32_t area = h.fileSize - h.bitsOffset;
    const uint32_t entries = area / 4;
    if (entries == 2) return 1;
    if (entries == 16) {
        const uint64_t rows16 = uint64_t(h.height) * ((2ull * uint32_t(h.width) + 3) & ~3ull);
        return (h.compression == 0 || h.compression == 3) && area == rows16 ? 16 : 4;
    }
    if (entries == 256) return 8;
    return area / uint32_t(h.height) == ((3ull * uint32_t(h.width) + 3) & ~3ull) ? 24 : 1;
}

// Run-length data, bottom-up rows as in the file. The positions count
// bytes (8 bits) or pixels (4 bits, two a byte, the high nibble first); the
// loop ends at the image size or the end of the bits, and every byte the
// file does not hold fails the decode.
struct BmpRleTarget {
    uint64_t rowUnits, limit;
    uint64_t position = 0, consumed = 0, row = 0;
};

// The escapes after a zero count byte both run-length forms share: end of
// line, end of bitmap and delta. 1: go on, 0: fail, 2: end of bitmap, 3:
// an absolute run (not handled here).
int BmpRleEscape(BufStream* s, BmpRleTarget* t, uint8_t e) {
    if (e == 0) {
        t->position = ++t->row * t->rowUnits;
        return 1;
    }
    if (e == 1) return 2;
    if (e != 2) return 3;
    uint8_t d[2];
    if (!ReadExact(s, d, 2)) return 0;
    t->consumed += 2;
    t->position += d[0] + uint64_t(d[1]) * t->rowUnits;
    return 1;
}

// Decodes 8-bit (one unit a byte) or 4-bit (two a byte) run-length data.
bool DecodeBmpRle(BufStream* s, PictureHandle* p, uint32_t imageSize, bool fourBit) {
    const uint64_t rowUnits = fourBit ? 2ull * p->stride : p->stride;
    BmpRleTarget t{rowUnits, rowUnits * uint32_t(p->header.biHeight)};
    auto put = [p, fourBit](uint64_t at, uint8_t v) {
        if (!fourBit) {
            p->bits[at] = v;
            return;
        }
        uint8_t& b = p->bits[at / 2];
        b = (at & 1) ? uint8_t((b & 0xF0) | (v & 15)) : uint8_t((b & 0x0F) | (v << 4));
    };
    // Unit i of bytes that hold the units in order.
    auto unit = [fourBit](const uint8_t* bytes, uint32_t i) {
        return fourBit ? uint8_t((i & 1) ? bytes[i / 2] & 15 : bytes[i / 2] >> 4) : bytes[i];
    };
    uint8_t pair[2];
    while (t.consumed < imageSize && t.position < t.limit) {
        if (!ReadExact(s, pair, 2)) return false;
        t.consumed += 2;
        const uint8_t n = pair[0], e = pair[1];
        if (n > 0) {
            if (t.position + n > t.limit) return false;
            const uint8_t repeated[2] = {e, e};
            for (uint32_t i = 0; i < n; ++i) put(t.position + i, unit(repeated, i & 1));
            t.position += n;
            continue;
        }
        const int escape = BmpRleEscape(s, &t, e);
        if (escape != 3) {
            if (escape == 1) continue;
            return escape == 2;
        }
        // An absolute run of e units, padded to a whole number of words.
        const uint32_t bytes = fourBit ? (e + 1u) / 2 : e;
        uint8_t data[255];
        if (t.position + e > t.limit || !ReadExact(s, data, bytes)) return false;
        t.consumed += bytes;
        for (uint32_t i = 0; i < e; ++i) put(t.position + i, unit(data, i));
        t.position += e;
        if (bytes & 1) {
            uint8_t pad;
            if (!ReadExact(s, &pad, 1)) return false;
            ++t.consumed;
        }
    }
    return true;
}

// A file cut short keeps its declared size, its missing rows black, while
// the rows it lacks stay within 15 times the pixel bytes it holds (or 1 MB).
// A header that declares more is damaged: allocating and clearing rows that
// no byte of the file fills costs seconds for nothing.
bool BmpRowsMostlyHeld(const PictureHandle& p, uint32_t total, uint32_t pixelsAt) {
    const uint64_t present = total > pixelsAt ? total - pixelsAt : 0;
    const uint64_t declared = uint64_t(p.stride) * uint32_t(p.header.biHeight);
    const uint64_t missing = declared > present ? declared - present : 0;
    return missing <= std::max<uint64_t>(15 * present, 1u << 20);
}

int ReadBmp(PictureHandle* p, BmpFileHeaders& h, BufStream* s, uint32_t offset, uint32_t total, bool totalKnown,
            uint32_t flags) {
    if (totalKnown && total < 54) return 0;
    uint8_t head[54];
    if (!ReadExact(s, head, 54)) return 0;
    if (!ParseBmpFileHeaders(head, &h) || h.type != 0x4D42) return 0;
    h.actualFileSize = totalKnown ? total : 0;
    if (totalKnown && h.fileSize != total) h.fileSize = total;
    if (h.fileSize < h.bitsOffset || h.height <= 0 || h.width <= 0 || h.compression >= 4) return 0;
    // Core headers (12 bytes) and other short ones carry no 40-byte info header.
    if (h.headerSize < 40 || h.headerSize > h.fileSize) return 0;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: h.bitCount = GuessBmpBitCount(h);
    }
    if (h.imageSize == 0) h.imageSize = h.fileSize - h.bitsOffset;
    const uint32_t paletteAt = 14 + h.headerSize;
    if (h.bitsOffset == 54 && h.bitCount == 1 && h.headerSize == 40) {
        // A monochrome file carries its two entries after the header whatever its offset says.
        h.bitsOffset = 62;
        h.imageSize = h.imageSize >= 8 ? h.imageSize - 8 : 0;
    }
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (h.compression == 3 && h.bitCount == 16) {
        uint8_t m[12];
        if (!ReadExact(s, m, 12)) return 0;
        for (int i = 0; i < 3; ++i) masks[i] = LoadU32(m + 4 * i);
    }
    if (!SetBmpPictureHeader(p, h)) return 0;
    const uint32_t entries = uint32_t(p->paletteCount);
    // The palette follows the header, whatever its size; the pixels start at
    // the bits offset when it lies within the data, else right after it.
    const bool offsetInside = !totalKnown || h.bitsOffset < h.fileSize;
    const uint32_t pixelsAt = offsetInside && h.bitsOffset >= paletteAt ? h.bitsOffset : paletteAt + entries * 4;
    if (totalKnown && (h.compression == 0 || h.compression == 3) && !BmpRowsMostlyHeld(*p, total, pixelsAt)) return 0;
    if (flags & kCodecHeaderOnly) return 1;
    if (!AllocatePictureBits(p)) return 0;
    BufStreamSeek(s, int32_t(offset + paletteAt), 0);
    if (entries && !ReadExact(s, p->palette, entries * 4)) {
        // A palette cut short keeps what was read.
    }
    if (offsetInside && h.bitsOffset >= paletteAt) BufStreamSeek(s, int32_t(offset + h.bitsOffset), 0);
    if (h.compression == 1 || h.compression == 2) {
        if (!DecodeBmpRle(s, p, h.imageSize, h.compression == 2)) {
            ReleaseCodecPicture(p);
            return 0;
        }
    } else {
        BufStreamRead(p->bits, 1, p->bitsSize, s);  // a short file leaves its last rows black
    }
    if (h.compression == 3 && h.bitCount == 16 && !(masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x1F) &&
        masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x1F) {
        for (int32_t y = 0; y < p->header.biHeight; ++y) {
            uint8_t* row = p->bits + size_t(y) * p->stride;
            for (int32_t x = 0; x < p->header.biWidth; ++x) {
                uint16_t v = LoadU16(row + 2 * x);
                StoreU16(row + 2 * x, uint16_t(((v >> 6) << 5) | (v & 0x1F)));
            }
        }
    }
    p->format = kPictureBmp;
    return 1;
}

}  // namespace

int SetBmpPictureHeader(PictureHandle* p, const BmpFileHeaders& h) {
    if (!SetPictureLayout(p, h.width, h.height, h.bitCount)) return 0;
    const uint32_t cap = h.bitCount == 1 ? 2 : h.bitCount == 4 ? 16 : h.bitCount == 8 ? 256 : 0;
    const uint32_t paletteAt = 14 + h.headerSize;
    uint32_t entries = cap ? (h.bitsOffset - paletteAt) / 4 : 0;  // unsigned: a bad offset gives the cap
    if (entries > cap) entries = cap;
    p->paletteCount = int32_t(entries);
    p->header.biClrUsed = entries;
    p->header.biXPelsPerMeter = h.xResolution;
    p->header.biYPelsPerMeter = h.yResolution;
    return 1;
}

int BmpCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    BufStream* s = OpenCodecSource(source, offset, length, flags);
    if (!s) return 0;
    uint32_t total = 0;
    bool known = false;
    if (flags & kCodecMemory) {
        total = length - offset;
        known = true;
    } else {
        int32_t size = GetFileObjectSize(s->file);
        if (size >= int32_t(offset)) {
            total = uint32_t(size) - offset;
            known = true;
        }
    }
    int result = ReadBmp(&picture, headers, s, offset, total, known, flags);
    CloseBufStream(s);
    return result;
}

int BmpCodec::Write(const void* target, uint32_t, uint32_t) {
    const PictureHandle* p = &picture;
    if (!target || !p->bits) return 0;
    const int bpp = p->header.biBitCount;
    const uint32_t paletteBytes = bpp == 1 ? 8 : bpp == 4 ? 64 : bpp == 8 ? 1024 : 0;
    const uint32_t imageSize = uint32_t(p->stride) * uint32_t(p->header.biHeight);
    uint8_t head[54] = {};
    StoreU16(head, 0x4D42);
    StoreU32(head + 2, 54 + paletteBytes + imageSize);
    StoreU32(head + 10, 54 + paletteBytes);
    StoreU32(head + 14, 40);
    StoreU32(head + 18, uint32_t(p->header.biWidth));
    StoreU32(head + 22, uint32_t(p->header.biHeight));
    StoreU16(head + 26, 1);
    StoreU16(head + 28, uint16_t(bpp));
    StoreU32(head + 34, imageSize);
    StoreU32(head + 38, 2953);
    StoreU32(head + 42, 2953);
    BufStream* s = OpenDirectFileStream(static_cast<const wchar_t*>(target), L"wb");
    if (!s) return 0;
    bool ok = BufStreamWrite(head, 1, 54, s) == 54;
    if (paletteBytes) {
        uint8_t table[1024] = {};
        const uint32_t count = paletteBytes / 4;
        if (p->palette && p->paletteCount > 0) {
            const uint32_t have = uint32_t(p->paletteCount) < count ? uint32_t(p->paletteCount) : count;
            memcpy(table, p->palette, have * 4);
        } else {
            // Without a palette the picture reads as its pixel reader shows it: 1 bit white and black, else grey.
            for (uint32_t i = 0; i < count; ++i) {
                uint8_t v = bpp == 1 ? uint8_t(i ? 0 : 255) : uint8_t(i * 255 / (count - 1));
                table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = v;
            }
        }
        ok = ok && BufStreamWrite(table, 1, int32_t(paletteBytes), s) == int32_t(paletteBytes);
    }
    ok = ok && BufStreamWrite(p->bits, 1, int32_t(imageSize), s) == int32_t(imageSize);
    CloseBufStream(s);
    return ok ? 1 : 0;
}
