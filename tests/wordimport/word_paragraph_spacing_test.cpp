// Paragraph spacing of Word files: "auto" space before and after, as web
// pages space paragraphs, is 14 pt whatever value the paragraph also keeps;
// a file whose switch asks for fixed spacing has 5 pt before, 10 pt after,
// added as plain spaces.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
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
        bool fixed;  // the file's switch "don't use HTML paragraph auto spacing"
        int before, after;  // document units
    } cases[] = {{1, 1, false, 233, 233}, {1, 0, false, 233, 100}, {0, 0, false, 50, 100},
                 {1, 1, true, 83, 167}, {0, 1, true, 50, 167}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.beforeAuto) * 2 + c.afterAuto + (c.fixed ? 4 : 0));
        im.dopLength = c.fixed ? 600 : 0;
        im.dop.bytes[512] = c.fixed ? 4 : 0;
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

// Where either of the two spaces between paragraphs is "auto", the
// paragraphs stand the larger of the two apart: the smaller one goes. Two
// list items that both take it stand tight; explicit spaces add up.
TEST(WordParagraphSpacing, AutoSpacingTakesTheLargerOfTheTwoSpaces) {
    struct Side {
        uint8_t autoSpace;
        int twips;
    };
    struct Case {
        const char* name;
        Side after, before;  // the first paragraph's space after, the second's before
        bool list;
        int first, second;   // what is left of them, document units
        bool fixed = false;  // the file asks for fixed "auto" spaces
    } cases[] = {
        {"auto after, larger before", {1, 0}, {0, 375}, false, 0, 313},
        {"auto after, smaller before", {1, 0}, {0, 120}, false, 233, 0},
        {"larger after, auto before", {0, 600}, {1, 0}, false, 500, 0},
        {"smaller after, auto before", {0, 120}, {1, 0}, false, 0, 233},
        {"both auto", {1, 0}, {1, 0}, false, 233, 0},
        {"both auto in a list", {1, 0}, {1, 0}, true, 0, 0},
        {"neither auto", {0, 120}, {0, 240}, false, 100, 200},
        {"both fixed auto", {1, 0}, {1, 0}, false, 167, 83, true},
        {"fixed auto in a list", {1, 0}, {1, 0}, true, 167, 83, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDocument doc(NewDocument(nullptr, 0));
        WordImporter im;
        im.document = doc.get();
        im.version = 8;
        im.currentTarget = &doc->body;
        im.lastParagraph = doc->body.first;
        im.dopLength = c.fixed ? 600 : 0;
        im.dop.bytes[512] = c.fixed ? 4 : 0;
        ScratchFontTable fonts;
        im.fontTable = fonts.Make({{L"Times New Roman", 0}});
        ASSERT_NE(nullptr, im.fontTable);
        // A paragraph of another story (a text box's) committed between
        // the two changes nothing.
        Story* box = NewStory(doc.get(), kStoryFrame, nullptr, 0);
        ASSERT_NE(nullptr, box);
        Paragraph* made[2] = {};
        for (int k = 0; k < 2; ++k) {
            if (k == 1) {
                Paragraph* bodyLast = im.lastParagraph;
                im.currentTarget = box;
                im.lastParagraph = box->first;
                Pap plain;
                ASSERT_EQ(1, CommitParagraph(&im, 0, ConvertParagraphProperties(&im, &plain, 0, 0, 1, 0, 0), &plain));
                im.currentTarget = &doc->body;
                im.lastParagraph = bodyLast;
            }
            Pap pap;
            if (c.list) pap.ilfo = 1;
            if (k == 0) {
                pap.fDyaAfterAuto = c.after.autoSpace;
                pap.dyaAfter = uint32_t(c.after.twips);
            } else {
                pap.fDyaBeforeAuto = c.before.autoSpace;
                pap.dyaBefore = uint32_t(c.before.twips);
            }
            const int format = ConvertParagraphProperties(&im, &pap, 0, 0, 1, 0, 0);
            ASSERT_GE(format, 0);
            ASSERT_EQ(1, CommitParagraph(&im, 0, format, &pap));
            made[k] = im.lastParagraph;
        }
        ASSERT_NE(made[0], made[1]);
        EXPECT_EQ(c.first, doc->paraFormats.items[made[0]->paraFormat].spaceAfter);
        EXPECT_EQ(c.second, doc->paraFormats.items[made[1]->paraFormat].spaceBefore);
    }
}
