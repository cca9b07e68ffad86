/*
 * Checks conversions between DOS, ANSI, UTF-8 and 16-bit text, partly against the system's
 * converters and partly against fixed values. SystemChar and SystemByte supply the system's answer
 * for one character, and Decode wraps Utf8ToWide so that results compare as strings. A length of
 * -1 stands for text up to its terminator. MultiByteToWide and WideToMultiByte then count the
 * terminator in their result, while Utf8ToWide and WideToUtf8 leave it out.
 */
#include "base/code_pages.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The system's conversion of one byte of a code page, or -1 when the code
// page does not define it.
int SystemChar(UINT codePage, uint8_t byte) {
    wchar_t c = 0;
    const char in = char(byte);
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, &c, 1) != 1) return -1;
    return c;
}

// The byte of a code page that holds the character exactly, or -1.
int SystemByte(UINT codePage, wchar_t c) {
    char out = 0;
    BOOL usedDefault = FALSE;
    // Without the no-best-fit flag the system would hand back a lookalike, and a substitute would
    // pass for an exact match.
    if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &c, 1, &out, 1, nullptr, &usedDefault) != 1 ||
        usedDefault)
        return -1;
    // The cast keeps bytes from 0x80 up positive; as a signed char, 0xFF would read as the -1 that
    // means "none".
    return uint8_t(out);
}

// The default n of -1 sets no limit, so the text must decode to fewer than 64 units to fit the
// buffer with its terminator.
std::wstring Decode(const char* bytes, int n = -1) {
    wchar_t out[64];
    const int count = Utf8ToWide(bytes, out, n, 0);
    return std::wstring(out, size_t(count));
}

}  // namespace

TEST(DosTables, AgreeWithThePublishedCodePages) {
    // Every byte that both code pages hold maps to the same character; the
    // others are the substitutes (box drawing and control-code symbols).
    int exactOem = 0, exactAnsi = 0;
    // Each byte goes through Unicode: from 850 to a character and on to 1252, then from 1252 back
    // to 850. Only characters found on both sides are compared. For example, 0x81 in 850 is
    // U+00FC, which 1252 holds at 0xFC.
    for (int b = 0x80; b < 256; ++b) {
        const int c850 = SystemChar(850, uint8_t(b));
        ASSERT_GE(c850, 0);
        const int inAnsi = SystemByte(1252, wchar_t(c850));
        if (inAnsi >= 0) {
            EXPECT_EQ(OemToAnsiChar(uint32_t(b)), uint32_t(inAnsi)) << std::hex << b;
            ++exactOem;
        }
        const int c1252 = SystemChar(1252, uint8_t(b));
        const int inOem = c1252 >= 0 ? SystemByte(850, wchar_t(c1252)) : -1;
        if (inOem >= 0) {
            EXPECT_EQ(AnsiToOemChar(uint32_t(b)), uint32_t(inOem)) << std::hex << b;
            ++exactAnsi;
        }
    }
    EXPECT_EQ(exactOem, 97);   // Latin-1's 96 characters and the florin
    EXPECT_EQ(exactAnsi, 97);
    for (uint32_t b = 0; b < 0x80; ++b) {
        // These three codes are left out because control codes may stand for symbols in the DOS
        // set; 0x14 becomes the pilcrow 0xB6 below.
        if (b != 0x0F && b != 0x14 && b != 0x15) {
            EXPECT_EQ(OemToAnsiChar(b), b);
        }
    }
    EXPECT_EQ(OemToAnsiChar(0x81), 0xFCu);
    // Substitutes for characters the other page lacks: the horizontal box line becomes "-", the
    // dotless i becomes "i", and further down the euro becomes "_" and a curly quote a straight
    // one.
    EXPECT_EQ(OemToAnsiChar(0xC4), 0x2Du);
    EXPECT_EQ(OemToAnsiChar(0xD5), 0x69u);
    EXPECT_EQ(OemToAnsiChar(0x14), 0xB6u);
    // Values beyond a byte come back unchanged.
    EXPECT_EQ(OemToAnsiChar(300), 300u);
    EXPECT_EQ(AnsiToOemChar(0x80), 0x5Fu);
    EXPECT_EQ(AnsiToOemChar(0x93), 0x22u);
    EXPECT_EQ(AnsiToOemChar(0x83), 0x9Fu);
}

TEST(DosTables, StringForms) {
    char text[] = "\x81\x84\xC4";
    OemToAnsiString(text);
    EXPECT_STREQ(text, "\xFC\xE4-");
    char copy[8];
    AnsiToOemCopy(text, copy);
    EXPECT_STREQ(copy, "\x81\x84-");
    // Only units in the byte range are converted; the euro sign at 0x20AC passes untouched.
    wchar_t wide[] = {0x81, 0x20AC, 0};
    OemToAnsiWide(wide);
    EXPECT_EQ(wide[0], 0xFC);
    EXPECT_EQ(wide[1], 0x20AC);
    wchar_t euro[] = {L'a', 0x80, 0};
    FixEuroSign(euro);
    EXPECT_EQ(euro[1], 0x20AC);
}

TEST(CodePages, SystemConversionsAndGuessing) {
    wchar_t wide[16];
    // Two characters and the terminator make 3.
    EXPECT_EQ(MultiByteToWide(1252, "\x80\xE9", -1, wide, 16), 3);
    EXPECT_EQ(wide[0], 0x20AC);
    EXPECT_EQ(wide[1], 0x00E9);
    char bytes[64];
    EXPECT_EQ(WideToMultiByte(850, L"\u00FC", -1, bytes, 64), 2);
    EXPECT_EQ(uint8_t(bytes[0]), 0x81);
    // Too small a target: the system fails, the target is left empty.
    EXPECT_EQ(MultiByteToWide(1252, "abc", -1, wide, 2), 0);
    EXPECT_EQ(wide[0], 0);

    // The expected guesses go with the high byte of the characters. The Turkish letters U+011F and
    // U+015F share 0x01 with the Polish ones and so also give 1250, and the Chinese characters
    // give 0, no guess. In the mixed Greek and Cyrillic text the more frequent high byte wins, two
    // 0x04 against one 0x03.
    EXPECT_EQ(GuessCodePageOfWideText(L"zaż\u0105\u0142", 5), 1250u);
    EXPECT_EQ(GuessCodePageOfWideText(L"\u011F\u015F", 2), 1250u);
    EXPECT_EQ(GuessCodePageOfWideText(L"\u65E5\u672C", 2), 0u);
    EXPECT_EQ(GuessCodePageOfWideText(L"\u03B1\u0444\u0444", 3), 1251u);
    EXPECT_EQ(GuessCodePageOfWideText(L"\u03B1\u0444", 2), 1253u);  // tie: lower high byte
    EXPECT_EQ(GuessCodePageOfWideText(L"abc", 3), 0u);

    std::wstring mixed(20, wchar_t(0x0416));  // Cyrillic Zhe
    mixed += L"abcde";
    EXPECT_EQ(WideToMultiByte(kGuessCodePage, mixed.c_str(), 25, bytes, 64), 25);
    EXPECT_EQ(uint8_t(bytes[0]), 0xC6);  // Zhe in 1251
    char viaAnsi[64];
    // The same text with -1 for its length must come out as the system's ANSI code page gives it,
    // terminator included, and not by the guess that the explicit 25 brought.
    const int n = WideToMultiByte(kGuessCodePage, mixed.c_str(), -1, viaAnsi, 64);
    char expected[64];
    EXPECT_EQ(n, WideCharToMultiByte(CP_ACP, 0, mixed.c_str(), -1, expected, 64, nullptr, nullptr));
    EXPECT_EQ(std::memcmp(viaAnsi, expected, size_t(n)), 0);
}

TEST(Charsets, TablesAndScriptWords) {
    EXPECT_EQ(CharsetToCodePage(136), 950u);
    EXPECT_EQ(CharsetToCodePage(134), 936u);
    EXPECT_EQ(CharsetToCodePage(0), 1252u);
    // 1 is CP_OEMCP, the system's name for the current OEM code page; a charset not in the table
    // gives 0.
    EXPECT_EQ(CharsetToCodePage(255), 1u);
    EXPECT_EQ(CharsetToCodePage(200), 0u);
    EXPECT_EQ(ScriptNameToCharset(L"cyr"), 204);
    EXPECT_EQ(ScriptNameToCharset(L"CYR"), 204);
    EXPECT_EQ(ScriptNameToCharset(L"(Thai)"), 222);
    EXPECT_EQ(ScriptNameToCharset(L"Thai"), 222);
    EXPECT_EQ(ScriptNameToCharset(L"Western"), 0);
    // Unknown names give -1, since 0 is a real result, the ANSI charset.
    EXPECT_EQ(ScriptNameToCharset(L"Black"), -1);
    EXPECT_STREQ(CharsetToScriptName(204), L"CYR");
    EXPECT_STREQ(CharsetToScriptName(0), L"ANSI");
    EXPECT_STREQ(CharsetToScriptName(7), L"ANSI");
    // Unlike the unknown charset 7, which falls back to "ANSI", 128 yields a null pointer, so
    // callers must check before using the name.
    EXPECT_EQ(CharsetToScriptName(128), nullptr);

    wchar_t name[] = L"Arial CYR";
    wchar_t* space = nullptr;
    // The suffix is cut by writing a terminator over the last space, whose address comes back so
    // that the caller can undo the cut.
    EXPECT_EQ(StripCharsetSuffix(&space, name), 1);
    EXPECT_STREQ(name, L"Arial");
    ASSERT_EQ(space, name + 5);
    *space = L' ';  // callers put the space back
    EXPECT_STREQ(name, L"Arial CYR");
    wchar_t black[] = L"Arial Black";
    // "Black" names no script, so the face stays whole, yet the space is still reported. Only the
    // return value tells whether anything was cut.
    EXPECT_EQ(StripCharsetSuffix(&space, black), 0);
    EXPECT_STREQ(black, L"Arial Black");
    EXPECT_EQ(space, black + 5);
    wchar_t single[] = L"Symbol";
    EXPECT_EQ(StripCharsetSuffix(&space, single), 0);
    // A name of one word leaves a null pointer here, so nothing may be written through it
    // unchecked.
    EXPECT_EQ(space, nullptr);

    wchar_t face[] = L"Times New Roman Greek";
    uint8_t charset = 99;
    ApplyCharsetSuffix(nullptr, face, &charset);
    EXPECT_STREQ(face, L"Times New Roman");
    EXPECT_EQ(charset, 161);
    // A second call finds no script in "Roman" and sets the charset to 0, losing the 161 found
    // before. The function overwrites the charset even when it cuts nothing.
    ApplyCharsetSuffix(nullptr, face, &charset);
    EXPECT_STREQ(face, L"Times New Roman");
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(GetDefaultCharset(), 0);
}

TEST(Utf8, DecodesCharactersAndRejectsMalformedSequences) {
    struct Case {
        const char* bytes;
        wchar_t code;
        int used;
    };
    // The last column is how far a caller must advance. It is at least 1 even for bad input, so a
    // decoding loop always moves on, and it never takes in the terminator. An overlong form with a
    // valid shape, such as E0 80 AF, is consumed whole, while C0 and F8 are refused as lead bytes
    // and cost one byte.
    const Case cases[] = {
        {"A", L'A', 1},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xC3\xA9", 0x00E9, 2},
        {"\xF0\x9F\x98\x80", kReplacementChar, 4},  // beyond U+FFFF: no 16-bit code
        {"\x80z", kReplacementChar, 1},              // stray continuation byte
        {"\xC0\x80", kReplacementChar, 1},           // overlong NUL
        {"\xE0\x80\xAF", kReplacementChar, 3},       // overlong "/"
        {"\xC3", kReplacementChar, 1},               // cut off by the terminator
        {"\xE2\x82", kReplacementChar, 2},
        {"\xE2\x82z", kReplacementChar, 2},          // cut off by another byte
        {"\xF8\x88\x80\x80\x80", kReplacementChar, 1},
        {"\xF4\x90\x80\x80", kReplacementChar, 4},   // above U+10FFFF
        {"\xED\xA0\x80", 0xD800, 3},                 // surrogates pass one by one
    };
    for (const Case& c : cases) {
        int used = 0;
        EXPECT_EQ(DecodeUtf8Char(reinterpret_cast<const uint8_t*>(c.bytes), &used), c.code) << c.bytes;
        EXPECT_EQ(used, c.used) << c.bytes;
    }
}

TEST(Utf8, StringDecodingAgreesWithTheSystem) {
    const char* texts[] = {"plain", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x98\x80!", "\xE4\xB8\xAD\xE6\x96\x87"};
    for (const char* t : texts) {
        wchar_t expected[64];
        // The system counts the terminator when given -1, hence the subtraction.
        const int n = MultiByteToWideChar(CP_UTF8, 0, t, -1, expected, 64) - 1;
        EXPECT_EQ(Decode(t), std::wstring(expected, size_t(n))) << t;
    }
    // Malformed input: one U+FFFD per maximal bad part, nothing read past it.
    EXPECT_EQ(Decode("a\xC0\x80" "b"), std::wstring(L"a\uFFFD\uFFFD" L"b"));
    EXPECT_EQ(Decode("a\xE2\x82"), std::wstring(L"a\uFFFD"));
    // DecodeUtf8Char lets D800 through by itself; the string decoder sees what follows, so it can
    // join a pair and replace a unit left alone.
    EXPECT_EQ(Decode("\xED\xA0\x80x"), std::wstring(L"\uFFFDx"));  // lone surrogate
    EXPECT_EQ(Decode("\xED\xA0\xBD\xED\xB8\x80"), std::wstring(L"\xD83D\xDE00"));  // pair written unit by unit
    // The limit never splits a surrogate pair.
    wchar_t out[4] = {1, 1, 1, 1};
    // After "a" one unit of room is left and the character needs two, so decoding stops at 1 and
    // the free unit takes the terminator.
    EXPECT_EQ(Utf8ToWide("a\xF0\x9F\x98\x80", out, 2, 0), 1);
    EXPECT_EQ(out[0], L'a');
    EXPECT_EQ(out[1], 0);
}

TEST(Utf8, ListsLimitsAndInPlace) {
    const char list[] = {'a', 0, 'b', 0, 0};
    wchar_t out[8];
    // The filler makes sure that the zeros compared below were written by the call.
    std::memset(out, 0x7F, sizeof out);
    // In list mode decoding runs on to the empty string that ends the list. The 4 counts "a", "b"
    // and the zero after each, but not the closing zero.
    EXPECT_EQ(Utf8ToWide(list, out, 8, 1), 4);
    const wchar_t expected[] = {L'a', 0, L'b', 0, 0};
    EXPECT_EQ(std::memcmp(out, expected, sizeof expected), 0);
    EXPECT_EQ(Utf8ToWide(list, out, 8, 0), 1);
    EXPECT_EQ(out[1], 0);

    wchar_t limited[4] = {9, 9, 9, 9};
    EXPECT_EQ(Utf8ToWide("abcdef", limited, 3, 0), 3);
    EXPECT_EQ(limited[3], 9);  // n reached: no terminator

    wchar_t buffer[16];
    std::memcpy(buffer, "\xC3\xA9t\xC3\xA9", 6);
    // Source and target share memory, and a unit is wider than a byte. Written directly from the
    // front, "t" would fill bytes 2 and 3 and destroy the C3 at byte 3 before it was read.
    EXPECT_EQ(Utf8ToWide(reinterpret_cast<char*>(buffer), buffer, -1, 0), 3);
    EXPECT_STREQ(buffer, L"\u00E9t\u00E9");

    const wchar_t units[] = {0xC3, 0xA9, L'x', 0xF0, 0x9F, 0x98, 0x80, 0xE2, 0};
    wchar_t inPlace[9];
    std::memcpy(inPlace, units, sizeof units);
    // Each unit carries one UTF-8 byte. Eight units shrink to five: one for U+00E9, one for "x",
    // two for the surrogate pair and one replacement for the cut-off E2.
    EXPECT_EQ(DecodeUtf8InWideUnits(inPlace, inPlace, -1), 5);
    EXPECT_STREQ(inPlace, L"\u00E9x\xD83D\xDE00\uFFFD");
}

TEST(Utf8, EncodingAgreesWithTheSystemAndRespectsTheTarget) {
    uint8_t bytes[4];
    EXPECT_EQ(EncodeUtf8Char(0x20AC, bytes), 3);
    // Four bytes are compared to include the terminator, so the target needs room for one byte
    // more than the sequence.
    EXPECT_EQ(std::memcmp(bytes, "\xE2\x82\xAC", 4), 0);
    EXPECT_EQ(EncodeByteAsUtf8(0xE9, bytes), 2);
    EXPECT_EQ(std::memcmp(bytes, "\xC3\xA9", 3), 0);
    EXPECT_EQ(EncodeUtf8Char(0xD800, bytes), 3);
    EXPECT_EQ(std::memcmp(bytes, "\xEF\xBF\xBD", 4), 0);  // a lone surrogate has no UTF-8 form

    const wchar_t* texts[] = {L"plain", L"\u00E9t\u00E9 \u20AC", L"\xD83D\xDE00!", L"\u4E2D\u6587"};
    for (const wchar_t* t : texts) {
        char ours[64], system[64];
        const int n = WideToUtf8(t, ours, 64);
        const int m = WideCharToMultiByte(CP_UTF8, 0, t, -1, system, 64, nullptr, nullptr) - 1;
        EXPECT_EQ(std::string(ours, size_t(n)), std::string(system, size_t(m)));
        EXPECT_EQ(GetUtf8Length(t, -1), m);
    }
    // Only the first two characters count: 3 bytes for the euro and 1 for "a".
    EXPECT_EQ(GetUtf8Length(L"\u20ACab", 2), 4);

    char small[8];
    std::memset(small, 'z', sizeof small);
    // The limit of 7 includes the terminator: two characters take 6 bytes, the zero goes to index
    // 6, and index 7 stays untouched. Utf8ToWide differs, as its limit may be filled with no
    // terminator.
    EXPECT_EQ(WideToUtf8(L"\u4E2D\u6587\u4E2D", small, 7), 6);
    EXPECT_EQ(small[6], 0);
    EXPECT_EQ(small[7], 'z');
    std::memset(small, 'z', sizeof small);
    // The third character would need 2 + 3 bytes and a terminator, 6 in all against a limit of 4.
    EXPECT_EQ(WideToUtf8(L"ab\u4E2D", small, 4), 2);  // no partial sequence
    EXPECT_EQ(small[2], 0);

    char latin[16];
    // No target size is passed, and each byte from 0x80 up becomes two, so the target must hold
    // twice the source length plus the terminator.
    Latin1ToUtf8("a\xE9\xFF", latin);
    EXPECT_STREQ(latin, "a\xC3\xA9\xC3\xBF");
}
