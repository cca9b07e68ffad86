// The Office Drawing records the Word import reads: record headers, BLIPs
// (with one or two ids, stored or deflated) and the file header of a DIB.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "officedrawing/drawing_records_least.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes* b, uint16_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }
void Put32(Bytes* b, uint32_t v) { Put16(b, uint16_t(v)), Put16(b, uint16_t(v >> 16)); }

Bytes Record(uint16_t type, uint16_t instance, const Bytes& body) {
    Bytes r;
    Put16(&r, uint16_t(instance << 4));
    Put16(&r, type);
    Put32(&r, uint32_t(body.size()));
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// A bitmap BLIP body: uids, the tag byte, the data.
Bytes BitmapBody(int uids, const Bytes& data) {
    Bytes b(size_t(16 * uids), 0xAB);
    b.push_back(0xFF);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A metafile BLIP body: uid, header (sizes, bounds, EMU size, compression), data.
Bytes MetafileBody(const Bytes& metafile, bool deflate, const int32_t bounds[4], int32_t cx) {
    Bytes packed = metafile;
    if (deflate) {
        uLongf n = compressBound(uLong(metafile.size()));
        packed.resize(n);
        compress(packed.data(), &n, metafile.data(), uLong(metafile.size()));
        packed.resize(n);
    }
    Bytes b(16, 0x11);
    Put32(&b, uint32_t(metafile.size()));
    for (int i = 0; i < 4; ++i) Put32(&b, uint32_t(bounds[i]));
    Put32(&b, uint32_t(cx));
    Put32(&b, uint32_t(cx));
    Put32(&b, uint32_t(packed.size()));
    b.push_back(deflate ? 0 : 0xFE);
    b.push_back(0xFE);
    b.insert(b.end(), packed.begin(), packed.end());
    return b;
}

int Decode(const Bytes& record, BlipPicture* out) {
    MemoryReader reader(record.data(), int32_t(record.size()));
    DrawingRecordHeader h;
    if (!ReadDrawingRecordHeader(&reader, &h)) return -1;
    return ReadBlipRecord(&reader, h, out);
}

}  // namespace

TEST(DrawingRecords, HeadersAndTheWalkStayInsideTheBytes) {
    Bytes all = Record(0xF00B, 2, Bytes(12, 0));
    const Bytes store = Record(0xF007, 5, Bytes(36, 0));
    all.insert(all.end(), store.begin(), store.end());
    MemoryReader reader(all.data(), int32_t(all.size()));
    DrawingRecordHeader h;
    ASSERT_EQ(1, FindDrawingRecord(&reader, 0xF007, &h));
    EXPECT_EQ(5, h.instance);
    EXPECT_EQ(36u, h.length);
    EXPECT_EQ(int32_t(12 + 16), reader.GetPosition());

    // A body longer than the bytes: no record, the reader where it was.
    Bytes cut = Record(0xF004, 0, Bytes(20, 0));
    cut.resize(cut.size() - 1);
    MemoryReader short_(cut.data(), int32_t(cut.size()));
    EXPECT_EQ(0, ReadDrawingRecordHeader(&short_, &h));
    EXPECT_EQ(0, short_.GetPosition());
    MemoryReader none(all.data(), int32_t(all.size()));
    EXPECT_EQ(0, FindDrawingRecord(&none, 0xF01E, &h));
}

TEST(DrawingRecords, BitmapBlipsByTypeAndInstance) {
    const Bytes png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    struct Case {
        const char* name;
        uint16_t type, instance;
        int uids;
        int result;
        int32_t kind;
    };
    const Case cases[] = {
        {"png, one id", 0xF01E, 0x6E0, 1, 1, 3},      {"png, two ids", 0xF01E, 0x6E1, 2, 1, 3},
        {"jpeg", 0xF01D, 0x46A, 1, 1, 2},             {"jpeg, other instance", 0xF01D, 0x6E2, 1, 1, 2},
        {"tiff", 0xF029, 0x6E4, 1, 1, 8},             {"png, wrong instance", 0xF01E, 0x46A, 1, 0, 0},
        {"not a blip type", 0xF00B, 0x6E0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        BlipPicture out;
        EXPECT_EQ(c.result, Decode(Record(c.type, c.instance, BitmapBody(c.uids, png)), &out)) << c.name;
        if (c.result != 1) continue;
        EXPECT_EQ(c.kind, out.kind) << c.name;
        EXPECT_EQ(png, out.bytes) << c.name;  // the second id is not taken as data
    }
}

TEST(DrawingRecords, MetafileBlipsInflateAndGainTheirPlaceableHeader) {
    // A metafile header (type 1, 9 words) and a few bytes of records.
    Bytes wmf = {1, 0, 9, 0, 0, 3, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    const int32_t bounds[4] = {0, 0, 2000, 1000};
    BlipPicture out;
    ASSERT_EQ(1, Decode(Record(0xF01B, 0x216, MetafileBody(wmf, true, bounds, 914400)), &out));
    EXPECT_EQ(6, out.kind);
    ASSERT_EQ(wmf.size() + 22, out.bytes.size());
    EXPECT_EQ(0x9AC6CDD7u, LoadU32(out.bytes.data()));
    EXPECT_EQ(2000, LoadU16(out.bytes.data() + 10));
    EXPECT_EQ(1000, LoadU16(out.bytes.data() + 12));
    EXPECT_EQ(2000, LoadU16(out.bytes.data() + 14));  // 2000 units across one inch
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= LoadU16(out.bytes.data() + 2 * i);
    EXPECT_EQ(sum, LoadU16(out.bytes.data() + 20));
    EXPECT_EQ(0, memcmp(wmf.data(), out.bytes.data() + 22, wmf.size()));

    // An enhanced metafile stored without compression keeps its bytes.
    const Bytes emf(40, 0x5A);
    ASSERT_EQ(1, Decode(Record(0xF01A, 0x3D4, MetafileBody(emf, false, bounds, 914400)), &out));
    EXPECT_EQ(5, out.kind);
    EXPECT_EQ(emf, out.bytes);

    // A Mac picture: its kind, no bytes (the caller shows the placeholder).
    ASSERT_EQ(1, Decode(Record(0xF01C, 0x542, MetafileBody(emf, false, bounds, 914400)), &out));
    EXPECT_EQ(4, out.kind);
    EXPECT_TRUE(out.bytes.empty());

    // Damage: a compressed size past the record, a stream that doesn't inflate.
    Bytes body = MetafileBody(wmf, true, bounds, 914400);
    body.resize(body.size() - 3);
    EXPECT_EQ(0, Decode(Record(0xF01B, 0x216, body), &out));
    body = MetafileBody(wmf, false, bounds, 914400);
    body[16 + 32] = 0;  // marked deflated, but stored
    EXPECT_EQ(0, Decode(Record(0xF01B, 0x216, body), &out));
}

TEST(DrawingRecords, StoreEntriesGiveTheirBlipOrTheirDelayOffset) {
    Bytes entry(36, 0);
    entry[0] = 6;
    entry[20] = 0x40;                  // size 64
    entry[28] = 0x10, entry[29] = 0x2;  // delay offset 0x210
    entry[33] = 2;                     // a name of two bytes
    entry.push_back('n'), entry.push_back(0);
    const Bytes plain = Record(0xF007, 6, entry);
    MemoryReader r1(plain.data(), int32_t(plain.size()));
    DrawingRecordHeader h;
    ASSERT_EQ(1, ReadDrawingRecordHeader(&r1, &h));
    BlipPicture out;
    uint32_t delay = 0, size = 0;
    EXPECT_EQ(0, ReadStoreEntryBlip(&r1, h, &out, &delay, &size));
    EXPECT_EQ(0x210u, delay);
    EXPECT_EQ(64u, size);
    EXPECT_EQ(0, r1.Remaining());

    const Bytes blip = Record(0xF01E, 0x6E0, BitmapBody(1, {1, 2, 3}));
    entry.insert(entry.end(), blip.begin(), blip.end());
    const Bytes embedded = Record(0xF007, 6, entry);
    MemoryReader r2(embedded.data(), int32_t(embedded.size()));
    ASSERT_EQ(1, ReadDrawingRecordHeader(&r2, &h));
    ASSERT_EQ(1, ReadStoreEntryBlip(&r2, h, &out, &delay, &size));
    EXPECT_EQ(3, out.kind);
    EXPECT_EQ((Bytes{1, 2, 3}), out.bytes);
}

TEST(DrawingRecords, BitmapFileHeaderFindsTheBits) {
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
        EXPECT_EQ(0x4D42, LoadU16(header)) << c.name;
        EXPECT_EQ(dib.size() + 14, LoadU32(header + 2)) << c.name;
        EXPECT_EQ(c.offset, LoadU32(header + 10)) << c.name;
    }
    Bytes whole = info(40, 24, 0, 0, 0);
    uint8_t header[14];
    EXPECT_EQ(0, FillBitmapFileHeader(header, whole.data(), 30));  // the info header cut
    whole[0] = 200;
    EXPECT_EQ(0, FillBitmapFileHeader(header, whole.data(), uint32_t(whole.size())));
}
