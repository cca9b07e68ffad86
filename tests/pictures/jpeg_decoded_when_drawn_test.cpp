// A colour JPEG read from memory is read by its header alone and decoded
// when it is first drawn; one whose pixels then fail ends as a picture
// refused at reading: its bytes kept as they came, no picture, no second try.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/picture_attributes.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_packing.h"
#include "pictures/picture_record.h"
#include "tests/pictures/codec_fixtures.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"

namespace {

// A 64 x 48 JPEG of a dark top half over a light bottom half (rows are
// kept bottom first).
std::vector<uint8_t> TwoToneJpeg() {
    PictureHandle p = MakeTestPicture(64, 48, 24);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64 * 3; ++x) p.bits[size_t(y) * p.stride + x] = uint8_t(y < 24 ? 220 : 40);
    ScratchFolder folder;
    const std::wstring file = folder.File(L"two_tone.jpg");
    EncodeWith("jpeg", &p, file.c_str(), 0, 90);
    FreePictureData(&p);
    return ReadWholeFile(file);
}

// The same file whose scan names Huffman tables the file never defines:
// its header reads, its pixels do not.
std::vector<uint8_t> WithUndefinedScanTables(std::vector<uint8_t> jpeg) {
    for (size_t i = 0; i + 4 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xDA) continue;
        const int components = jpeg[i + 4];
        for (int c = 0; c < components; ++c) jpeg[i + 6 + 2 * size_t(c)] = 0x33;
        return jpeg;
    }
    return {};
}

PictureRecord* RecordOf(const std::vector<uint8_t>& bytes) {
    return CreatePictureRecord(bytes.data(), int32_t(bytes.size()), kKindJpg, nullptr);
}

bool KeepsBytes(const PictureRecord* record, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> kept(bytes.size() + 16);
    const int32_t n = GetPictureFileBytes(record, kept.data());
    return n == int32_t(bytes.size()) && memcmp(kept.data(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

TEST(JpegDecodedWhenDrawn, TheHeaderIsReadAtLoadingAndThePixelsWhenDrawn) {
    const std::vector<uint8_t> good = TwoToneJpeg(), broken = WithUndefinedScanTables(good);
    ASSERT_FALSE(good.empty());
    ASSERT_FALSE(broken.empty());
    for (const std::vector<uint8_t>* bytes : {&good, &broken}) {
        SCOPED_TRACE(bytes == &good ? "good" : "broken");
        PictureHandle* loaded = LoadPictureByType(bytes->data(), 0, uint32_t(bytes->size()), -1, kCodecMemory);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->header.biWidth, 64);
        EXPECT_EQ(loaded->header.biHeight, 48);
        EXPECT_EQ(loaded->bits, nullptr);
        EXPECT_EQ(loaded->packing, kPictureJpeg);
        ASSERT_EQ(GetMemSize(loaded->packedData), bytes->size());
        EXPECT_EQ(memcmp(loaded->packedData, bytes->data(), bytes->size()), 0);
        // Wanted twice: the broken one is tried once and stays without pixels.
        for (int round = 0; round < 2; ++round) {
            SetPicturePacking(0, loaded);
            EXPECT_EQ(loaded->bits != nullptr, bytes == &good) << round;
            EXPECT_EQ(loaded->undecodable, bytes == &good ? 0 : 1) << round;
            SetPicturePacking(kPicturePng, loaded);
        }
        EXPECT_EQ(memcmp(loaded->packedData, bytes->data(), bytes->size()), 0);
        FreePicture(loaded);
    }
}

TEST(JpegDecodedWhenDrawn, PixelsThatFailWhenDrawnLeaveThePictureAsOneRefusedAtReading) {
    const std::vector<uint8_t> good = TwoToneJpeg(), broken = WithUndefinedScanTables(good);
    ASSERT_FALSE(broken.empty());
    const RECT r = {0, 0, 1199, 899};  // one inch by three quarters, 96 x 72 pixels

    PictureRecord* shown = RecordOf(good);
    ASSERT_NE(shown->decoded, nullptr);
    GraphicsCanvas canvas(120, 100);
    EXPECT_EQ(DrawPictureRecord(shown, canvas.dc(), &r, nullptr, 1, 0), 1);
    EXPECT_LT(GetRValue(canvas.Pixel(48, 10)), 100);  // the dark half, drawn
    EXPECT_GT(GetRValue(canvas.Pixel(48, 60)), 180);
    DestroyPictureRecord(shown);

    // Refused at reading: the full decode that reading does while packing
    // is held back (as when a picture is read to be drawn).
    SuspendPicturePacking();
    PictureRecord* refused = RecordOf(broken);
    ResumePicturePacking();
    PictureRecord* late = RecordOf(broken);
    EXPECT_EQ(refused->decoded, nullptr);
    ASSERT_NE(late->decoded, nullptr);  // its header was fine
    for (PictureRecord* record : {refused, late}) {
        SCOPED_TRACE(record == refused ? "refused at reading" : "failed when drawn");
        GraphicsCanvas blank(120, 100);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(DrawPictureRecord(record, blank.dc(), &r, nullptr, 1, 0), 0) << round;
            EXPECT_EQ(record->decoded, nullptr) << round;
        }
        EXPECT_EQ(blank.CountPixels(RECT{0, 0, 120, 100}, RGB(255, 255, 255)), 120 * 100);
        // Saving and copying take the file's bytes as they came.
        EXPECT_TRUE(KeepsBytes(record, broken));
        EXPECT_EQ(record->kind, kKindJpg);
    }
    DestroyPictureRecord(refused);
    DestroyPictureRecord(late);
}
