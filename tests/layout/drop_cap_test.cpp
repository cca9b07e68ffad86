// Drop caps laid out with the exact measurer (letters 100 wide whatever
// their size; the default size gives lines 251 high with ascent 201, the
// letter at three times the size an ascent of 603).
#include <gtest/gtest.h>

#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/format_records.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"

namespace {

// A paragraph format of the fixture with a drop cap of the kind and the
// side distances, its letter three times the text size.
int DropCapFormat(LayoutFixture& f, int kind, int left, int right) {
    Document* doc = f.doc;
    if (doc->formatRecords.count == 0) {
        FormatRecord none{};
        FindOrAddFormatRecord(doc, &none);  // index 0 names no drop cap
    }
    CharFormat big = doc->charFormats.items[0];
    big.westernSize = int16_t(big.westernSize * 3);
    CharAttributeSet set;
    CharFormatToAttributeSet(&big, &set);
    FormatRecord entry{};
    entry.flags = uint8_t(kind);
    entry.values[0] = int16_t(left);
    entry.values[2] = int16_t(right);
    entry.attributeSet = int16_t(FindOrAddCharAttributeSet(doc, &set, -1));
    const int index = FindOrAddFormatRecord(doc, &entry);
    EXPECT_GT(index, 0);
    ParaFormat pf = doc->paraFormats.items[f.ParaFormatWith(0)];
    pf.formatRecord = int16_t(index);
    return FindOrAddParaFormat(doc, &pf, -1);
}

}  // namespace

TEST(DropCaps, ADroppedLetterPushesTheLinesBesideItAside) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add(Units(L"Once upon a time there was a story"), DropCapFormat(f, 1, 0, 50));
    f.Add(Units(L"next"), f.ParaFormatWith(0));
    f.Layout(1000);
    const std::vector<LaidLine> lines = f.Lines();
    ASSERT_GE(lines.size(), 4u);
    // The letter is a record of its own, as high as its large font.
    const LaidRun& letter = lines[0].runs[0];
    EXPECT_EQ(letter.text, L"O");
    // Its baseline lies below the first line's (201) by three quarters of
    // what the letter stands above the text: about 201 + 0.75 x 402.
    EXPECT_NEAR(letter.run->baseline, 502, 2);
    // The first line stays as high as the text; the letter's room is its
    // width and right distance.
    EXPECT_EQ(letter.run->lineHeight, 251);
    ASSERT_GE(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[1].run->x, 150);
    // The second line still lies beside the letter (its bottom at 603 less
    // a quarter of what it stands above the text: 502); the third does not.
    EXPECT_EQ(lines[1].Left(), 150);
    EXPECT_EQ(lines[2].Left(), 0);
    EXPECT_EQ(lines[0].Text().substr(0, 5), L"Once ");
}

TEST(DropCaps, AOneLineParagraphReachesDownPastItsDropCap) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add(Units(L"Ox"), DropCapFormat(f, 1, 0, 0));
    f.Add(Units(L"next"), f.ParaFormatWith(0));
    f.Layout(1000);
    const std::vector<LaidLine> lines = f.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GE(lines[1].runs[0].run->lineTop, 502);
    EXPECT_EQ(lines[1].Left(), 0);
}

TEST(DropCaps, ALetterInTheMarginHangsLeftOfTheText) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add(Units(L"Once upon a time there was"), DropCapFormat(f, 2, 0, 50));
    f.Layout(1000);
    const std::vector<LaidLine> lines = f.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].run->x, -150);
    EXPECT_EQ(lines[0].runs[1].run->x, 0);
    EXPECT_EQ(lines[1].Left(), 0);
}

TEST(DropCaps, ARaisedLetterMakesItsLineTallerAndTheTextStandsOnItsBaseline) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    f.Add(Units(L"Once upon a time there was"), DropCapFormat(f, 3, 0, 0));
    f.Layout(1000);
    const std::vector<LaidLine> lines = f.Lines();
    ASSERT_GE(lines.size(), 2u);
    const TextRun* letter = lines[0].runs[0].run;
    const TextRun* text = lines[0].runs[1].run;
    // The letter stands on its own ascent; the text of the line moves down
    // by that less 4/5 of 251, onto the same baseline.
    EXPECT_GT(letter->baseline, 590);
    const int lowered = letter->baseline - 200;
    EXPECT_EQ(text->y - letter->y, lowered);
    EXPECT_EQ(text->y + text->baseline, letter->y + letter->baseline + 1);  // 201 = 1 + 4/5 of 251
    EXPECT_EQ(lines[1].runs[0].run->lineTop, 251 + lowered);
    EXPECT_EQ(lines[1].Left(), 0);
}

TEST(DropCaps, NoDropCapInARightAlignedParagraphOrTheOutlineView) {
    ScopedExactMeasurer exact;
    for (int variant = 0; variant < 2; ++variant) {
        LayoutFixture f;
        int format = DropCapFormat(f, 1, 0, 0);
        if (variant == 0) {
            ParaFormat pf = f.doc->paraFormats.items[format];
            pf.flags = uint16_t((pf.flags & ~3) | 1);
            format = FindOrAddParaFormat(f.doc, &pf, -1);
        } else {
            f.doc->viewMode = 3;
        }
        f.Add(Units(L"Once upon"), format);
        f.Layout(5000);
        const std::vector<LaidLine> lines = f.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].runs[0].text.substr(0, 4), L"Once") << variant;
    }
}
