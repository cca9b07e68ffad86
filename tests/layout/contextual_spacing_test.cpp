// Paragraphs with contextual spacing leave out the space toward a paragraph
// of their own style beside them, each by its own setting: the items of a
// list stand tight, the space toward other paragraphs stays.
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

TEST(ContextualSpacing, LeftOutOnlyTowardTheSameStyle) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // style, contextual spacing, space before, space after (twips)
    struct Para {
        int style;
        bool contextual;
        int before, after;
    };
    const std::vector<Para> paras = {
        {0, false, 0, 0},     // a plain line: the height of a line
        {1, true, 0, 240},    // One
        {1, true, 0, 240},    // Two: One's space after is left out
        {2, true, 0, 240},    // Three: another style, Two's stays
        {2, false, 0, 240},   // Four: Three's is left out, Four has no setting
        {2, false, 0, 240},   // Five: Four's stays
        {1, true, 240, 0},    // Six: its space before stays (another style above)
        {1, true, 240, 0},    // Seven: its space before is left out
        {2, false, 0, 0},     // End
    };
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                      "{\\stylesheet{\\s0 Normal;}{\\s1 Item;}{\\s2 Other;}}";
    for (const Para& p : paras)
        rtf += "\\pard\\plain\\s" + std::to_string(p.style) + (p.contextual ? "\\contextualspace" : "") + "\\sb" +
               std::to_string(p.before) + "\\sa" + std::to_string(p.after) + "\\fs24 Line\\par";
    rtf += "}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"contextual.rtf"), rtf));
    ASSERT_TRUE(doc);
    ASSERT_GE(LayOutAllPages(doc.get()), 1);
    std::vector<int> tops;
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next)
        if (p->runCount) tops.push_back(p->runs[0].lineTop);
    ASSERT_EQ(paras.size(), tops.size());
    // From one line's top to the next: the line, with the first one's space
    // before and after where it stays (240 twips are 200 units).
    const int line = tops[1] - tops[0];
    const std::vector<int> kept = {0, 200, 0, 200, 200, 200, 0};
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(line + kept[i], tops[i + 2] - tops[i + 1]) << "after paragraph " << i + 1;
}
