#include <gtest/gtest.h>

#include "docmodel/story.h"
#include "docmodel/text_position.h"

// The one rule of what words are made of, which word starts, whole-word
// search, the word motions and the review list's cut all use.
TEST(WordUnits, LettersAndDigitsMakeWordsEscapesAndPunctuationDoNot) {
    const struct {
        uint16_t unit;
        bool word;
    } cases[] = {
        {u'a', true},  {u'Z', true},  {u'7', true},  {0x00E9, true},  // é
        {0x0416, true},                                               // Ж
        {u' ', false}, {u'.', false}, {u'-', false}, {0x00A0, false},  // no-break space
        {kEscFormat, false}, {kEscMarker, false}, {kEscObject, false}, {kEscField, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWordUnit(c.unit), c.word) << "unit " << c.unit;
}
