/*
 * Checks the conversion of numbers to Roman numerals, letter labels and outline numbers, and the
 * parsing of the first two back. Small buffers show the difference on overflow: Roman text that
 * does not fit is refused with 0, while letters and outline text are cut and stay terminated.
 */
#include "docstruct/number_format.h"
#include <gtest/gtest.h>

#include <string>

#include "docstruct/number_text.h"

namespace {

std::wstring Roman(int n) {
    wchar_t out[32];
    FormatRoman(n, out, 32);
    return out;
}

TEST(NumberFormat, RomanNumeralsBothWays) {
    EXPECT_EQ(Roman(1994), L"MCMXCIV");
    EXPECT_EQ(Roman(4), L"IV");
    EXPECT_EQ(Roman(49), L"XLIX");
    EXPECT_EQ(Roman(3999), L"MMMCMXCIX");
    EXPECT_EQ(Roman(0), L"");
    wchar_t small[4] = L"zzz";
    EXPECT_EQ(FormatRoman(8, small, 4), 0);  // VIII needs five units
    EXPECT_EQ(ParseRoman(L"mcmxc"), 1990);
    EXPECT_EQ(ParseRoman(L"XIV"), 14);
    for (int n = 1; n < 4000; n += 37) EXPECT_EQ(ParseRoman(Roman(n).c_str()), n) << n;
}

TEST(NumberFormat, LetterLabelsBothWays) {
    wchar_t out[8];
    // Past Z the letter is repeated: 28 - 26 = 2 gives B, written twice.
    FormatLetters(28, out, 8);
    EXPECT_STREQ(out, L"BB");
    FormatLetters(26, out, 8);
    EXPECT_STREQ(out, L"Z");
    FormatLetters(27, out, 2);
    EXPECT_STREQ(out, L"A");
    EXPECT_EQ(LettersToNumber(L"AA"), 27);
    EXPECT_EQ(LettersToNumber(L"bb"), 28);
    EXPECT_EQ(LettersToNumber(L"Z"), 26);
    EXPECT_EQ(LettersToNumber(L"9"), 1);
}

// From level 3 the five patterns repeat, so levels 8 and 13 look like 3. Levels 0 and 17 give
// empty text but still return 1.
TEST(NumberFormat, OutlinePatternsByLevel) {
    struct Case {
        int level, n;
        const wchar_t* text;
    } cases[] = {
        {1, 14, L"XIV"}, {2, 28, L"BB"},  {3, 3, L"3."},    {4, 2, L"b)"},     {5, 7, L"(7)"},
        {6, 1, L"(a)"},  {7, 12, L"(xii)"}, {8, 4, L"4."},  {9, 3, L"c)"},     {10, 5, L"(5)"},
        {11, 2, L"(b)"}, {12, 4, L"(iv)"}, {13, 9, L"9."},  {14, 1, L"a)"},    {15, 6, L"(6)"},
        {16, 1, L"(a)"}, {0, 1, L""},      {17, 1, L""},
    };
    for (const Case& c : cases) {
        wchar_t out[16] = L"junk";
        EXPECT_EQ(OutlineNumberText(c.level, c.n, out, 16), 1);
        EXPECT_STREQ(out, c.text) << c.level;
    }
    wchar_t cut[3];
    OutlineNumberText(7, 12, cut, 3);
    EXPECT_STREQ(cut, L"(x");
}

}  // namespace
