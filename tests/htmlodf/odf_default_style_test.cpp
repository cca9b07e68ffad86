// The paragraph default style of an OpenDocument file: what every
// paragraph style starts from, and the format's own 12 pt without one.
#include <gtest/gtest.h>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "tests/htmlodf/odf_test_support.h"

namespace {

class OdfDefaultStyleTest : public OdfImportTest {};

TEST_F(OdfDefaultStyleTest, ParagraphsStartFromTheDefaultStyle) {
    struct Case {
        const char* what;
        const char* common;
        int size;  // of every paragraph, 1/1200 inch
        int bold;
    } cases[] = {
        {"size and weight of the default style",
         "<style:default-style style:family=\"paragraph\"><style:text-properties fo:font-size=\"20pt\" "
         "fo:font-weight=\"bold\"/></style:default-style><style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
         "<style:style style:name=\"Child\" style:family=\"paragraph\" style:parent-style-name=\"Standard\"/>",
         333, 1},
        {"no size anywhere", "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
         "<style:style style:name=\"Child\" style:family=\"paragraph\" style:parent-style-name=\"Standard\"/>", 200, 0},
        // The default style of another family is not the paragraphs'.
        {"a default style of tables",
         "<style:default-style style:family=\"table\"><style:text-properties fo:font-size=\"30pt\"/>"
         "</style:default-style><style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
         "<style:style style:name=\"Child\" style:family=\"paragraph\" style:parent-style-name=\"Standard\"/>",
         200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = Open(OdfContent("", "<text:p text:style-name=\"Standard\">one</text:p><text:p>two</text:p>"
                                       "<text:p text:style-name=\"Child\">three</text:p>"),
                        OdfStyles(c.common));
        ASSERT_TRUE(doc);
        const auto paras = HtmlParagraphs(&doc->body);
        ASSERT_EQ(paras.size(), 3u);
        for (size_t i = 0; i < paras.size(); ++i) {
            SCOPED_TRACE(i);
            const CharFormat f = HtmlFormatAt(doc.get(), paras[i], 1);
            EXPECT_EQ(f.westernSize, c.size);
            EXPECT_EQ((f.attrFlags & 0xF) == 7, c.bold != 0);
        }
    }
}

// A paragraph without a style, in a file without a default style, has the
// document's default format, not the format of the paragraph before it.
TEST_F(OdfDefaultStyleTest, AParagraphWithoutAStyleDoesNotTakeTheOneBefore) {
    auto doc = Open(OdfContent("", "<text:p text:style-name=\"Big\">one</text:p><text:p>two</text:p>"),
                    OdfStyles("<style:style style:name=\"Big\" style:family=\"paragraph\">"
                              "<style:paragraph-properties fo:text-align=\"center\"/>"
                              "<style:text-properties fo:font-size=\"20pt\"/></style:style>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 1).westernSize, 333);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[1], 1).westernSize, 200);
    const ParaFormat& second = HtmlParaFormatOf(doc.get(), paras[1]);
    EXPECT_EQ(second.paraStyle, 0);
    EXPECT_NE(second.flags & 0x3, HtmlParaFormatOf(doc.get(), paras[0]).flags & 0x3);  // not centred
}

}  // namespace
