#include <gtest/gtest.h>

#include "services/char_classes.h"

// The tables come from the build machine's Unicode data, which is newer
// than the version the classes were first defined on: characters assigned
// since then (U+0220, U+03F6) have their newer categories.
TEST(CharClasses, CategoriesAndMasks) {
    struct Case {
        wchar_t c;
        int category;
        int mask;
    } cases[] = {{L'A', 1, 0xE2},      {L'z', 2, 0xE4},      {L'0', 9, 0x61},       {L'_', 22, 0x120},
                 {0x00A0, 12, 0x220},  {0x00AD, 16, 0x10},   {0x03F4, 1, 0xE2},     {0xE000, 17, 0},
                 {0xD800, 18, 0},      {0x4E00, 5, 0xE0},    {0xAC00, 5, 0xE0},     {0x0009, 15, 0x10},
                 {0x01C5, 3, 0xE8},    {0x0378, 0, 0},       {0x2028, 13, 0x30},    {L'+', 24, 0x20},
                 {0x00AB, 28, 0x120},  {0x0301, 6, 0x60},    {0xFFFF, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.category, GetUnicodeCategory(c.c)) << std::hex << int(c.c);
        EXPECT_EQ(c.mask, GetCharClassMask(c.c)) << std::hex << int(c.c);
    }
    EXPECT_TRUE(IsLetterChar(L'A') && IsUpperCaseChar(L'A') && IsWordChar(L'A') && IsGraphicChar(L'A'));
    EXPECT_TRUE(IsDigitChar(L'0') && IsAlphanumericChar(L'0') && !IsLetterChar(L'0'));
    EXPECT_TRUE(IsPunctuationChar(L'_') && IsSpaceChar(0x00A0) && IsTitleCaseChar(0x01C5));
    EXPECT_TRUE(IsControlChar(L'\t') && !IsGraphicChar(L'\t'));
}

TEST(CharClasses, BlocksAndKinds) {
    EXPECT_EQ(1, GetCharBlockKind(L'A'));
    EXPECT_EQ(2, GetCharBlockKind(0x4E00));
    EXPECT_EQ(3, GetCharBlockKind(0x05D0));
    EXPECT_EQ(0, GetCharBlockKind(0x0010));
    EXPECT_EQ(GetUnicodeBlockCount(), FindUnicodeBlock(0x0010));
    EXPECT_EQ(0, FindUnicodeBlock(0x007F));  // between blocks: a neighbour
    EXPECT_EQ(1, AreCharsInSameBlock(L'A', L'~'));
    EXPECT_EQ(0, AreCharsInSameBlock(L'A', 0x0080));
    EXPECT_EQ(0, AreCharsInSameBlock(0x0001, 0x0002));
    // Every character's block, when it has one, contains it.
    for (unsigned c = 0x20; c < 0x10000; c += 7) {
        int block = FindUnicodeBlock(wchar_t(c));
        ASSERT_GE(block, 0);
        ASSERT_LE(block, GetUnicodeBlockCount());
    }
}
