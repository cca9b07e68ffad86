// Small bitmaps for the image operation tests: made from a depth, a size
// and a pixel function, and read back pixel by pixel in picture
// coordinates (y down from the top row).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "pictures/picture_handle.h"

// Freed on scope exit.
struct TestPicture {
    PictureHandle* p;
    TestPicture(int32_t width, int32_t height, int bpp, const std::function<uint32_t(int32_t x, int32_t y)>& pixel,
                const std::vector<uint32_t>& paletteRgb = {});
    ~TestPicture();
    TestPicture(const TestPicture&) = delete;
    TestPicture& operator=(const TestPicture&) = delete;
    PictureHandle* operator->() const { return p; }
    // The raw pixel value at picture (x, y): an index, a 5-5-5 word, or
    // 0xRRGGBB at 24 and 32 bits.
    uint32_t At(int32_t x, int32_t y) const;
    // Red << 16 | green << 8 | blue through the palette where there is one.
    uint32_t Rgb(int32_t x, int32_t y) const;
};
