// Drop caps of Word paragraphs: the letter's paragraph carries the drop
// cap; its run's font and size go into a copy of the drop-cap record of the
// paragraph's format (the interned format stays as it is), and the
// paragraph the letter joins takes it.
#include <gtest/gtest.h>

#include <cstring>

#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_records.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "layout/drop_cap_lines.h"
#include "view/document_life.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_importer.h"

TEST(WordDropCaps, TheLettersRunFillsACopyOfTheRecordAndTheNextParagraphTakesIt) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 8;
    im.currentTarget = &doc->body;
    ScratchFontTable fonts;
    im.fontTable = fonts.Make({{L"Times New Roman", 0}});
    ASSERT_NE(nullptr, im.fontTable);
    Pap letter;
    letter.dcs.fdct = 1;  // dropped into the text
    letter.dcs.cLines = 3;
    letter.dxaFromText = 144;
    const int format = ConvertParagraphProperties(&im, &letter, 0, 0, 1, 0, 0);
    ASSERT_GT(format, 0);
    const int own = doc->paraFormats.items[format].formatRecord;
    ASSERT_GT(own, 0);
    EXPECT_EQ(1, doc->formatRecords.items[own].flags & kFormatRecordKind);
    EXPECT_EQ(120, doc->formatRecords.items[own].values[2]);  // 144 twips

    // The letter's run: 48 points.
    Chp chp;
    chp.hps = 96;
    const ParaFormat before = doc->paraFormats.items[format];
    ASSERT_EQ(1, ApplyDropCapFormat(&im, &letter, &chp, format));
    const int filled = im.pendingDropCap;
    EXPECT_NE(own, filled) << "the letter's record is a record of its own";
    EXPECT_EQ(0, std::memcmp(&before, &doc->paraFormats.items[format], sizeof before))
        << "the shared interned format is left as it was";
    const FormatRecord& record = doc->formatRecords.items[filled];
    EXPECT_EQ(1, record.flags & kFormatRecordKind);
    ASSERT_GE(record.attributeSet, 0);
    CharFormat big = doc->charFormats.items[0];
    ApplyAttributeSetToCharFormat(&big, &doc->attributeSets.items[record.attributeSet]);
    EXPECT_GT(big.westernSize, doc->charFormats.items[0].westernSize * 3);

    // The paragraph the letter's text joins takes the record once.
    Pap next;
    const int joined = ConvertParagraphProperties(&im, &next, 0, 0, 1, 0, 0);
    EXPECT_EQ(filled, doc->paraFormats.items[joined].formatRecord);
    EXPECT_EQ(0, im.pendingDropCap);
    Paragraph* p = doc->body.first;
    p->paraFormat = uint16_t(joined);
    EXPECT_EQ(&record, GetParagraphDropCap(doc.get(), p));
    const int after = ConvertParagraphProperties(&im, &next, 0, 0, 1, 0, 0);
    EXPECT_EQ(0, doc->paraFormats.items[after].formatRecord);
}

// The third kind of drop cap, which our writer marks in the word's high
// byte, is read back as that kind; the mark on another kind changes nothing.
TEST(WordDropCaps, TheWritersMarkGivesTheThirdKindBack) {
    const struct {
        uint8_t fdct, high;
        int kind;
    } cases[] = {{1, kDcsKindThree, 3}, {1, 0, 1}, {2, kDcsKindThree, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        im.document = doc.get();
        im.version = 8;
        im.currentTarget = &doc->body;
        ScratchFontTable fonts;
        im.fontTable = fonts.Make({{L"Times New Roman", 0}});
        Pap pap;
        pap.dcs.fdct = c.fdct;
        pap.dcs.cLines = 3;
        pap.dcs.high = c.high;
        const int format = ConvertParagraphProperties(&im, &pap, 0, 0, 1, 0, 0);
        ASSERT_GT(format, 0);
        const int record = doc->paraFormats.items[format].formatRecord;
        ASSERT_GT(record, 0);
        EXPECT_EQ(c.kind, doc->formatRecords.items[record].flags & kFormatRecordKind);
    }
}
