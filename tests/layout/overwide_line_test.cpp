// A line wider than its room (one word or picture that cannot break) starts
// at the paragraph's left edge in a centred or right-aligned paragraph and
// reaches past the right margin; a line that fits is aligned as asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/area_finishing.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/pagedump/rtf_picture_hex.h"

TEST(OverwideLines, StartAtTheLeftEdgeWhateverTheAlignment) {
    ShippedTexts texts;
    ScratchFolder scratch;
    // A picture 4 inches wide in a column of 2.
    const std::string wide = "{\\pict\\dibitmap0\\picw4\\pich4\\picwgoal5760\\pichgoal720 " +
                             BlackEdgedDibHex(4, 4, 1) + "}";
    struct Case {
        const char* align;
        bool fits;
    } cases[] = {{"\\qc", false}, {"\\qr", false}, {"\\qc", true}, {"\\qr", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.align) + (c.fits ? " fits" : " too wide"));
        const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\\paperw5760\\paperh7920"
                                "\\margl1440\\margr1440\\pard\\plain" + std::string(c.align) + "\\fs24 " +
                                (c.fits ? std::string("W") : wide) + "\\par}";
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"wide.rtf"), rtf));
        ASSERT_TRUE(doc);
        ASSERT_GE(LayOutAllPages(doc.get()), 1);
        FinishArea(&doc->body, 0);  // as before the page is painted
        const Paragraph* p = doc->body.first;
        ASSERT_TRUE(p && p->runCount);
        // The left margin is an inch (1200 units).
        if (c.fits)
            EXPECT_GT(p->runs[0].x, 1200) << "a line that fits is moved by its alignment";
        else
            EXPECT_EQ(p->runs[0].x, 1200) << "the line starts left of its paragraph";
    }
}
