// The picture store of a drawing: one entry per store entry whatever its
// state, BLIP records into pictures, and the limits on what damaged
// records may ask for.
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/preset_mapping.h"
#include "officedrawing/shape_values.h"
#include "pictures/picture_record.h"
#include "tests/officedrawing/drawing_stream_builder.h"
#include "tests/support/test_paths.h"

namespace {

using namespace drawing_test;

// A 2 x 2, 24-bit DIB.
Bytes SmallDib() {
    // The header fields add up to 40 bytes: 16 written on the first line and 24 zeros. A row of
    // two pixels takes 6 bytes and is padded to 8, so two rows need 16 and the whole DIB is 56
    // bytes, the figure the tests below count with.
    Bytes b;
    Put32(&b, 40), Put32(&b, 2), Put32(&b, 2), Put16(&b, 1), Put16(&b, 24);
    for (int i = 0; i < 6; ++i) Put32(&b, 0);
    b.resize(b.size() + 16, 0x80);
    return b;
}

// The lowest bit of the instance says whether a second 16-byte id follows the first: 0x7A8 has
// one, 0x7A9 has two. The second is uid + 1, which lets a test tell which of them was kept. One
// tag byte separates the ids from the DIB.
Bytes DibBlip(uint8_t uid, const Bytes& dib, uint16_t instance = 0x7A8) {
    Bytes body(16, uid);
    if (instance & 1) body.insert(body.end(), 16, uint8_t(uid + 1));
    body.push_back(0xFF);
    body.insert(body.end(), dib.begin(), dib.end());
    return Record(0xF01F, instance, body);
}

// cbSize is the size the data should have once inflated, while the stored size is taken from the
// data itself. saveDelta makes that stored size disagree with the bytes that follow. A compression
// of 0 means deflated data and 0xFE data stored as it is.
Bytes MetafileBlip(uint16_t fbt, uint16_t instance, const Bytes& data, uint32_t cbSize, uint8_t compression,
                   int32_t saveDelta = 0) {
    Bytes body(16, 0x33);
    Put32(&body, cbSize);
    for (int i = 0; i < 4; ++i) Put32(&body, 0);
    Put32(&body, 914400), Put32(&body, 914400);
    Put32(&body, uint32_t(int32_t(data.size()) + saveDelta));
    body.push_back(compression), body.push_back(0xFE);
    body.insert(body.end(), data.begin(), data.end());
    return Record(fbt, instance, body);
}

// An FBSE: type, count of uses, delay offset, then the embedded record.
Bytes Fbse(uint8_t type, uint32_t refs, uint32_t delay, const Bytes& blip, uint8_t nameBytes = 0, uint32_t size = 0) {
    // The fixed part is 36 bytes, followed by the name and then the picture record. The size field
    // normally comes from the embedded record. An entry whose picture lies in the delay stream has
    // no such record, so its size must be passed in.
    Bytes b(36, 0);
    b[0] = type;
    StoreU32(&b[20], size ? size : uint32_t(blip.size()));
    StoreU32(&b[24], refs);
    StoreU32(&b[28], delay);
    b[33] = nameBytes;
    b.resize(b.size() + nameBytes, 'n');
    b.insert(b.end(), blip.begin(), blip.end());
    return b;
}

// Feeds one entry to the reader as a stream of its own, so nothing after the entry can be read by
// mistake. Without a callback the entry has no delay stream to turn to.
int AddEntry(BlipStore* store, const Bytes& fbse, DelayedBlipCallback delayed = nullptr, void* user = nullptr) {
    MemoryReader reader(fbse.data(), int32_t(fbse.size()));
    return ReadBlipStoreEntry(&reader, store, delayed, user);
}

int Delayed(uint32_t offset, uint32_t size, MemoryWriter* writer, void* user) {
    const Bytes* delay = static_cast<const Bytes*>(user);
    // The sum is formed in 64 bits. In 32 bits an offset of 0xFFFFFFFF and a size of 2 would wrap
    // to 1 and pass the test. Returning 0 tells the reader that the range is not there.
    if (uint64_t(offset) + size > delay->size()) return 0;
    return writer->Write(delay->data() + offset, int32_t(size));
}

TEST(BlipStore, EveryEntryKeepsItsNumber) {
    BlipStore store;
    const Bytes blip = DibBlip(1, SmallDib());
    // The 100 bytes of filler put the picture at offset 100, the delay offset that the entries
    // below give.
    Bytes delay(100, 0);
    delay.insert(delay.end(), blip.begin(), blip.end());
    // The three name bytes lie between the fixed part and the picture, so this entry is read
    // correctly only if the name is stepped over.
    ASSERT_EQ(1, AddEntry(&store, Fbse(7, 1, 0, blip, 3)));
    ASSERT_EQ(1, AddEntry(&store, Fbse(7, 0, 0, blip)));       // unused
    ASSERT_EQ(1, AddEntry(&store, Fbse(1, 1, 0, blip)));       // unknown type
    ASSERT_EQ(1, AddEntry(&store, Fbse(32, 1, 0, blip)));      // client defined
    const uint32_t size = uint32_t(blip.size());
    ASSERT_EQ(1, AddEntry(&store, Fbse(7, 1, 100, {}, 0, size), Delayed, &delay));
    ASSERT_EQ(1, AddEntry(&store, Fbse(7, 1, 5000, {}, 0, size), Delayed, &delay));  // past the delay stream
    ASSERT_EQ(1, AddEntry(&store, Fbse(7, 1, 100, {}, 0, size)));                     // no delay stream
    // 30 bytes are less than the fixed 36, so the call fails and adds nothing, which is why the
    // count below is 7 and not 8. The entries without a usable picture above do count, because
    // shapes refer to pictures by position.
    EXPECT_EQ(0, AddEntry(&store, Bytes(30, 0)));                          // the fixed part cut short
    ASSERT_EQ(7, store.GetCount());
    // Kind 0 is an entry without a picture. GetPicture still returns a record for it, so the loop
    // can read the kind of all seven.
    const int32_t kinds[] = {kKindBmp, 0, 0, 0, kKindBmp, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(kinds[i], store.GetPicture(i)->kind) << i;
    EXPECT_EQ(2, store.GetPicture(0)->width);
    EXPECT_EQ(0x01, store.GetPicture(0)->uid[0]);
}

TEST(BlipStore, GrowsByTenAndCopiesShareThePictures) {
    BlipStore store;
    // The store grows before it is quite full: 49 entries fit in 50 places, but adding the 50th
    // already raises the capacity to 60.
    for (int i = 0; i < 49; ++i) store.AddEmpty();
    EXPECT_EQ(50, store.GetCapacity());
    store.AddEmpty();
    EXPECT_EQ(60, store.GetCapacity());
    BlipStore copy;
    copy.CopyFrom(store);
    EXPECT_EQ(50, copy.GetCount());
    // Copying the store copies references, not picture data: both stores return the same record,
    // whose count rises to 2. An index equal to the count gives null.
    EXPECT_EQ(store.GetPicture(7), copy.GetPicture(7));
    EXPECT_EQ(2, store.GetPicture(7)->GetRefCount());
    EXPECT_EQ(nullptr, copy.GetPicture(50));
}

TEST(BlipRecords, PicturesAndTheirDamage) {
    Bytes wmf(40, 0);
    StoreU16(&wmf[0], 1), StoreU16(&wmf[2], 9), StoreU16(&wmf[4], 0x300);
    // compressBound gives the room needed in the worst case. compress then puts the real length
    // into packedSize, and the buffer is cut to it, because the record's stored size is taken from
    // the size of this buffer.
    uLongf packedSize = compressBound(uLong(wmf.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, wmf.data(), uLong(wmf.size()));
    packed.resize(packedSize);
    // A placeable header is 22 bytes and is recognised by its key. Here it is put before the plain
    // metafile, 62 bytes in all, to check that a second header is not added.
    Bytes placeable(22, 0);
    StoreU32(&placeable[0], 0x9AC6CDD7u);
    const Bytes alreadyPlaceable = Concat({placeable, wmf});
    struct Case {
        const char* name;
        Bytes record;
        int32_t type;
        bool read;
        int32_t bytes;  // of the picture, -1: not looked at
        uint8_t uid;
    };
    // Expected sizes include the file header that reading adds: 14 bytes before a 56-byte DIB make
    // 70, and 22 before a 40-byte WMF make 62. The failing cases each break one thing, such as a
    // stored size one too small or an inflated size of 10 for data that inflates to 40.
    const Case cases[] = {
        {"DIB with two ids keeps the second", DibBlip(5, SmallDib(), 0x7A9), 7, true, 14 + 56, 6},
        {"DIB header larger than the data", DibBlip(5, Bytes(8, 0)), 7, false, -1, 0},
        {"stored WMF gets a placeable header", MetafileBlip(0xF01B, 0x216, wmf, 40, 0xFE), 3, true, 22 + 40, 0x33},
        {"WMF already placeable", MetafileBlip(0xF01B, 0x216, alreadyPlaceable, 62, 0xFE), 3, true, 62, 0x33},
        {"deflated WMF", MetafileBlip(0xF01B, 0x216, packed, 40, 0), 3, true, 22 + 40, 0x33},
        {"stored size that is not the rest", MetafileBlip(0xF01B, 0x216, wmf, 40, 0xFE, -1), 3, false, -1, 0},
        {"inflated size past the limit", MetafileBlip(0xF01B, 0x216, packed, 0x7FFFFFFF, 0), 3, false, -1, 0},
        {"inflated data longer than it says", MetafileBlip(0xF01B, 0x216, packed, 10, 0), 3, false, -1, 0},
        {"garbage to inflate", MetafileBlip(0xF01B, 0x216, Bytes(30, 0x99), 40, 0), 3, false, -1, 0},
        {"not a BLIP record", Record(0xF00B, 0, Bytes(40, 0)), 7, false, -1, 0},
        {"record longer than the stream", [] {
             // Cuts off the last byte after the record header has been written, so the header
             // promises one byte more than the stream has.
             Bytes r = DibBlip(5, SmallDib());
             r.resize(r.size() - 1);
             return r;
         }(), 7, false, -1, 0},
    };
    for (const Case& c : cases) {
        MemoryReader reader(c.record.data(), int32_t(c.record.size()));
        PictureRecord* picture = ReadBlipRecord(&reader, c.type, BlipTypeToInstance(c.type));
        EXPECT_EQ(c.read, picture != nullptr) << c.name;
        // A refused record gives null and leaves nothing to destroy. One that was read belongs to
        // the caller, who destroys it at the end of the loop.
        if (!picture) continue;
        if (c.bytes >= 0) {
            EXPECT_EQ(c.bytes, picture->byteCount) << c.name;
        }
        EXPECT_EQ(c.uid, picture->uid[0]) << c.name;
        DestroyPictureRecord(picture);
    }
}

// A 2 x 1 cm enhanced metafile: a red rectangle over its whole frame.
Bytes RedEmf() {
    // The frame is given in hundredths of a millimetre, so 2000 by 1000 is 2 by 1 cm. The null pen
    // leaves the rectangle without an outline, so that only the red fill is drawn.
    const RECT frame = {0, 0, 2000, 1000};
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 2000, 1000);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // The brush is deleted only after the metafile is closed, since GDI does not delete a brush
    // that is still selected into a device context.
    DeleteObject(red);
    // Called without a buffer, GetEnhMetaFileBits returns the size needed. The second call copies
    // the bits, after which the handle can be deleted without affecting the result.
    Bytes bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, UINT(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);
    return bytes;
}

// An enhanced metafile read from a BLIP record is handed on as a placeable
// Windows metafile; one that does not convert is drawn into a bitmap on
// white, and bytes that are no metafile stay as they were.
TEST(BlipRecords, EnhancedMetafilesBecomeWindowsMetafilesOrBitmaps) {
    const Bytes emf = RedEmf();
    ASSERT_GT(emf.size(), 100u);
    const Bytes record = MetafileBlip(0xF01A, 0x3D4, emf, uint32_t(emf.size()), 0xFE);
    MemoryReader blip(record.data(), int32_t(record.size()));
    PictureRecord* picture = ReadBlipRecord(&blip, kBlipEmf, 0x3D4);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(kKindWmf, picture->kind);
    // Checked before the key is read: fewer than 22 bytes could not hold a placeable header.
    ASSERT_GE(picture->byteCount, 22);
    EXPECT_EQ(0x9AC6CDD7u, LoadU32(picture->bytes));
    DestroyPictureRecord(picture);

    const SIZE pixels = {20, 10};
    // With a null buffer the function only reports the size. 54 bytes of headers and 10 rows of 20
    // x 3 = 60 bytes make 654, and the second call must return the same number when it fills the
    // buffer.
    const uint32_t size = RenderEmfToDib(emf.data(), uint32_t(emf.size()), pixels, nullptr, 0);
    ASSERT_EQ(54u + 60u * 10u, size);  // rows of 60 bytes, padded to 4
    Bytes file(size);
    ASSERT_EQ(size, RenderEmfToDib(emf.data(), uint32_t(emf.size()), pixels, file.data(), size));
    EXPECT_EQ(0x4D42, LoadU16(file.data()));
    EXPECT_EQ(54u, LoadU32(file.data() + 10));
    EXPECT_EQ(24, LoadU16(file.data() + 14 + 14));
    // Row 5, column 10 is byte 54 + 300 + 30 = 384. It lies in the middle of the picture, where
    // the red rectangle must have replaced the white ground.
    const uint8_t* middle = file.data() + 54 + 5 * 60 + 10 * 3;  // blue, green, red
    EXPECT_EQ(0, middle[0]);
    EXPECT_EQ(255, middle[2]);
    // A picture of this size would need 300,000 bytes a row and 30,000,000,000 in all, more than
    // the 32-bit size can express, so the answer must be 0.
    const SIZE huge = {100000, 100000};
    EXPECT_EQ(0u, RenderEmfToDib(emf.data(), uint32_t(emf.size()), huge, nullptr, 0));

    const Bytes garbage(200, 0x41);
    SIZE hint = {0, 0};
    EXPECT_EQ(0u, ConvertEmfToWmf(garbage.data(), uint32_t(garbage.size()), &hint, nullptr, 0));
    EXPECT_EQ(0u, RenderEmfToDib(garbage.data(), uint32_t(garbage.size()), pixels, nullptr, 0));
}

TEST(BlipRecords, BitmapFileHeaderCountsTheColoursAndMasks) {
    Bytes dib(40, 0);
    // With 8 bits a pixel and a colour count of 0, the table has all 256 colours of 4 bytes. The
    // pixels then begin at 14 + 40 + 1024 = 1078.
    StoreU32(&dib[0], 40), StoreU16(&dib[14], 8);
    dib.resize(40 + 1024 + 4, 0);
    uint8_t header[14];
    ASSERT_EQ(1, FillBitmapFileHeader(header, dib.data(), uint32_t(dib.size())));
    EXPECT_EQ(40u + 1024 + 14, LoadU32(header + 10));
    // Compression 3 puts three 4-byte colour masks behind the header, and 32-bit pixels have no
    // colour table here, so the pixels begin at 14 + 40 + 12 = 66.
    StoreU16(&dib[14], 32), StoreU32(&dib[16], 3);
    ASSERT_EQ(1, FillBitmapFileHeader(header, dib.data(), uint32_t(dib.size())));
    EXPECT_EQ(40u + 12 + 14, LoadU32(header + 10));
}

TEST(ShapeIdMap, FindsTheFirstAndNeverIdZero) {
    ShapeIdMap map;
    DrawObject* a = new DrawObject;
    DrawObject* b = new DrawObject;
    // An id of 0 takes up a place, as id 7 at position 1 shows below, but looking for 0 finds
    // nothing.
    map.Add(0, a);
    map.Add(7, a);
    map.Add(7, b);
    // Adds 46 entries to the three above, 49 in all, so the next one is the 50th and makes the map
    // grow from 50 to 60.
    for (int i = 3; i < 49; ++i) map.Add(uint32_t(100 + i), b);
    EXPECT_EQ(50, map.GetCapacity());
    map.Add(1000, b);
    EXPECT_EQ(60, map.GetCapacity());
    EXPECT_EQ(nullptr, map.FindObject(0));
    // Id 7 was added for both objects, and the first one added is found. In the other direction b
    // gives 7 and not 103, again its first entry.
    EXPECT_EQ(a, map.FindObject(7));
    EXPECT_EQ(7u, map.GetIdAt(1));
    EXPECT_EQ(0u, map.FindId(nullptr));
    EXPECT_EQ(7u, map.FindId(b));
    ComplexArray array;
    // The element size is taken as a signed 16-bit number: 0xFFF0 is -16, and three elements give
    // -48. Allocate must refuse such a size and return null.
    array.count = 3, array.elementSize = 0xFFF0;
    EXPECT_EQ(-48, array.GetByteSize());
    EXPECT_EQ(nullptr, array.Allocate());
    a->Release();
    b->Release();
}

TEST(PresetMapping, ShapeTypesAndAdjustValues) {
    EXPECT_EQ(174, PresetEntryCount());
    struct Case {
        int32_t spt, type, variant, exportedSpt;
    };
    // Several shape types can map to one type and variant, so going there and back need not return
    // the start: 13 becomes type 200, which is exported as 14. Type 16 exists in the variants
    // shown, but a search for its variant 0 finds nothing.
    const Case cases[] = {{13, 200, 0, 14}, {59, 405, 0, 18}, {136, 16, 1, 24}, {144, 16, 32, 148},
                          {145, 16, 33, 149}, {1, 100, 0, 1},  {199, 710, 0, 199}, {177, 313, 0, 177}};
    for (const Case& c : cases) {
        const PresetEntry* e = FindPresetByShapeType(c.spt);
        ASSERT_TRUE(e) << c.spt;
        EXPECT_EQ(c.type, e->type) << c.spt;
        EXPECT_EQ(c.variant, e->variant) << c.spt;
        EXPECT_EQ(c.exportedSpt, FindPresetByType(c.type, c.variant)->spt) << c.spt;
    }
    for (int32_t spt : {0, 20, 75, 202, 146})
        EXPECT_EQ(nullptr, FindPresetByShapeType(spt)) << spt;
    for (int32_t type : {124, 600, 603}) EXPECT_EQ(nullptr, FindPresetByType(type, 0)) << type;
    EXPECT_EQ(nullptr, FindPresetByType(16, 0));

    // These three values fit (value - 10800) / 10800, which maps 0 to 21600 onto -1 to 1.
    const AdjustLink& d = FindPresetByShapeType(61)->links[0];  // rule D
    EXPECT_DOUBLE_EQ(-1, ImportAdjustValue(d, 0));
    EXPECT_DOUBLE_EQ(0, ImportAdjustValue(d, 10800));
    EXPECT_DOUBLE_EQ(1, ImportAdjustValue(d, 21600));
    const AdjustLink& g = FindPresetByShapeType(95)->links[0];  // rule G: 16.16 degrees
    EXPECT_DOUBLE_EQ(0.5, ImportAdjustValue(g, 0));
    // The upper 16 bits hold whole degrees, so 180 << 16 is 180 degrees. It gives 1 where 0
    // degrees gives 0.5.
    EXPECT_DOUBLE_EQ(1, ImportAdjustValue(g, 180 << 16));
    // Export truncates toward zero.
    const AdjustLink& plus = FindPresetByShapeType(11)->links[0];
    // Importing 11 gives a fraction that falls slightly short, so exporting it again yields 10.
    // The next line shows the same for an angle, 327680 becoming 327679. Rounding on export would
    // change both results.
    EXPECT_EQ(10, ExportAdjustValue(plus, ImportAdjustValue(plus, 11)));
    EXPECT_EQ(5 * 65536 - 1, ExportAdjustValue(g, ImportAdjustValue(g, 5 * 65536)));
    // The quad arrow's first property feeds adjust value 2; callout 2 forms skip property 3.
    EXPECT_EQ(2, FindPresetByShapeType(76)->links[0].adjust);
    const PresetEntry* callout2 = FindPresetByShapeType(42);
    for (int i = 0; i < callout2->linkCount; ++i) EXPECT_NE(3, callout2->links[i].property);
}

}  // namespace

// Every WMF, EMF, PNG, JPEG and BMP file of the corpus written as a BLIP
// record and read back: metafiles, PNG and JPEG keep their bytes; bitmaps
// go as PNG of the same size (as they were when no PNG can be made of
// them); the UID stays.
TEST(BlipStore, CorpusPicturesWrittenAndReadBack) {
    const struct {
        const wchar_t* folder;
        int32_t kind;
    } folders[] = {{L"wmf", kKindWmf}, {L"emf", kKindEmf}, {L"png", kKindPng}, {L"jpeg", kKindJpg}, {L"bmp", kKindBmp}};
    int compared = 0;
    for (const auto& f : folders) {
        const std::wstring dir = CorpusPath(f.folder);
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        // A corpus folder that is missing is passed over, so the test also runs where only some of
        // the folders are present.
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on
            // to the next file. This also drops the "." and ".." entries that the pattern finds.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::wstring path = dir + L"\\" + fd.cFileName;
            SCOPED_TRACE(std::string(path.begin(), path.end()));
            PictureRecord* picture = LoadPictureRecordFromFile(path.c_str(), f.kind);
            if (!picture || !picture->byteCount) {
                if (picture) DestroyPictureRecord(picture);
                continue;  // a file the picture layer refuses (the hostile ones)
            }
            std::vector<uint8_t> before(size_t(GetPictureFileBytes(picture, nullptr)));
            GetPictureFileBytes(picture, before.data());
            // Size, kind and id are kept before writing, because WriteBlipRecord may turn the
            // picture itself from a bitmap into a PNG. Read afterwards, they would no longer
            // describe the file as loaded.
            const int32_t width = picture->width, height = picture->height, kind = picture->kind;
            uint8_t uid[16];
            memcpy(uid, picture->uid, 16);
            MemoryWriter out;
            ASSERT_EQ(1, WriteBlipRecord(&out, picture));
            const uint8_t* bytes = nullptr;
            const int32_t n = out.GetData(&bytes, 0);
            // Must follow the write: the type belongs to what the record now holds, and the reader
            // is told to expect exactly that.
            const int32_t type = PictureKindToBlipType(picture->kind);  // PNG when the bitmap was converted
            MemoryReader reader(bytes, n);
            PictureRecord* back = ReadBlipRecord(&reader, type, BlipTypeToInstance(type));
            if (!back) {
                // Only a damaged bitmap (its info header wrong) is refused on the way back.
                EXPECT_NE(std::wstring::npos, path.find(L"hostile"));
                DestroyPictureRecord(picture);
                continue;
            }
            EXPECT_EQ(0, memcmp(uid, back->uid, 16));
            // The kind saved before the write and the kind now differ only if the bitmap was
            // converted. Its bytes then cannot match the file, so the size in pixels is compared
            // instead.
            if (kind == kKindBmp && picture->kind == kKindPng) {
                // Converted: a PNG of the same size.
                EXPECT_EQ(kKindPng, back->kind);
                EXPECT_EQ(width, back->width);
                EXPECT_EQ(height, back->height);
            } else {
                std::vector<uint8_t> after(size_t(GetPictureFileBytes(back, nullptr)));
                GetPictureFileBytes(back, after.data());
                EXPECT_EQ(kind, back->kind);
                EXPECT_EQ(before, after);  // a bitmap the PNG writer refused goes as it was
            }
            printf("| %ls | kind %d | %d bytes | BLIP %d bytes |\n", fd.cFileName, kind, int(before.size()), int(n));
            ++compared;
            DestroyPictureRecord(back);
            DestroyPictureRecord(picture);
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    // With no picture compared, the test is reported as skipped and not as passed, so an absent
    // corpus is visible in the results.
    if (compared == 0) GTEST_SKIP() << "no corpus";
}
