/*
 * Packs pixel values into a bottom-up bitmap and reads them back. Raw and Store mirror each other:
 * picture row y lies at storage row biHeight - 1 - y, 1-bit pixels run from the high bit down,
 * 4-bit ones take the high half first, and wider values are little-endian. The constructor fills
 * the header, allocates the bits, copies the palette and then stores the pixels one by one.
 */
#include "tests/pictures/picture_fixtures.h"

#include "base/memory.h"
#include "pictures/raster_ops.h"

namespace {

uint32_t Raw(const PictureHandle* p, int32_t x, int32_t y) {
    const uint8_t* row = p->bits + size_t(p->header.biHeight - 1 - y) * p->stride;
    switch (p->header.biBitCount) {
    // Pixel 10, for example, is in byte 1, shifted down by 7 - 2 = 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 15u : uint32_t(row[x >> 1] >> 4);
    case 8: return row[x];
    case 16: return uint32_t(row[2 * x] | row[2 * x + 1] << 8);
    case 24: return uint32_t(row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]);
    default: return uint32_t(row[4 * x + 2] << 16 | row[4 * x + 1] << 8 | row[4 * x]);
    }
}

void Store(PictureHandle* p, int32_t x, int32_t y, uint32_t v) {
    uint8_t* row = p->bits + size_t(p->header.biHeight - 1 - y) * p->stride;
    switch (p->header.biBitCount) {
    case 1:
        // Bits are only ever set, here and at 4 bits, so the buffer must start out zero and each
        // pixel be stored once.
        if (v) row[x >> 3] = uint8_t(row[x >> 3] | (0x80 >> (x & 7)));
        break;
    case 4: row[x >> 1] = uint8_t(row[x >> 1] | ((x & 1) ? v & 15 : (v & 15) << 4)); break;
    case 8: row[x] = uint8_t(v); break;
    case 16: row[2 * x] = uint8_t(v), row[2 * x + 1] = uint8_t(v >> 8); break;
    case 24: row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16); break;
    default: row[4 * x] = uint8_t(v), row[4 * x + 1] = uint8_t(v >> 8), row[4 * x + 2] = uint8_t(v >> 16);
    }
}

}  // namespace

TestPicture::TestPicture(int32_t width, int32_t height, int bpp,
                         const std::function<uint32_t(int32_t x, int32_t y)>& pixel,
                         const std::vector<uint32_t>& paletteRgb) {
    p = NewPicture();
    p->header.biWidth = width;
    p->header.biHeight = height;
    p->header.biBitCount = uint16_t(bpp);
    // Only the handle is passed, so size and depth must be in the header by now.
    AllocatePictureBits(p);
    if (!paletteRgb.empty()) {
        p->paletteCount = int32_t(paletteRgb.size());
        p->palette = static_cast<uint8_t*>(AllocMem(uint32_t(paletteRgb.size() * 4)));
        for (size_t i = 0; i < paletteRgb.size(); ++i) {
            // Entries are stored blue, green, red: 0xFF0000 becomes 0, 0, 255.
            p->palette[4 * i] = uint8_t(paletteRgb[i]);
            p->palette[4 * i + 1] = uint8_t(paletteRgb[i] >> 8);
            p->palette[4 * i + 2] = uint8_t(paletteRgb[i] >> 16);
        }
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) Store(p, x, y, pixel(x, y));
}

TestPicture::~TestPicture() { FreePicture(p); }

uint32_t TestPicture::At(int32_t x, int32_t y) const { return Raw(p, x, y); }

uint32_t TestPicture::Rgb(int32_t x, int32_t y) const {
    const uint8_t* row = p->bits + size_t(p->header.biHeight - 1 - y) * p->stride;
    uint8_t rgb[3];
    ReadPicturePixel(p, row, x, rgb);
    return uint32_t(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
}
