// Pictures handed to the Word writer: PNG and DIB bytes, and the placeholder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_record.h"
#include "tests/support/metafile_render.h"
#include "tests/support/test_paths.h"
#include "wordformat/word_picture_output.h"

namespace {

// A 5 x 3 24-bit BMP file whose pixel (x, y) is (x * 40, y * 80, 200).
std::vector<uint8_t> SmallBmp() {
    const int w = 5, h = 3, stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b(54 + size_t(stride) * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    StoreU32(&b[2], uint32_t(b.size()));
    StoreU32(&b[10], 54);
    StoreU32(&b[14], 40);
    StoreU32(&b[18], w);
    StoreU32(&b[22], h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &b[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
            p[0] = 200;
            p[1] = uint8_t(y * 80);
            p[2] = uint8_t(x * 40);
        }
    return b;
}

// A stream that takes `room` bytes and then refuses.
class ShortStream : public OutputStream {
public:
    explicit ShortStream(int32_t room) : room_(room) {}
    int32_t QueryPosition() override { return taken_; }
    void ChangePosition(int32_t) override {}
    int Write(const void*, int32_t count) override {
        if (taken_ + count > room_) return 0;
        taken_ += count;
        return 1;
    }

private:
    int32_t room_;
    int32_t taken_ = 0;
};

}  // namespace

TEST(WordPictureOutput, PngAndDibBytesOfAPicture) {
    const std::vector<uint8_t> bmp = SmallBmp();
    PictureRecord* picture = CreatePictureRecord(bmp.data(), int32_t(bmp.size()), kKindBmp, nullptr);
    ASSERT_NE(nullptr, picture);
    ASSERT_NE(nullptr, picture->decoded);
    picture->AddRef();

    MemoryWriter png;
    ASSERT_EQ(1, WritePictureTempFile(picture, &png));
    const uint8_t* bytes = nullptr;
    const int32_t size = png.GetData(&bytes, 0);
    ASSERT_GT(size, 8);
    EXPECT_EQ(0, std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8));
    PictureHandle* back = LoadPictureFromMemory(bytes, uint32_t(size));
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(5, back->header.biWidth);
    EXPECT_EQ(3, back->header.biHeight);
    FreePicture(back);
    // A stream that cannot take the whole file is a failure.
    ShortStream shortStream(size / 2);
    EXPECT_EQ(0, WritePictureTempFile(picture, &shortStream));

    MemoryWriter dib;
    ASSERT_EQ(1, WritePictureDib(picture, &dib));
    const int32_t dibSize = dib.GetData(&bytes, 0);
    ASSERT_GE(dibSize, 40 + 3 * 16);
    EXPECT_EQ(40u, LoadU32(bytes));
    EXPECT_EQ(5u, LoadU32(bytes + 4));
    ShortStream none(0);
    EXPECT_EQ(0, WritePictureDib(picture, &none));

    EXPECT_EQ(0, WritePictureTempFile(nullptr, &png));
    EXPECT_EQ(0, WritePictureDib(nullptr, &dib));
    picture->Release(1);
}

TEST(WordPictureOutput, PlaceholderIsAPlaceableMetafileThatDraws) {
    PictureRecord* placeholder = CreatePlaceholderPicture();
    ASSERT_NE(nullptr, placeholder);
    placeholder->AddRef();
    EXPECT_EQ(kKindWmf, placeholder->kind);
    ASSERT_EQ(int32_t(kPlaceholderPictureSize), placeholder->byteCount);
    const uint8_t* b = placeholder->bytes;
    EXPECT_EQ(0x9AC6CDD7u, LoadU32(b));
    EXPECT_EQ(4000, LoadU16(b + 10));
    EXPECT_EQ(3000, LoadU16(b + 12));
    EXPECT_EQ(2540, LoadU16(b + 14));
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= LoadU16(b + i * 2);
    EXPECT_EQ(sum, LoadU16(b + 20));
    EXPECT_EQ((kPlaceholderPictureSize - 22) / 2, LoadU32(b + 22 + 6));
    EXPECT_EQ(7, LoadU16(b + 22 + 10));  // objects
    ASSERT_NE(nullptr, placeholder->decoded);

    // Played by the metafile codec's player: the card and the sign show.
    std::vector<uint8_t> bytes(b, b + kPlaceholderPictureSize);
    MetafileRender render = RenderMetafile(bytes, 400 * 300);
    ASSERT_EQ(0, render.error);
    ASSERT_GT(render.image.width, 0);
    int grey = 0, orange = 0;
    for (uint32_t p : render.image.pixels) {
        grey += p == 0xE0E0E0;
        orange += p == 0xFFC000;
    }
    EXPECT_GT(grey, int(render.image.pixels.size()) / 4);
    EXPECT_GT(orange, 0);
    SavePng(render.image, BuildOutputPath(L"word_placeholder_picture.png"));
    placeholder->Release(1);
}
