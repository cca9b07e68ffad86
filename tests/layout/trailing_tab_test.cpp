// A tab that ends its paragraph reaches its stop, as a tab before text
// does, and the paragraph's mark after it stays on the tab's line, also when
// the stop lies past the edge and a tab there ends the line.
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
