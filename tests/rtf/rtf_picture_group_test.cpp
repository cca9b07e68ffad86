// RTF picture groups: the size, crop and kind words each picture kind
// gets, its bytes back from the hexadecimal data, the conversions (bitmap
// to PNG, any picture to a Windows metafile that GDI can play) and the
// hexadecimal line form.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "pictures/picture_record.h"
#include "rtf/writer/rtf_pictures.h"
#include "rtf/writer/rtf_writer.h"
#include "services/language_file.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

std::vector<uint8_t> BmpFile(int w, int h) {
    const std::string b = BmpFileBytes(w, h);
    return std::vector<uint8_t>(b.begin(), b.end());
}

// A placeable metafile with the box and units per inch: a rectangle.
std::vector<uint8_t> PlaceableWmf(int16_t right, int16_t bottom, uint16_t unitsPerInch) {
    std::vector<uint8_t> b(22);
    StoreU32(&b[0], 0x9AC6CDD7);
    StoreU16(&b[10], uint16_t(right));
    StoreU16(&b[12], uint16_t(bottom));
    StoreU16(&b[14], unitsPerInch);
    auto u16 = [&](int v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    u16(1), u16(9), u16(0x300), u32(9 + 7 + 3), u16(0), u32(7), u16(0);
    u32(7), u16(0x041B), u16(bottom), u16(right), u16(0), u16(0);
    u32(3), u16(0);
    return b;
}

// The bytes of the hexadecimal lines that follow "}\r\n" after the
// identifier, up to the group's end or the text's.
std::vector<uint8_t> DataOf(const std::string& group) {
    std::vector<uint8_t> out;
    const size_t uid = group.find("\\blipuid ");
    if (uid == std::string::npos) return out;
    size_t at = group.find("}\r\n", uid) + 3;
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    while (at + 1 < group.size() && group[at] != '}') {
        if (group[at] == '\r' || group[at] == '\n') {
            ++at;
            continue;
        }
        out.push_back(uint8_t(digit(group[at]) << 4 | digit(group[at + 1])));
        at += 2;
    }
    return out;
}

class RtfPictureGroupTest : public RtfReaderTest {
protected:
    void SetUp() override {
        RtfReaderTest::SetUp();
        std::memset(&writer, 0, sizeof writer);
        int count = 0;
        writer.keywordBlock = LoadLanguageStringList(LIST_ID(15015), &count);
        writer.keywords = static_cast<const wchar_t* const*>(writer.keywordBlock);
        writer.keywordCount = writer.keywords ? count : 0;
        ASSERT_GT(writer.keywordCount, rtfkw::kContentsSwitch);
    }
    void TearDown() override {
        FreeLanguageStringList(writer.keywordBlock);
        for (PictureRecord* p : held) p->Release(1);
        RtfReaderTest::TearDown();
    }
    PictureRecord* Record(const std::vector<uint8_t>& bytes, int32_t kind) {
        PictureRecord* p = CreatePictureRecord(bytes.empty() ? nullptr : bytes.data(), int32_t(bytes.size()), kind, nullptr);
        p->AddRef();
        held.push_back(p);
        return p;
    }
    std::string Group(PictureRecord* p, int32_t w, int32_t h, int withScale = 1, const int32_t* crop = nullptr,
                      int mayConvert = 1) {
        MemoryWriter sink;
        WriteRtfPictureGroup(&writer, p, w, h, &sink, 1, withScale, crop, mayConvert);
        return Narrow(sink);
    }
    static std::string Narrow(const MemoryWriter& sink) {
        const uint8_t* data = nullptr;
        sink.GetData(&data, 0);
        std::string s;
        for (int32_t i = 0; i + 1 < sink.GetSize(); i += 2) s += char(data[i]);
        return s;
    }
    RtfWriter writer;
    std::vector<PictureRecord*> held;
};

TEST_F(RtfPictureGroupTest, EachKindGetsItsWordsAndItsBytes) {
    const std::vector<uint8_t> bmp = BmpFile(100, 50);
    PictureRecord* bitmap = Record(bmp, kKindBmp);
    ASSERT_TRUE(bitmap->decoded);
    MemoryWriter png;
    ASSERT_EQ(ConvertPictureToPngBytes(bitmap, &png), 0);
    const uint8_t* pngData = nullptr;
    png.GetData(&pngData, 0);
    const std::vector<uint8_t> pngBytes(pngData, pngData + png.GetSize());
    ASSERT_EQ(std::memcmp(pngBytes.data(), "\x89PNG", 4), 0);
    PictureRecord* pngPicture = Record(pngBytes, kKindPng);
    const std::vector<uint8_t> wmf1440 = PlaceableWmf(2880, 1440, 1440), wmf72 = PlaceableWmf(144, 72, 72);

    // A 100 x 50 pixel picture at 96 pixels per inch is 1250 x 625 units.
    const std::string stored = Group(pngPicture, 1250, 625);
    EXPECT_EQ(stored.rfind("{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0"
                           "\\picw100\\pich50\\picwgoal1500\\pichgoal750\\pngblip{\\*\\blipuid ", 0), 0u)
        << stored;
    EXPECT_EQ(DataOf(stored), pngBytes) << "PNG bytes as stored";
    EXPECT_EQ(stored.back(), '}');

    const std::string dib = Group(bitmap, 1250, 625, 1, nullptr, 0);
    EXPECT_NE(dib.find("\\pichgoal750\\dibitmap0{\\*\\blipuid "), std::string::npos) << dib;
    EXPECT_EQ(DataOf(dib), std::vector<uint8_t>(bmp.begin() + 14, bmp.end())) << "the bitmap after its file header";
    const std::string converted = Group(bitmap, 1250, 625);
    EXPECT_NE(converted.find("\\pngblip{"), std::string::npos);
    EXPECT_EQ(std::memcmp(DataOf(converted).data(), "\x89PNG", 4), 0);

    const std::string wmf = Group(Record(wmf1440, kKindWmf), 2400, 1200);
    EXPECT_NE(wmf.find("\\picw2880\\pich1440\\picwgoal2880\\pichgoal1440\\wmetafile6{"), std::string::npos) << wmf;
    EXPECT_EQ(DataOf(wmf), std::vector<uint8_t>(wmf1440.begin() + 22, wmf1440.end()));
    EXPECT_NE(Group(Record(wmf72, kKindWmf), 2400, 1200).find("\\wmetafile8{"), std::string::npos);

    // Without bytes: the ten size words and nothing else; without scaling -1.
    EXPECT_EQ(Group(Record({}, kKindPng), 1200, 1200),
              "{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw1\\pich1"
              "\\picwgoal1440\\pichgoal1440}");
    const std::string unscaled = Group(pngPicture, 1250, 625, 0);
    EXPECT_EQ(unscaled.rfind("{\\pict\\picscalex-1\\picscaley-1\\", 0), 0u);
    // A crop counts against the goal size in the scale.
    const int32_t crop[4] = {150, 0, 150, 0};
    EXPECT_NE(Group(pngPicture, 1000, 625, 1, crop).find("\\picscalex100\\picscaley100\\piccropl150\\piccropr150"),
              std::string::npos);
}

TEST_F(RtfPictureGroupTest, HexLinesHoldAHundredAndTenBytes) {
    std::vector<uint8_t> bytes(111);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    MemoryWriter sink;
    WriteRtfHexData(bytes.data(), 110, &sink);
    std::string one = Narrow(sink);
    EXPECT_EQ(one.size(), 222u);
    EXPECT_EQ(one.substr(0, 6), "00070e");
    EXPECT_EQ(one.substr(220), "\r\n");
    MemoryWriter two;
    WriteRtfHexData(bytes.data(), 111, &two);
    const std::string text = Narrow(two);
    ASSERT_EQ(text.size(), 226u);
    EXPECT_EQ(text.substr(220, 2), "\r\n");
    EXPECT_EQ(text.substr(222), "02\r\n");  // 110 x 7 = 770: 0x02
    MemoryWriter none;
    WriteRtfHexData(bytes.data(), 0, &none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(RtfPictureGroupTest, FallbackIsAMetafileThatDrawsTheBitmap) {
    PictureRecord* bitmap = Record(BmpFile(100, 50), kKindBmp);
    PictureRecord* fallback = MakeWmfFallbackPicture(bitmap);
    ASSERT_TRUE(fallback);
    held.push_back(fallback);
    ASSERT_EQ(fallback->kind, kKindWmf);
    const uint8_t* b = fallback->bytes;
    ASSERT_GT(fallback->byteCount, 22 + 18);
    EXPECT_EQ(LoadU32(b), 0x9AC6CDD7u);
    EXPECT_EQ(LoadI16(b + 10), 2646);
    EXPECT_EQ(LoadI16(b + 12), 1323);
    EXPECT_EQ(LoadU16(b + 14), 2540);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum = uint16_t(sum ^ LoadU16(b + 2 * i));
    EXPECT_EQ(LoadU16(b + 20), sum);
    EXPECT_EQ(LoadU32(b + 22 + 6) * 2, uint32_t(fallback->byteCount - 22)) << "the file size in words";
    EXPECT_EQ(MakeWmfFallbackPicture(fallback), fallback) << "a metafile is its own fallback";

    // GDI plays it: left half red, right half blue on a 100 x 50 bitmap.
    HMETAFILE mf = SetMetaFileBitsEx(UINT(fallback->byteCount - 22), b + 22);
    ASSERT_TRUE(mf);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 100, 50);
    HGDIOBJ old = SelectObject(dc, target);
    PatBlt(dc, 0, 0, 100, 50, WHITENESS);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 100, 50, nullptr);
    EXPECT_TRUE(PlayMetaFile(dc, mf));
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(GetPixel(dc, 10, 25), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 90, 25), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteMetaFile(mf);
}

}  // namespace
