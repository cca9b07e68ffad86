// Field results, keyword classes, property names and date pictures.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "wordformat/word_field_text.h"

TEST(WordFieldText, ResultsOfFields) {
    struct Case { std::wstring field; int ok; std::wstring result; } cases[] = {
        {L"\x13PAGE\x14" L"3\x15", 1, L"3"},
        {L"\x13XE \"entry\"\x15", 1, L""},                                  // no separator
        {L"\x13PAGE\x14\x01\x15", 1, L" "},                                 // a picture alone
        {L"\x13PAGE\x14\x01x\x15", 1, L"\x01x"},
        {L"\x13IF \x13REF a\x14" L"1\x15 = 1\x14yes\x15", 1, L"yes"},         // nested in the instruction
        {L"\x13QUOTE\x14<\x13PAGE\x14" L"7\x15>\x15", 1, L"<7>"},            // nested in the result
        {L"\x13QUOTE\x14<\x13PAGE\x14" L"7", 0, L""},                       // unbalanced
    };
    for (const Case& c : cases) {
        wchar_t out[64];
        int32_t room = 64;
        EXPECT_EQ(c.ok, ExtractFieldResult(c.field.c_str(), out, &room));
        if (c.ok) {
            EXPECT_EQ(c.result, std::wstring(out)) << int(c.field.size());
        }
    }
    std::wstring longResult = L"\x13QUOTE\x14" + std::wstring(80, L'x') + L"\x15";
    wchar_t out[50];
    int32_t room = 50;
    ASSERT_EQ(1, ExtractFieldResult(longResult.c_str(), out, &room));
    EXPECT_EQ(49, room);
    int32_t positions[16];
    room = 16;
    ASSERT_EQ(1, ExtractFieldResultWithPositions(L"\x13PAGE\x14" L"12\x15", out, &room, 100, positions));
    EXPECT_EQ(2, room);
    EXPECT_EQ(106, positions[0]);
    EXPECT_EQ(107, positions[1]);
}

TEST(WordFieldText, KeywordsPropertiesAndDatePictures) {
    EXPECT_EQ(95, ClassifyFieldKeyword(L"SHAPE"));
    EXPECT_EQ(9, ClassifyFieldKeyword(L"INHALT"));
    EXPECT_EQ(4, ClassifyFieldKeyword(L" xe "));
    EXPECT_EQ(76, ClassifyFieldKeyword(L"TOC"));
    EXPECT_EQ(76, ClassifyFieldKeyword(L"PAGE"));
    EXPECT_EQ(76, ClassifyFieldKeyword(L""));
    EXPECT_EQ(15, FindDocPropertyFieldName(L"titel"));
    EXPECT_EQ(27, FindDocPropertyFieldName(L"Pages"));
    EXPECT_EQ(21, FindDocPropertyFieldName(L"Company"));
    EXPECT_EQ(0, FindDocPropertyFieldName(L"Nothing"));
    EXPECT_EQ(0, FindDocPropertyFieldName(L""));

    // Word's pictures by the document's language: German names the day T and
    // the year J, French the day j and the year a (the morning marker keeps
    // its a); quoted text stays.
    struct Picture {
        const wchar_t* word;
        int language;
        const wchar_t* document;
    } pictures[] = {
        {L"TT.MM.JJJJ", 1031, L"dd.mm.yyyy"},
        {L"dddd, MMMM d, yyyy h:mm AM/PM", 1033, L"dddd, mmmm d, yyyy h:MM AM"},
        {L"jj/MM/aa", 1036, L"dd/mm/yy"},
        {L"j MMMM aaaa h:mm AM/PM", 3084, L"d mmmm yyyy h:MM AM"},
        {L"jj/MM/aa", 1033, L"jj/mm/aa"},
        {L"'Month' MM", 1033, L"'Month' mm"},
    };
    for (const Picture& c : pictures) {
        wchar_t picture[64];
        wcscpy(picture, c.word);
        ConvertDatePicture(picture, c.language);
        EXPECT_STREQ(c.document, picture) << c.language;
    }
    wchar_t back[64] = L"dddd, mmmm d, yyyy h:MM AM";
    ConvertDatePictureToWord(back, 64);
    EXPECT_STREQ(L"dddd, MMMM d, yyyy h:mm AM/PM", back);
}

// Fields nested in each other's results far deeper than documents nest
// them: the result comes back without the deepest texts, in bounded depth
// of recursion, and shallow nesting still reads whole.
TEST(WordFieldText, DeepNestingIsBounded) {
    auto nested = [](int depth) {
        std::wstring field;
        for (int i = 0; i < depth; ++i) field += L"\x13Q\x14<";
        field += L"x";
        for (int i = 0; i < depth; ++i) field += L">\x15";
        return field;
    };
    for (int depth : {3, 20, 1000, 20000}) {
        SCOPED_TRACE(depth);
        const bool whole = depth <= 20;
        const std::wstring field = nested(depth);
        std::vector<wchar_t> out(4096);
        std::vector<int32_t> positions(4096);
        int32_t room = 4096;
        if (ExtractFieldResult(field.c_str(), out.data(), &room) && whole) {
            EXPECT_EQ(std::wstring(out.data()), std::wstring(depth, L'<') + L"x" + std::wstring(depth, L'>'));
        }
        room = 4096;
        EXPECT_EQ(ExtractFieldResultWithPositions(field.c_str(), out.data(), &room, 0, positions.data()), 1);
        if (whole) {
            EXPECT_EQ(room, 2 * depth + 1);
        } else {
            EXPECT_LT(room, 2 * depth);  // the deepest results are left out
        }
    }
}
