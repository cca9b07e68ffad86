// A tab that ends its paragraph reaches its stop, as a tab before text
// does, and the paragraph's mark after it stays on the tab's line, also when
// the stop lies past the edge and a tab there ends the line; after a line
// break that ends its paragraph the mark takes a line of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/line_breaking.h"
#include "layout/paint_flags.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(TrailingTab, ReachesItsStopAndKeepsTheMarkOnItsLine) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // Left margin 1 inch (1200 units), text 6.5 inches wide.
    const struct {
        const char* name;
        const char* paragraph;
        bool tabEndsLine;  // the document option that ends a line at a tab past the edge
        int tabEnd;        // where the last tab's room ends
    } cases[] = {
        {"a stop on the line", "\\tx5760 Name:\\tab", false, 1200 + 4800},
        {"a right stop past the edge", "\\tqr\\tx10080 Name:\\tab", false, 1200 + 7800},
        {"a stop past the edge that ends the line", "\\tx10080 Name:\\tab", true, 1200 + 7800},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                                            "\\paperw12240\\margl1440\\margr1440\\pard\\plain\\fs24") +
                                c.paragraph + "\\par}";
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File((L"tab" + std::to_wstring(n++) + L".rtf").c_str()), rtf));
        ASSERT_TRUE(doc);
        if (c.tabEndsLine) doc->compatibilityFlags |= kOptTabEndsLine;
        ASSERT_EQ(LayOutAllPages(doc.get()), 1);
        const Paragraph* p = doc->body.first;
        ASSERT_TRUE(p && p->runCount >= 2);
        std::set<int> lines;
        int tabEnd = -1;
        for (int i = 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            lines.insert(r.y);
            if ((r.flags & kRunFlagParaMark) == kRunFlagTab) tabEnd = r.x + r.width;
        }
        EXPECT_EQ(lines.size(), 1u) << "the mark stays on the tab's line";
        EXPECT_NEAR(tabEnd, c.tabEnd, 2);
    }
}

// A paragraph reaching into the right margin by a negative right indent
// keeps its tabs up to its own edge: a default stop past the column's edge
// but inside the paragraph does not end the line.
TEST(TrailingTab, AStopInsideANegativeRightIndentKeepsItsLine) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // Text 6.5 inches wide plus 1 inch of right margin; default stops every
    // half inch; "B" and "C" stand after stops at 6.5 and 7 inches.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0 Liberation Serif;}}"
        "\\paperw12240\\margl1440\\margr1440\\pard\\plain\\ri-1440\\fs20 "
        "A\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab\\tab B\\tab C\\par}";
    for (const bool tabEndsLine : {false, true}) {
        SCOPED_TRACE(tabEndsLine ? "tabs past the edge end the line" : "tabs past the edge wrap");
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(tabEndsLine ? L"ends.rtf" : L"wraps.rtf"), rtf));
        ASSERT_TRUE(doc);
        if (tabEndsLine) doc->compatibilityFlags |= kOptTabEndsLine;
        else doc->compatibilityFlags &= ~kOptTabEndsLine;
        ASSERT_EQ(LayOutAllPages(doc.get()), 1);
        const Paragraph* p = doc->body.first;
        ASSERT_TRUE(p && p->runCount >= 2);
        std::set<int> lines;
        int lastX = -1;
        for (int i = 0; i < p->runCount; ++i) {
            lines.insert(p->runs[i].y);
            if (p->runs[i].length > 0) lastX = p->runs[i].x;
        }
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lastX, 1200 + 7 * 1200, 2) << "C stands at its stop, 7 inches in";
    }
}

// A line break that ends its paragraph leaves the paragraph's mark on a line
// of its own below it, as Word lays it: the paragraph is a line taller and
// the next one starts below that line. A break inside the text adds none.
TEST(TrailingLineBreak, PutsTheMarkOnALineOfItsOwn) {
    ShippedTexts texts;
    ScratchFolder scratch;
    const struct {
        const char* name;
        const char* first;
        int lines;  // lines of the first paragraph
    } cases[] = {
        {"no break", "Title", 1},
        {"a break inside", "Title\\line More", 2},
        {"a break at the end", "Title\\line", 2},
        {"a break inside and at the end", "Title\\line More\\line", 3},
        {"a break alone", "\\line", 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
                                            "\\paperw12240\\margl1440\\margr1440\\pard\\plain\\fs24 ") +
                                c.first + "\\par Next\\par}";
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File((L"break" + std::to_wstring(n++) + L".rtf").c_str()), rtf));
        ASSERT_TRUE(doc);
        ASSERT_EQ(LayOutAllPages(doc.get()), 1);
        const Paragraph* p = doc->body.first;
        ASSERT_TRUE(p && p->next && p->next->runCount >= 1);
        std::set<int> lines;
        int lineHeight = 0;
        for (int i = 0; i < p->runCount; ++i) {
            lines.insert(p->runs[i].lineTop);
            lineHeight = p->runs[i].lineHeight;
        }
        EXPECT_EQ(int(lines.size()), c.lines);
        EXPECT_EQ(p->next->runs[0].lineTop, p->runs[0].lineTop + c.lines * lineHeight) << "where the next paragraph starts";
    }
}
