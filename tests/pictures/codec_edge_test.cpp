// The codecs' own rules on small pictures made here: writers against their
// readers (the writer table), pictures that would pass the decoded-picture
// ceiling, the formats' special cases and the faults mended in them.
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "controls/frame_strips.h"
#include "pictures/image_codec.h"
#include "pictures/metafile_codec.h"
#include "services/busy_state.h"
#include "tests/pictures/codec_fixtures.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/test_paths.h"

namespace {

// A picture whose pixels follow a pattern that every depth can hold.
PictureHandle PatternPicture(int32_t w, int32_t h, int bitCount) {
    const int entries = bitCount <= 8 ? 1 << bitCount : 0;
    PictureHandle p = MakeTestPicture(w, h, bitCount, entries);
    for (int i = 0; i < entries; ++i) {
        p.palette[4 * i] = uint8_t(i * 37), p.palette[4 * i + 1] = uint8_t(i * 91), p.palette[4 * i + 2] = uint8_t(255 - i);
    }
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = p.bits + size_t(y) * p.stride;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = uint32_t(x * 7 + y * 13);
            switch (bitCount) {
            case 1: if (v & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8)); break;
            case 4: row[x / 2] |= uint8_t((x & 1) ? v & 15 : (v & 15) << 4); break;
            case 8: row[x] = uint8_t(v); break;
            case 16: StoreU16(row + 2 * x, uint16_t(v * 331 & 0x7FFF)); break;
            default: {
                uint8_t* px = row + size_t(x) * (bitCount / 8);
                px[0] = uint8_t(x * 9), px[1] = uint8_t(y * 11), px[2] = uint8_t(x * y);
                if (bitCount == 32) px[3] = 255;
            }
            }
        }
    }
    return p;
}

int MaxDifference(const PictureHandle* a, const PictureHandle* b) {
    if (a->header.biWidth != b->header.biWidth || a->header.biHeight != b->header.biHeight) return 1000;
    int worst = 0;
    for (int32_t y = 0; y < a->header.biHeight; ++y)
        for (int32_t x = 0; x < a->header.biWidth; ++x) {
            const uint32_t p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(int((p >> s) & 255) - int((q >> s) & 255));
                if (d > worst) worst = d;
            }
        }
    return worst;
}

std::vector<uint8_t> FileBytes(const std::wstring& path) { return ReadWholeFile(path); }

}  // namespace

TEST(CodecWriters, EveryWriterRoundTripsThroughItsReader) {
    struct Case {
        const char* codec;
        int bits;
        uint32_t flags;
        int tolerance;
        int readBits;  // depth read back
    };
    const Case cases[] = {
        {"bmp", 1, 0, 0, 1},  {"bmp", 4, 0, 0, 4},   {"bmp", 8, 0, 0, 8},   {"bmp", 16, 0, 0, 16},
        {"bmp", 24, 0, 0, 24}, {"bmp", 32, 0, 0, 32}, {"png", 1, 0, 0, 24},  {"png", 4, 0, 0, 24},
        {"png", 8, 0, 0, 24},  {"png", 24, 0, 0, 24}, {"png", 32, 0, 0, 32}, {"tiff", 24, 0, 0, 24},
        {"tiff", 8, 0, 0, 24}, {"pcx", 24, 0, 0, 24}, {"tga", 24, 0, 0, 24}, {"gif", 8, 0, 0, 8},
        {"gif", 24, 0, 1000, 8}, {"jpeg", 24, 100, 8, 24}, {"jpeg", 24, 0x100 | 75, 24, 24},
    };
    ScratchFolder folder;
    std::printf("%-6s %5s %7s %8s %6s %9s %7s\n", "codec", "bits", "flags", "bytes", "bits", "max diff", "netpbm");
    int n = 0;
    for (const Case& c : cases) {
        PictureHandle p = PatternPicture(37, 23, c.bits);
        if (std::string(c.codec) == "jpeg") {
            // A smooth picture: what the format keeps.
            for (int32_t y = 0; y < 23; ++y)
                for (int32_t x = 0; x < 37; ++x) {
                    uint8_t* px = p.bits + size_t(y) * p.stride + 3 * x;
                    px[0] = uint8_t(x * 6), px[1] = uint8_t(y * 10), px[2] = uint8_t(128 + x * 2 - y * 2);
                }
        }
        const std::vector<uint8_t> before(p.bits, p.bits + p.bitsSize);
        const std::wstring file = folder.File((L"w" + std::to_wstring(n++)).c_str());
        ASSERT_EQ(EncodeWith(c.codec, &p, file.c_str(), 0, c.flags), 1) << c.codec << " " << c.bits;
        // The writer leaves the caller's picture as it was.
        EXPECT_EQ(std::vector<uint8_t>(p.bits, p.bits + p.bitsSize), before) << c.codec << " " << c.bits;
        PictureHandle back;
        ASSERT_EQ(DecodeWith(c.codec, file.c_str(), 0, 0, 0, &back), 1) << c.codec << " " << c.bits;
        EXPECT_EQ(back.header.biBitCount, c.readBits) << c.codec << " " << c.bits;
        const int diff = MaxDifference(&p, &back);
        if (c.tolerance < 1000) {
            EXPECT_LE(diff, c.tolerance) << c.codec << " " << c.bits;
        }
        // The same file through netpbm, an independent reader.
        const char* tool = !strcmp(c.codec, "bmp") ? "bmptopnm" : !strcmp(c.codec, "png") ? "pngtopnm"
                           : !strcmp(c.codec, "tiff") ? "tifftopnm" : !strcmp(c.codec, "pcx") ? "pcxtoppm"
                           : !strcmp(c.codec, "tga") ? "tgatoppm" : !strcmp(c.codec, "gif") ? "giftopnm"
                                                                    : "jpegtopnm";
        Pnm ref;
        std::string netpbm = "-";
        if (NetpbmDecode(tool, file, &ref)) {
            int worst = ref.width == p.header.biWidth && ref.height == p.header.biHeight ? 0 : 1000;
            for (int32_t y = 0; worst < 1000 && y < ref.height; ++y)
                for (int32_t x = 0; x < ref.width; ++x) {
                    const uint32_t a = PixelAt(&p, x, y), b = ref.rgb[size_t(y) * ref.width + x];
                    for (int sh = 0; sh < 24; sh += 8) worst = std::max(worst, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
                }
            netpbm = std::to_string(worst);
            // 16-bit pixels: netpbm takes the top bit as a colour bit.
            if (c.tolerance < 1000 && c.bits != 16) {
                EXPECT_LE(worst, c.tolerance) << "netpbm reading " << c.codec << " " << c.bits;
            }
        }
        std::printf("%-6s %5d %7x %8zu %6d %9d %7s\n", c.codec, c.bits, c.flags, FileBytes(file).size(),
                    int(back.header.biBitCount), diff, netpbm.c_str());
        FreePictureData(&back);
        FreePictureData(&p);
    }
}

TEST(CodecWriters, GifTableIsExactUpTo256ColoursThenTheCube) {
    ScratchFolder folder;
    for (int colours : {256, 257}) {
        PictureHandle p = MakeTestPicture(colours, 1, 24);
        for (int x = 0; x < colours; ++x) p.bits[3 * x] = uint8_t(x), p.bits[3 * x + 1] = uint8_t(x >> 8), p.bits[3 * x + 2] = 7;
        GifCodec codec;
        codec.picture = p;
        const std::wstring file = folder.File(L"t.gif");
        ASSERT_EQ(codec.Write(file.c_str(), 0, 0), 1);
        EXPECT_EQ(codec.cube, colours == 257 ? 1u : 0u);
        EXPECT_EQ(codec.colourCount, 256u);
        PictureHandle back;
        ASSERT_EQ(DecodeWith("gif", file.c_str(), 0, 0, 0, &back), 1);
        if (colours == 256) {
            EXPECT_EQ(MaxDifference(&p, &back), 0);
        }
        FreePictureData(&back);
        FreePictureData(&p);
    }
}

TEST(CodecWriters, PngInMemoryGivesItsByteCountAndTooSmallABlockFails) {
    PictureHandle p = PatternPicture(40, 30, 24);
    std::vector<uint8_t> block(20000);
    const int n = EncodeWith("png", &p, block.data(), uint32_t(block.size()), kCodecMemory);
    ASSERT_GT(n, 8);
    PictureHandle back;
    ASSERT_EQ(DecodeWith("png", block.data(), 0, uint32_t(n), kCodecMemory, &back), 1);
    EXPECT_EQ(MaxDifference(&p, &back), 0);
    FreePictureData(&back);
    EXPECT_EQ(EncodeWith("png", &p, block.data(), uint32_t(n - 1), kCodecMemory), 0);
    FreePictureData(&p);
}

TEST(CodecWriters, WritersThatCannotCreateTheirFileSayNothingWasWritten) {
    const std::wstring missing = L"C:\\no such folder\\x\\picture";
    for (const char* codec : {"bmp", "png", "jpeg", "tiff", "pcx", "tga", "gif"}) {
        PictureHandle p = PatternPicture(8, 8, 24);
        const std::vector<uint8_t> before(p.bits, p.bits + p.bitsSize);
        EXPECT_EQ(EncodeWith(codec, &p, missing.c_str(), 0, 75), 0) << codec;
        EXPECT_EQ(std::vector<uint8_t>(p.bits, p.bits + p.bitsSize), before) << codec;
        FreePictureData(&p);
    }
}

TEST(CodecWriters, PaletteTransparencyWritesAlphaUpToTheKeyEntry) {
    PictureHandle p = PatternPicture(4, 4, 8);
    p.palette[12] = 0x30, p.palette[13] = 0x20, p.palette[14] = 0x10;  // entry 3: red 0x10, green 0x20, blue 0x30
    p.transparentColour = 0x302010;
    std::vector<uint8_t> block(4096);
    const int n = EncodeWith("png", &p, block.data(), uint32_t(block.size()), kCodecMemory);
    ASSERT_GT(n, 0);
    const uint8_t want[] = {0, 0, 0, 4, 't', 'R', 'N', 'S', 255, 255, 255, 0};
    EXPECT_NE(std::search(block.begin(), block.begin() + n, std::begin(want), std::end(want)), block.begin() + n);
    FreePictureData(&p);
}

// Headers that declare more pixels than the ceiling allows are refused
// before any buffer is made: measured in time and memory.
TEST(CodecCeiling, BombHeadersAreRefusedBeforeAnythingIsDecoded) {
    ScratchFolder folder;
    // A PNG of 100,000 x 100,000 pixels: a small written PNG with its IHDR changed.
    PictureHandle small = PatternPicture(4, 4, 24);
    std::vector<uint8_t> png(4096);
    png.resize(size_t(EncodeWith("png", &small, png.data(), uint32_t(png.size()), kCodecMemory)));
    FreePictureData(&small);
    StoreU32(png.data() + 16, 0);
    png[16] = 0, png[17] = 1, png[18] = 0x86, png[19] = 0xA0;  // 100000 big-endian
    png[20] = 0, png[21] = 1, png[22] = 0x86, png[23] = 0xA0;
    const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    png[29] = uint8_t(crc >> 24), png[30] = uint8_t(crc >> 16), png[31] = uint8_t(crc >> 8), png[32] = uint8_t(crc);
    // A TIFF of 100,000 x 100,000 RGB pixels.
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const uint32_t tags[][3] = {{256, 4, 0}, {257, 4, 0}, {258, 3, 8}, {259, 3, 1}, {262, 3, 2},
                                {273, 4, 200}, {277, 3, 3}, {278, 4, 1}, {279, 4, 300000}};
    tiff.resize(8 + 2 + 9 * 12 + 4);
    StoreU16(&tiff[8], 9);
    for (int i = 0; i < 9; ++i) {
        uint8_t* e = &tiff[10 + 12 * i];
        StoreU16(e, uint16_t(tags[i][0]));
        StoreU16(e + 2, uint16_t(tags[i][1]));
        StoreU32(e + 4, 1);
        StoreU32(e + 8, i < 2 ? 100000u : tags[i][2]);
    }
    tiff.resize(400, 0);
    // A GIF screen of 65,535 x 65,535 with an image as large.
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                                ',', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 8, 2, 0x4C, 0x01, 0, ';'};
    struct Bomb {
        const char* codec;
        const wchar_t* name;
        const std::vector<uint8_t>* bytes;
    } bombs[] = {{"png", L"bomb.png", &png}, {"tiff", L"bomb.tif", &tiff}, {"gif", L"bomb.gif", &gif}};
    std::printf("%-6s %8s %9s %8s\n", "codec", "result", "ms", "peak MB");
    for (const Bomb& b : bombs) {
        const std::wstring file = folder.File(b.name);
        FILE* f = _wfopen(file.c_str(), L"wb");
        fwrite(b.bytes->data(), 1, b.bytes->size(), f);
        fclose(f);
        TimedRead r = TimedDecode(b.codec, file);
        std::printf("%-6s %8s %9.1f %8.1f\n", b.codec, r.result ? "decoded" : "refused", r.ms, r.peakMB);
        EXPECT_EQ(r.result, 0) << b.codec;
        EXPECT_LT(r.peakMB, 16.0) << b.codec;
        EXPECT_LT(r.ms, 1000.0) << b.codec;
        PictureHandle header;
        EXPECT_EQ(DecodeWith(b.codec, file.c_str(), 0, 0, kCodecHeaderOnly, &header), 0) << b.codec;
    }
}

namespace {

std::vector<uint8_t> BmpFile(uint32_t headerSize, int32_t w, int32_t h, uint16_t bits, uint32_t compression,
                             const std::vector<uint8_t>& palette, const std::vector<uint8_t>& pixels,
                             uint32_t gap = 0) {
    std::vector<uint8_t> f(14 + headerSize, 0);
    const uint32_t bitsOffset = 14 + headerSize + uint32_t(palette.size()) + gap;
    StoreU16(&f[0], 0x4D42);
    StoreU32(&f[2], bitsOffset + uint32_t(pixels.size()));
    StoreU32(&f[10], bitsOffset);
    StoreU32(&f[14], headerSize);
    StoreU32(&f[18], uint32_t(w));
    StoreU32(&f[22], uint32_t(h));
    StoreU16(&f[26], 1);
    StoreU16(&f[28], bits);
    StoreU32(&f[30], compression);
    f.insert(f.end(), palette.begin(), palette.end());
    f.insert(f.end(), gap, 0xEE);
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

int ReadMemory(const char* codec, const std::vector<uint8_t>& bytes, PictureHandle* out, uint32_t flags = 0) {
    return DecodeWith(codec, bytes.data(), 0, uint32_t(bytes.size()), flags | kCodecMemory, out);
}

}  // namespace

TEST(BmpCodecRules, HeadersAndRunLengthData) {
    const std::vector<uint8_t> twoColours = {0, 0, 255, 0, 0, 255, 0, 0};  // red, green
    PictureHandle p;
    // A header of fewer than 40 bytes is refused.
    EXPECT_EQ(ReadMemory("bmp", BmpFile(12, 2, 2, 8, 0, {}, std::vector<uint8_t>(8)), &p), 0);
    // A V5 header (124 bytes) has its palette after its own size; a gap before the bits is skipped.
    std::vector<uint8_t> pal(1024, 0);
    pal[4 * 3 + 1] = 200;  // entry 3 green 200
    ASSERT_EQ(ReadMemory("bmp", BmpFile(124, 2, 1, 8, 0, pal, {3, 3, 0, 0}, 16), &p), 1);
    EXPECT_EQ(p.paletteCount, 256);
    EXPECT_EQ(PixelAt(&p, 0, 0), 0x00C800u);
    FreePictureData(&p);
    // An RLE8 picture whose last run ends at the end of the bits loads; one byte beyond fails.
    ASSERT_EQ(ReadMemory("bmp", BmpFile(40, 4, 2, 8, 1, twoColours, {4, 1, 4, 0, 0, 1}), &p), 1);
    EXPECT_EQ(PixelAt(&p, 3, 0), 0xFF0000u);  // top row: index 0, the file's second row
    FreePictureData(&p);
    EXPECT_EQ(ReadMemory("bmp", BmpFile(40, 4, 2, 8, 1, twoColours, {4, 1, 5, 0, 0, 1}), &p), 0);
    // An RLE4 run at an odd pixel puts its first colour into the low nibble.
    ASSERT_EQ(ReadMemory("bmp", BmpFile(40, 4, 1, 4, 2, twoColours, {1, 0x00, 2, 0x10, 0, 1}), &p), 1);
    EXPECT_EQ(p.bits[0], 0x01);
    FreePictureData(&p);
    // 5-6-5 bit fields become 5-5-5.
    std::vector<uint8_t> masks(12);
    StoreU32(&masks[0], 0xF800), StoreU32(&masks[4], 0x07E0), StoreU32(&masks[8], 0x001F);
    ASSERT_EQ(ReadMemory("bmp", BmpFile(40, 1, 1, 16, 3, masks, {0x1F, 0xF8, 0, 0}), &p), 1);
    EXPECT_EQ(LoadU16(p.bits), 0x7C1F);
    FreePictureData(&p);
    // A top-down bitmap is refused; a truncated uncompressed one keeps its missing rows black.
    EXPECT_EQ(ReadMemory("bmp", BmpFile(40, 1, -1, 24, 0, {}, {1, 2, 3, 0}), &p), 0);
    ASSERT_EQ(ReadMemory("bmp", BmpFile(40, 1, 3, 24, 0, {}, {1, 2, 3, 0}), &p), 1);
    EXPECT_EQ(PixelAt(&p, 0, 2), 0x030201u);
    EXPECT_EQ(PixelAt(&p, 0, 0), 0u);
    FreePictureData(&p);
    // Rows beyond what the file holds stay black while they are few beside
    // it (within 15 times its pixel bytes, or 1 MB); a header that declares
    // far more is refused before anything is allocated: 4 bytes of pixels
    // for 4,096 x 1,000 pixels of 24 bits.
    EXPECT_EQ(ReadMemory("bmp", BmpFile(40, 4096, 1000, 24, 0, {}, {1, 2, 3, 0}), &p), 0);
    std::vector<uint8_t> sixteenth(12288u * 1000 / 16);
    ASSERT_EQ(ReadMemory("bmp", BmpFile(40, 4096, 1000, 24, 0, {}, sixteenth), &p), 1);
    EXPECT_EQ(p.header.biHeight, 1000);
    FreePictureData(&p);
}

TEST(PngCodecRules, TransparencyKeyAndKeptSource) {
    ScratchFolder folder;
    // An RGBA picture: alpha 0 pixels get the key colour unless flag 8 keeps them.
    PictureHandle p = PatternPicture(3, 1, 32);
    p.bits[3] = 0;  // pixel 0 clear
    const std::wstring file = folder.File(L"a.png");
    ASSERT_EQ(EncodeWith("png", &p, file.c_str(), 0, 0), 1);
    PictureHandle back;
    ASSERT_EQ(DecodeWith("png", file.c_str(), 0, 0, 0, &back), 1);
    EXPECT_EQ(back.header.biBitCount, 32);
    EXPECT_EQ(back.transparentColour, kPictureKeyColour);
    EXPECT_EQ(PixelAt(&back, 0, 0), 0xFEFDFEu);
    FreePictureData(&back);
    ASSERT_EQ(DecodeWith("png", file.c_str(), 0, 0, kPngKeepClearColour, &back), 1);
    EXPECT_EQ(PixelAt(&back, 0, 0), PixelAt(&p, 0, 0));
    FreePictureData(&back);
    // Flag 16 keeps the file as the packed source; 17 only sizes.
    ASSERT_EQ(DecodeWith("png", file.c_str(), 0, 0, kPngKeepSource, &back), 1);
    EXPECT_EQ(back.bits, nullptr);
    EXPECT_EQ(back.packing, kPicturePng);
    ASSERT_NE(back.packedData, nullptr);
    const std::vector<uint8_t> bytes = ReadWholeFile(file);
    EXPECT_EQ(memcmp(back.packedData, bytes.data(), bytes.size()), 0);
    FreePictureData(&back);
    ASSERT_EQ(DecodeWith("png", file.c_str(), 0, 0, kPngKeepSource | kCodecHeaderOnly, &back), 1);
    EXPECT_EQ(back.packedData, nullptr);
    EXPECT_EQ(back.header.biWidth, 3);
    FreePictureData(&p);
    // A palette picture with a transparent entry loads as 24 bits on the key colour.
    PictureHandle pal = PatternPicture(4, 1, 8);
    pal.bits[0] = 3;
    pal.transparentColour = int32_t(pal.palette[14] | (pal.palette[13] << 8) | (pal.palette[12] << 16));
    ASSERT_EQ(EncodeWith("png", &pal, file.c_str(), 0, 0), 1);
    ASSERT_EQ(DecodeWith("png", file.c_str(), 0, 0, 0, &back), 1);
    EXPECT_EQ(back.header.biBitCount, 24);
    EXPECT_EQ(back.transparentColour, kPictureKeyColour);
    EXPECT_EQ(PixelAt(&back, 0, 0), 0xFEFDFEu);
    FreePictureData(&back);
    FreePictureData(&pal);
}

TEST(GifCodecRules, TransparencyAndTheScreen) {
    // A written 2 x 2 picture of colours 0 and 1, then placed at (1, 1) of a
    // declared 1 x 1 screen, with a graphic control naming colour 1.
    ScratchFolder folder;
    PictureHandle two = MakeTestPicture(2, 2, 8, 2);
    two.palette[4] = two.palette[5] = two.palette[6] = 255;
    two.bits[0] = 1, two.bits[1] = 0, two.bits[two.stride] = 1, two.bits[two.stride + 1] = 1;
    const std::wstring file = folder.File(L"t.gif");
    ASSERT_EQ(EncodeWith("gif", &two, file.c_str(), 0, 0), 1);
    FreePictureData(&two);
    std::vector<uint8_t> gif = ReadWholeFile(file);
    ASSERT_GT(gif.size(), 30u);
    const size_t image = 13 + 3 * 2;  // after the header and the two-entry table
    ASSERT_EQ(gif[image], ',');
    StoreU16(&gif[6], 1), StoreU16(&gif[8], 1);
    StoreU16(&gif[image + 1], 1), StoreU16(&gif[image + 3], 1);
    const uint8_t control[] = {0x21, 0xF9, 4, 1, 0, 0, 1, 0};
    std::vector<uint8_t> transparent = gif;
    transparent.insert(transparent.begin() + image, std::begin(control), std::end(control));
    PictureHandle p;
    ASSERT_EQ(ReadMemory("gif", transparent, &p), 1);
    EXPECT_EQ(p.header.biWidth, 3);
    EXPECT_EQ(p.header.biHeight, 3);
    EXPECT_EQ(p.transparentColour, kPictureKeyColour);
    EXPECT_EQ(PixelAt(&p, 1, 1), 0xFEFDFEu);  // the image's top left: colour 1
    EXPECT_EQ(PixelAt(&p, 2, 1), 0xFEFDFEu);
    EXPECT_EQ(PixelAt(&p, 2, 2), 0u);
    EXPECT_EQ(PixelAt(&p, 0, 0), 0u);  // uncovered: the background index
    FreePictureData(&p);
    // A control block whose length byte is not 4 gives no transparency.
    transparent[image + 2] = 5;
    transparent.insert(transparent.begin() + image + 7, 0);
    ASSERT_EQ(ReadMemory("gif", transparent, &p), 1);
    EXPECT_EQ(p.transparentColour, -1);
    FreePictureData(&p);
}

TEST(JpegCodecRules, EmptyAndCutStreams) {
    ScratchFolder folder;
    PictureHandle p = PatternPicture(64, 48, 24);
    const std::wstring file = folder.File(L"j.jpg");
    ASSERT_EQ(EncodeWith("jpeg", &p, file.c_str(), 0, 90), 1);
    FreePictureData(&p);
    std::vector<uint8_t> bytes = ReadWholeFile(file);
    PictureHandle back;
    EXPECT_EQ(DecodeWith("jpeg", bytes.data(), 0, 0, kCodecMemory, &back), 0);  // nothing there
    bytes.resize(bytes.size() * 2 / 3);
    EXPECT_EQ(ReadMemory("jpeg", bytes, &back), 1);  // an end marker is supplied
    FreePictureData(&back);
}

TEST(TiffCodecRules, ATiffInsideALargerFileReadsAtItsOffset) {
    ScratchFolder folder;
    PictureHandle p = PatternPicture(20, 10, 24);
    const std::wstring alone = folder.File(L"a.tif");
    ASSERT_EQ(EncodeWith("tiff", &p, alone.c_str(), 0, 0), 1);
    std::vector<uint8_t> bytes(1000, 0x55);
    const std::vector<uint8_t> tif = ReadWholeFile(alone);
    bytes.insert(bytes.end(), tif.begin(), tif.end());
    const std::wstring inside = folder.File(L"b.bin");
    FILE* f = _wfopen(inside.c_str(), L"wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    PictureHandle back;
    ASSERT_EQ(DecodeWith("tiff", inside.c_str(), 1000, 0, 0, &back), 1);
    EXPECT_EQ(MaxDifference(&p, &back), 0);
    FreePictureData(&back);
    ASSERT_EQ(DecodeWith("tiff", bytes.data(), 1000, uint32_t(bytes.size()), kCodecMemory, &back), 1);
    EXPECT_EQ(MaxDifference(&p, &back), 0);
    FreePictureData(&back);
    FreePictureData(&p);
}

// Old-style JPEG: one strip read in bands of rows, each band decoding the
// strip again from its start, so rows past the first band must come right;
// and one tile.
TEST(TiffCodecRules, OldStyleJpegReadsWithItsColoursInEveryBand) {
    const std::string file = OldJpegTiffBytes(48, 150);
    std::vector<uint8_t> bytes(file.begin(), file.end());
    PictureHandle p;
    ASSERT_EQ(ReadMemory("tiff", bytes, &p), 1);
    EXPECT_EQ(p.header.biWidth, 48);
    EXPECT_EQ(p.header.biHeight, 150);
    EXPECT_EQ(p.header.biBitCount, 24);
    auto alike = [](uint32_t got, uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 24) return false;
        return true;
    };
    for (int32_t y : {0, 63, 64, 100, 149}) {
        EXPECT_PRED2(alike, PixelAt(&p, 4, y), 0xFF0000u) << "row " << y;
        EXPECT_PRED2(alike, PixelAt(&p, 44, y), 0x0000FFu) << "row " << y;
    }
    FreePictureData(&p);
    // One tile of an odd height: read whole, without reading past the
    // library's tile buffer.
    const std::string tiled = OldJpegTiffBytes(234, 213, true);
    ASSERT_EQ(ReadMemory("tiff", std::vector<uint8_t>(tiled.begin(), tiled.end()), &p), 1);
    EXPECT_EQ(p.header.biHeight, 213);
    for (int32_t y : {0, 100, 212}) {
        EXPECT_PRED2(alike, PixelAt(&p, 4, y), 0xFF0000u) << "row " << y;
        EXPECT_PRED2(alike, PixelAt(&p, 230, y), 0x0000FFu) << "row " << y;
    }
    FreePictureData(&p);
    // Cut inside its scan, the stream ends early: the read ends, either way.
    bytes.resize(bytes.size() - 200);
    if (ReadMemory("tiff", bytes, &p) == 1) FreePictureData(&p);
}

TEST(OlderFormatRules, PnmSunTgaAndGem) {
    PictureHandle p;
    // PNM maximum values other than 255 are scaled; two bytes a sample above 255.
    const std::string p2 = "P2\n# comment\n2 1\n15\n15 0\n";
    ASSERT_EQ(ReadMemory("misc", std::vector<uint8_t>(p2.begin(), p2.end()), &p), 1);
    EXPECT_EQ(PixelAt(&p, 0, 0), 0xFFFFFFu);
    FreePictureData(&p);
    std::vector<uint8_t> p5 = {'P', '5', ' ', '1', ' ', '1', ' ', '6', '5', '5', '3', '5', '\n', 0x80, 0x00};
    ASSERT_EQ(ReadMemory("misc", p5, &p), 1);
    EXPECT_EQ(PixelAt(&p, 0, 0), 0x808080u);
    FreePictureData(&p);
    // A plain bitmap 10 pixels wide keeps its last two pixels.
    const std::string p1 = "P1\n10 1\n0 0 0 0 0 0 0 0 1 1\n";
    ASSERT_EQ(ReadMemory("misc", std::vector<uint8_t>(p1.begin(), p1.end()), &p), 1);
    EXPECT_EQ(PixelAt(&p, 9, 0), 0u);
    EXPECT_EQ(PixelAt(&p, 7, 0), 0xFFFFFFu);
    FreePictureData(&p);
    // A Sun raster length beyond its rows is cut to them; type 3 is refused.
    std::vector<uint8_t> sun(32, 0);
    const uint32_t sunHead[8] = {0x59A66A95, 2, 1, 8, 1000000, 1, 0, 0};
    for (int i = 0; i < 8; ++i) sun[4 * i] = uint8_t(sunHead[i] >> 24), sun[4 * i + 1] = uint8_t(sunHead[i] >> 16), sun[4 * i + 2] = uint8_t(sunHead[i] >> 8), sun[4 * i + 3] = uint8_t(sunHead[i]);
    sun.insert(sun.end(), {10, 20, 99, 99, 99});
    ASSERT_EQ(ReadMemory("misc", sun, &p), 1);
    EXPECT_EQ(p.bits[1], 20);
    FreePictureData(&p);
    sun[23] = 3;
    EXPECT_EQ(ReadMemory("misc", sun, &p), 0);
    // A TGA whose first map index passes the map length is refused.
    std::vector<uint8_t> tga = {0, 1, 1, 5, 0, 2, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 1, 2, 3, 4, 5, 6, 0};
    EXPECT_EQ(ReadMemory("tga", tga, &p), 0);
    tga[3] = 1;
    ASSERT_EQ(ReadMemory("tga", tga, &p), 1);
    EXPECT_EQ(p.paletteCount, 1);
    FreePictureData(&p);
    // A plain one-plane GEM image decodes all its lines: two solid lines, black then white.
    std::vector<uint8_t> gem = {0, 1, 0, 8, 0, 1, 0, 1, 0, 85, 0, 85, 0, 8, 0, 2, 0x81, 0x01};
    ASSERT_EQ(ReadMemory("misc", gem, &p), 1);
    EXPECT_EQ(PixelAt(&p, 0, 0), 0u);
    EXPECT_EQ(PixelAt(&p, 0, 1), 0xFFFFFFu);
    FreePictureData(&p);
}

TEST(MetafileCodecRules, SizesFromTheHeaderAndThePlayer) {
    ScratchFolder folder;
    // A standard metafile: window 0..2880 x 0..1440 and one rectangle.
    std::vector<uint8_t> wmf(18, 0);
    auto record = [&](uint16_t function, std::vector<uint16_t> words) {
        const size_t at = wmf.size();
        wmf.resize(at + 6 + 2 * words.size());
        StoreU32(&wmf[at], uint32_t(3 + words.size()));
        StoreU16(&wmf[at + 4], function);
        for (size_t i = 0; i < words.size(); ++i) StoreU16(&wmf[at + 6 + 2 * i], words[i]);
    };
    record(0x020B, {0, 0});
    record(0x020C, {1440, 2880});
    record(0x041B, {1000, 2000, 100, 100});
    record(0, {});
    StoreU16(&wmf[0], 1), StoreU16(&wmf[2], 9), StoreU16(&wmf[4], 0x300), StoreU32(&wmf[6], uint32_t(wmf.size() / 2));
    StoreU32(&wmf[12], 7);
    // Placed at 1440 units per inch: 192 x 96 pixels at 96 dots per inch.
    std::vector<uint8_t> placed(22, 0);
    StoreU32(&placed[0], 0x9AC6CDD7);
    StoreU16(&placed[10], 2880), StoreU16(&placed[12], 1440), StoreU16(&placed[14], 1440);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= LoadU16(&placed[2 * i]);
    StoreU16(&placed[20], sum);
    placed.insert(placed.end(), wmf.begin(), wmf.end());
    PictureHandle p;
    ASSERT_EQ(ReadMemory("metafile", placed, &p), 1);
    EXPECT_EQ(p.header.biWidth, 192);
    EXPECT_EQ(p.header.biHeight, 96);
    ASSERT_NE(p.metafile, nullptr);
    // Written back without its placeable header.
    const std::wstring out = folder.File(L"m.wmf");
    ASSERT_EQ(EncodeWith("metafile", &p, out.c_str(), 0, 0), 1);
    EXPECT_EQ(LoadU32(ReadWholeFile(out).data()), 0x00090001u);
    FreePictureData(&p);
    ASSERT_EQ(ReadMemory("metafile", placed, &p, kCodecHeaderOnly), 1);
    EXPECT_EQ(p.metafile, nullptr);
    // The plain metafile is measured by the player, under the wait cursor
    // that each play's end takes away again (the status item is set at
    // each begin and end).
    const int statusBefore = ItemTextOnStripsCount(1);
    ASSERT_EQ(ReadMemory("metafile", wmf, &p), 1);
    EXPECT_GT(p.header.biWidth, 1);
    EXPECT_GT(p.header.biHeight, 1);
    const int sets = ItemTextOnStripsCount(1) - statusBefore;
    EXPECT_GE(sets, 2);
    EXPECT_EQ(sets % 2, 0);
    EXPECT_EQ(BusyNesting(), 0);
    FreePictureData(&p);
    // 4000 x 2000 pixels shrink to 1448 x 724 under the default limit.
    StoreU16(&placed[10], 4000), StoreU16(&placed[12], 2000), StoreU16(&placed[14], 96);
    sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= LoadU16(&placed[2 * i]);
    StoreU16(&placed[20], sum);
    ASSERT_EQ(ReadMemory("metafile", placed, &p, kCodecHeaderOnly), 1);
    EXPECT_EQ(p.header.biWidth, 1448);
    EXPECT_EQ(p.header.biHeight, 724);
    FreePictureData(&p);
}
