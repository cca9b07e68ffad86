// Character classes and code pages against the system's own conversions:
// every byte a code page defines reads as the system reads it, but the
// bytes where this layer deliberately differs; Macintosh text maps to ANSI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <set>

#include "wordformat/word_code_pages.h"
#include "wordformat/word_property_records.h"

// Each byte from 0x80 to 0xFF falls in one of three groups: a listed deviation is counted but not
// checked, a byte the system rejects must come back as its own value, and any other byte must
// equal the system's result.
TEST(WordCodePages, BytesReadAsTheSystemReadsThem) {
    struct Page {
        uint32_t codePage;
        std::set<int> deviations;
    } pages[] = {
        {874, {0xDB, 0xDC, 0xDD, 0xDE}},
        {1250, {}},
        {1251, {}},
        {1252, {}},
        {1253, {0xD2, 0xFF}},
        {1254, {}},
        {1255, {0xCA, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}},
        {1256, {0x9D, 0x9E, 0xFD, 0xFE}},
        {1257, {0x9C}},
    };
    std::printf("%-6s %8s %8s %10s %9s\n", "page", "defined", "agree", "deviation", "undefined");
    for (const Page& p : pages) {
        int defined = 0, agree = 0, deviating = 0, undefined = 0;
        for (int b = 0x80; b < 0x100; ++b) {
            char byte = char(b);
            wchar_t system = 0;
            // This test comes before the system call, so once a byte is in the set, a change in
            // how it is read goes unnoticed here.
            if (p.deviations.count(b)) {
                ++deviating;
                continue;
            }
            // Without MB_ERR_INVALID_CHARS the system would put a substitute character in place of
            // a byte it cannot map and return 1, and the byte would count as defined.
            if (MultiByteToWideChar(p.codePage, MB_ERR_INVALID_CHARS, &byte, 1, &system, 1) != 1) {
                ++undefined;
                EXPECT_EQ(wchar_t(b), CodePageByteToUnicode(p.codePage, uint8_t(b))) << p.codePage << " " << b;
                continue;
            }
            ++defined;
            if (system == CodePageByteToUnicode(p.codePage, uint8_t(b))) ++agree;
            else ADD_FAILURE() << "code page " << p.codePage << " byte " << std::hex << b;
        }
        std::printf("%-6u %8d %8d %10d %9d\n", p.codePage, defined, agree, deviating, undefined);
    }
    EXPECT_EQ(0x20AC, CodePageByteToUnicode(1258, 0x80)) << "other code pages read as 1252";
    EXPECT_EQ(0x0410, CodePageByteToUnicode(1251, 0xC0));
    EXPECT_EQ(0x0E01, CodePageByteToUnicode(874, 0xA1));
}

TEST(WordCodePages, MacintoshTextBecomesAnsi) {
    // The expected bytes below are made for 1252 whatever the system's setting, so ASSERT ends the
    // test on a machine with another ANSI code page.
    ASSERT_EQ(1252u, GetACP()) << "the tests run with the ANSI code page 1252";
    const std::set<int> deviations = {0xCA, 0xDA, 0xDB, 0xF8, 0xFA, 0xFB, 0xFC, 0xFD};
    int agree = 0, lacking = 0;
    std::printf("%-5s %-7s %-5s %s\n", "mac", "unicode", "ansi", "ours");
    for (int b = 0x80; b < 0x100; ++b) {
        char byte = char(b);
        wchar_t unit = 0;
        ASSERT_EQ(1, MultiByteToWideChar(10000, 0, &byte, 1, &unit, 1));
        char ansi = 0;
        BOOL usedDefault = FALSE;
        // WC_NO_BEST_FIT_CHARS stops the system from choosing a look-alike. A character that 1252
        // lacks then becomes '_' and sets usedDefault, and MapHighCharacter must return '_' for it
        // too.
        WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &unit, 1, &ansi, 1, "_", &usedDefault);
        uint8_t ours = MapHighCharacter(uint8_t(b));
        if (deviations.count(b)) {
            std::printf("0x%02X  U+%04X  0x%02X  0x%02X (listed)\n", b, unsigned(unit), uint8_t(ansi), ours);
            continue;
        }
        if (usedDefault) ++lacking;
        EXPECT_EQ(uint8_t(ansi), ours) << std::hex << b;
        if (uint8_t(ansi) == ours) ++agree;
    }
    std::printf("%d bytes agree (%d of them lacking in 1252, written '_'), %zu listed\n", agree, lacking,
                deviations.size());
    // Bytes below 0x80 pass through unchanged. Macintosh 0x8A is U+00E4, which 1252 stores as
    // 0xE4, and 0xA5 is the bullet U+2022, stored as 0x95.
    EXPECT_EQ(0x41, MapHighCharacter(0x41));
    EXPECT_EQ(0xE4, MapHighCharacter(0x8A));
    EXPECT_EQ(0x95, MapHighCharacter(0xA5));
}

TEST(WordCodePages, CharacterClassesAndCharsets) {
    struct Case {
        wchar_t c;
        int fontClass, charset;
    } cases[] = {
        {0x0041, 0, 0},   {0x00E9, 2, 0},   {0x00B0, 1, 0},   {0x3042, 3, 128}, {0x0160, 2, 238},
        {0x011E, 2, 162}, {0x0100, 1, 186}, {0x0391, 1, 161}, {0x0530, 2, 0},   {0xAC00, 3, 129},
        {0x4E00, 3, 136}, {0x0410, 1, 204}, {0x05D0, 2, 177}, {0x0E01, 2, 222},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fontClass, GetCharacterFontClass(c.c)) << std::hex << int(c.c);
        EXPECT_EQ(c.charset, GetCharsetForCharacter(c.c)) << std::hex << int(c.c);
    }
    // The three slots hold different font numbers, so the number that comes back tells which slot
    // was chosen.
    Chp chp;
    chp.ftcAscii = 1;
    chp.ftcFE = 2;
    chp.ftcOther = 3;
    chp.idctHint = 1;
    uint16_t font = 0, lid = 0;
    SelectRunFontSlot(&chp, 0x00B0, &font, &lid);
    EXPECT_EQ(2, font) << "a hinted run takes its East Asian font for the degree sign";
    // U+00E9 has class 2 in the table above, and the hint does not move it to the East Asian font
    // as it does the class 1 degree sign.
    SelectRunFontSlot(&chp, 0x00E9, &font, &lid);
    EXPECT_EQ(3, font);
    wchar_t out[4];
    EXPECT_EQ(3, MultiByteToWideWithFallback(1252, "abc", 3, out, 4));
    EXPECT_EQ(L'c', out[2]);
}
