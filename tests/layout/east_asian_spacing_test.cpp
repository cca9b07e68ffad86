// A paragraph that asks for it puts a quarter of the East Asian text's size
// between East Asian text and the Latin letters (\aspalpha) or digits
// (\aspnum) beside it, on both sides; other paragraphs set them close.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "tests/layout/run_places.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(EastAsianSpacing, LatinLettersAndDigitsStandApartFromEastAsianText) {
    ShippedTexts texts;
    ScratchFolder scratch;
    const std::string cjk = "\\u26085?\\u26412?\\u35486?";  // three ideographs
    const std::string line = cjk + "abc" + cjk + "123";
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                            "\\pard\\plain\\fs24 " + line + "\\par"
                            "\\pard\\plain\\aspalpha\\aspnum\\fs24 " + line + "\\par"
                            "\\pard\\plain\\aspalpha\\fs24 " + line + "\\par"
                            "\\pard\\plain\\aspnum\\fs24 " + line + "\\par}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"spacing.rtf"), rtf));
    ASSERT_TRUE(doc);
    ASSERT_EQ(LayOutAllPages(doc.get()), 1);
    const Paragraph* plain = doc->body.first;
    ASSERT_TRUE(plain && plain->next && plain->next->next && plain->next->next->next);
    const int gap = 200 / 4;  // a quarter of 12 points
    struct Case {
        const char* name;
        const Paragraph* para;
        uint16_t flags;
        int gapsBeforeLetters, gapsBeforeDigits;  // "abc" has a gap on each side, "123" one before it
    } cases[] = {
        {"letters and digits", plain->next, kParaAutoSpaceLatin | kParaAutoSpaceDigits, 1, 3},
        {"letters only", plain->next->next, kParaAutoSpaceLatin, 1, 2},
        {"digits only", plain->next->next->next, kParaAutoSpaceDigits, 0, 1},
    };
    EXPECT_EQ(GetParagraphFormat(doc.get(), plain)->flags & (kParaAutoSpaceLatin | kParaAutoSpaceDigits), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetParagraphFormat(doc.get(), c.para)->flags & (kParaAutoSpaceLatin | kParaAutoSpaceDigits), c.flags);
        EXPECT_NEAR(RunXOf(c.para, L'a') - RunXOf(plain, L'a'), c.gapsBeforeLetters * gap, 2);
        EXPECT_NEAR(RunXOf(c.para, L'1') - RunXOf(plain, L'1'), c.gapsBeforeDigits * gap, 3);
    }
}
