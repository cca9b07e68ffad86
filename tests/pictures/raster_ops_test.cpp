// Picture handles and the in-place operations on their bitmaps: row order,
// mirroring, depth conversion and the colour adjustments.
#include <gtest/gtest.h>

#include <cstring>

#include "pictures/picture_handle.h"
#include "pictures/raster_ops.h"
#include "tests/pictures/picture_fixtures.h"

namespace {

TEST(PictureHandle, PaletteSizeByDepthAndColoursUsed) {
    // A palette entry takes 4 bytes, so 1, 4 and 8 bits give 2, 16 and 256 entries: 8, 64 and 1024
    // bytes. With 16 and 32 bits the 12 bytes are three 4-byte colour masks, and 24 bits has none.
    // A nonzero biClrUsed replaces the full count: 5 entries are 20 bytes.
    struct Case {
        uint16_t bpp;
        uint32_t used;
        uint32_t bytes;
    } cases[] = {{1, 0, 8}, {4, 0, 64}, {8, 0, 1024}, {16, 0, 12}, {24, 0, 0}, {32, 0, 12}, {8, 5, 20}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h = {};
        h.biBitCount = c.bpp;
        h.biClrUsed = c.used;
        EXPECT_EQ(GetDibPaletteSize(h), c.bytes) << c.bpp << " bits, " << c.used << " used";
    }
    BITMAPINFOHEADER h = {};
    h.biWidth = 13, h.biHeight = 3, h.biBitCount = 1;
    // Rows are padded to 4 bytes: 13 pixels of 1 bit need 2 bytes, padded to 4, and three rows
    // make 12. At 24 bits the same row is 39 bytes, padded to 40.
    EXPECT_EQ(GetDibImageSize(h), 12u);
    h.biBitCount = 24;
    EXPECT_EQ(GetDibImageSize(h), 3u * 40);
}

TEST(PictureHandle, FreeOfNullReportsZeroAndEmptyPictureDefaults) {
    EXPECT_EQ(FreePicture(nullptr), 0);
    EXPECT_EQ(FreePictureData(nullptr), 0);
    PictureHandle* p = NewPicture();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->header.biSize, 40u);
    EXPECT_EQ(p->header.biXPelsPerMeter, 2953);
    EXPECT_EQ(p->format, -1);
    EXPECT_EQ(p->transparentColour, -1);
    p->header.biBitCount = 1;
    // Starts at 1 so that the 0 expected below has to come from the call.
    int isMetafile = 1;
    EXPECT_EQ(SetMonochromeColourCount(p, &isMetafile), p);
    EXPECT_EQ(p->header.biClrUsed, 2u);
    EXPECT_EQ(isMetafile, 0);
    // A real handle reports 1, against the 0 for null above; p must not be used after this.
    EXPECT_EQ(FreePicture(p), 1);
}

TEST(RasterOps, FlipKeepsASingleRowAndTheMiddleRow) {
    TestPicture one(3, 1, 8, [](int32_t x, int32_t) { return uint32_t(x + 1); });
    ASSERT_EQ(FlipPictureVertically(one.p), 1);
    EXPECT_EQ(one.At(0, 0), 1u);
    // The three channels of a pixel all equal its row number, so a wrong row shows whatever the
    // channel order. Rows 0 and 2 change places and row 1 is its own partner.
    TestPicture three(2, 3, 24, [](int32_t, int32_t y) { return uint32_t(y * 0x10101); });
    ASSERT_EQ(FlipPictureVertically(three.p), 1);
    EXPECT_EQ(three.At(0, 0), 0x020202u);
    EXPECT_EQ(three.At(1, 1), 0x010101u);
    EXPECT_EQ(three.At(0, 2), 0u);
}

TEST(RasterOps, MirrorReversesRowsAtEveryDepth) {
    // 13 pixels of 1 bit: the reversed row, the three spare bits untouched.
    TestPicture mono(13, 1, 1, [](int32_t x, int32_t) { return uint32_t(x == 0 || x == 1 || x == 5); });
    // Pixels 8 to 12 fill the top five bits of the second byte. Setting the low three makes a
    // reversal of whole bytes visible, since it would carry them into the picture.
    mono->bits[1] |= 0x07;  // spare bits after pixel 12
    ASSERT_EQ(MirrorPictureHorizontally(mono.p), 1);
    // Pixel x moves to 12 - x, so the set pixels 0, 1 and 5 land on 12, 11 and 7.
    for (int32_t x = 0; x < 13; ++x) EXPECT_EQ(mono.At(x, 0), uint32_t(x == 12 || x == 11 || x == 7)) << x;
    EXPECT_EQ(mono->bits[1] & 0x07, 0x07);
    // Whole bytes of 1 bit, nibbles, and whole pixels; an odd width keeps its middle.
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        // Sixteen pixels of 1 bit fill two bytes exactly, the case without spare bits. Five pixels
        // leave pixel 2 in place, and at 4 bits they end in the middle of a byte.
        const int32_t w = bpp == 1 ? 16 : 5;
        const uint32_t mask = bpp == 1 ? 1 : bpp == 4 ? 15 : bpp == 8 ? 255 : bpp == 16 ? 0x7FFF : 0xFFFFFF;
        // The multiplier is odd, so the values differ from their mirror image even after masking:
        // at 4 bits the row 1, 8, 15, 6, 13 must come back as 13, 6, 15, 8, 1.
        auto value = [&](int32_t x) { return uint32_t(x * 0x030507 + 1) & mask; };
        TestPicture p(w, 2, bpp, [&](int32_t x, int32_t) { return value(x); });
        ASSERT_EQ(MirrorPictureHorizontally(p.p), 1);
        // Row 1 is read, not row 0, so a mirror that stopped after one row would fail.
        for (int32_t x = 0; x < w; ++x) EXPECT_EQ(p.At(x, 1), value(w - 1 - x)) << bpp << " bits, x " << x;
    }
}

TEST(RasterOps, ExpandRowsToStrideMovesRowsAndRefusesASmallerPitch) {
    TestPicture p(2, 3, 8, [](int32_t x, int32_t y) { return uint32_t(10 * y + x); });
    // The arguments are the present pitch and the wanted one. Going from 4 to 2 is refused with 0,
    // while an equal pitch counts as success.
    EXPECT_EQ(ExpandRowsToStride(p.p, 4, 2), 0);
    EXPECT_EQ(ExpandRowsToStride(p.p, 4, 4), 1);
    // Rows packed at pitch 2 spread to pitch 4 inside the same buffer.
    uint8_t packed[6] = {20, 21, 10, 11, 0, 1};
    // Rows lie bottom-up in memory, so the first pair, 20 and 21, belongs to y = 2.
    std::memcpy(p->bits, packed, 6);
    // Rows have to move starting with the last in memory. Moving the middle one first, from offset
    // 2 to 4, would overwrite the pair 0, 1 still waiting there, and At(0, 0) would read 10.
    ASSERT_EQ(ExpandRowsToStride(p.p, 2, 4), 1);
    EXPECT_EQ(p.At(0, 0), 0u);
    EXPECT_EQ(p.At(1, 1), 11u);
    EXPECT_EQ(p.At(0, 2), 20u);
}

TEST(RasterOps, ColourAdjustmentsOfSingleColours) {
    // Brightness is added to each channel and clamped: 0xF8 + 16 stops at 0xFF, while 0x10 becomes
    // 0x20. Gamma is given in tenths, so 10 changes nothing. Contrast is a percentage of the
    // distance from 127: at 200, 0x80 becomes 0x81, and 0xC0 would reach 257 and stops at 255.
    struct Case {
        const char* what;
        uint32_t got, want;
    } cases[] = {
        {"brightness 0", AdjustBrightnessColour(0x123456, 0), 0x123456},
        {"brightness +255", AdjustBrightnessColour(0x000000, 255), 0xFFFFFF},
        {"brightness -255", AdjustBrightnessColour(0xFFFFFF, -255), 0},
        {"brightness +300", AdjustBrightnessColour(0x010203, 300), 0xFFFFFF},
        {"brightness +16 clamps", AdjustBrightnessColour(0xF81008, 16), 0xFF2018},
        {"brightness -16 clamps", AdjustBrightnessColour(0x08F010, -16), 0x00E000},
        {"gamma 10", GammaColour(0x804020, 10), 0x804020},
        {"gamma ends", GammaColour(0xFF00FF, 22), 0xFF00FF},
        {"contrast 100", ContrastColour(0x804020, 100), 0x804020},
        {"contrast 0", ContrastColour(0xFF0020, 0), 0x7F7F7F},
        {"contrast 200", ContrastColour(0x7F80C0, 200), 0x7F81FF},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // Gamma 2.0 brightens the middle: floor(sqrt(0.5) x 256) = 181.
    EXPECT_EQ(GammaLevel(128, 20), 181);
    // Gamma 0.5: 1 - (1 - 0.5)^0.5 = 0.2929 -> 74.
    EXPECT_EQ(GammaLevel(128, 5), 74);
    // 127 is the centre that contrast scales around, so its distance of 0 stays 0 at any
    // percentage.
    EXPECT_EQ(ContrastLevel(127, 50), 127);
}

TEST(RasterOps, AdjustmentsTouchOnlyThePaletteOfPalettePictures) {
    TestPicture pal(4, 1, 8, [](int32_t x, int32_t) { return uint32_t(x & 1); }, {0x102030, 0xF0E0D0});
    // The byte holds a palette index, not a colour. Brightening it like a sample would make the
    // pixel point at another entry.
    const uint8_t before = pal->bits[0];
    ASSERT_EQ(ApplyBrightness(pal.p, 300), 1);
    EXPECT_EQ(pal.Rgb(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pal->bits[0], before);
    TestPicture rgb(2, 2, 24, [](int32_t, int32_t) { return 0x406080u; });
    ASSERT_EQ(ApplyContrast(rgb.p, 0), 1);
    EXPECT_EQ(rgb.At(1, 1), 0x7F7F7Fu);
    // Five bits a channel, red highest: red 10, green 20, blue 30. At -255 all three must reach 0.
    TestPicture word(1, 1, 16, [](int32_t, int32_t) { return uint32_t(10 << 10 | 20 << 5 | 30); });
    ASSERT_EQ(ApplyBrightness(word.p, -255), 1);
    EXPECT_EQ(word.At(0, 0), 0u);
}

TEST(RasterOps, EveryDepthConvertsTo24And32Bits) {
    const std::vector<uint32_t> pal16 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    struct Case {
        const char* what;
        int bpp;
        std::vector<uint32_t> palette;
        // One row of stored values, used for both rows of the picture: palette indices up to 8
        // bits, colours above that. Without a palette, a 1-bit 0 is white and 1 is black, and an
        // 8-bit value is its own grey level, 200 giving 0xC8C8C8.
        uint32_t raw[3];
        uint32_t rgb[3];
    } cases[] = {
        {"1 bit without palette", 1, {}, {0, 1, 0}, {0xFFFFFF, 0x000000, 0xFFFFFF}},
        {"1 bit with palette", 1, {0x112233, 0x445566}, {1, 0, 1}, {0x445566, 0x112233, 0x445566}},
        {"4 bits", 4, pal16, {1, 4, 3}, {0xFF0000, 0x808080, 0x0000FF}},
        {"8 bits", 8, pal16, {2, 0, 4}, {0x00FF00, 0x000000, 0x808080}},
        {"8 bits without palette", 8, {}, {7, 200, 255}, {0x070707, 0xC8C8C8, 0xFFFFFF}},
        {"16 bits", 16, {}, {31 << 10, 1 << 5, 0}, {0xFF0000, 0x000F00, 0x000000}},
        {"24 bits", 24, {}, {0x123456, 0xABCDEF, 0}, {0x123456, 0xABCDEF, 0}},
        {"32 bits", 32, {}, {0x123456, 0xABCDEF, 1}, {0x123456, 0xABCDEF, 1}},
    };
    for (const Case& c : cases) {
        for (int target : {24, 32}) {
            // Conversion changes the picture in place, so each target depth starts from a new one.
            TestPicture p(3, 2, c.bpp, [&](int32_t x, int32_t) { return c.raw[x]; }, c.palette);
            ASSERT_EQ(target == 24 ? ConvertPictureTo24Bit(p.p, 1) : ConvertPictureTo32Bit(p.p, 1), 1) << c.what;
            EXPECT_EQ(p->header.biBitCount, target);
            // Both depths come to 12 here: 3 x 3 = 9 bytes padded to 12, and 3 x 4 = 12 without
            // padding.
            EXPECT_EQ(p->stride, target == 24 ? 12 : 12);
            EXPECT_EQ(p->palette, nullptr);
            EXPECT_EQ(p->paletteCount, 0);
            for (int32_t y = 0; y < 2; ++y)
                for (int32_t x = 0; x < 3; ++x)
                    EXPECT_EQ(p.At(x, y), c.rgb[x]) << c.what << " to " << target << " at " << x << "," << y;
        }
    }
    // 5 pixels wide: 24-bit rows are padded to 16 bytes, 32-bit rows are 20.
    TestPicture wide(5, 3, 8, [](int32_t x, int32_t y) { return uint32_t(x + 5 * y); });
    ASSERT_EQ(ConvertPictureTo24Bit(wide.p, 1), 1);
    EXPECT_EQ(wide->stride, 16);
    EXPECT_EQ(wide.At(4, 2), 0x0E0E0Eu);
    // Works on the result of the previous conversion, so the rows grow from 16 to 20 bytes and
    // then shrink again below. The pixel at (3, 1) began as 3 + 5 = 8 and must still be that grey.
    ASSERT_EQ(ConvertPictureTo32Bit(wide.p, 1), 1);
    EXPECT_EQ(wide->stride, 20);
    EXPECT_EQ(wide.At(3, 1), 0x080808u);
    ASSERT_EQ(ConvertPictureTo24Bit(wide.p, 1), 1);
    EXPECT_EQ(wide.At(0, 2), 0x0A0A0Au);
    // The size follows the narrower rows: 3 x 16 = 48, no longer 3 x 20 = 60.
    EXPECT_EQ(wide->bitsSize, 48);
}

TEST(RasterOps, SwapRedAndBlueAndPaletteEntriesInRange) {
    TestPicture p(2, 1, 32, [](int32_t, int32_t) { return 0x112233u; });
    ASSERT_EQ(SwapRedAndBlue(p.p), 1);
    EXPECT_EQ(p.At(1, 0), 0x332211u);
    TestPicture pal(1, 1, 4, [](int32_t, int32_t) { return 3u; }, std::vector<uint32_t>(4, 0));
    // Four bytes an entry, in the order red, green, blue, spare. The source is indexed like the
    // palette, so entry 3 is read at offset 12; reading from the start of the array would leave it
    // black.
    const uint8_t entries[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0xAA, 0xBB, 0xCC, 0};
    EXPECT_EQ(SetPaletteEntries(pal.p, entries, 2, 2), 1);
    EXPECT_EQ(pal.Rgb(0, 0), 0xAABBCCu);
    // Entries 2 to 4 would pass the end of a palette of four, since 2 + 3 = 5, so the call is
    // refused; 2 + 2 above just fits.
    EXPECT_EQ(SetPaletteEntries(pal.p, entries, 2, 3), 0);
}

}  // namespace
