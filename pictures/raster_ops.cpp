/*
 * Edits a picture's bits and palette in place: flipping, mirroring, conversion to 24 or 32 bits,
 * and colour changes. ReadPicturePixel is the common decoder, turning a pixel of any supported
 * depth into red, green, blue for the depth conversions. Brightness, gamma and contrast go through
 * ForEachImageColour, which changes palette entries up to 8 bits and pixels above that. Gamma and
 * contrast share file-level tables that are rebuilt when the setting changes, so calls with
 * different settings must not overlap in time.
 */
#include "pictures/raster_ops.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "pictures/picture_handle.h"

namespace {

// Swaps halves, then pairs, then single bits: 0x13 becomes 0x31, 0xC4 and finally 0xC8.
uint8_t ReverseBits(uint8_t b) {
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

int GetBit(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
void SetBit(uint8_t* row, int32_t x, int v) {
    uint8_t m = uint8_t(0x80 >> (x & 7));
    row[x >> 3] = v ? uint8_t(row[x >> 3] | m) : uint8_t(row[x >> 3] & ~m);
}
// Even pixels sit in the upper half of the byte, odd ones in the lower; SetNibble leaves the other
// half alone.
int GetNibble(const uint8_t* row, int32_t x) { return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4; }
void SetNibble(uint8_t* row, int32_t x, int v) {
    uint8_t& b = row[x >> 1];
    b = (x & 1) ? uint8_t((b & 0xF0) | (v & 0x0F)) : uint8_t((b & 0x0F) | (v & 0x0F) << 4);
}

// An index past the end of the palette, or a missing palette, reads as black instead of reaching
// outside the entries.
void PaletteRgb(const PictureHandle* p, uint32_t index, uint8_t rgb[3]) {
    if (p->palette && index < uint32_t(p->paletteCount)) {
        const uint8_t* e = p->palette + 4 * index;
        rgb[0] = e[2], rgb[1] = e[1], rgb[2] = e[0];
    } else {
        rgb[0] = rgb[1] = rgb[2] = 0;
    }
}

// Fills the low three bits so that 31 reaches 255, while 0 stays 0 to keep black pure; 1 becomes
// 15.
uint8_t Expand5(uint32_t v) { return v ? uint8_t(v * 8 + 7) : 0; }

// Grows the bits to hold at least size bytes; the data size follows.
bool EnsureBits(PictureHandle* p, uint64_t size) {
    // The limit is tested on the 64-bit size, before it is narrowed for the allocation.
    if (size > kMaxDecodedPictureBytes) return false;
    if (p->bits && uint64_t(uint32_t(p->bitsSize)) >= size) return true;
    // The result goes to a separate variable so that a failure doesn't overwrite the picture's
    // pointer with null.
    auto* grown = static_cast<uint8_t*>(ReallocMem(p->bits, uint32_t(size)));
    if (!grown) return false;
    p->bits = grown;
    p->bitsSize = int32_t(size);
    return true;
}

void DropPalette(PictureHandle* p) {
    FreeMem(p->palette);
    p->palette = nullptr;
    p->paletteCount = 0;
    p->header.biClrUsed = 0;
}

uint8_t gammaTable[256];
// The setting gammaTable was last built for; 0 until the first build.
int32_t gammaTableFor = 0;
uint8_t contrastTable[256];
// Starts at 100 because ContrastLevel answers that setting without the table.
int32_t contrastTableFor = 100;

}  // namespace

// `row` is the start of the pixel's row and x isn't checked against the width. Stored colours are
// blue first, the result red first, and the fourth byte of 32-bit pixels is ignored. Without a
// palette, a set 1-bit pixel is black, 8-bit values are grey levels, and 4-bit pixels all read as
// black.
void ReadPicturePixel(const PictureHandle* p, const uint8_t* row, int32_t x, uint8_t rgb[3]) {
    switch (p->header.biBitCount) {
    case 1:
        if (p->palette) {
            PaletteRgb(p, uint32_t(GetBit(row, x)), rgb);
        } else {
            rgb[0] = rgb[1] = rgb[2] = GetBit(row, x) ? 0 : 255;
        }
        break;
    case 4: PaletteRgb(p, uint32_t(GetNibble(row, x)), rgb); break;
    case 8:
        if (p->palette) {
            PaletteRgb(p, row[x], rgb);
        } else {
            rgb[0] = rgb[1] = rgb[2] = row[x];
        }
        break;
    case 16: {
        uint32_t w = uint32_t(row[2 * x] | row[2 * x + 1] << 8);
        rgb[0] = Expand5((w >> 10) & 31), rgb[1] = Expand5((w >> 5) & 31), rgb[2] = Expand5(w & 31);
        break;
    }
    case 24: rgb[0] = row[3 * x + 2], rgb[1] = row[3 * x + 1], rgb[2] = row[3 * x]; break;
    case 32: rgb[0] = row[4 * x + 2], rgb[1] = row[4 * x + 1], rgb[2] = row[4 * x]; break;
    default: rgb[0] = rgb[1] = rgb[2] = 0;
    }
}

int FlipPictureVertically(PictureHandle* p) {
    int32_t h = p->header.biHeight;
    if (!p->bits || h < 2) return 1;
    auto* temp = static_cast<uint8_t*>(AllocMem(p->stride, kMemNoZero));
    if (!temp) return 0;
    // Rows are swapped in pairs from the outside in. With five rows, 0 and 4 then 1 and 3 change
    // places and row 2 stays.
    for (int32_t i = 0; i < h / 2; ++i) {
        uint8_t* a = p->bits + size_t(i) * p->stride;
        uint8_t* b = p->bits + size_t(h - 1 - i) * p->stride;
        std::memcpy(temp, a, p->stride);
        std::memcpy(a, b, p->stride);
        std::memcpy(b, temp, p->stride);
    }
    FreeMem(temp);
    return 1;
}

int MirrorPictureHorizontally(PictureHandle* p) {
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    const int bpp = p->header.biBitCount;
    if (!p->bits || w < 2) return 1;
    const int bytes = bpp < 8 ? 1 : bpp / 8;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = p->bits + size_t(y) * p->stride;
        // Whole bytes can be swapped only when the width fills them; otherwise the padding bits at
        // the row's end would move into the picture.
        if (bpp == 1 && w % 8 == 0) {
            // i <= j also covers a middle byte, which stays in place but needs its bits reversed:
            // at width 24 that is byte 1.
            for (int32_t i = 0, j = w / 8 - 1; i <= j; ++i, --j) {
                uint8_t a = ReverseBits(row[i]);
                row[i] = ReverseBits(row[j]);
                row[j] = a;
            }
        } else if (bpp == 1) {
            for (int32_t i = 0, j = w - 1; i < j; ++i, --j) {
                int a = GetBit(row, i);
                SetBit(row, i, GetBit(row, j));
                SetBit(row, j, a);
            }
        } else if (bpp == 4) {
            for (int32_t i = 0, j = w - 1; i < j; ++i, --j) {
                int a = GetNibble(row, i);
                SetNibble(row, i, GetNibble(row, j));
                SetNibble(row, j, a);
            }
        } else {
            for (int32_t i = 0, j = w - 1; i < j; ++i, --j) {
                // Bytes are exchanged pixel by pixel, so the channel order within each pixel is
                // kept.
                uint8_t* a = row + size_t(i) * bytes;
                uint8_t* b = row + size_t(j) * bytes;
                for (int k = 0; k < bytes; ++k) {
                    uint8_t t = a[k];
                    a[k] = b[k];
                    b[k] = t;
                }
            }
        }
    }
    return 1;
}

// Only moves the rows: p->stride is left for the caller to update, and the added padding bytes
// keep whatever they held.
int ExpandRowsToStride(PictureHandle* p, uint32_t oldPitch, uint32_t newPitch) {
    if (oldPitch == newPitch) return 1;
    if (newPitch < oldPitch) return 0;
    const int32_t h = p->header.biHeight;
    // The bits must already hold every row at the new pitch.
    if (!p->bits || h <= 0 || uint64_t(newPitch) * uint32_t(h) > uint64_t(uint32_t(p->bitsSize))) return 0;
    // Going from the last row up keeps unread rows intact. From pitch 10 to 12, row 1 lands on
    // bytes 12..21 and would destroy the start of row 2 at 20 if moved first. A row can overlap
    // its own old place, hence memmove.
    for (int32_t row = h - 1; row >= 0; --row)
        std::memmove(p->bits + size_t(row) * newPitch, p->bits + size_t(row) * oldPitch, oldPitch);
    return 1;
}

namespace {

// Converts every pixel to out bytes per pixel (3 or 4); rows are moved from
// the last to the first when they grow, from the first to the last when
// they shrink, so that the work happens inside one buffer.
int ConvertToWholeBytes(PictureHandle* p, int outBytes, int reallocate) {
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    const int bpp = p->header.biBitCount;
    // 24-bit rows are padded to four bytes, so width 5 takes (15 + 3) & ~3 = 16; 32-bit rows need
    // no padding.
    uint32_t newStride = outBytes == 3 ? (3 * uint32_t(w) + 3) & ~3u : 4 * uint32_t(w);
    if (w <= 0 || h <= 0 || !p->bits) return 0;
    // The stride is stored in 16 bits, and 0xFFFC is the largest multiple of four that fits. At 32
    // bits this allows a width of 16383.
    if (newStride > 0xFFFC) return 0;
    const uint64_t newSize = uint64_t(newStride) * uint32_t(h);
    const uint32_t oldStride = p->stride;
    // No pixel moves at the same depth, so the rows must already lie at the computed stride.
    if (bpp == outBytes * 8) {
        DropPalette(p);
        p->stride = uint16_t(newStride);
        return 1;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    const bool grows = bpp < outBytes * 8;
    // Without the flag the buffer is still grown when it is too small:
    // converting past its end would write over other memory.
    if (grows && !EnsureBits(p, newSize)) return 0;
    // Reads a pixel completely into rgb before writing, since source and destination may overlap.
    // It uses the saved oldStride for reading and goes through p->bits each time, so it sees the
    // buffer EnsureBits may have moved.
    auto convert = [&](int32_t y, int32_t x) {
        const uint8_t* src = p->bits + size_t(y) * oldStride;
        uint8_t* dst = p->bits + size_t(y) * newStride + size_t(x) * outBytes;
        uint8_t rgb[3];
        if (bpp == 1 && !p->palette) {
            rgb[0] = rgb[1] = rgb[2] = GetBit(src, x) ? 0 : 255;
        } else {
            ReadPicturePixel(p, src, x, rgb);
        }
        dst[0] = rgb[2], dst[1] = rgb[1], dst[2] = rgb[0];
        if (outBytes == 4) dst[3] = 0;
    };
    // A growing pixel is written at or beyond the place it was read from. From 24 to 32 bits,
    // pixel 2 of the first row is read from bytes 6..8 and written to 8..11, over pixel 3, which
    // backward order has already converted.
    if (grows) {
        for (int32_t y = h - 1; y >= 0; --y)
            for (int32_t x = w - 1; x >= 0; --x) convert(y, x);
    } else {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) convert(y, x);
        if (reallocate) {
            // If shrinking the block fails, the larger one stays in use and the conversion still
            // succeeds.
            if (auto* shrunk = static_cast<uint8_t*>(ReallocMem(p->bits, uint32_t(newSize)))) p->bits = shrunk;
        }
    }
    // The buffer holds at least this much; a larger one is never read past it.
    p->bitsSize = int32_t(newSize);
    // The palette and depth may change only now, because the conversion decoded through them.
    DropPalette(p);
    p->header.biBitCount = uint16_t(outBytes * 8);
    p->stride = uint16_t(newStride);
    p->header.biSizeImage = uint32_t(newSize);
    return 1;
}

}  // namespace

// The flag has an effect only when a 32-bit source shrinks to 24 bits; other conversions ignore
// it.
int ConvertPictureTo24Bit(PictureHandle* p, int reallocate) { return ConvertToWholeBytes(p, 3, reallocate); }
int ConvertPictureTo32Bit(PictureHandle* p, int reallocate) { return ConvertToWholeBytes(p, 4, reallocate); }

int SwapRedAndBlue(PictureHandle* p) {
    const int bpp = p->header.biBitCount;
    // Depths without whole-byte channels are left unchanged and still count as success.
    if ((bpp != 24 && bpp != 32) || !p->bits) return 1;
    const int bytes = bpp / 8;
    for (int32_t y = 0; y < p->header.biHeight; ++y) {
        uint8_t* px = p->bits + size_t(y) * p->stride;
        for (int32_t x = 0; x < p->header.biWidth; ++x, px += bytes) {
            uint8_t t = px[0];
            px[0] = px[2];
            px[2] = t;
        }
    }
    return 1;
}

// Adds delta to each of the three low bytes and clamps, so the channel order doesn't matter:
// 0x0010F0 with delta 32 gives 0x2030FF. Beyond 254 either way every channel would end at its
// limit, so the answer is given at once.
uint32_t AdjustBrightnessColour(uint32_t colour, int32_t delta) {
    if (delta == 0) return colour;
    if (delta < -254) return 0;
    if (delta > 254) return 0xFFFFFF;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        int v = int((colour >> (8 * i)) & 0xFF) + delta;
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        out |= uint32_t(v) << (8 * i);
    }
    return out;
}

// g is in tenths, with 10 meaning no change; larger values brighten and smaller ones darken. With
// g = 20, level 64 becomes sqrt(0.25) * 256 = 128; with g = 5, level 192 becomes (1 - sqrt(0.25))
// * 256 = 128. Levels 0 and 255 stay fixed, so the table leaves them out.
int GammaLevel(int level, int32_t g) {
    if (level <= 0 || level >= 255 || g == 10) return level;
    if (g != gammaTableFor) {
        const double c = g / 10.0;
        for (int i = 1; i < 255; ++i) {
            double x = i / 256.0;
            double d = g >= 10 ? std::pow(x, 1.0 / c) : 1.0 - std::pow(1.0 - x, c);
            double v = std::floor(d * 256.0);
            gammaTable[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
        gammaTableFor = g;
    }
    return gammaTable[level];
}

uint32_t GammaColour(uint32_t colour, int32_t g) {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) out |= uint32_t(GammaLevel(int((colour >> (8 * i)) & 0xFF), g)) << (8 * i);
    return out;
}

// Scales the distance from 127 by p percent. At 50, level 227 becomes 100 * 50 / 100 + 127 = 177;
// at 200 it would pass the top and is held at 255. A setting of 0 flattens everything to 127.
int ContrastLevel(int level, int32_t p) {
    if (p == 0 || level == 127) return 127;
    if (p == 100) return level;
    if (p != contrastTableFor) {
        for (int i = 0; i < 256; ++i) {
            // The 64-bit product keeps a large p from overflowing before the division.
            int32_t c = int32_t(int64_t(p) * (i - 127) / 100);
            contrastTable[i] = uint8_t(c < -127 ? 0 : c < 129 ? c + 127 : 255);
        }
        contrastTableFor = p;
    }
    return contrastTable[level & 0xFF];
}

uint32_t ContrastColour(uint32_t colour, int32_t p) {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) out |= uint32_t(ContrastLevel(int((colour >> (8 * i)) & 0xFF), p)) << (8 * i);
    return out;
}

// Palette entries and 16-bit pixels reach the function with red in the low byte, 24- and 32-bit
// pixels with blue there. The functions passed in this file treat the three channels alike, so
// their results don't depend on it. Up to 8 bits a picture without a palette stays unchanged.
int ForEachImageColour(PictureHandle* p, ColourFunction function, int32_t argument) {
    const int bpp = p->header.biBitCount;
    if (bpp <= 8) {
        for (int32_t i = 0; p->palette && i < p->paletteCount; ++i) {
            uint8_t* e = p->palette + 4 * i;
            uint32_t c = function(uint32_t(e[2] | e[1] << 8 | e[0] << 16), argument);
            e[2] = uint8_t(c), e[1] = uint8_t(c >> 8), e[0] = uint8_t(c >> 16);
        }
        return 1;
    }
    if (!p->bits) return 1;
    for (int32_t y = 0; y < p->header.biHeight; ++y) {
        uint8_t* row = p->bits + size_t(y) * p->stride;
        for (int32_t x = 0; x < p->header.biWidth; ++x) {
            if (bpp == 16) {
                uint32_t w = uint32_t(row[2 * x] | row[2 * x + 1] << 8);
                uint32_t c = ((w >> 10) & 31) * 8 | (((w >> 5) & 31) * 8) << 8 | ((w & 31) * 8) << 16;
                c = function(c, argument);
                // Only the top five bits of each channel are kept, so small changes can vanish:
                // level 16 enters as 128, becomes 133 with delta 5, and is stored as 16 again.
                w = ((c & 0xF8) << 7) | ((c >> 8) & 0xF8) << 2 | ((c >> 16) & 0xF8) >> 3;
                row[2 * x] = uint8_t(w), row[2 * x + 1] = uint8_t(w >> 8);
            } else if (bpp == 24 || bpp == 32) {
                uint8_t* px = row + size_t(x) * (bpp / 8);
                uint32_t c = function(uint32_t(px[0] | px[1] << 8 | px[2] << 16), argument);
                px[0] = uint8_t(c), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c >> 16);
            }
        }
    }
    return 1;
}

int ApplyBrightness(PictureHandle* p, int32_t delta) {
    return ForEachImageColour(p, [](uint32_t c, int32_t a) { return AdjustBrightnessColour(c, a); }, delta);
}
// The setting is the same for the whole picture, so GammaLevel fills its table at most once during
// the pass.
int ApplyGamma(PictureHandle* p, int32_t g) {
    return ForEachImageColour(p, [](uint32_t c, int32_t a) { return GammaColour(c, a); }, g);
}
int ApplyContrast(PictureHandle* p, int32_t c) {
    return ForEachImageColour(p, [](uint32_t v, int32_t a) { return ContrastColour(v, a); }, c);
}

int SetPaletteEntries(PictureHandle* p, const uint8_t* entries, uint32_t first, uint32_t count) {
    // The sum is formed in 64 bits, so a huge `first` or `count` can't wrap around and pass the
    // test.
    if (uint64_t(first) + count > uint32_t(p->paletteCount) || !p->palette) return 0;
    for (uint32_t i = first; i < first + count; ++i) {
        // `entries` is red first and is indexed from the start of the palette, not from `first`:
        // with first = 10 and count = 2, bytes 40..47 are used. The fourth byte of each palette
        // entry is kept.
        p->palette[4 * i + 2] = entries[4 * i];
        p->palette[4 * i + 1] = entries[4 * i + 1];
        p->palette[4 * i] = entries[4 * i + 2];
    }
    return 1;
}
