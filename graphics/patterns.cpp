/*
 * Fills a caller's PatternTables with monochrome bitmaps, taking each from the module's resources
 * or, failing that, from the built-in BMP bytes, which CreateBitmapFromBmpBytes decodes. The
 * tables own their handles until FreePatternBitmaps.
 */
#include "graphics/patterns.h"

#include <cstring>

#include "base/memory_stream.h"

HBITMAP CreateBitmapFromBmpBytes(const uint8_t* bytes, uint32_t size) {
    MemoryReader r(bytes, int32_t(size));
    uint16_t magic = 0;
    uint32_t fileSize = 0, reserved = 0, offset = 0, headerSize = 0;
    int32_t width = 0, height = 0;
    uint16_t planes = 0, bits = 0;
    if (!r.ReadU16(&magic) || magic != 0x4D42 || !r.ReadU32(&fileSize) || !r.ReadU32(&reserved) ||
        !r.ReadU32(&offset) || !r.ReadU32(&headerSize) || headerSize < 40 || !r.ReadI32(&width) ||
        !r.ReadI32(&height) || !r.ReadU16(&planes) || !r.ReadU16(&bits))
        return nullptr;
    // The limit of 256 each way keeps the rows within the fixed buffer of 256 rows of 32 bytes. A
    // negative height, which marks a top-down BMP, is refused.
    if (bits != 1 || width <= 0 || width > 256 || height <= 0 || height > 256) return nullptr;
    // BMP rows are padded to 32 bits: a width of 8 takes 4 bytes here but 2 in wordStride.
    uint32_t stride = ((uint32_t(width) + 31) / 32) * 4;
    // The offset is checked first so that the subtraction cannot wrap.
    if (offset > size || size - offset < stride * uint32_t(height)) return nullptr;
    // CreateBitmap wants top-down rows padded to 16 bits.
    uint32_t wordStride = ((uint32_t(width) + 15) / 16) * 2;
    uint8_t rows[256 * 32] = {};
    for (int32_t y = 0; y < height; ++y)
        memcpy(rows + size_t(y) * wordStride, bytes + offset + size_t(height - 1 - y) * stride, wordStride);
    return CreateBitmap(width, height, 1, 1, rows);
}

bool LoadPatternBitmaps(PatternTables* t) {
    // Handles already in the tables are overwritten, not freed.
    memset(t, 0, sizeof(*t));
    HINSTANCE module = GetModuleHandleW(nullptr);
    bool ok = true;
    for (int table = 0; table < 2; ++table) {
        for (int i = 0; i < 12; ++i) {
            uint16_t id = uint16_t((table ? 4024 : 4011) + i);
            HBITMAP b = static_cast<HBITMAP>(
                LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_MONOCHROME));
            // Searched only when the resource gave no bitmap.
            for (int k = 0; !b && k < kPatternBitmapCount; ++k)
                if (kPatternBitmapData[k].id == id)
                    b = CreateBitmapFromBmpBytes(kPatternBitmapData[k].bmp, kPatternBitmapData[k].size);
            (table ? t->print : t->screen)[i] = b;
            ok = ok && b;
        }
    }
    const uint16_t checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    t->screen[12] = CreateBitmap(8, 8, 1, 1, checker);
    return ok && t->screen[12];
}

void FreePatternBitmaps(PatternTables* t) {
    for (int i = 0; i < kPatternTableSize; ++i) {
        if (t->screen[i]) DeleteObject(t->screen[i]);
        if (t->print[i]) DeleteObject(t->print[i]);
        t->screen[i] = t->print[i] = nullptr;
    }
}
