// Paragraph spacing of Word files: "auto" space before and after, as web
// pages space paragraphs, is 14 pt whatever value the paragraph also keeps.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "view/document_life.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_importer.h"

TEST(WordParagraphSpacing, AutoSpacingIsFourteenPoints) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.version = 8;
    im.currentTarget = &doc->body;
    ScratchFontTable fonts;
    im.fontTable = fonts.Make({{L"Times New Roman", 0}});
    ASSERT_NE(nullptr, im.fontTable);
    struct Case {
        uint8_t beforeAuto, afterAuto;
        int before, after;  // document units
    } cases[] = {{1, 1, 233, 233}, {1, 0, 233, 100}, {0, 0, 50, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.beforeAuto) * 2 + c.afterAuto);
        Pap pap;
        pap.dyaBefore = 60;   // twips: 50 units
        pap.dyaAfter = 120;   // 100 units
        pap.fDyaBeforeAuto = c.beforeAuto;
        pap.fDyaAfterAuto = c.afterAuto;
        const int format = ConvertParagraphProperties(&im, &pap, 0, 0, 1, 0, 0);
        ASSERT_GE(format, 0);
        EXPECT_EQ(doc->paraFormats.items[format].spaceBefore, c.before);
        EXPECT_EQ(doc->paraFormats.items[format].spaceAfter, c.after);
    }
}
