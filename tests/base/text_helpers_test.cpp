#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "base/text_helpers.h"

TEST(TextHelpers, WordAndSentenceTests) {
    EXPECT_EQ(IsWordSeparatorText(L"-x"), 0);
    EXPECT_EQ(IsWordSeparatorText(L" x"), 1);
    EXPECT_EQ(IsWordSeparatorText(L"x"), 0);
    EXPECT_EQ(IsWordSeparatorText(nullptr), 1);
    wchar_t a[] = L"don\u2019";
    EXPECT_EQ(StripTrailingJoiner(a), 1);
    EXPECT_STREQ(a, L"don");
    wchar_t b[] = L"/";
    EXPECT_EQ(StripTrailingJoiner(b), 0);
    for (wchar_t c : {L'(', L'\u00BD', L'\u203A', L'\0'}) EXPECT_EQ(IsWordDelimiterChar(c), 1) << int(c);
    EXPECT_EQ(IsWordDelimiterChar(L'a'), 0);
    EXPECT_EQ(IsSentenceEndChar(L'!'), 1);
    EXPECT_EQ(IsSentenceEndChar(L','), 0);
    EXPECT_EQ(RoundToNearest(2.5), 3);
    EXPECT_EQ(RoundToNearest(-2.5), -3);
    EXPECT_EQ(RoundToNearest(-2.4), -2);
}

TEST(TextHelpers, StringListsFindValuesAndDropTrailingDots) {
    int length = 0;
    wchar_t* list = AppendToStringList(L"etc", nullptr, &length);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(length, 5);
    list = AppendToStringList(L"vs", list, &length);
    EXPECT_EQ(length, 8);
    EXPECT_STREQ(FindInStringList(L"ETC.", list, 0), L"vs");
    EXPECT_STREQ(FindInStringList(L"vs", list, 0), L"");  // the last word: the final empty string
    EXPECT_EQ(FindInStringList(L"etcetera", list, 0), nullptr);
    FreeMem(list);

    ASSERT_EQ(AddWordPair(L"key", L"value"), 1);
    EXPECT_STREQ(FindWordPairValue(L"key"), L"value");
    EXPECT_EQ(FindWordPairValue(L"value"), nullptr);  // a value never matches as a key
    FreeWordPairList();
}
