// A paragraph's text as the HTML import keeps it: the blanks at its ends
// go even where tags stand between them and the words, the format changes
// of those tags stay on the letters, and a paragraph of one no-break space
// is empty.
#include <gtest/gtest.h>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "tests/htmlodf/html_test_support.h"

namespace {

class HtmlParagraphEnds : public HtmlReaderTest {};

}  // namespace

TEST_F(HtmlParagraphEnds, BlanksAtTheEndsGoAroundTagsAndTheFormatsStay) {
    struct Case {
        const char* html;
        const wchar_t* text;
        int boldAt;  // a character that is bold, or -1
        int plainAt;  // a character that is not, or -1
    };
    const Case cases[] = {
        {"<p> <b> bold </b> </p>", L"bold", 0, -1},
        {"<p><i>a</i> <b> </b>b</p>", L"a b", -1, 0},
        {"<p>x <b> </b> <i></i></p>", L"x", -1, 0},
        {"<p> <b>&nbsp;</b> </p><p>y</p>", L"|y", -1, -1},
        // A blank after a no-break space is dropped as after any blank.
        {"<p><b>&nbsp;</b> z</p>", L"\u00a0z", 0, 1},
        {"<p>&nbsp;<b> w </b>&nbsp;</p>", L"\u00a0w \u00a0", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        HtmlDocPtr doc = Page(std::string("<body>") + c.html + "</body>");
        ASSERT_TRUE(doc);
        EXPECT_EQ(HtmlJoined(&doc->body), c.text);
        if (c.boldAt >= 0) {
            EXPECT_EQ(HtmlFormatAt(doc.get(), doc->body.first, c.boldAt).attrFlags & 0xF, 7);
        }
        if (c.plainAt >= 0) {
            EXPECT_NE(HtmlFormatAt(doc.get(), doc->body.first, c.plainAt).attrFlags & 0xF, 7);
        }
    }
}
