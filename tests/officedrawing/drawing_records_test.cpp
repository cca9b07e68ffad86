// The file header that goes before the bytes of a DIB.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "officedrawing/blip_store.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Goes byte by byte, lowest first, so the result does not depend on the machine's byte order.
void Put16(Bytes* b, uint16_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }
void Put32(Bytes* b, uint32_t v) { Put16(b, uint16_t(v)), Put16(b, uint16_t(v >> 16)); }

}  // namespace

TEST(DrawingRecords, BitmapFileHeaderFindsTheBits) {
    // Makes the info header alone, without palette or bits. Size 12 is the core header with its
    // 16-bit width and height; other sizes get the 40-byte layout, padded with zeros up to the
    // size.
    auto info = [](uint32_t size, uint16_t bits, uint32_t image, uint32_t used, uint32_t compression) {
        Bytes b;
        Put32(&b, size);
        if (size == 12) {
            Put16(&b, 4), Put16(&b, 4), Put16(&b, 1), Put16(&b, bits);
            return b;
        }
        Put32(&b, 4), Put32(&b, 4), Put16(&b, 1), Put16(&b, bits);
        Put32(&b, compression), Put32(&b, image), Put32(&b, 0), Put32(&b, 0), Put32(&b, used), Put32(&b, 0);
        b.resize(size, 0);
        return b;
    };
    struct Case {
        const char* name;
        Bytes dib;
        uint32_t extra;   // palette and bits after the info header
        int result;
        uint32_t offset;  // of the bits in the file
    };
    // The offset is 14 for the file header, plus the info header, plus what lies before the bits:
    // 256 or 16 colours of 4 bytes, three masks of 4 bytes for bit fields, or, after a core
    // header, 2 colours of 3 bytes.
    const Case cases[] = {
        // An image size of 0 (allowed for plain bitmaps): the bits follow the 256 colours.
        {"8 bits, no image size", info(40, 8, 0, 0, 0), 1024 + 16, 1, 14 + 40 + 1024},
        {"8 bits, 16 colours used", info(40, 8, 16, 16, 0), 64 + 16, 1, 14 + 40 + 64},
        {"24 bits", info(40, 24, 48, 0, 0), 48, 1, 14 + 40},
        {"bit fields", info(40, 16, 32, 0, 3), 12 + 32, 1, 14 + 40 + 12},
        {"core header, 1 bit", info(12, 1, 0, 0, 0), 6 + 8, 1, 14 + 12 + 6},
        {"no bits at all", info(40, 24, 0, 0, 0), 0, 1, 14 + 40},
    };
    for (const Case& c : cases) {
        Bytes dib = c.dib;
        dib.resize(dib.size() + c.extra, 0);
        uint8_t header[14] = {};
        ASSERT_EQ(c.result, FillBitmapFileHeader(header, dib.data(), uint32_t(dib.size()))) << c.name;
        // 0x4D42 is "BM" read as a little-endian word. The file size follows at 2 and the offset
        // of the bits at 10.
        EXPECT_EQ(0x4D42, LoadU16(header)) << c.name;
        EXPECT_EQ(dib.size() + 14, LoadU32(header + 2)) << c.name;
        EXPECT_EQ(c.offset, LoadU32(header + 10)) << c.name;
    }
    Bytes whole = info(40, 24, 0, 0, 0);
    uint8_t header[14];
    EXPECT_EQ(0, FillBitmapFileHeader(header, whole.data(), 30));  // the info header cut
    // The header now claims 200 bytes where 40 are given, which has to be refused like the cut
    // one.
    whole[0] = 200;
    EXPECT_EQ(0, FillBitmapFileHeader(header, whole.data(), uint32_t(whole.size())));
}
