#include "docmodel/document_text_helpers.h"

#include <gtest/gtest.h>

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
