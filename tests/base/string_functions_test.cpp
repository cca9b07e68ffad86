#include "base/string_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "base/base_hooks.h"

TEST(WideCompare, OrderIsCodeUnitValuesExactOrFolded) {
    EXPECT_EQ(CompareWideStrings(L"Normal", L"normal", 0), 0);
    EXPECT_EQ(CompareWideStrings(L"Normal", L"normal", 1), 0x4E - 0x6E);
    EXPECT_EQ(CompareWideStrings(L"abc", L"abcd", 1), -0x64);
    EXPECT_EQ(CompareWideStrings(L"abc", L"abcd", 0), -0x64);
    EXPECT_EQ(CompareWideStrings(L"", L"", 0), 0);
    EXPECT_LT(CompareWideStrings(L"a", L"B", 0), 0);
    EXPECT_LT(CompareWideStrings(L"B", L"a", 1), 0);
    EXPECT_GT(CompareWideStrings(L"\u00E9", L"z", 1), 0);
    EXPECT_EQ(CompareWideStrings(L"\u00C4RGER", L"\u00E4rger", 0), 0);
}

TEST(WideCompare, AsciiFoldsAsTheSystemFoldsAndOtherLettersStillFold) {
    EXPECT_EQ(CompareWideStrings(L"Caf\u00C9 Noir", L"caf\u00E9 noir", 0), 0);
    EXPECT_EQ(CompareWideStrings(L"_x", L"Ax", 0), L'_' - L'a');
    EXPECT_EQ(CompareWideStrings(L"Arial", L"ARIAL Black", 0), -int(L' '));
    EXPECT_EQ(CompareWideStringsN(L"ARIAL\u00C9", L"arialx", 5, 0), 0);
    EXPECT_GT(CompareWideStringsN(L"ARIAL\u00C9", L"arialx", 6, 0), 0);
}

TEST(WideCompare, LongFoldedTextsCompareLikeTheirPrefix) {
    std::wstring a(200, L'x'), b(200, L'x');
    a[50] = L'A';
    b[50] = L'b';
    const int longResult = CompareWideStrings(a.c_str(), b.c_str(), 0);
    EXPECT_EQ(longResult, CompareWideStrings(a.substr(0, 127).c_str(), b.substr(0, 127).c_str(), 0));
    EXPECT_EQ(longResult, L'a' - L'b');
    EXPECT_EQ(CompareWideStrings(a.c_str(), a.c_str(), 0), 0);
}

TEST(WideCompare, LeadingUnits) {
    EXPECT_EQ(CompareWideStringsN(L"Heading 1", L"Header", 4, 1), 0);
    EXPECT_EQ(CompareWideStringsN(L"HEADing 1", L"heaDER", 4, 0), 0);
    EXPECT_EQ(CompareWideStringsN(L"abc", L"abd", 50, 1), CompareWideStrings(L"abc", L"abd", 1));
    EXPECT_EQ(CompareWideStringsN(L"ab", L"abc", 50, 0), CompareWideStrings(L"ab", L"abc", 0));
    EXPECT_EQ(CompareWideLocaleN(L"abcX", L"abcY", 3), 0);
    EXPECT_EQ(CompareWideNoCaseLocaleN(L"ABCx", L"abcY", 3), 0);
    EXPECT_LT(CompareWideNoCaseLocaleN(L"ABCx", L"abcY", 4), 0);
    EXPECT_EQ(CompareWideNoCaseLocale(L"ABC", L"abc"), 0);
    EXPECT_NE(CompareWideLocale(L"ABC", L"abc"), 0);
}

TEST(WideSearch, FindNoCaseAndCaseMapping) {
    const wchar_t* text = L"xAAAB";
    EXPECT_EQ(FindWideStringNoCase(text, L"aab"), text + 2);
    EXPECT_EQ(FindWideStringNoCase(text, L""), text);
    EXPECT_EQ(FindWideStringNoCase(L"", L"a"), nullptr);
    EXPECT_EQ(FindWideStringNoCase(text, L"aaaab"), nullptr);
    wchar_t s[] = L"Stra\u00DFe \u00E9t\u00E9";
    UpperWide(s);
    EXPECT_STREQ(s, L"STRA\u00DFE \u00C9T\u00C9");
    LowerWide(s);
    EXPECT_STREQ(s, L"stra\u00DFe \u00E9t\u00E9");
    EXPECT_EQ(UpperWide(wchar_t(L'q')), L'Q');
    EXPECT_EQ(LowerWide(wchar_t(0x00C9)), wchar_t(0x00E9));
}

TEST(WideNumbers, DigitsAndScanners) {
    const wchar_t* end = nullptr;
    const wchar_t* t1 = L"123";
    EXPECT_EQ(ParseWideDigits(t1, &end, 10), 123u);
    EXPECT_EQ(end, t1 + 3);
    const wchar_t* t2 = L"12a";
    EXPECT_EQ(ParseWideDigits(t2, &end, 10), 0u);
    EXPECT_EQ(end, t2 + 2);
    const wchar_t* t3 = L"19";
    EXPECT_EQ(ParseWideDigits(t3, &end, 8), 0u);
    EXPECT_EQ(end, t3 + 1);
    EXPECT_EQ(ParseWideDigits(L"1a", nullptr, 16), 0u);  // only 0-9 are digits

    const wchar_t* h = L"0x1Fz";
    EXPECT_EQ(ScanHexNumber(h), h + 4);
    const wchar_t* h2 = L"0xz";
    EXPECT_EQ(ScanHexNumber(h2), h2);
    const wchar_t* o = L"0779";
    EXPECT_EQ(ScanOctalNumber(o), o + 3);
    const wchar_t* o2 = L"779";
    EXPECT_EQ(ScanOctalNumber(o2), o2);
}

TEST(WideNumbers, DecimalScannerUsesLocaleSeparators) {
    // The separators come from the locale through the foundation's hook.
    BaseHooks& hooks = GetBaseHooks();
    const auto saved = hooks.numberSeparators;
    hooks.numberSeparators = [](wchar_t* decimal, wchar_t* thousands) {
        *decimal = L',';
        *thousands = L'.';
    };
    struct Case {
        const wchar_t* text;
        int expected;  // offset of the returned position
    };
    const Case cases[] = {
        {L"1.234,5x", 7}, {L"1.23,5", 0}, {L"12e+x", 2},  {L"12e+5;", 5}, {L"-7 ", 2},
        {L",5x", 2},      {L",x", 0},     {L"x", 0},      {L"1.234e5", 5}, {L"12,5e-3 ", 7},
        {L"1.2345 ", 0},  {L"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanDecimalNumber(c.text) - c.text, c.expected) << static_cast<const void*>(c.text);
    hooks.numberSeparators = saved;
}

TEST(WideStrings, DuplicateAndAppendUnlessLast) {
    wchar_t* copy = DuplicateWideString(L"name");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, L"name");
    FreeMem(copy);
    EXPECT_EQ(DuplicateWideString(nullptr), nullptr);

    wchar_t path[16] = L"C:\\dir";
    AppendWideCharUnlessLast(path, L'\\');
    EXPECT_STREQ(path, L"C:\\dir\\");
    AppendWideCharUnlessLast(path, L'\\');
    EXPECT_STREQ(path, L"C:\\dir\\");
    wchar_t empty[4] = L"";
    AppendWideCharUnlessLast(empty, L'\\');
    EXPECT_STREQ(empty, L"");
}

TEST(AnsiStrings, FoldingComparisonAndSearch) {
    EXPECT_EQ(CompareAnsiNoCase("\xE4", "\xC4"), 0);
    EXPECT_EQ(CompareAnsiNoCase("\xFF", "x"), 0x78 - 0x58);
    EXPECT_EQ(CompareAnsiNoCaseN("abcX", "ABCy", 3), 0);
    EXPECT_EQ(CompareAnsiNoCaseN("a", "b", 0), 0);
    EXPECT_EQ(CompareAnsi("a\xE9", "a\x41"), 0xE9 - 0x41);
    EXPECT_GT(CompareAnsiN("abd", "abc", 3), 0);
    EXPECT_EQ(CompareAnsiN("abd", "abc", 2), 0);

    const char* text = "xabc";
    EXPECT_EQ(FindAnsiSubstring(text, ""), text);
    EXPECT_EQ(FindAnsiSubstring(text, "ABC"), text + 1);
    EXPECT_EQ(FindAnsiSubstring(text, "ABCD"), nullptr);
    EXPECT_EQ(FindAnsiSubstringExact(text, "ABC"), nullptr);
    EXPECT_EQ(FindAnsiSubstringExact(text, "bc"), text + 2);
    EXPECT_EQ(FindAnsiChar(text, 0), text + 4);
    const char* dotted = "a.b.c";
    EXPECT_EQ(FindLastAnsiChar(dotted, '.'), dotted + 3);
    EXPECT_EQ(FindAnsiChar(dotted, 'x'), nullptr);
}

TEST(AnsiStrings, CopiesAndCase) {
    char buffer[16];
    EXPECT_STREQ(CopyAnsiString(buffer, nullptr), "");
    CopyAnsiString(buffer, "ab");
    AppendAnsi(buffer, "cd");
    AppendAnsi(buffer, nullptr);
    EXPECT_STREQ(buffer, "abcd");
    char padded[6];
    std::memset(padded, 'z', sizeof padded);
    CopyAnsiN(padded, "ab", 5);
    EXPECT_EQ(std::string(padded, 6), std::string("ab\0\0\0z", 6));
    CopyAnsiN(padded, "abcdefgh", 5);
    EXPECT_EQ(std::string(padded, 6), "abcdez");

    char* copy = DuplicateAnsiString("key");
    EXPECT_STREQ(copy, "key");
    EXPECT_EQ(GetAnsiLength(copy), 3u);
    FreeMem(copy);

    char mixed[] = "Gr\xC4\xDF" "e1";
    LowerAnsiString(mixed);
    EXPECT_STREQ(mixed, "gr\xE4\xDF" "e1");
    UpperAnsiString(mixed);
    EXPECT_STREQ(mixed, "GR\xC4\xDF" "E1");

    char* end = nullptr;
    const char* number = "-0x1Fq";
    EXPECT_EQ(ParseAnsiLong(number, &end, 16), -31);
    EXPECT_EQ(end, number + 5);
}
