// Two Word paragraphs stand apart by the larger of the first one's space
// after and the second one's space before, as Word 2002 and later lay them,
// unless the file's switch "don't use HTML paragraph auto spacing" asks for
// the sum, as earlier versions gave. Both files were written from one RTF
// (24 points after the first paragraph, 24 before the second), the second
// with the switch cleared; RTF asks for the larger by \htmautsp. "Auto" spacing
// is room between paragraphs only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

// The room between the first two paragraphs beyond a line, the third one
// following the second with no space between (a line's height); -1 when
// the document is not one page of three such paragraphs.
int SpaceBetweenTheFirstTwo(Document* doc) {
    if (!doc || LayOutAllPages(doc) != 1) return -1;
    std::vector<int> tops;
    for (const Paragraph* p = doc->body.first; p && tops.size() < 3; p = p->next)
        if (p->runCount && p->length > 0) tops.push_back(p->runs[0].y);
    if (tops.size() != 3) return -1;
    return (tops[1] - tops[0]) - (tops[2] - tops[1]);
}

}  // namespace

TEST(ParagraphSpacing, WordTakesTheLargerSpaceOrTheSumAsTheFileAsks) {
    ShippedTexts texts;
    const struct {
        const wchar_t* file;
        int between;  // 24 points are 400 units
    } cases[] = {
        {L"layout\\word-spacing-added.doc", 800},
        {L"layout\\word-spacing-larger.doc", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.file, c.file + wcslen(c.file)));
        DocPtr doc(LoadFileIntoNewDocument(TestDataPath(c.file)));
        EXPECT_NEAR(SpaceBetweenTheFirstTwo(doc.get()), c.between, 2);
    }
}

// Paragraphs with "auto" space before and after (14 points): the first one
// of the body and the first one of a cell have none above them, the last one
// of a cell none below; between two of them stands one space.
TEST(ParagraphSpacing, WordAutoSpacingStandsOnlyBetweenParagraphs) {
    ShippedTexts texts;
    DocPtr doc(LoadFileIntoNewDocument(TestDataPath(L"layout\\word-auto-spacing.doc")));
    ASSERT_TRUE(doc);
    ASSERT_EQ(LayOutAllPages(doc.get()), 1);
    const Paragraph* first = doc->body.first;
    ASSERT_TRUE(first && first->runCount > 0);
    EXPECT_EQ(first->runs[0].y, 1200) << "the first paragraph starts at the top margin";
    const int line = first->runs[0].textHeight;
    // The table of one cell with two paragraphs follows the body's second one.
    const Paragraph* table = first->next ? first->next->next : nullptr;
    ASSERT_TRUE(table && table->runCount > 0 && (table->flags & kParaObject));
    EXPECT_NEAR(table->runs[0].lineHeight, line + 233 + line, 2) << "the cell's two lines with one space between";
}

TEST(ParagraphSpacing, RtfTakesTheLargerSpaceWhenItUsesWebSpacing) {
    ShippedTexts texts;
    ScratchFolder scratch;
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "htmautsp" : "no htmautsp");
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}") +
                                (web ? "\\htmautsp" : "") +
                                "\\pard\\plain\\fs24\\sa480 One\\par\\pard\\plain\\fs24\\sb480 Two\\par"
                                "\\pard\\plain\\fs24 Three\\par}";
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(web ? L"web.rtf" : L"plain.rtf"), rtf));
        EXPECT_NEAR(SpaceBetweenTheFirstTwo(doc.get()), web ? 400 : 800, 2);
    }
}
