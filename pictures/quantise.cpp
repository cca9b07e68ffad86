/*
 * Reduces a picture's colours by rewriting its bits, palette and header. QuantisePicture picks one
 * of three routines, and each makes its allocations before it touches the picture, so a result of
 * 0 leaves the picture as it was. Pixels are decoded from the old layout into a scratch row, which
 * is then copied out at the new stride. The new palette and layout are installed only after the
 * last row, because decoding depends on the old ones.
 */
#include "pictures/quantise.h"

#include <cstring>
#include <vector>

#include "base/int_math.h"
#include "base/memory.h"
#include "pictures/picture_handle.h"
#include "pictures/raster_ops.h"

namespace {

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The weights add up to 100, so white gives exactly 255 and the result can index kToneCurve
// directly.
int Luminance(const uint8_t rgb[3]) { return (30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2]) / 100; }

// Replaces the bits' layout after a reduction done inside the buffer.
void SetReducedLayout(PictureHandle* p, int bpp, uint32_t stride) {
    // Call this only after the pixel loop: source row addresses and ReadPicturePixel still need
    // the old depth and stride until then.
    p->header.biBitCount = uint16_t(bpp);
    p->stride = uint16_t(stride);
    p->bitsSize = int32_t(stride * uint32_t(p->header.biHeight));
    p->header.biSizeImage = uint32_t(p->bitsSize);
}

// A copy of the entries, made before any pixel changes.
uint8_t* CopyPalette(const uint8_t* entries, uint32_t count) {
    auto* palette = static_cast<uint8_t*>(AllocMem(count * 4, kMemNoZero));
    if (palette) std::memcpy(palette, entries, count * 4);
    return palette;
}

// Hands ownership of `palette` to the picture and frees the old one, so no pixel may still need
// decoding through the old entries.
void TakePalette(PictureHandle* p, uint8_t* palette, uint32_t count) {
    FreeMem(p->palette);
    p->palette = palette;
    p->paletteCount = int32_t(count);
    p->header.biClrUsed = count;
}

bool ReducibleDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

}  // namespace

// Compares squared distances, so no root is needed. On a tie the lower index wins, and an empty
// palette gives 0.
uint32_t FindNearestPaletteColour(int red, int green, int blue, uint32_t count, const uint8_t* palette) {
    uint32_t best = 0;
    int32_t bestDistance = 65535;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = palette + 4 * i;
        int dr = red - e[2], dg = green - e[1], db = blue - e[0];
        int32_t d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int ReduceToMonochrome(PictureHandle* p, uint32_t flags) {
    const int bpp = p->header.biBitCount;
    if (bpp == 1) return 1;
    if (!ReducibleDepth(bpp) || !p->bits) return 0;
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    const uint32_t stride = PictureRowStride(w, 1);
    if (!stride) return 0;
    // Entry 0 is black and entry 1 white, which is why a set bit in the new rows means white.
    static const uint8_t kBlackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    auto* row = static_cast<uint8_t*>(AllocMem(stride));
    uint8_t* palette = CopyPalette(kBlackWhite, 2);
    if (!row || !palette) {
        FreeMem(row);
        FreeMem(palette);
        return 0;
    }
    // Ordered dither wins when it is combined with a diffusion flag, and then needs no error rows.
    const bool diffuse = (flags & (kQuantiseBurkes | kQuantiseFloydSteinberg)) != 0 && !(flags & kQuantiseOrdered);
    // Two error rows with a margin of two entries on each side.
    std::vector<int32_t> e0, e1;
    if (diffuse) {
        e0.assign(size_t(w) + 4, 0);
        e1.assign(size_t(w) + 4, 0);
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = p->bits + size_t(y) * p->stride;
        std::memset(row, 0, stride);
        for (int32_t x = 0; x < w; ++x) {
            uint8_t rgb[3];
            ReadPicturePixel(p, src, x, rgb);
            int b = kToneCurve[Luminance(rgb)];
            bool white;
            if (flags & kQuantiseOrdered) {
                // b / 4 brings the level to 0..63 for the 8 x 8 matrix, which repeats across the
                // picture: x = 10, y = 3 uses entry 8 * 2 + 3 = 19.
                white = b / 4 > kBayerThresholds[8 * (x % 8) + (y % 8)];
            } else if (flags & kQuantiseBurkes) {
                // Skipping the two margin entries lets x - 2 at the left edge and x + 2 at the
                // right edge stay inside the vector.
                int32_t* E0 = e0.data() + 2;
                int32_t* E1 = e1.data() + 2;
                // Errors are kept in 32nds, the sum of the seven weights below. A level of 100
                // turns black with an error of 100, so its right neighbour receives 800 / 32 = 25.
                int v = Clamp255(b + E0[x] / 32);
                white = v > 127;
                int e = white ? v - 255 : v;
                E0[x + 1] += 8 * e, E0[x + 2] += 4 * e;
                E1[x - 2] += 2 * e, E1[x - 1] += 4 * e, E1[x] += 8 * e, E1[x + 1] += 4 * e, E1[x + 2] += 2 * e;
            } else if (flags & kQuantiseFloydSteinberg) {
                int32_t* E0 = e0.data() + 2;
                int32_t* E1 = e1.data() + 2;
                // Here the weights 7, 3, 5 and 1 add up to 16. A level of 200 turns white with an
                // error of -55, and the right neighbour gets -385 / 16 = -24.
                int v = Clamp255(b + E0[x] / 16);
                white = v > 127;
                int e = white ? v - 255 : v;
                E0[x + 1] += 7 * e;
                E1[x - 1] += 3 * e, E1[x] += 5 * e, E1[x + 1] += e;
            } else {
                white = b > 127;
            }
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (white) row[x >> 3] = uint8_t(row[x >> 3] | (0x80 >> (x & 7)));
        }
        // The new row never reaches past the old rows not yet read.
        std::memcpy(p->bits + size_t(y) * stride, row, stride);
        if (diffuse) {
            // The errors gathered for the next row become current, and the other row is cleared to
            // gather those for the row after it.
            e0.swap(e1);
            std::fill(e1.begin(), e1.end(), 0);
        }
    }
    FreeMem(row);
    SetReducedLayout(p, 1, stride);
    TakePalette(p, palette, 2);
    return 1;
}

int ConvertToGrey(PictureHandle* p) {
    const int bpp = p->header.biBitCount;
    // Indexed pictures keep their pixels; only palette entries change. Entries that are grey
    // already skip the tone curve and keep their level.
    if (bpp == 4 || bpp == 8) {
        for (int32_t i = 0; p->palette && i < p->paletteCount; ++i) {
            uint8_t* e = p->palette + 4 * i;
            if (e[0] == e[1] && e[1] == e[2]) continue;
            const uint8_t rgb[3] = {e[2], e[1], e[0]};
            e[0] = e[1] = e[2] = kToneCurve[Luminance(rgb)];
        }
        return 1;
    }
    if (bpp != 16 && bpp != 24 && bpp != 32) return 1;
    if (!p->bits) return 0;
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    const uint32_t stride = PictureRowStride(w, 8);
    uint8_t ramp[256 * 4];
    // Each entry's grey level equals its index, so the loop below can store a luminance as the
    // pixel value.
    for (int i = 0; i < 256; ++i) ramp[4 * i] = ramp[4 * i + 1] = ramp[4 * i + 2] = uint8_t(i), ramp[4 * i + 3] = 0;
    auto* row = static_cast<uint8_t*>(AllocMem(stride));
    uint8_t* palette = CopyPalette(ramp, 256);
    if (!row || !palette) {
        FreeMem(row);
        FreeMem(palette);
        return 0;
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = p->bits + size_t(y) * p->stride;
        for (int32_t x = 0; x < w; ++x) {
            uint8_t rgb[3];
            if (bpp == 16) {
                uint32_t v = uint32_t(src[2 * x] | src[2 * x + 1] << 8);
                // Scales 0..31 evenly onto 0..255, unlike ReadPicturePixel: 16 comes to about 132
                // here, but 135 there.
                rgb[0] = uint8_t(MulDivRound(int32_t((v >> 10) & 31), 255, 31));
                rgb[1] = uint8_t(MulDivRound(int32_t((v >> 5) & 31), 255, 31));
                rgb[2] = uint8_t(MulDivRound(int32_t(v & 31), 255, 31));
            } else {
                ReadPicturePixel(p, src, x, rgb);
            }
            row[x] = uint8_t(Luminance(rgb));
        }
        std::memcpy(p->bits + size_t(y) * stride, row, stride);
    }
    FreeMem(row);
    SetReducedLayout(p, 8, stride);
    TakePalette(p, palette, 256);
    return 1;
}

int ReduceToFixedPalette(PictureHandle* p, uint32_t c, uint32_t flags) {
    const int bpp = p->header.biBitCount;
    // These depths already fit the requested count, so the picture keeps its own palette and
    // pixels.
    if ((c == 256 && bpp == 8) || (c == 16 && bpp == 4) || (c == 256 && bpp == 4)) return 1;
    if (c == 0 || c > 256 || !ReducibleDepth(bpp) || !p->bits) return 0;
    // Only a count of 16 uses the small table and 4-bit pixels. Any other count takes the first c
    // entries of the large table at 8 bits, so 100 searches and copies 100 entries.
    const uint8_t* palette = FixedPalette(c == 16 ? 16 : 256);
    const int outBpp = c == 16 ? 4 : 8;
    const int32_t w = p->header.biWidth, h = p->header.biHeight;
    const uint32_t stride = PictureRowStride(w, outBpp);
    if (!stride) return 0;
    // Rows that grow (a 1- or 4-bit source) go to a buffer of their own.
    const bool inPlace = stride <= p->stride;
    auto* cache = static_cast<uint16_t*>(AllocMem(32768 * 2, kMemNoZero));
    auto* row = static_cast<uint8_t*>(AllocMem(stride));
    uint8_t* newPalette = CopyPalette(palette, c);
    uint8_t* out = inPlace ? p->bits : static_cast<uint8_t*>(AllocMem(stride * uint32_t(h), kMemNoZero));
    const bool diffuse = (flags & (kQuantiseBurkes | kQuantiseFloydSteinberg)) != 0;
    std::vector<int32_t> err;
    // One row of errors, three channels a pixel, with a spare pixel at each end for the neighbours
    // of the edge pixels.
    if (diffuse) err.assign((size_t(w) + 2) * 3, 0);
    if (!cache || !row || !newPalette || !out) {
        FreeMem(cache);
        FreeMem(row);
        FreeMem(newPalette);
        // When working in place, `out` is the picture's own buffer and must survive the failure.
        if (!inPlace) FreeMem(out);
        return 0;
    }
    // 0xFFFF marks an empty slot; it can't clash with a real index, which is at most 255.
    std::memset(cache, 0xFF, 32768 * 2);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* src = p->bits + size_t(y) * p->stride;
        std::memset(row, 0, stride);
        int32_t carried[3] = {0, 0, 0};
        if (diffuse) {
            // Takes the first pixel's error from the row above and clears its slot, which from
            // here on gathers error for the row below.
            for (int k = 0; k < 3; ++k) carried[k] = err[3 + k], err[3 + k] = 0;
        }
        for (int32_t x = 0; x < w; ++x) {
            uint8_t rgb[3];
            ReadPicturePixel(p, src, x, rgb);
            int v[3] = {rgb[0], rgb[1], rgb[2]};
            if (diffuse)
                for (int k = 0; k < 3; ++k) v[k] = Clamp255(v[k] + (carried[k] >> 4));
            // Five bits a channel form the cache key: (255, 128, 64) gives 31 << 10 | 16 << 5 | 8
            // = 32264. The first colour to reach a slot decides the index for all colours that
            // share it.
            uint32_t key = uint32_t((v[0] & 0xF8) << 7 | (v[1] & 0xF8) << 2 | v[2] >> 3);
            if (cache[key] == 0xFFFF) cache[key] = uint16_t(FindNearestPaletteColour(v[0], v[1], v[2], c, palette));
            const uint32_t index = cache[key];
            if (outBpp == 4) {
                row[x >> 1] = uint8_t(row[x >> 1] | ((x & 1) ? index : index << 4));
            } else {
                row[x] = uint8_t(index);
            }
            if (diffuse) {
                const uint8_t* e = palette + 4 * index;
                const int entry[3] = {e[2], e[1], e[0]};
                int32_t* slot = err.data() + size_t(x + 1) * 3;
                for (int k = 0; k < 3; ++k) {
                    int32_t d = v[k] - entry[k];
                    slot[k - 3] += 3 * d;
                    slot[k] += 5 * d;
                    // Slots right of x still hold error from the row above. It is picked up here
                    // with 7/16 of the new error before the slot is restarted with the 1/16 share
                    // for the row below.
                    carried[k] = slot[k + 3] + 7 * d;
                    slot[k + 3] = d;
                }
            }
        }
        std::memcpy(out + size_t(y) * stride, row, stride);
    }
    FreeMem(cache);
    FreeMem(row);
    if (!inPlace) {
        // The old bits are the source of every row, so they can go only now.
        FreeMem(p->bits);
        p->bits = out;
    }
    TakePalette(p, newPalette, c);
    SetReducedLayout(p, outBpp, stride);
    return 1;
}

int QuantisePicture(PictureHandle* p, uint32_t colourCount, uint32_t flags) {
    // The order of the tests matters: two colours win over the grey flag, and grey ignores the
    // count as long as it is at most 256.
    if (colourCount == 2) return ReduceToMonochrome(p, flags);
    if (colourCount > 256) return 0;
    if (flags & kQuantiseGrey) return ConvertToGrey(p);
    return ReduceToFixedPalette(p, colourCount, flags);
}
