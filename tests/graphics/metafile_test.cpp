// Metafiles: read with bounds, turned and cropped by rewriting records,
// played into a rectangle; the corpus metafiles are played without a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "graphics/device_context.h"
#include "pictures/metafile.h"
#include "graphics/metafile_record_check.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/test_paths.h"

namespace {

// A small placeable metafile: window 0,0 - 1000,500, a red brush, a
// rectangle over the left half and a line to the far corner.
class WmfBuilder {
public:
    explicit WmfBuilder(int16_t right = 1000, int16_t bottom = 500) {
        uint8_t h[22] = {};
        StoreU32(h, kPlaceableKey);
        StoreU16(h + 10, uint16_t(right));
        StoreU16(h + 12, uint16_t(bottom));
        StoreU16(h + 14, 1000);
        uint16_t sum = 0;
        for (int i = 0; i < 10; ++i) sum ^= LoadU16(h + 2 * i);
        StoreU16(h + 20, sum);
        bytes.assign(h, h + 22);
        Words({1, 9, 0x300, 0, 0, 1, 0, 0, 0});  // header; size patched in Finish
    }
    void Record(uint16_t function, std::vector<uint16_t> params) {
        uint32_t size = uint32_t(3 + params.size());
        Words({uint16_t(size), uint16_t(size >> 16), function});
        Words(params);
    }
    std::vector<uint8_t> Finish(bool endRecord = true, int32_t sizeDelta = 0) {
        if (endRecord) Record(0, {});
        uint32_t words = uint32_t((bytes.size() - 22) / 2) + uint32_t(sizeDelta);
        StoreU32(bytes.data() + 22 + 6, words);
        return bytes;
    }
    void Words(std::vector<uint16_t> w) {
        for (uint16_t v : w) {
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(v >> 8));
        }
    }
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> RedRectangleMetafile() {
    WmfBuilder b;
    b.Record(0x020B, {0, 0});                  // SETWINDOWORG y, x
    b.Record(0x020C, {500, 1000});             // SETWINDOWEXT y, x
    b.Record(0x02FC, {0, 0x00FF, 0, 0});       // CREATEBRUSHINDIRECT solid red
    b.Record(0x012D, {0});                     // SELECTOBJECT
    b.Record(0x041B, {500, 500, 0, 0});        // RECTANGLE bottom, right, top, left
    b.Record(0x0213, {500, 1000});             // LINETO y, x
    return b.Finish();
}

int CountRecords(const std::vector<uint8_t>& bits) {
    int n = 0;
    for (size_t pos = 18; pos + 6 <= bits.size(); ++n) {
        uint32_t size = LoadU32(bits.data() + pos);
        if (size < 3 || LoadU16(bits.data() + pos + 4) == 0) return n + 1;
        pos += size_t(size) * 2;
    }
    return n;
}

std::vector<uint8_t> BitsOf(HMETAFILE hmf) {
    UINT n = GetMetaFileBitsEx(hmf, 0, nullptr);
    std::vector<uint8_t> bits(n);
    GetMetaFileBitsEx(hmf, n, bits.data());
    return bits;
}

// The first record of a function in a metafile's bits, parameters from word 3.
const uint8_t* FindRecord(const std::vector<uint8_t>& bits, uint16_t function) {
    for (size_t pos = 18; pos + 6 <= bits.size();) {
        uint32_t size = LoadU32(bits.data() + pos);
        if (size < 3) break;
        if (LoadU16(bits.data() + pos + 4) == function) return bits.data() + pos + 6;
        pos += size_t(size) * 2;
    }
    return nullptr;
}

}  // namespace

// A metafile without placeable header takes the box its records reach,
// wherever it starts: a fill at 1000, 1000 of 1000 x 500 is a picture of
// 1000 x 500 whose window starts at 1000, 1000 (not one of 2000 x 1500
// with its drawing in a corner).
TEST(Metafile, PlainMetafilesTakeTheBoxTheirRecordsReach) {
    MetafileWriter w = MetafileWriter::Plain();
    w.Record(0x061D, {0x0021, 0x00F0, 500, 1000, 1000, 1000});  // PATBLT height, width, y, x
    const std::vector<uint8_t> bytes = w.Finish();
    MemoryReader stream(bytes.data(), int32_t(bytes.size()));
    SIZE size = {};
    MetafileLink link = {};
    HMETAFILE hmf = ReadMetafileStream(stream, 0, &size, 0, nullptr, &link);
    ASSERT_NE(hmf, nullptr);
    DeleteMetaFile(hmf);
    EXPECT_EQ(size.cx, 1000);
    EXPECT_EQ(size.cy, 500);
    EXPECT_EQ(link.windowOrgX, 1000);
    EXPECT_EQ(link.windowOrgY, 1000);
}

TEST(Metafile, QuarterTurnRewritesPointsOriginAndExtent) {
    std::vector<uint8_t> file = RedRectangleMetafile();
    MemoryReader reader(file.data(), int32_t(file.size()));
    MetafileLink link = {};
    SIZE size = {};
    HMETAFILE hmf = ReadMetafileStream(reader, 0, &size, 9000, nullptr, &link);
    ASSERT_NE(hmf, nullptr);
    EXPECT_EQ(size.cx, 1000);
    EXPECT_EQ(size.cy, 500);
    std::vector<uint8_t> bits = BitsOf(hmf);
    const uint8_t* line = FindRecord(bits, 0x0213);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(LoadI16(line + 2), -500);  // x
    EXPECT_EQ(LoadI16(line), 1000);      // y
    const uint8_t* org = FindRecord(bits, 0x020B);
    EXPECT_EQ(LoadI16(org + 2), -500);
    EXPECT_EQ(LoadI16(org), 0);
    const uint8_t* ext = FindRecord(bits, 0x020C);
    EXPECT_EQ(LoadI16(ext + 2), 500);
    EXPECT_EQ(LoadI16(ext), 1000);
    EXPECT_EQ(link.windowExtX, 500);
    EXPECT_EQ(link.windowExtY, 1000);
    DeleteMetaFile(hmf);
}

TEST(Metafile, LeftCropMovesEveryXAndNarrowsTheExtent) {
    std::vector<uint8_t> file = RedRectangleMetafile();
    MemoryReader reader(file.data(), int32_t(file.size()));
    MetafileCrop crop = {2500, 0, 0, 0};
    MetafileLink link = {};
    HMETAFILE hmf = ReadMetafileStream(reader, 0, nullptr, 0, &crop, &link);
    ASSERT_NE(hmf, nullptr);
    std::vector<uint8_t> bits = BitsOf(hmf);
    EXPECT_EQ(LoadI16(FindRecord(bits, 0x0213) + 2), 750);
    EXPECT_EQ(LoadI16(FindRecord(bits, 0x020C) + 2), 750);
    EXPECT_EQ(link.windowExtX, 750);
    DeleteMetaFile(hmf);
}

TEST(Metafile, OversizedAndTruncatedFilesStayInsideTheData) {
    // Size field far larger than the file, last record cut in the middle.
    WmfBuilder b;
    b.Record(0x0213, {500, 1000});
    b.Record(0x0324, {3, 0, 0, 10, 10, 20, 0});
    std::vector<uint8_t> file = b.Finish(false, 100000);
    file.resize(file.size() - 4);
    MemoryReader reader(file.data(), int32_t(file.size()));
    HMETAFILE hmf = ReadMetafileStream(reader, 0, nullptr, 0, nullptr, nullptr);
    ASSERT_NE(hmf, nullptr);
    std::vector<uint8_t> bits = BitsOf(hmf);
    EXPECT_EQ(CountRecords(bits), 2);  // the line and the end record in place of the cut polygon
    EXPECT_EQ(LoadU32(bits.data() + 6) * 2, bits.size());
    DeleteMetaFile(hmf);
    // Neither a placeable nor a plain metafile; or too short for a header.
    const uint8_t junk[30] = {1, 2, 3};
    MemoryReader j(junk, 30);
    EXPECT_EQ(ReadMetafileStream(j, 0, nullptr, 0, nullptr, nullptr), nullptr);
    MemoryReader shortRead(file.data(), 30);
    EXPECT_EQ(ReadMetafileStream(shortRead, 0, nullptr, 0, nullptr, nullptr), nullptr);
}

TEST(Metafile, PlaysIntoARectangleAndAtAQuarterTurn) {
    std::vector<uint8_t> file = RedRectangleMetafile();
    for (uint32_t angle : {0u, 9000u}) {
        GraphicsCanvas canvas(200, 200);
        MemoryReader reader(file.data(), int32_t(file.size()));
        MetafileLink link = {};
        link.background = kTransparent;
        // 1 by 0.5 inch at (0.25, 0.25) inch: pixels 24..120 by 24..72.
        // 1 by 0.5 inch with its corner at (0.25, 0.25) inch: pixels 24..120 by 24..72;
        // turned, the picture hangs to the left of its corner at (1.25, 0.25) inch.
        int32_t x = angle ? 1500 : 300;
        ASSERT_TRUE(DrawMetafileFile(canvas.dc(), reader, &link, x, 300, 1200, 600, angle));
        canvas.SaveBmp(angle ? L"graphics_metafile_turned.bmp" : L"graphics_metafile.bmp");
        if (angle == 0) {
            EXPECT_EQ(canvas.Pixel(40, 50), RGB(255, 0, 0));   // left half: the rectangle
            EXPECT_EQ(canvas.Pixel(100, 40), RGB(255, 255, 255));
            EXPECT_EQ(canvas.Pixel(150, 50), RGB(255, 255, 255));  // outside the target
        } else {
            // A quarter turn: the picture's left half is now its top half.
            EXPECT_EQ(canvas.Pixel(96, 40), RGB(255, 0, 0));
            EXPECT_EQ(canvas.Pixel(80, 100), RGB(255, 255, 255));
            EXPECT_EQ(canvas.Pixel(40, 50), RGB(255, 255, 255));
        }
    }
}

TEST(Metafile, ZeroExtentDrawsNothingAndDoesNotFault) {
    WmfBuilder b(0, 0);
    b.Record(0x02FB, {0, 0, 0, 0, 400, 0, 0, 0, 0x41});  // a font of height zero
    b.Record(0x0213, {5, 5});
    std::vector<uint8_t> file = b.Finish();
    GraphicsCanvas canvas(50, 50);
    MemoryReader reader(file.data(), int32_t(file.size()));
    MetafileLink link = {};
    link.background = kTransparent;
    EXPECT_FALSE(DrawMetafileFile(canvas.dc(), reader, &link, 0, 0, 600, 600, 9000));
    EXPECT_EQ(canvas.CountPixels({0, 0, 50, 50}, RGB(255, 255, 255)), 2500);
}

TEST(Metafile, WritesAPlaceableHeaderForTheMappingMode) {
    HDC rec = CreateMetaFileW(nullptr);
    MoveToEx(rec, 0, 0, nullptr);
    LineTo(rec, 10, 10);
    HMETAFILE hmf = CloseMetaFile(rec);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(block));
    *pict = {MM_ANISOTROPIC, 5080, 2540, hmf};
    GlobalUnlock(block);
    MemoryWriter out;
    ASSERT_TRUE(WritePlaceableMetafile(out, block));
    const uint8_t* data = nullptr;
    out.GetData(&data, 0);
    EXPECT_EQ(LoadU32(data), kPlaceableKey);
    EXPECT_EQ(LoadU16(data + 10), 5080);
    EXPECT_EQ(LoadU16(data + 12), 2540);
    EXPECT_EQ(LoadU16(data + 14), 2540);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= LoadU16(data + 2 * i);
    EXPECT_EQ(LoadU16(data + 20), sum);
    // The written file reads back.
    MemoryReader back(data, out.GetSize());
    HMETAFILE again = ReadMetafileStream(back, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_NE(again, nullptr);
    if (again) DeleteMetaFile(again);
    DeleteMetaFile(hmf);
    GlobalFree(block);
}

// Every metafile of the corpus: read, played at 0 and 90 degrees into a
// bitmap; a table of file, records and result goes to the test output.
TEST(Metafile, CorpusMetafilesPlayWithoutCrash) {
    if (!CorpusAvailable()) GTEST_SKIP() << "corpus folder not present";
    std::wstring pattern = CorpusPath(L"wmf\\*.wmf");
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW(pattern.c_str(), &fd);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FILE* table = _wfopen(BuildOutputPath(L"graphics_corpus_metafiles.txt").c_str(), L"w");
    int files = 0;
    do {
        std::wstring path = CorpusPath((std::wstring(L"wmf\\") + fd.cFileName).c_str());
        FILE* f = _wfopen(path.c_str(), L"rb");
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> bytes(fd.nFileSizeLow);
        size_t got = fread(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        bytes.resize(got);
        ++files;
        MemoryReader reader(bytes.data(), int32_t(bytes.size()));
        HMETAFILE hmf = ReadMetafileStream(reader, 0, nullptr, 0, nullptr, nullptr);
        int records = hmf ? CountRecords(BitsOf(hmf)) : 0;
        if (hmf) DeleteMetaFile(hmf);
        bool played[2] = {false, false};
        for (int turn = 0; turn < 2; ++turn) {
            GraphicsCanvas canvas(120, 120);
            MemoryReader again(bytes.data(), int32_t(bytes.size()));
            MetafileLink link = {};
            link.background = RGB(255, 255, 255);
            played[turn] = DrawMetafileFile(canvas.dc(), again, &link, 0, 0, 1200, 1200, turn * 9000u);
            if (turn == 0 && played[0]) canvas.SaveBmp((std::wstring(L"graphics_corpus_") + fd.cFileName + L".bmp").c_str());
        }
        if (table)
            fwprintf(table, L"%ls\t%d records\t%ls\t%ls\n", fd.cFileName, records, hmf ? L"read" : L"refused",
                     played[0] ? (played[1] ? L"played, played turned" : L"played") : L"not played");
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    if (table) fclose(table);
    EXPECT_GT(files, 5);
}

namespace {

// A metafile with one record under test between a red brush and a
// rectangle over the left half: the rectangle shows whether playback went
// on past the record, and with the brush meant.
std::vector<uint8_t> WithRecordBeforeRectangle(uint16_t function, const std::vector<uint16_t>& params) {
    WmfBuilder b;
    b.Record(0x020B, {0, 0});
    b.Record(0x020C, {500, 1000});
    b.Record(function, params);
    b.Record(0x02FC, {0, 0x00FF, 0, 0});  // CREATEBRUSHINDIRECT solid red
    b.Record(0x012D, {uint16_t(function == 0x06FF ? 1 : 0)});  // after a region, the brush is object 1
    b.Record(0x041B, {500, 500, 0, 0});
    std::vector<uint8_t> file = b.Finish();
    StoreU16(file.data() + 22 + 10, 2);  // room for two objects
    return file;
}

std::vector<uint16_t> DibWords(uint32_t headerSize, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                               uint32_t used, uint32_t pixelBytes) {
    std::vector<uint8_t> dib(40 + pixelBytes + used * 4, 0x55);
    StoreU32(dib.data(), headerSize);
    StoreU32(dib.data() + 4, uint32_t(width));
    StoreU32(dib.data() + 8, uint32_t(height));
    StoreU16(dib.data() + 12, 1);
    StoreU16(dib.data() + 14, bits);
    StoreU32(dib.data() + 16, compression);
    StoreU32(dib.data() + 20, pixelBytes);
    StoreU32(dib.data() + 32, used);
    std::vector<uint16_t> words((dib.size() + 1) / 2);
    for (size_t i = 0; i < dib.size(); ++i) words[i / 2] |= uint16_t(dib[i] << (8 * (i % 2)));
    return words;
}

std::vector<uint16_t> Concat(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Records whose counts run past their own size are skipped; the sound
// record of each pair is played. In every case playback goes on to the
// rectangle, drawn with the brush meant.
TEST(Metafile, RecordsThatDoNotFitTheirSizeAreSkipped) {
    const std::vector<uint16_t> stretch = {0x0020, 0x00CC, 0, 4, 4, 0, 0, 100, 100, 0, 0};  // rop, usage, rectangles
    const struct {
        const char* what;
        uint16_t function;
        std::vector<uint16_t> params;
        bool fits;
    } cases[] = {
        {"polygon of 3 points", 0x0324, {3, 0, 0, 10, 10, 20, 0}, true},
        {"polygon count past the record", 0x0324, {0x7FFF, 0, 0, 10, 10}, false},
        {"poly-polygon counts summing past the record", 0x0538, {2, 2, 0x7000, 0, 0, 1, 1}, false},
        {"poly-polygon with a count read as negative", 0x0538, {1, 0xFFFF, 0, 0}, false},
        {"text of 4 characters", 0x0521, {4, 0x6261, 0x6463, 10, 10}, true},
        {"text length past the record", 0x0521, {0xFFFA, 0x6261, 10, 10}, false},
        {"ext text with spacing", 0x0A32, {10, 10, 2, 0, 0x6261, 5, 5}, true},
        {"ext text length past the record", 0x0A32, {10, 10, 0x7FFF, 0, 0x6261}, false},
        {"ext text with a cut spacing array", 0x0A32, {10, 10, 4, 0, 0x6261, 0x6463, 5}, false},
        {"select of an object past the table", 0x012D, {7}, false},
        {"delete of an object past the table", 0x01F0, {0xFFFF}, false},
        {"stretch DIB, 4 by 4 at 8 bits", 0x0F43, Concat(stretch, DibWords(40, 4, 4, 8, BI_RGB, 2, 16)), true},
        {"stretch DIB, header size 0xFFFFFFFF", 0x0F43, Concat(stretch, DibWords(0xFFFFFFFF, 4, 4, 8, BI_RGB, 2, 16)), false},
        {"stretch DIB, colour table past the record", 0x0F43, Concat(stretch, DibWords(40, 4, 4, 8, BI_RGB, 0xFFFFFFF7, 16)), false},
        {"stretch DIB, rows past the record", 0x0F43, Concat(stretch, DibWords(40, 4, 0x7FFF, 8, BI_RGB, 2, 16)), false},
        {"stretch DIB, run lengths of their stated size", 0x0F43, Concat(stretch, DibWords(40, 4, 4, 8, BI_RLE8, 2, 16)), true},
        {"stretch DIB, run lengths stated past the record", 0x0F43,
         [&] { auto w = Concat(stretch, DibWords(40, 4, 4, 8, BI_RLE8, 2, 16)); w[11 + 10] = 0x4000; return w; }(), false},
        {"stretch DIB, unknown compression", 0x0F43, Concat(stretch, DibWords(40, 4, 4, 8, 9, 2, 16)), false},
        {"region of one band", 0x06FF, {0, 6, 0, 0, 0, 1, 6, 0, 0, 10, 10, 2, 0, 10, 0, 10, 2}, true},
        {"region band past the record", 0x06FF, {0, 6, 0, 0, 0, 1, 6, 0, 0, 10, 10, 40, 0, 10}, false},
        {"record type never checked", 0x062F, {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = WithRecordBeforeRectangle(c.function, c.params);
        // The record under test is the third one after the header.
        const uint8_t* record = file.data() + 22 + 18 + 2 * 5 * 2;
        ASSERT_EQ(LoadU16(record + 4), c.function) << c.what;
        EXPECT_EQ(MetafileRecordFits(record, LoadU32(record) * 2, 2), c.fits) << c.what;
        GraphicsCanvas canvas(200, 200);
        MemoryReader reader(file.data(), int32_t(file.size()));
        MetafileLink link = {};
        link.background = RGB(255, 255, 255);
        ASSERT_TRUE(DrawMetafileFile(canvas.dc(), reader, &link, 300, 300, 1200, 600, 0)) << c.what;
        EXPECT_EQ(canvas.Pixel(40, 66), RGB(255, 0, 0)) << c.what;
    }
}

// A damaged object record is not played but keeps its slot, so that the
// select that follows still finds the object it means.
TEST(Metafile, SkippedObjectRecordKeepsItsSlot) {
    WmfBuilder b;
    b.Record(0x020B, {0, 0});
    b.Record(0x020C, {500, 1000});
    b.Record(0x02FC, {0, 0x00FF});               // a brush cut short: slot 0, not played
    b.Record(0x02FC, {0, 0, 0x00FF, 0});         // solid blue: slot 1
    b.Record(0x012D, {1});
    b.Record(0x041B, {500, 500, 0, 0});
    std::vector<uint8_t> file = b.Finish();
    StoreU16(file.data() + 22 + 10, 2);
    GraphicsCanvas canvas(200, 200);
    MemoryReader reader(file.data(), int32_t(file.size()));
    MetafileLink link = {};
    link.background = RGB(255, 255, 255);
    ASSERT_TRUE(DrawMetafileFile(canvas.dc(), reader, &link, 300, 300, 1200, 600, 0));
    EXPECT_EQ(canvas.Pixel(40, 66), RGB(0, 0, 255));
}

// The damaged metafiles that crashed or hung the system's record player:
// each is read and played, turned and not, in bounded time.
TEST(Metafile, PlayerReproducersPlayWithoutFault) {
    const wchar_t* fixtures[] = {L"wmf_crash_1.wmf", L"wmf_crash_2.wmf", L"wmf_crash_3.wmf",
                                 L"wmf_crash_4.wmf", L"wmf_crash_5.wmf", L"wmf_hang_1.wmf"};
    for (const wchar_t* name : fixtures) {
        FILE* f = _wfopen(TestDataPath((std::wstring(L"fuzz\\") + name).c_str()).c_str(), L"rb");
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> bytes(1 << 16);
        bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
        fclose(f);
        DWORD start = GetTickCount();
        for (uint32_t angle : {0u, 9000u}) {
            GraphicsCanvas canvas(120, 120);
            MemoryReader reader(bytes.data(), int32_t(bytes.size()));
            MetafileLink link = {};
            link.background = RGB(255, 255, 255);
            // Drawn as far as the player measured it; one whose damage comes
            // before any drawing has no size and is not drawn.
            DrawMetafileFile(canvas.dc(), reader, &link, 0, 0, 1200, 1200, angle);
        }
        EXPECT_LT(GetTickCount() - start, 3000u) << name;
    }
}

namespace {

// The red-rectangle metafile with an enhanced one in its comment records,
// cut into two comments: white over the whole box, black over its right
// half. `total` is the size the comments give (0: the true one).
std::vector<uint8_t> MetafileWithEnhancedComments(uint32_t total = 0) {
    HDC recording = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    RECT all = {0, 0, 1000, 500}, right = {500, 0, 1000, 500};
    FillRect(recording, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(recording, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HENHMETAFILE enhanced = CloseEnhMetaFile(recording);
    std::vector<uint8_t> bits(GetEnhMetaFileBits(enhanced, 0, nullptr));
    GetEnhMetaFileBits(enhanced, UINT(bits.size()), bits.data());
    DeleteEnhMetaFile(enhanced);
    if (!total) total = uint32_t(bits.size());
    WmfBuilder b;
    const size_t half = bits.size() / 2 & ~size_t(1);
    for (size_t from : {size_t(0), half}) {
        const size_t n = from ? bits.size() - from : half;
        std::vector<uint8_t> d(34 + n + (n & 1), 0);
        StoreU32(d.data(), 0x43464D57);  // "WMFC"
        StoreU32(d.data() + 4, 1);
        StoreU32(d.data() + 8, 0x10000);
        StoreU32(d.data() + 18, 2);
        StoreU32(d.data() + 22, uint32_t(n));
        StoreU32(d.data() + 26, uint32_t(bits.size() - from - n));
        StoreU32(d.data() + 30, total);
        std::copy(bits.begin() + ptrdiff_t(from), bits.begin() + ptrdiff_t(from + n), d.begin() + 34);
        std::vector<uint16_t> params = {15, uint16_t(34 + n)};
        for (size_t i = 0; i < d.size(); i += 2) params.push_back(LoadU16(d.data() + i));
        b.Record(0x0626, params);
    }
    b.Record(0x020B, {0, 0});
    b.Record(0x020C, {500, 1000});
    b.Record(0x02FC, {0, 0x00FF, 0, 0});
    b.Record(0x012D, {0});
    b.Record(0x041B, {500, 500, 0, 0});
    return b.Finish();
}

}  // namespace

// A metafile converted from an enhanced one draws as the enhanced one it
// carries; comments that do not add up to it leave the records to draw.
TEST(Metafile, ACarriedEnhancedMetafileDrawsInsteadOfTheRecords) {
    for (uint32_t total : {0u, 100000u}) {
        SCOPED_TRACE(total);
        std::vector<uint8_t> file = MetafileWithEnhancedComments(total);
        GraphicsCanvas canvas(200, 200);
        MemoryReader reader(file.data(), int32_t(file.size()));
        MetafileLink link = {};
        link.background = kTransparent;
        // 1 by 0.5 inch at (0.25, 0.25) inch: pixels 24..120 by 24..72.
        ASSERT_TRUE(DrawMetafileFile(canvas.dc(), reader, &link, 300, 300, 1200, 600, 0));
        if (total == 0) {
            EXPECT_EQ(canvas.Pixel(40, 50), RGB(255, 255, 255));
            EXPECT_EQ(canvas.Pixel(100, 50), RGB(0, 0, 0));
        } else {
            EXPECT_EQ(canvas.Pixel(40, 50), RGB(255, 0, 0));
            EXPECT_EQ(canvas.Pixel(100, 50), RGB(255, 255, 255));
        }
    }
}
