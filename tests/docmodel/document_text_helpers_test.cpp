#include "docmodel/document_text_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/text_helpers.h"
#include "docmodel/story.h"
#include "services/language_table.h"

TEST(TextHelpers, OverwriteLeavesEscapesAndScramblingRoundTrips) {
    uint16_t text[] = {'a', 1, 5, 7, 1, 'b', 'c', 0};
    Paragraph p{};
    p.text = text;
    p.length = 7;
    OverwriteParagraphText(&p, 0, L"XY", 2);
    EXPECT_EQ(text[0], 'X');
    EXPECT_EQ(text[1], 1);
    EXPECT_EQ(text[3], 7);
    EXPECT_EQ(text[5], 'Y');
    EXPECT_EQ(text[6], 'c');

    uint16_t key = 0x1234, back = 0x1234;
    for (int b : {0, 1, 200, 255}) EXPECT_EQ(UnscrambleByte(ScrambleByte(uint8_t(b), &key), &back), b);
    EXPECT_EQ(GetLanguageMinorValue(0x7777), 3);  // not in the table
}

// The word-wise pass must stop at a control unit in any of a word's four
// lanes, take units with high bits set for text, and keep to [pos, end).
TEST(TextHelpers, SkipPlainUnitsStopsAtTheFirstControlUnit) {
    std::vector<uint16_t> text(23, uint16_t('a'));
    text[5] = 0xFFFF;
    text[9] = 0x8020;
    EXPECT_EQ(SkipPlainUnits(text.data(), 0, 23), 23);
    EXPECT_EQ(SkipPlainUnits(text.data(), 7, 7), 7);
    for (const uint16_t control : {uint16_t(0), uint16_t(1), uint16_t(31)}) {
        for (int at = 0; at < 23; ++at) {
            std::vector<uint16_t> t = text;
            t[at] = control;
            EXPECT_EQ(SkipPlainUnits(t.data(), 0, 23), at) << control << " at " << at;
            EXPECT_EQ(SkipPlainUnits(t.data(), at + 1, 23), 23);
            EXPECT_EQ(SkipPlainUnits(t.data(), 0, at), at);
        }
    }
    text[12] = 32;
    EXPECT_EQ(SkipPlainUnits(text.data(), 10, 23), 23);  // a space is text
}
