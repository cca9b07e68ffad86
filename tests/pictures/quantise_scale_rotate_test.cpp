// Colour reduction, cropping and scaling, and rotation of picture bitmaps.
#include <gtest/gtest.h>

#include "pictures/crop_scale.h"
#include "pictures/picture_handle.h"
#include "pictures/quantise.h"
#include "pictures/rotate.h"
#include "tests/pictures/picture_fixtures.h"

namespace {

// Counts raw values other than 0. On a two-colour picture that is the number of pixels with index
// 1, which the caller takes as white.
int CountSet(const TestPicture& p) {
    int n = 0;
    for (int32_t y = 0; y < p->header.biHeight; ++y)
        for (int32_t x = 0; x < p->header.biWidth; ++x) n += p.At(x, y) != 0;
    return n;
}

TEST(Quantise, MidGreyToTwoColoursByEveryMode) {
    struct Case {
        const char* what;
        uint32_t flags;
        int minWhite, maxWhite;
    } cases[] = {
        {"threshold: tone 89 is not above 127", 0, 0, 0},
        // Bayer: set where 89 / 4 = 22 exceeds the threshold: 22 of every 64.
        {"ordered", kQuantiseOrdered, 22 * 4, 22 * 4},
        // Diffusion scatters about 89 / 255 of the pixels white.
        {"Burkes", kQuantiseBurkes, 70, 110},
        {"Floyd-Steinberg", kQuantiseFloydSteinberg, 70, 110},
    };
    for (const Case& c : cases) {
        // Quantising works in place, so each mode needs a fresh picture. It has 256 pixels: the
        // ordered mode sets 22 in each of four 8 x 8 blocks, 88 in all, and diffusion should come
        // near 256 x 89 / 255 = 89, hence the range from 70 to 110.
        TestPicture p(16, 16, 24, [](int32_t, int32_t) { return 0x808080u; });
        ASSERT_EQ(QuantisePicture(p.p, 2, c.flags), 1) << c.what;
        EXPECT_EQ(p->header.biBitCount, 1);
        EXPECT_EQ(p->paletteCount, 2);
        EXPECT_EQ(p.Rgb(0, 0) == 0 || p.Rgb(0, 0) == 0xFFFFFF, true);
        const int white = CountSet(p);
        EXPECT_GE(white, c.minWhite) << c.what;
        EXPECT_LE(white, c.maxWhite) << c.what;
    }
    // The ordered pattern is the Bayer matrix: (0, 0) has threshold 0, (1, 0) 48.
    TestPicture o(8, 8, 8, [](int32_t, int32_t) { return 128u; });
    ASSERT_EQ(QuantisePicture(o.p, 2, kQuantiseOrdered), 1);
    // Storage row 0 is picture row 7.
    EXPECT_EQ(o.At(0, 7), 1u);
    // Only rows are stored in reverse, not columns, so matrix cell (1, 0) is picture pixel (1, 7).
    EXPECT_EQ(o.At(1, 7), 0u);
}

TEST(Quantise, FixedPalettesCountsAndGrey) {
    struct Case {
        uint32_t count, flags;
        int bpp;
        uint32_t index;
    } cases[] = {{16, 0, 4, 12}, {256, 0, 8, 239}, {16, kQuantiseFloydSteinberg, 4, 12},
                 {256, kQuantiseFloydSteinberg, 8, 239}};
    for (const Case& c : cases) {
        TestPicture red(5, 3, 24, [](int32_t, int32_t) { return 0xFF0000u; });
        // All 15 pixels must get the same index with diffusion as without it, so no error may
        // build up from one pixel to the next.
        ASSERT_EQ(QuantisePicture(red.p, c.count, c.flags), 1);
        EXPECT_EQ(red->header.biBitCount, c.bpp);
        EXPECT_EQ(red->paletteCount, int32_t(c.count));
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(red.At(x, y), c.index) << c.count << " at " << x << "," << y;
    }
    TestPicture any(2, 2, 24, [](int32_t, int32_t) { return 0x123456u; });
    // More than 256 colours can't be indexed in 8 bits. The call returns 0 and leaves the picture
    // at its old depth.
    EXPECT_EQ(QuantisePicture(any.p, 300, 0), 0);
    EXPECT_EQ(any->header.biBitCount, 24);
    TestPicture eight(2, 2, 8, [](int32_t x, int32_t) { return uint32_t(x); }, {0xFF0000, 0x00FF00});
    // A picture that already has a palette keeps its own colours here; they are not swapped for
    // those of the fixed palette.
    ASSERT_EQ(QuantisePicture(eight.p, 256, 0), 1);
    EXPECT_EQ(eight.Rgb(0, 0), 0xFF0000u);
    // Grey of palette pictures changes the palette only, through the tone curve.
    ASSERT_EQ(QuantisePicture(eight.p, 256, kQuantiseGrey), 1);
    EXPECT_EQ(eight->header.biBitCount, 8);
    EXPECT_EQ(eight.At(1, 1), 1u);
    // Green weighs 0.587, and 0.587 x 255 is 149.7, rounded to 150. The tone 118 is 0x76.
    EXPECT_EQ(eight.Rgb(1, 0), 0x767676u);  // L = 150 -> tone 118
    TestPicture rgb(3, 1, 24, [](int32_t x, int32_t) { return x == 0 ? 0xFF0000u : x == 1 ? 0xFFFFFFu : 0u; });
    ASSERT_EQ(ConvertToGrey(rgb.p), 1);
    EXPECT_EQ(rgb->header.biBitCount, 8);
    EXPECT_EQ(rgb->paletteCount, 256);
    // ConvertToGrey stores the luma itself as the index, without the tone curve: red gives 0.299 x
    // 255 = 76.
    EXPECT_EQ(rgb.At(0, 0), 76u);
    EXPECT_EQ(rgb.At(1, 0), 255u);
    // A 4-bit picture reduced to 100 colours grows to 8 bits in a buffer of its own.
    TestPicture four(9, 4, 4, [](int32_t x, int32_t) { return uint32_t(x & 1); }, {0x0000FF, 0xFFFFFF});
    // Nine pixels take 5 bytes a row at 4 bits but 9 at 8 bits, so the rows would not fit in the
    // old buffer. The two colours read below lie in the first and the last storage row.
    ASSERT_EQ(ReduceToFixedPalette(four.p, 100, 0), 1);
    EXPECT_EQ(four->header.biBitCount, 8);
    EXPECT_EQ(four.Rgb(0, 3), 0x0000C0u);
    EXPECT_EQ(four.Rgb(8, 0), 0x0000C0u);
}

TEST(Quantise, NearestColourTakesTheLowerIndexOnTies) {
    const uint8_t palette[12] = {0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 10, 0};  // black, red 20, red 10
    // Only the first two entries are searched, so the exact match at index 2 is not seen. Red 10
    // is equally far from 0 and 20, and the lower index wins.
    EXPECT_EQ(FindNearestPaletteColour(10, 0, 0, 2, palette), 0u);
    // Now all three count: 15 is 5 away from both 20 and 10, so entry 1 comes before entry 2.
    EXPECT_EQ(FindNearestPaletteColour(15, 0, 0, 3, palette), 1u);
    // Every entry at 65535 or more: 0.
    const uint8_t distant[4] = {255, 255, 255, 0};
    // The squared distance from black to white is 3 x 255 x 255 = 195075, beyond the limit at
    // which a match is accepted.
    EXPECT_EQ(FindNearestPaletteColour(0, 0, 0, 1, distant), 0u);
}

TEST(CropScale, SmoothAndFastValues) {
    // Right and bottom are inclusive: these rectangles are 4 x 1 and 2 x 1 pixels.
    RECT dst = {0, 0, 3, 0}, src = {0, 0, 1, 0};
    TestPicture two(2, 1, 24, [](int32_t x, int32_t) { return x ? 0xFFFFFFu : 0u; });
    ASSERT_EQ(CropAndScaleImage(two.p, &dst, &src, 0, 0), 1);
    ASSERT_EQ(two->header.biWidth, 4);
    // Doubling the width samples the source at 0, 0.5, 1 and 1.5. The second is halfway, 127.5
    // rounded to 128, and the last is held at the edge pixel.
    const uint32_t grey[4] = {0, 128, 255, 255};
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(two.At(x, 0), grey[x] * 0x010101u) << x;

    TestPicture ten(10, 1, 8, [](int32_t x, int32_t) { return uint32_t(x); }, std::vector<uint32_t>(16, 0));
    dst = {0, 0, 2, 0}, src = {0, 0, 9, 0};
    // The fast mode copies pixels instead of mixing them, so the indices stay valid and the depth
    // remains 8. Ten pixels onto three gives 0, 3.3 and 6.7, cut to 0, 3 and 6.
    ASSERT_EQ(CropAndScaleImage(ten.p, &dst, &src, 0, 1), 1);
    EXPECT_EQ(ten->header.biBitCount, 8);
    EXPECT_EQ(ten.At(0, 0), 0u);
    EXPECT_EQ(ten.At(1, 0), 3u);
    EXPECT_EQ(ten.At(2, 0), 6u);

    // Equal sizes: the rectangle's pixels, at 24 bits; the source clamped to the picture.
    TestPicture same(4, 3, 32, [](int32_t x, int32_t y) { return uint32_t(x * 40 + y * 0x100 + 0x10000); });
    dst = {0, 0, 1, 1}, src = {2, 1, 9, 9};
    ASSERT_EQ(CropAndScaleImage(same.p, &dst, &src, 0, 0), 1);
    // The clamped rectangle is written back to the caller's src, so it must be set again before it
    // is reused. Columns 2 to 3 and rows 1 to 2 remain, the same 2 x 2 as the target.
    EXPECT_EQ(src.right, 3);
    EXPECT_EQ(src.bottom, 2);
    EXPECT_EQ(same->header.biBitCount, 24);
    EXPECT_EQ(same.At(0, 0), uint32_t(80 + 0x100 + 0x10000));
    EXPECT_EQ(same.At(1, 1), uint32_t(120 + 0x200 + 0x10000));

    // One bit scales by nearest neighbour even when smooth is asked for.
    TestPicture mono(4, 1, 1, [](int32_t x, int32_t) { return uint32_t(x & 1); });
    dst = {0, 0, 7, 1}, src = {0, 0, 3, 0};
    ASSERT_EQ(CropAndScaleImage(mono.p, &dst, &src, 0, 0), 1);
    EXPECT_EQ(mono->header.biBitCount, 1);
    // Four pixels spread over eight, so x / 2 is the source column. Row 1 is read to show that the
    // single source row fills the second one too.
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(mono.At(x, 1), uint32_t((x / 2) & 1)) << x;
}

TEST(CropScale, TransparentColourStaysExactAndTheFlagClears) {
    TestPicture p(4, 1, 24, [](int32_t x, int32_t) { return x == 1 ? 0xFEFDFEu : 0x000000u; });
    // This is a global that applies to one call: scaling clears the flag, so it has to be set
    // again before each picture that needs it.
    transparentScaling = {1, 0xFEFDFE};
    RECT dst = {0, 0, 7, 0}, src = {0, 0, 3, 0};
    ASSERT_EQ(CropAndScaleImage(p.p, &dst, &src, 0, 0), 1);
    EXPECT_EQ(transparentScaling.flag, 0);
    EXPECT_EQ(p.At(2, 0), 0xFEFDFEu);
    // Output 3 lies halfway between source pixels 1 and 2. Plain smoothing would mix in black
    // there, and the result would no longer match the transparent colour.
    EXPECT_EQ(p.At(3, 0), 0xFEFDFEu);
    EXPECT_EQ(p.At(7, 0), 0u);
}

TEST(Rotate, QuarterTurnsAtEveryDepth) {
    // A 3 x 2 picture of distinct values; where each source pixel lands.
    struct Turn {
        // Positive angles turn counter-clockwise: at 90 degrees source (0, 0) goes to (0, 2), the
        // bottom left corner. Angles outside 0 to 359 wrap, so 450 and -270 have the same mapping
        // as 90.
        int32_t angle;
        int32_t w, h;
        int32_t (*toX)(int32_t x, int32_t y);
        int32_t (*toY)(int32_t x, int32_t y);
    } turns[] = {
        {90, 2, 3, [](int32_t, int32_t y) { return y; }, [](int32_t x, int32_t) { return 2 - x; }},
        {450, 2, 3, [](int32_t, int32_t y) { return y; }, [](int32_t x, int32_t) { return 2 - x; }},
        {-270, 2, 3, [](int32_t, int32_t y) { return y; }, [](int32_t x, int32_t) { return 2 - x; }},
        {180, 3, 2, [](int32_t x, int32_t) { return 2 - x; }, [](int32_t, int32_t y) { return 1 - y; }},
        {270, 2, 3, [](int32_t, int32_t y) { return 1 - y; }, [](int32_t x, int32_t) { return x; }},
        {-90, 2, 3, [](int32_t, int32_t y) { return 1 - y; }, [](int32_t x, int32_t) { return x; }},
        {0, 3, 2, [](int32_t x, int32_t) { return x; }, [](int32_t, int32_t y) { return y; }},
        {360, 3, 2, [](int32_t x, int32_t) { return x; }, [](int32_t, int32_t y) { return y; }},
    };
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        for (const Turn& t : turns) {
            // The values run from 1 to 1 + 2 + 3 = 6, so they stay distinct from 4 bits up. At 1
            // bit only the lowest bit is left.
            const uint32_t mask = bpp == 1 ? 1 : bpp == 4 ? 15 : 0x7FFF;
            auto value = [&](int32_t x, int32_t y) { return uint32_t(1 + x + 3 * y) & mask; };
            TestPicture p(3, 2, bpp, value);
            ASSERT_EQ(RotateImage(p.p, t.angle, 0), 1) << bpp << " bits, " << t.angle;
            ASSERT_EQ(p->header.biWidth, t.w);
            ASSERT_EQ(p->header.biHeight, t.h);
            for (int32_t y = 0; y < 2; ++y)
                for (int32_t x = 0; x < 3; ++x)
                    EXPECT_EQ(p.At(t.toX(x, y), t.toY(x, y)), value(x, y))
                        << bpp << " bits, " << t.angle << " degrees, from " << x << "," << y;
        }
    }
    // 13 pixels of 1 bit turned by 180 stay aligned to the left edge of each row.
    TestPicture mono(13, 1, 1, [](int32_t x, int32_t) { return uint32_t(x == 0); });
    ASSERT_EQ(RotateImage(mono.p, 180, 0), 1);
    EXPECT_EQ(mono.At(12, 0), 1u);
    // The set pixel moves from 0 to 12, which is bit 4 of byte 1: 0x80 >> 4 = 0x08. Reversing
    // whole bytes without shifting out the three unused bits would put it elsewhere.
    EXPECT_EQ(mono->bits[0], 0u);
    EXPECT_EQ(mono->bits[1], 0x08);
    // 1 bit over several 8 x 8 blocks with partial blocks at both edges.
    for (int32_t angle : {90, 180, 270}) {
        auto bit = [](int32_t x, int32_t y) { return uint32_t((x * 7 + y * 3) % 5 == 0); };
        // 19 is two blocks and 3 pixels, and 11 is one block and 3 rows.
        TestPicture wide(19, 11, 1, bit);
        ASSERT_EQ(RotateImage(wide.p, angle, 0), 1);
        for (int32_t y = 0; y < 11; ++y)
            for (int32_t x = 0; x < 19; ++x) {
                // The last source column is 18 and the last row 10. At 90 degrees, for instance,
                // source (0, 0) goes to (0, 18).
                const int32_t tx = angle == 90 ? y : angle == 180 ? 18 - x : 10 - y;
                const int32_t ty = angle == 90 ? 18 - x : angle == 180 ? 10 - y : x;
                EXPECT_EQ(wide.At(tx, ty), bit(x, y)) << angle << " degrees, from " << x << "," << y;
            }
    }
}

TEST(Rotate, FreeAnglesFillTheCornersAtEveryDepth) {
    TestPicture p(100, 100, 24, [](int32_t, int32_t) { return 0x0000FFu; });
    ASSERT_EQ(RotateImage(p.p, 45, 0x00FF00), 1);  // fill colour 0x00BBGGRR: green
    // The diagonal of a 100 x 100 square is 141.4 pixels, cut to 141.
    EXPECT_EQ(p->header.biWidth, 141);
    EXPECT_EQ(p->header.biHeight, 141);
    EXPECT_EQ(p.At(0, 0), 0x00FF00u);
    EXPECT_EQ(p.At(140, 140), 0x00FF00u);
    EXPECT_EQ(p.At(70, 70), 0x0000FFu);
    // This point lies just below the upper tip of the turned square, so it shows that the tip is
    // not cut off.
    EXPECT_EQ(p.At(70, 2), 0x0000FFu);
    // 16 and 32 bits are turned too, not left empty.
    for (int bpp : {1, 4, 8, 16, 32}) {
        TestPicture q(20, 10, bpp, [](int32_t, int32_t) { return 1u; }, bpp <= 8 ? std::vector<uint32_t>{0, 0xFFFFFF} : std::vector<uint32_t>{});
        ASSERT_EQ(RotateImage(q.p, -30, bpp <= 8 ? kFillPaletteIndex : 0), 1) << bpp;
        EXPECT_EQ(q.At(q->header.biWidth / 2, q->header.biHeight / 2), 1u) << bpp;
        // The corner must read as 0 at each depth, as index 0 where there is a palette and as
        // black otherwise, while the centre keeps its 1.
        EXPECT_EQ(q.At(0, 0), 0u) << bpp;
    }
    // A fill colour not in the palette takes the nearest entry, the lower on ties.
    TestPicture pal(10, 10, 8, [](int32_t, int32_t) { return 0u; }, {0x000000, 0x100000, 0x300000, 0x100000});
    ASSERT_EQ(RotateImage(pal.p, 30, 0x000018), 1);  // red 0x18: entries 1 and 2 are 8 and 24 away
    // Entry 3 has the same colour as entry 1, so getting 1 shows that the lower index wins.
    EXPECT_EQ(pal.At(0, 0), 1u);
}

}  // namespace
