// Two Word paragraphs stand apart by the larger of the first one's space
// after and the second one's space before, as Word 2002 and later lay them,
// unless the file's switch "don't use HTML paragraph auto spacing" asks for
// the sum, as earlier versions gave. Both files were written from one RTF
// (24 points after the first paragraph, 24 before the second), the second
// with the switch cleared.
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

TEST(WordParagraphSpacing, TheLargerSpaceOrTheSumAsTheFileAsks) {
    ShippedTexts texts;
    const struct {
        const wchar_t* file;
        int between;  // units between the two paragraphs beyond a line (24 points are 400)
    } cases[] = {
        {L"layout\\word-spacing-added.doc", 800},
        {L"layout\\word-spacing-larger.doc", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.file, c.file + wcslen(c.file)));
        DocPtr doc(LoadFileIntoNewDocument(TestDataPath(c.file)));
        ASSERT_TRUE(doc);
        ASSERT_EQ(LayOutAllPages(doc.get()), 1);
        std::vector<int> tops;
        for (const Paragraph* p = doc->body.first; p && tops.size() < 3; p = p->next)
            if (p->runCount && p->length > 0) tops.push_back(p->runs[0].y);
        ASSERT_EQ(tops.size(), 3u);
        // The third paragraph follows the second with no space between.
        const int line = tops[2] - tops[1];
        EXPECT_NEAR(tops[1] - tops[0], line + c.between, 2);
    }
}
