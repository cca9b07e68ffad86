// Loading by type along the readers' chain, saving by format or extension,
// and the packed DIBs of the clipboard in both directions.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_packing.h"
#include "tests/pictures/codec_fixtures.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// Encodes p into a scratch file and returns the file's bytes. The name has no extension because
// the codec is picked by its own name. The last argument is 90 for jpeg and 0 for the others.
std::vector<uint8_t> WrittenBy(const char* codec, PictureHandle* p) {
    ScratchFolder folder;
    const std::wstring file = folder.File(L"x");
    EncodeWith(codec, p, file.c_str(), 0, std::string(codec) == "jpeg" ? 90 : 0);
    return ReadWholeFile(file);
}

// Fills whole bytes rather than pixels, so the same loop serves each depth: a row is 12 bytes at
// 16 bits and 24 at 32. Values wrap at 256, so byte 7 of row 0 is 280 - 256 = 24. The handle is
// returned by value, so callers release it with FreePictureData, not FreePicture.
PictureHandle Gradient(int bits) {
    PictureHandle p = MakeTestPicture(6, 4, bits);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6 * bits / 8; ++x) p.bits[size_t(y) * p.stride + x] = uint8_t(x * 40 + y * 9);
    return p;
}

// The caller frees the block with GlobalFree. The bytes must not be empty, since a movable block
// of size zero is created discarded and has no memory to lock.
HGLOBAL GlobalOf(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

}  // namespace

// The requested format is a starting point, not a filter: a BMP asked for as TIFF still loads as
// BMP, while the same bytes asked for as GIF are refused. Both -1 and 0 let the bytes decide.
TEST(PictureLoading, TheChainStartsAtTheRequestedFormat) {
    PictureHandle p = Gradient(24);
    const std::vector<uint8_t> png = WrittenBy("png", &p), jpeg = WrittenBy("jpeg", &p), bmp = WrittenBy("bmp", &p);
    struct Case {
        const std::vector<uint8_t>* bytes;
        int32_t format;
        int32_t loadedAs;  // 0: refused
    } cases[] = {{&png, -1, kPicturePng},   {&png, kPictureGif, 0},   {&png, kPicturePng, kPicturePng},
                 {&jpeg, kPictureTga, 0},   {&jpeg, 0, kPictureJpeg}, {&bmp, kPictureTiff, kPictureBmp},
                 {&bmp, kPictureGif, 0}};
    for (const Case& c : cases) {
        PictureHandle* loaded = LoadPictureByType(c.bytes->data(), 0, uint32_t(c.bytes->size()), c.format, kCodecMemory);
        EXPECT_EQ(loaded ? loaded->format : 0, c.loadedAs) << c.format;
        FreePicture(loaded);
    }
    FreePictureData(&p);
}

TEST(PictureLoading, DepthsAreWidenedUnlessKept) {
    PictureHandle p = Gradient(32);
    // One flat index over all 24 pixels works because a 32-bit row, 6 x 4 = 24 bytes, needs no
    // padding. The value 255 is looked for again at the end of the test.
    for (int i = 0; i < 6 * 4; ++i) p.bits[4 * i + 3] = 255;
    const std::vector<uint8_t> bmp = WrittenBy("bmp", &p);
    PictureHandle* loaded = LoadPictureFromMemory(bmp.data(), uint32_t(bmp.size()));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->packing, kPicturePng);  // kept packed until used
    SetPicturePacking(0, loaded);
    // The 32-bit file comes out at 24 bits on this path; the load with kLoadKeepDepth further down
    // keeps 32.
    EXPECT_EQ(loaded->header.biBitCount, 24);
    EXPECT_EQ(PixelAt(loaded, 2, 1), PixelAt(&p, 2, 1));
    FreePicture(loaded);
    loaded = LoadPictureByType(bmp.data(), 0, uint32_t(bmp.size()), -1, kCodecMemory | kLoadKeepDepth);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->header.biBitCount, 32);
    SetPicturePacking(0, loaded);
    EXPECT_EQ(PixelAt(loaded, 2, 1), PixelAt(&p, 2, 1));
    EXPECT_EQ(loaded->bits[4 * 2 + 3], 255);  // the fourth byte stays through packing
    FreePicture(loaded);
    FreePictureData(&p);
}

TEST(PictureLoading, AJpegFromMemoryStaysItsOwnBytesUntilDrawn) {
    PictureHandle p = Gradient(24);
    const std::vector<uint8_t> jpeg = WrittenBy("jpeg", &p);
    PictureHandle* direct = LoadPictureByType(jpeg.data(), 0, uint32_t(jpeg.size()), -1, kCodecMemory);
    ASSERT_NE(direct, nullptr);
    // Packed as the JPEG it came in, not encoded again.
    EXPECT_EQ(direct->packing, kPictureJpeg);
    EXPECT_EQ(direct->bits, nullptr);
    // The sizes must agree before memcmp runs, or it could read past the packed block.
    ASSERT_EQ(GetMemSize(direct->packedData), jpeg.size());
    EXPECT_EQ(memcmp(direct->packedData, jpeg.data(), jpeg.size()), 0);
    // Used and packed again twice: the same pixels each time.
    SuspendPicturePacking();
    // The JPEG decoded with packing suspended is the reference. Comparing with p would not do,
    // because JPEG is lossy and the decoded bytes differ from the gradient.
    PictureHandle* plain = LoadPictureByType(jpeg.data(), 0, uint32_t(jpeg.size()), -1, kCodecMemory);
    ResumePicturePacking();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->bits, nullptr);
    for (int round = 0; round < 2; ++round) {
        SetPicturePacking(0, direct);
        ASSERT_NE(direct->bits, nullptr) << round;
        EXPECT_EQ(direct->header.biBitCount, 24);
        EXPECT_EQ(memcmp(direct->bits, plain->bits, size_t(plain->bitsSize)), 0) << round;
        // PNG is what is asked for, yet the picture goes back to its JPEG bytes. Encoding it anew
        // would replace the data it came with.
        SetPicturePacking(kPicturePng, direct);
        EXPECT_EQ(direct->packing, kPictureJpeg) << round;
        EXPECT_EQ(direct->bits, nullptr);
    }
    FreePicture(plain);
    FreePicture(direct);
    FreePictureData(&p);
}

// Other kinds keep their bytes too when these are compact (a PackBits TIFF
// of few colours), and are drawn from them; bytes as big as the pixels (a
// 24-bit bitmap) are packed as a PNG.
TEST(PictureLoading, CompactFileBytesStayTheirOwnUntilDrawn) {
    // Two flat halves make long runs, which PackBits shrinks well below the 64 x 48 x 3 = 9216
    // bytes of pixels. A 24-bit BMP has to hold all 9216 bytes plus its headers, so it is the
    // larger of the two.
    PictureHandle p = MakeTestPicture(64, 48, 24);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64 * 3; ++x) p.bits[size_t(y) * p.stride + x] = uint8_t(y < 24 ? 200 : 30);
    struct Case {
        const char* codec;
        int32_t packing;
        bool keepsBytes;
    } cases[] = {{"tiff", kPictureTiff, true}, {"bmp", kPicturePng, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        const std::vector<uint8_t> bytes = WrittenBy(c.codec, &p);
        ASSERT_FALSE(bytes.empty());
        PictureHandle* loaded = LoadPictureFromMemory(bytes.data(), uint32_t(bytes.size()));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->packing, c.packing);
        EXPECT_EQ(loaded->bits, nullptr);
        ASSERT_NE(loaded->packedData, nullptr);
        // The size test comes first so that memcmp is skipped when the lengths differ. For the BMP
        // the result must be false, which shows that its bytes were replaced by another encoding.
        EXPECT_EQ(GetMemSize(loaded->packedData) == bytes.size() &&
                      memcmp(loaded->packedData, bytes.data(), bytes.size()) == 0,
                  c.keepsBytes);
        for (int round = 0; round < 2; ++round) {
            SetPicturePacking(0, loaded);
            ASSERT_NE(loaded->bits, nullptr) << round;
            EXPECT_EQ(loaded->header.biBitCount, 24);
            // The two samples come from different halves: picture row 40 is storage row 7, value
            // 200, and row 2 is storage row 45, value 30. Swapped or missing rows would show up.
            EXPECT_EQ(PixelAt(loaded, 5, 40), PixelAt(&p, 5, 40)) << round;
            EXPECT_EQ(PixelAt(loaded, 63, 2), PixelAt(&p, 63, 2)) << round;
            SetPicturePacking(kPicturePng, loaded);
            EXPECT_EQ(loaded->packing, c.packing) << round;
        }
        FreePicture(loaded);
    }
    FreePictureData(&p);
}

TEST(PictureSaving, WritersByFormatOrExtension) {
    ScratchFolder folder;
    PictureHandle p = Gradient(16);
    const std::wstring file = folder.File(L"s.png");
    // The format name is matched whatever its case, "PNG" here and "png" below. The picture is
    // 16-bit, and the file read back is 24-bit with the same colour.
    ASSERT_EQ(SavePicture(file.c_str(), L"PNG", &p, 0, 0, 0), 1);
    EXPECT_EQ(p.header.biBitCount, 16);  // the caller's picture stays
    PictureHandle back;
    ASSERT_EQ(DecodeWith("png", file.c_str(), 0, 0, 0, &back), 1);
    EXPECT_EQ(back.header.biBitCount, 24);
    EXPECT_EQ(PixelAt(&back, 3, 2), PixelAt(&p, 3, 2));
    FreePictureData(&back);
    // No writer answers to either of these names, so saving returns 0.
    EXPECT_EQ(SavePicture(file.c_str(), L"pcd", &p, 0, 0, 0), 0);
    EXPECT_EQ(SavePicture(file.c_str(), L"xyz", &p, 0, 0, 0), 0);
    EXPECT_EQ(SavePicture(L"", L"png", &p, 0, 0, 0), 0);
    PictureHandle colours = Gradient(24);
    ASSERT_EQ(SavePicture(folder.File(L"s.gif").c_str(), L"gif", &colours, 0, 0, 0), 1);
    // GIF holds at most 256 colours, so the reduction has to happen on a copy and leave the
    // caller's 24 bits alone.
    EXPECT_EQ(colours.header.biBitCount, 24);
    FreePictureData(&colours);
    FreePictureData(&p);
}

TEST(PictureDibs, PackedDibsBothWays) {
    PictureHandle p = MakeTestPicture(3, 2, 8, 4);
    p.palette[4 * 2 + 2] = 200;  // entry 2 red 200
    // Byte 0 belongs to the bottom row, so this pixel is read back below at (0, 1), as 200 = 0xC8
    // in red.
    p.bits[0] = 2;
    HGLOBAL dib = GetPictureDIB(&p, 0);
    ASSERT_NE(dib, nullptr);
    // Both calls give the same handle and the picture owns it, so it is not freed by hand here.
    EXPECT_EQ(GetPictureDIB(&p, 0), dib);  // kept in the picture
    PictureHandle* back = PictureFromPackedDIB(dib);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->paletteCount, 4);
    EXPECT_EQ(PixelAt(back, 0, 1), 0xC80000u);
    FreePicture(back);
    FreePictureData(&p);  // frees the kept DIB too

    // Other programs' DIBs: a V5 header (124 bytes) with its palette after it,
    // a 40-byte header with bit masks, a top-down one, and broken ones.
    auto header = [](uint32_t size, int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t used) {
        // Offsets follow BITMAPINFOHEADER: width at 4, height at 8, planes at 12, depth at 14,
        // compression at 16 and colours used at 32. The size must therefore be at least 36.
        std::vector<uint8_t> b(size, 0);
        StoreU32(&b[0], size), StoreU32(&b[4], uint32_t(w)), StoreU32(&b[8], uint32_t(h));
        StoreU16(&b[12], 1), StoreU16(&b[14], bits), StoreU32(&b[16], compression), StoreU32(&b[32], used);
        return b;
    };
    std::vector<uint8_t> v5 = header(124, 1, 1, 8, 0, 2);
    // Palette entries are blue, green, red, zero. The last four bytes are the single row: index 1
    // and three bytes of padding.
    v5.insert(v5.end(), {0, 0, 0, 0, 0, 255, 0, 0, 1, 0, 0, 0});  // entry 1 green, then index 1
    std::vector<uint8_t> masked = header(40, 1, 1, 16, BI_BITFIELDS, 0);
    // The masks are 0x7C00, 0x03E0 and 0x001F in little-endian order, followed by the pixel
    // 0x001F. Its five blue bits are all set, so it widens to 255.
    masked.insert(masked.end(), {0, 0x7C, 0, 0, 0xE0, 3, 0, 0, 0x1F, 0, 0, 0, 0x1F, 0, 0, 0});
    // A negative height means the first stored row is the top one. Each one-pixel row is 3 bytes
    // padded to 4, and picture (0, 0) must be the blue one.
    std::vector<uint8_t> topDown = header(40, 1, -2, 24, 0, 0);
    topDown.insert(topDown.end(), {255, 0, 0, 0, 0, 0, 255, 0});  // top row blue, bottom row red
    std::vector<uint8_t> claimsTooMuch = header(40, 1, 1, 24, 0, 0);
    // The header now claims 400 bytes in a block of 40, so the reader has to check the claim
    // against the block's size.
    StoreU32(&claimsTooMuch[0], 400);
    std::vector<uint8_t> rle = header(40, 1, 1, 8, BI_RLE8, 0);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* bytes;
        bool read;
        int32_t x, y;
        uint32_t rgb;
    } cases[] = {{"V5 header", &v5, true, 0, 0, 0x00FF00},   {"bit masks", &masked, true, 0, 0, 0x0000FF},
                 {"top-down", &topDown, true, 0, 0, 0x0000FF}, {"header past the block", &claimsTooMuch, false, 0, 0, 0},
                 {"run-length", &rle, false, 0, 0, 0}};
    for (const Case& c : cases) {
        HGLOBAL block = GlobalOf(*c.bytes);
        PictureHandle* q = PictureFromPackedDIB(block);
        // The block is freed before any pixel is read, so the picture must hold its own copy of
        // the bits.
        GlobalFree(block);
        EXPECT_EQ(q != nullptr, c.read) << c.what;
        if (q && c.read) {
            EXPECT_EQ(PixelAt(q, c.x, c.y), c.rgb) << c.what;
        }
        FreePicture(q);
    }
}
