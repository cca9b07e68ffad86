// Paragraphs of one border format make one box in each column they fill,
// on the first page and on every later one: no line between them takes
// room for a border of its own.
#include <gtest/gtest.h>

#include <memory>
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

TEST(BorderedParagraphs, OneBoxOnEveryPageTheyFill) {
    ShippedTexts texts;
    ScratchFolder scratch;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240\\paperh7920"
                      "\\margl1440\\margr1440\\margt1440\\margb1440";
    for (int i = 0; i < 60; ++i)
        rtf += "\\pard\\plain\\brdrt\\brdrs\\brdrw10\\brdrl\\brdrs\\brdrw10\\brdrb\\brdrs\\brdrw10\\brdrr\\brdrs"
               "\\brdrw10\\fs24 Bordered line\\par";
    rtf += "}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"boxed.rtf"), rtf));
    ASSERT_TRUE(doc);
    ASSERT_GE(LayOutAllPages(doc.get()), 3);
    std::vector<int> perPage(4, 0);
    std::vector<int> lineGap(4, 0);  // between the page's first two lines
    std::vector<int> firstTop(4, -1);
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        if (!p->runCount) continue;
        const int page = p->runs[0].areaColumn & 0x0FFF;
        if (page >= 4) break;
        if (perPage[page] == 1) lineGap[page] = p->runs[0].lineTop - firstTop[page];
        if (perPage[page]++ == 0) firstTop[page] = p->runs[0].lineTop;
    }
    EXPECT_EQ(perPage[1], perPage[0]);
    EXPECT_EQ(perPage[2], perPage[0]);
    EXPECT_EQ(lineGap[1], lineGap[0]) << "the lines of the second page stand apart";
    EXPECT_EQ(lineGap[2], lineGap[0]);
}
