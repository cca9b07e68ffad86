// The small record codecs: shading and borders, piece and section
// descriptors, modifier sizes and lists, style records, font records.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "wordformat/word_borders.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_font_record.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_style_codecs.h"

// The foreground and border colours are set to 0 first, so the resets must write them and cannot
// pass on the constructors' values.
TEST(WordBorders, ResetsUseAutomaticColours) {
    Shd shd;
    Brc brc;
    shd.cvFore = 0;
    brc.cv = 0;
    ResetColorShading(&shd);
    ResetBorder(&brc);
    EXPECT_EQ(kWordAutoColour, shd.cvFore);
    EXPECT_EQ(kWordAutoColour, shd.cvBack);
    EXPECT_EQ(kWordAutoColour, brc.cv);
}

// The last two bytes read as the little-endian word 0xFFE5. Its low five bits are the spacing (5),
// bit 5 is the shadow and bit 6 the frame. Packing keeps just these seven bits, so 0xE5 becomes
// 0x65 and the high byte becomes 0.
TEST(WordBorders, BorderKeepsReservedBitsOnUnpackAndDropsThemOnPack) {
    const uint8_t stored[8] = {0x11, 0x22, 0x33, 0x00, 6, 3, 0xE5, 0xFF};
    Brc brc;
    ASSERT_EQ(8u, UnpackBorder(&brc, stored, 8));
    EXPECT_EQ(0xFFE5, brc.word3);
    uint8_t out[8];
    uint32_t length = 0;
    ASSERT_EQ(1, PackBorder(&brc, out, 8, &length));
    EXPECT_EQ(8u, length);
    EXPECT_EQ(0x65, out[6]);  // dptSpace 5, fShadow, fFrame
    EXPECT_EQ(0x00, out[7]);
    EXPECT_EQ(0u, UnpackBorder(&brc, stored, 7)) << "a border cut short is none";
}

// The 16 bits split into width (3), type (2), shadow (1), colour (5) and spacing (5), so a word of
// all ones gives each field its maximum. No bit is left for fFrame, which must read as 0.
TEST(WordBorders, Word6BorderWordSpreadsOverTheFields) {
    const uint8_t all[2] = {0xFF, 0xFF};
    Brc80 brc;
    ASSERT_EQ(2u, UnpackBorder80(&brc, all, 2, 6));
    EXPECT_EQ(7, brc.dptLineWidth);
    EXPECT_EQ(3, brc.brcType);
    EXPECT_EQ(1, brc.fShadow);
    EXPECT_EQ(31, brc.ico);
    EXPECT_EQ(31, brc.dptSpace);
    EXPECT_EQ(0, brc.fFrame);
    EXPECT_EQ(0u, UnpackBorder80(&brc, all, 2, 8)) << "the Word 97 form needs 4 bytes";
}

// Two type bits hold only 0 to 3, so dotted and dashed lines are stored as type 1 with width code
// 6 or 7. UnpackBorder80 does not undo this: type 6 with width 4 comes back as type 1 with width
// 6.
TEST(WordBorders, Word6PackMapsTypesItsTwoBitsLack) {
    struct Case {
        uint8_t type, width;
        uint8_t storedType, storedWidth;
    } cases[] = {
        {0, 0, 0, 0}, {1, 2, 1, 2}, {2, 3, 2, 3}, {3, 1, 3, 1},  // the types the old form has
        {6, 4, 1, 6},                                           // dotted: single line, width code 6
        {7, 4, 1, 7}, {8, 4, 1, 7}, {9, 4, 1, 7}, {22, 4, 1, 7},  // dashed kinds: width code 7
        {5, 2, 1, 2}, {10, 6, 1, 6}, {20, 1, 1, 1},             // others: a single line
    };
    for (const Case& c : cases) {
        Brc80 brc;
        brc.brcType = c.type;
        brc.dptLineWidth = c.width;
        brc.ico = 6;
        uint8_t out[2];
        ASSERT_EQ(1, PackBorder80(&brc, out, 2, nullptr, 6));
        Brc80 back;
        ASSERT_EQ(2u, UnpackBorder80(&back, out, 2, 6));
        EXPECT_EQ(c.storedType, back.brcType) << "type " << int(c.type);
        EXPECT_EQ(c.storedWidth, back.dptLineWidth) << "type " << int(c.type);
        EXPECT_EQ(6, back.ico);
    }
}

TEST(WordBorders, Word97BorderRoundTripsAndPacksAnswerLengthQueries) {
    Brc80 brc;
    brc.dptLineWidth = 12;
    brc.brcType = 22;
    brc.ico = 9;
    brc.dptSpace = 17;
    brc.fShadow = 1;
    brc.fFrame = 1;
    uint8_t out[4];
    uint32_t length = 0;
    // A null buffer is a length query: the call succeeds, sets the length and writes nothing. A
    // real buffer that is too short fails instead.
    EXPECT_EQ(1, PackBorder80(&brc, nullptr, 0, &length, 8));
    EXPECT_EQ(4u, length);
    EXPECT_EQ(0, PackBorder80(&brc, out, 3, &length, 8)) << "a buffer one byte short";
    ASSERT_EQ(1, PackBorder80(&brc, out, 4, &length, 8));
    Brc80 back;
    ASSERT_EQ(4u, UnpackBorder80(&back, out, 4, 8));
    EXPECT_EQ(0, std::memcmp(&brc, &back, sizeof(brc)));
}

// The type depends on the exact triple of first line, gap and second line: 1,1,1 is a double line
// (3) and 4,0,0 gives 3 as well. Triples with no match, such as 3,0,0 or 2,1,2, give type 0, yet
// spacing and shadow are still carried over.
TEST(WordBorders, OldParagraphBordersConvertByTheirLineTriple) {
    struct Case {
        uint8_t l1, gap, l2, type;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 2}, {1, 1, 1, 3}, {4, 0, 0, 3},
                 {6, 0, 0, 6}, {7, 0, 0, 5}, {3, 0, 0, 0}, {2, 1, 2, 0}};
    for (const Case& c : cases) {
        // Second line in bits 0-2, gap in 3-5, first line in 6-8, spacing in 9-13, shadow in 14.
        // For 1,1,1 the word is 1 + 8 + 64 + 4608 + 16384 = 0x5249, stored as 0x49, 0x52.
        uint16_t w = uint16_t(c.l2 | c.gap << 3 | c.l1 << 6 | 9 << 9 | 1 << 14);
        uint8_t stored[2] = {uint8_t(w), uint8_t(w >> 8)};
        Brc10 old;
        ASSERT_EQ(2u, UnpackBrc10(&old, stored, 2));
        Brc80 brc;
        Brc10ToBorder80(&brc, &old);
        EXPECT_EQ(c.type, brc.brcType) << int(c.l1) << "," << int(c.gap) << "," << int(c.l2);
        EXPECT_EQ(9, brc.dptSpace);
        EXPECT_EQ(1, brc.fShadow);
        EXPECT_EQ(0, brc.dptLineWidth);
    }
}

TEST(WordDescriptors, FixedRecordsRoundTrip) {
    Sed sed;
    uint8_t out[12];
    ASSERT_EQ(1, PackSed(&sed, out, 12, nullptr));
    // A default Sed does not pack to all zeros: both four-byte fields are filled with 0xFF.
    const uint8_t fresh[12] = {4, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(fresh, out, 12));

    SprmCode code;
    // 0x6424 is 011 001 0 000100100 in binary: spra 3 in the top three bits, sgc 1, fSpec 0, and
    // ispmd 0x24 in the low nine.
    SetSprmCode(&code, 0x6424);
    EXPECT_EQ(0x24, code.ispmd);
    EXPECT_EQ(0, code.fSpec);
    EXPECT_EQ(1, code.sgc);
    EXPECT_EQ(3, code.spra);
    uint16_t back = 0;
    GetSprmCode(&code, &back);
    EXPECT_EQ(0x6424, back);

    Phe phe;
    phe.height = 240;
    uint8_t zeros[12];
    // The fill of 0x55 proves that PackPhe writes all 12 bytes itself. The height of 240 set above
    // must not reach the output.
    std::memset(zeros, 0x55, 12);
    ASSERT_EQ(1, PackPhe(&phe, zeros, 12, nullptr, 8));
    EXPECT_EQ(std::vector<uint8_t>(12, 0), std::vector<uint8_t>(zeros, zeros + 12)) << "stored heights are zero";

    Tbd tbd;
    EXPECT_EQ(0, PackTbd(&tbd, out, 0, nullptr));
    FlagWordRecord flags;
    // The version decides the size, not the bytes on offer: with 12 bytes available, version 7
    // takes 6 and version 8 takes 10.
    EXPECT_EQ(6u, UnpackFlagWordRecord(&flags, out, 12, 7));
    EXPECT_EQ(10u, UnpackFlagWordRecord(&flags, out, 12, 8));

    // The entry reads as 0xFFC00005. The page number is the low 22 bits, here 5; the ten bits
    // above it are masked off in the check and must be packed as zero.
    const uint8_t bte[4] = {5, 0, 0xC0, 0xFF};
    uint32_t pn = 0;
    ASSERT_EQ(4u, UnpackBinTableEntry(&pn, bte, 4, 8));
    EXPECT_EQ(5u, pn & 0x3FFFFF);
    ASSERT_EQ(1, PackBinTableEntry(pn, out, 4, nullptr, 8));
    EXPECT_EQ(5u, uint32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24));
}

// The size covers the code and its operand: two code bytes in version 8, one in version 6. A
// result of 0 means that no complete sprm starts at these bytes. The table definition's word
// counts one more than the bytes after it, so a word of 2 gives 2 + 2 + 1 = 5.
TEST(WordSprm, SizesByCodeAndByOperand) {
    struct Case {
        std::vector<uint8_t> bytes;
        int version;
        int32_t size;
        const char* what;
    } cases[] = {
        {{0x03, 0x24, 0x01}, 8, 3, "spra 1: one operand byte"},
        {{0x00, 0x46, 0x01, 0x00}, 8, 4, "spra 2: sprmPIstd"},
        {{0x24, 0x64, 1, 2, 3, 4}, 8, 6, "spra 3: four bytes"},
        {{0x08, 0xD6, 0x10, 0x00, 1, 2, 3, 4, 5}, 8, 0, "table definition past the bytes"},
        {{0x08, 0xD6, 0x02, 0x00, 1, 2, 3}, 8, 5, "table definition sized by its word"},
        {{0x15, 0xC6, 254}, 8, 0, "tab change of 254 bytes, only 1 there"},
        {{0x15, 0xC6, 255, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, 8, 15, "long tab change: 2 + 3 + 4 * 1 + 3 * 2"},
        {{0x15, 0xC6, 255, 200}, 8, 0, "long tab change whose delete count passes the bytes"},
        {{0x01, 0xC6, 255}, 8, 3, "variable length 255: code and length byte"},
        {{0x00, 0x00}, 8, 0, "code 0"},
        {{77, 1, 2}, 6, 3, "Word 6 number 77 has size 3"},
        {{56, 0}, 6, 0, "Word 6 number without a code"},
        {{2, 1, 0}, 6, 3, "Word 6 sprmPIstd"},
        {{38, 1}, 6, 0, "Word 6 fixed size past the bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size, GetSprmSize(c.bytes.data(), uint32_t(c.bytes.size()), c.version)) << c.what;
    // A null pointer gives -1, which sets it apart from the 0 for bytes that hold no complete
    // sprm.
    EXPECT_EQ(-1, GetSprmSize(nullptr, 4, 8));
}

// Parsing succeeds even when the bytes end inside a sprm: the list keeps the ones before it. In
// the last case 0x6424 needs 6 bytes and has 4, so only 0x2403 remains.
TEST(WordSprm, ListsSkipPaddingAndStopAtTheEnd) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> codes;
        const char* what;
    } cases[] = {
        {{0x00, 0x03, 0x24, 0x01}, {0x2403}, "a zero before a small byte is padding"},
        {{0x00, 0x35, 0x08, 0x01}, {0x3500}, "a zero before 8 or more is a code's low byte"},
        {{0x35, 0x08, 0x01, 0x00}, {0x0835}, "the last byte is no code"},
        {{0x03, 0x24, 0x01, 0x24, 0x64, 1, 2}, {0x2403}, "a sprm past the end ends the list"},
    };
    for (const Case& c : cases) {
        WordGrpprl list;
        ASSERT_EQ(1, list.ParseBytes(c.bytes.data(), uint32_t(c.bytes.size()), 8)) << c.what;
        ASSERT_EQ(c.codes.size(), list.GetCount()) << c.what;
        for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(c.codes[i], list.PeekSprm(uint32_t(i))->GetCode()) << c.what;
    }
    WordGrpprl word6;
    const uint8_t old[] = {56, 2, 5, 0};  // an unknown number is stepped over byte by byte
    ASSERT_EQ(1, word6.ParseBytes(old, 4, 6));
    ASSERT_EQ(1u, word6.GetCount());
    // Word 6 numbers are turned into two-byte codes while parsing: number 2 is held as 0x4600, so
    // code that looks through a list needs just one set of codes.
    EXPECT_EQ(0x4600, word6.PeekSprm(0)->GetCode());
    EXPECT_EQ(nullptr, word6.GetSprm(1));
}

TEST(WordSprm, PackingKeepsTheListAndDropsWhatWord6Lacks) {
    WordGrpprl list;
    // Three sprms of 3, 4 and 5 bytes, 12 in all, which packing must reproduce exactly.
    const uint8_t bytes[] = {0x03, 0x24, 0x01, 0x00, 0x46, 0x05, 0x00, 0x01, 0xEA, 2, 7, 8};
    ASSERT_EQ(1, list.ParseBytes(bytes, sizeof(bytes), 8));
    uint8_t out[32];
    uint32_t size = 0;
    ASSERT_EQ(1, list.Pack(out, sizeof(out), &size));
    ASSERT_EQ(sizeof(bytes), size);
    EXPECT_EQ(0, std::memcmp(bytes, out, size));
    EXPECT_EQ(0, list.Pack(out, size - 1, &size));

    // Set can be called again on the same object, and the stored size follows the new operand: 2 +
    // 9 = 11 bytes first, then 2 + 1 = 3.
    WordSprm* big = new WordSprm;
    const uint8_t nine[9] = {8, 1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(1, big->Set(0xC63E, 9, nine, 8));
    EXPECT_EQ(11, big->GetStoredSize());
    ASSERT_EQ(1, big->Set(0x2403, 1, nine, 8));
    EXPECT_EQ(3, big->GetStoredSize());
    ReleaseSprm(big);

    // 0x2403 and 0x4600 have Word 6 numbers; 0xEA01 has none.
    WordGrpprl old;
    // Number 5 with one operand byte and number 2 with two. Pack takes no version, so the list
    // writes the form it was parsed from, here Word 6.
    const uint8_t sixBytes[] = {5, 1, 2, 7, 0};
    ASSERT_EQ(1, old.ParseBytes(sixBytes, sizeof(sixBytes), 6));
    ASSERT_EQ(2u, old.GetCount());
    // Pack leaves out a sprm without a Word 6 number and still returns 1, so the caller gets no
    // sign of the loss. Unlike big above, modern is not released here once Add has it.
    WordSprm* modern = new WordSprm;
    modern->Set(0xEA01, 1, nine, 6);
    old.Add(modern);
    ASSERT_EQ(1, old.Pack(out, sizeof(out), &size));
    EXPECT_EQ(5u, size);
    EXPECT_EQ(0, std::memcmp(sixBytes, out, 5));
}

TEST(WordStyleCodecs, HeaderLengthsAndDefaults) {
    // Nine little-endian words and two extra bytes. ftcAsci is at offset 12, ftcFE at 14 and
    // ftcOther at 16, so a header of 14 bytes ends just after ftcAsci.
    const uint8_t header[20] = {3, 0, 10, 0, 1, 0, 91, 0, 15, 0, 2, 0, 4, 0, 5, 0, 6, 0, 9, 9};
    Stshi stshi;
    EXPECT_EQ(18u, UnpackStshi(&stshi, 18, header, 20));
    EXPECT_EQ(6, stshi.ftcOther);
    // The record still holds values from the longer header, so UnpackStshi must clear the fields
    // that a shorter one does not reach; otherwise ftcFE would stay 5.
    EXPECT_EQ(14u, UnpackStshi(&stshi, 14, header, 20));
    EXPECT_EQ(4, stshi.ftcAsci);
    EXPECT_EQ(0, stshi.ftcFE);
    EXPECT_EQ(20u, UnpackStshi(&stshi, 20, header, 20));
    EXPECT_EQ(0u, UnpackStshi(&stshi, 20, header, 18)) << "a header longer than its bytes";
    uint32_t length = 0;
    // Even a length query changes the record: packing for version 6 sets cbSTDBaseInFile to 8,
    // though the header read above held 10. InitStshi for version 8 sets it to 10 again.
    ASSERT_EQ(1, PackStshi(&stshi, nullptr, 0, &length, 6));
    EXPECT_EQ(14u, length);
    EXPECT_EQ(8, stshi.cbSTDBaseInFile);
    InitStshi(&stshi, 8);
    EXPECT_EQ(91, stshi.stiMaxWhenSaved);
    EXPECT_EQ(10, stshi.cbSTDBaseInFile);

    StdBase base;
    EXPECT_EQ(kNoStyle, base.istdBase);
    // word4 is at offset 8. A base of 8 bytes ends before it, so the 3 left from the first read
    // must become 0. The two bytes after word4 are stepped over but counted in the result, and a
    // length of 1 is refused.
    const uint8_t twelve[12] = {1, 0, 0x01, 0x00, 0x02, 0x00, 0, 0, 3, 0, 9, 9};
    EXPECT_EQ(12u, ReadStdBase(&base, 12, twelve, 12));
    EXPECT_EQ(3, base.word4);
    EXPECT_EQ(8u, ReadStdBase(&base, 8, twelve, 12));
    EXPECT_EQ(0, base.word4);
    EXPECT_EQ(0u, ReadStdBase(&base, 1, twelve, 12));
}

TEST(WordStyleCodecs, StylesheetUnpacksParagraphAndEmptySlots) {
    // cbStshi 18, two slots: a paragraph style and an empty one.
    std::vector<uint8_t> s = {18, 0, 2, 0, 10, 0, 1, 0, 91, 0, 15, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    // Block 0 has a length of 4 that includes its two-byte istd, which leaves 2 bytes of
    // modifiers. Block 1 has no istd, so both of its bytes are data.
    const uint8_t entry[] = {1, 0x40, 0x01, 0xFF, 0x02, 0x00, 0, 0, 0, 0,  // sti 1, paragraph, base none, 2 UPX
                             1, 0, 'H', 0, 0, 0,                          // name "H"
                             4, 0, 0, 0, 0x03, 0x24,                      // block 0: istd 0, 2 bytes of modifiers
                             2, 0, 0x35, 0x08};                           // block 1
    // A two-byte length stands before each slot. Only its low byte is computed, and the braces
    // make the compiler reject an entry of more than 255 bytes.
    const uint8_t tail[] = {sizeof(entry), 0};
    // A length of zero is an empty slot. It still takes a place in sheet.styles, so the styles
    // after it keep their index.
    const uint8_t emptySlot[] = {0, 0};
    s.insert(s.end(), tail, tail + 2);
    s.insert(s.end(), entry, entry + sizeof(entry));
    s.insert(s.end(), emptySlot, emptySlot + 2);
    UnpackedStylesheet sheet;
    EXPECT_EQ(s.size(), UnpackStylesheet(&sheet, s.data(), uint32_t(s.size())));
    ASSERT_EQ(2u, sheet.styles.size());
    const UnpackedStd& h = sheet.styles[0];
    EXPECT_EQ(1, h.base.sti);
    EXPECT_EQ(1, h.base.stk);
    EXPECT_EQ(L'H', h.name[0]);
    ASSERT_EQ(2u, h.blocks.size());
    EXPECT_EQ(0, h.blocks[0].istd);
    EXPECT_EQ((std::vector<uint8_t>{0x03, 0x24}), h.blocks[0].data);
    EXPECT_EQ(2u, h.blocks[1].data.size());
    EXPECT_EQ(kNoStyle, sheet.styles[1].base.istdBase);
}

TEST(WordFontRecord, NamesBothFormsCutTo65) {
    std::vector<uint8_t> e97(40 + 2 * 4, 0);
    // The first byte counts the bytes after itself: 47 for this entry of 48, made of a 40-byte
    // head, three two-byte characters and a zero.
    e97[0] = uint8_t(e97.size() - 1);
    e97[4] = 204;
    e97[6] = 2;                      // PANOSE family kind
    StoreU32(&e97[16], 0x80000003);  // first Unicode-range word
    StoreU32(&e97[36], 0x20000001);  // second code-page word
    const char* name = "Abc";
    for (int i = 0; i < 3; ++i) e97[40 + 2 * i] = uint8_t(name[i]);
    FontNameRecord ffn;
    ASSERT_NE(0u, UnpackFontNameRecord97(&ffn, e97.data(), uint32_t(e97.size())));
    EXPECT_STREQ(L"Abc", ffn.xszFfn);
    EXPECT_EQ(204, ffn.chs);
    EXPECT_EQ(2, ffn.panose.bytes[0]);
    EXPECT_EQ(0x80000003u, ffn.fs.fsUsb[0]);
    EXPECT_EQ(0x20000001u, ffn.fs.fsCsb[1]);
    uint32_t size = 0;
    uint8_t out[300];
    // The packed form leaves out the leading length byte, hence a size of 47 and a comparison that
    // starts at the second byte.
    ASSERT_EQ(1, PackFontNameRecord(&ffn, out, sizeof(out), &size, 8, 0));
    EXPECT_EQ(e97.size() - 1, size);
    EXPECT_EQ(0, std::memcmp(e97.data() + 1, out, size));
    EXPECT_EQ(0u, UnpackFontNameRecord97(&ffn, e97.data(), uint32_t(e97.size() - 1))) << "entry past its bytes";

    // 100 single-byte characters without a terminator. The 65th must still be a name character, so
    // a long name is not ended before it.
    std::vector<uint8_t> e6(6 + 100, 'x');
    e6[0] = uint8_t(e6.size() - 1);
    ASSERT_NE(0u, UnpackFontNameRecord6(&ffn, e6.data(), uint32_t(e6.size())));
    EXPECT_EQ(L'x', ffn.xszFfn[64]);
}
