// The package's own metafile format of replacement images: drawn shapes
// and text come out as an enhanced metafile of the preferred size, and a
// damaged or cut record is refused or drawn as far as it is whole.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "htmlodf/odf_metafile.h"
#include "pictures/picture_record.h"

namespace {

struct Writer {
    std::string bytes;
    void U8(uint8_t v) { bytes += char(v); }
    void U16(uint16_t v) { U8(uint8_t(v)), U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void Text8(const char* s) {
        U16(uint16_t(strlen(s)));
        bytes += s;
    }
    // An action: its type, version and the length of what follows.
    void Action(uint16_t type, uint16_t version, const std::string& body) {
        U16(type), U16(version), U32(uint32_t(body.size()));
        bytes += body;
    }
};

std::string MapModeBytes() {
    Writer w;
    w.U16(1), w.U32(27), w.U16(0);  // hundredths of a millimetre
    w.I32(0), w.I32(0);
    for (int i = 0; i < 4; ++i) w.I32(1);
    w.U8(1);
    return w.bytes;
}

// A 4 cm x 2 cm picture: a red rectangle on the left half, a blue polygon
// on the right, and a text.
std::string Sample(uint32_t actionCount, bool cut = false) {
    Writer body;
    auto colour = [](uint32_t rgb) {
        Writer a;
        a.U32(rgb), a.U8(1);
        return a.bytes;
    };
    body.Action(133, 1, colour(0xFF0000));
    body.Action(132, 1, colour(0xFF0000));
    Writer rect;
    rect.I32(0), rect.I32(0), rect.I32(2000), rect.I32(2000);
    body.Action(103, 1, rect.bytes);
    body.Action(133, 1, colour(0x0000FF));
    body.Action(132, 1, colour(0x0000FF));
    Writer poly;
    poly.U16(4);
    for (auto [x, y] : {std::pair{2000, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}}) poly.I32(x), poly.I32(y);
    body.Action(110, 1, poly.bytes);
    Writer font;
    font.U16(1), font.U32(0), font.Text8("Arial"), font.Text8(""), font.I32(0), font.I32(400);
    for (int i = 0; i < 9; ++i) font.U16(i == 3 ? 8 : 0);
    font.U16(0);
    body.Action(138, 1, font.bytes);
    Writer text;
    text.I32(100), text.I32(1000), text.Text8("ab"), text.U16(0), text.U16(2), text.U16(2);
    text.U16('a'), text.U16('b');
    body.Action(112, 2, text.bytes);
    Writer w;
    w.bytes = "VCLMTF";
    w.U16(1), w.U32(0), w.U32(0);
    w.bytes += MapModeBytes();
    w.I32(4000), w.I32(2000), w.U32(actionCount);
    w.bytes += body.bytes;
    if (cut) w.bytes.resize(w.bytes.size() - 30);
    return w.bytes;
}

// The picture played into a 200 x 100 bitmap: the pixels of each colour.
void Count(const PictureRecord* picture, int* red, int* blue) {
    *red = *blue = 0;
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(picture->byteCount), picture->bytes);
    ASSERT_TRUE(emf);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 200, -100, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 200, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(dc, emf, &all);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < 200 * 100; ++i) {
        const uint32_t c = p[i] & 0xFFFFFF;
        if (c == 0xFF0000) ++*red;
        if (c == 0x0000FF) ++*blue;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteEnhMetaFile(emf);
}

}  // namespace

TEST(ReplacementMetafile, ShapesAndTextBecomeAnEnhancedMetafile) {
    const std::string bytes = Sample(7);
    ASSERT_TRUE(IsReplacementMetafile(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size())));
    PictureRecord* picture = ReadReplacementMetafile(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->kind, kKindOther);
    EXPECT_TRUE(picture->decoded);
    int red = 0, blue = 0;
    Count(picture, &red, &blue);
    // Each shape fills about half of the picture.
    EXPECT_GT(red, 7000);
    EXPECT_GT(blue, 7000);
    DestroyPictureRecord(picture);
}

// The recorder fills only the LOGFONT of a font record; what it leaves of
// the rest must not carry its memory into the picture (and every export).
TEST(ReplacementMetafile, FontRecordsHoldNothingPastTheirLogFont) {
    const std::string bytes = Sample(7);
    PictureRecord* picture = ReadReplacementMetafile(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    ASSERT_NE(picture, nullptr);
    int fonts = 0;
    for (int32_t at = 0; at + 8 <= picture->byteCount;) {
        uint32_t type = 0, size = 0;
        memcpy(&type, picture->bytes + at, 4);
        memcpy(&size, picture->bytes + at + 4, 4);
        if (size < 8) break;
        if (type == EMR_EXTCREATEFONTINDIRECTW) {
            ++fonts;
            for (uint32_t i = 12 + sizeof(LOGFONTW); i < size; ++i)
                ASSERT_EQ(picture->bytes[at + i], 0) << "byte " << i << " of a font record";
        }
        at += int32_t(size);
    }
    EXPECT_GT(fonts, 0);
    DestroyPictureRecord(picture);
}

TEST(ReplacementMetafile, DamagedRecordsAreRefusedOrDrawnAsFarAsTheyAreWhole) {
    // Cut inside the last action, a count far above the actions there are:
    // what is whole is drawn.
    for (const std::string& bytes : {Sample(7, true), Sample(0xFFFFFFFF)}) {
        PictureRecord* picture =
            ReadReplacementMetafile(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
        ASSERT_NE(picture, nullptr);
        int red = 0, blue = 0;
        Count(picture, &red, &blue);
        EXPECT_GT(red, 7000);
        DestroyPictureRecord(picture);
    }
    // A polygon that claims more points than its action holds draws nothing
    // and reads nothing past it.
    std::string bytes = Sample(7);
    const size_t count = bytes.find(std::string("\x04\x00\xD0\x07", 4));
    ASSERT_NE(count, std::string::npos);
    bytes[count] = char(0xFF), bytes[count + 1] = char(0xFF);
    PictureRecord* picture = ReadReplacementMetafile(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    ASSERT_NE(picture, nullptr);
    int red = 0, blue = 0;
    Count(picture, &red, &blue);
    EXPECT_GT(red, 7000);
    EXPECT_EQ(blue, 0);
    DestroyPictureRecord(picture);
    // No size, a header cut short, another signature: nothing.
    std::string empty = Sample(7);
    empty.replace(6 + 10 + 27 + 6, 4, std::string(4, '\0'));
    const std::string cases[] = {empty, Sample(7).substr(0, 20), "VCLMTX" + Sample(7).substr(6)};
    for (const std::string& c : cases)
        EXPECT_EQ(ReadReplacementMetafile(reinterpret_cast<const uint8_t*>(c.data()), int32_t(c.size())), nullptr);
}

namespace {

int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM out) {
    if (record->iType != EMR_EXTTEXTOUTW) return 1;
    const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const uint8_t*>(record) + t->emrtext.offString);
    reinterpret_cast<std::wstring*>(out)->append(chars, t->emrtext.nChars);
    return 1;
}

}  // namespace

// A formula's operators come in the packages' symbol face as private codes
// (or as ordinary characters of that face): they come out as the
// characters they stand for, codes of no known meaning as they are.
TEST(ReplacementMetafile, SymbolFaceCodesBecomeTheirCharacters) {
    Writer body;
    Writer font;
    font.U16(1), font.U32(0), font.Text8("StarSymbol"), font.Text8(""), font.I32(0), font.I32(400);
    font.U16(0xFFFF);
    for (int i = 0; i < 8; ++i) font.U16(0);
    font.U16(0);
    body.Action(138, 1, font.bytes);
    int x = 100;
    for (wchar_t c : {L'\xE083', L'=', L'\xE12E', L'\xE7FF'}) {
        Writer text;
        // The 8-bit copy of a symbol face's text is longer than its count
        // says, as the packages write it: only the wide copy at the end
        // is read.
        text.I32(x += 500), text.I32(1000), text.U16(1), text.U16(0), text.U16(uint16_t(c));
        text.U32(300), text.U16(0), text.U16(0xFFFF);
        text.U16(1), text.U16(uint16_t(c));
        body.Action(114, 2, text.bytes);
    }
    Writer w;
    w.bytes = "VCLMTF";
    w.U16(1), w.U32(0), w.U32(0);
    w.bytes += MapModeBytes();
    w.I32(4000), w.I32(2000), w.U32(5);
    w.bytes += body.bytes;
    PictureRecord* picture = ReadReplacementMetafile(reinterpret_cast<const uint8_t*>(w.bytes.data()), int32_t(w.bytes.size()));
    ASSERT_NE(picture, nullptr);
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(picture->byteCount), picture->bytes);
    ASSERT_TRUE(emf);
    std::wstring drawn;
    EnumEnhMetaFile(nullptr, emf, CollectText, &drawn, nullptr);
    DeleteEnhMetaFile(emf);
    DestroyPictureRecord(picture);
    EXPECT_EQ(drawn, L"+=\u2260\xE7FF");
}
