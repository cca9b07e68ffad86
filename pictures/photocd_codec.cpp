// The Base image (768 x 512) of a PhotoCD image pack: luminance rows in
// pairs with their two chrominance rows, upsampled and turned into RGB.
#include <cstring>

#include "base/buf_stream.h"
#include "pictures/image_codec.h"
#include "pictures/raster_ops.h"

namespace {

constexpr uint32_t kBaseWidth = 768, kBaseHeight = 512, kChroma = 384;

// Conversion to int drops the fraction before the clamp, so -0.9 gives 0, 254.9 gives 254 and
// 300.2 gives 255.
uint8_t ClampByte(double v) {
    const int i = int(v);  // toward zero
    return uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
}

// c1 and c2 need room for kChroma + 1 bytes: the last sample is repeated so that interpolation at
// column 767, which reads k + 1 = 384, stays inside the array.
bool ReadPair(BufStream* s, uint32_t at, uint8_t* y0, uint8_t* y1, uint8_t* c1, uint8_t* c2) {
    if (BufStreamSeek(s, int32_t(at), 0) != 0) return false;
    if (!ReadExact(s, y0, kBaseWidth) || !ReadExact(s, y1, kBaseWidth)) return false;
    if (!ReadExact(s, c1, kChroma) || !ReadExact(s, c2, kChroma)) return false;
    c1[kChroma] = c1[kChroma - 1];
    c2[kChroma] = c2[kChroma - 1];
    return true;
}

bool DecodePhotoCdBase(BufStream* s, uint32_t start, int rotation, PictureHandle* p) {
    uint8_t y[2][kBaseWidth], c1[kChroma + 1], c2[kChroma + 1], n1[kChroma + 1], n2[kChroma + 1], skip[2][kBaseWidth];
    uint8_t up1[2][kBaseWidth], up2[2][kBaseWidth];
    for (uint32_t i = 0; i < kBaseHeight; i += 2) {
        // A pair takes 2 * 768 + 2 * 384 = 2304 bytes, which is what 768 * 3 * i / 2 gives for i =
        // 2.
        const uint32_t at = start + kBaseWidth * 3 * i / 2;
        if (!ReadPair(s, at, y[0], y[1], c1, c2)) return false;
        // The last pair, i = 510, has no successor and reads itself again, so its lower row
        // averages the chroma with itself.
        const uint32_t next = i + 2 < kBaseHeight ? start + kBaseWidth * 3 * (i + 2) / 2 : at;
        if (!ReadPair(s, next, skip[0], skip[1], n1, n2)) return false;
        for (uint32_t j = 0; j < kBaseWidth; ++j) {
            const uint32_t k = j / 2;
            const bool odd = j & 1;
            // Even columns take a sample as it is and odd ones the mean of two neighbours: 100 and
            // 103 give 101. The lower row also averages in the next pair's chroma.
            up1[0][j] = uint8_t(odd ? (c1[k] + c1[k + 1]) / 2 : c1[k]);
            up2[0][j] = uint8_t(odd ? (c2[k] + c2[k + 1]) / 2 : c2[k]);
            up1[1][j] = uint8_t(odd ? (c1[k] + c1[k + 1] + n1[k] + n1[k + 1]) / 4 : (c1[k] + n1[k]) / 2);
            up2[1][j] = uint8_t(odd ? (c2[k] + c2[k + 1] + n2[k] + n2[k + 1]) / 4 : (c2[k] + n2[k]) / 2);
        }
        for (uint32_t r = 0; r < 2; ++r) {
            const uint32_t row = i + r;
            for (uint32_t j = 0; j < kBaseWidth; ++j) {
                const double L = 1.3584 * y[r][j];
                const double C1 = double(up1[r][j]) - 156, C2 = double(up2[r][j]) - 137;
                // Rotation 0 stores the rows bottom-up. Otherwise column j becomes stored line j
                // and the row becomes the x position, which needs the 512 x 768 layout set by
                // ReadPhotoCd.
                uint8_t* px = rotation == 0 ? p->bits + size_t(kBaseHeight - 1 - row) * p->stride + 3 * j
                                            : p->bits + size_t(j) * p->stride + 3 * row;
                px[2] = ClampByte(L + 1.8215 * C2);
                px[1] = ClampByte(L - 0.4302726 * C1 - 0.9271435 * C2);
                px[0] = ClampByte(L + 2.2179 * C1);
            }
        }
    }
    return true;
}

int ReadPhotoCd(PictureHandle* p, BufStream* s, uint32_t offset, uint32_t flags) {
    char magic[7];
    if (BufStreamSeek(s, int32_t(offset + 2048), 0) != 0 || !ReadExact(s, magic, 7) || memcmp(magic, "PCD_IPI", 7) != 0)
        return 0;
    uint8_t attribute = 0;
    if (BufStreamSeek(s, int32_t(offset + 0x2F84B), 0) != 0 || !ReadExact(s, &attribute, 1)) return 0;
    const int rotation = attribute & 3;
    if (!SetPictureLayout(p, rotation ? kBaseHeight : kBaseWidth, rotation ? kBaseWidth : kBaseHeight, 24)) return 0;
    // The size is already set here, so a header-only read reports it without allocating pixels.
    if (flags & kCodecHeaderOnly) return 1;
    if (!AllocatePictureBits(p)) return 0;
    if (!DecodePhotoCdBase(s, offset + 0x30000, rotation, p)) return 0;
    if (rotation == 3) FlipPictureVertically(p);
    p->format = kPicturePhotoCd;
    return 1;
}

}  // namespace

int PhotoCdCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    BufStream* s = OpenCodecSource(source, offset, length, flags);
    if (!s) return 0;
    int result = ReadPhotoCd(&picture, s, offset, flags);
    CloseBufStream(s);
    // ReadPhotoCd can fail after setting the layout or allocating the pixels; its early returns
    // rely on this release.
    if (!result) ReleaseCodecPicture(&picture);
    return result;
}
