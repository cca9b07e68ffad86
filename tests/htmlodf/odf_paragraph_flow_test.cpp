// What a body paragraph of an OpenDocument text carries for its page and
// its place: the page break its style's master page asks for, also when a
// note stands in it; the text size of a document that sets none; the left
// margin of a list paragraph placed by label alignment; the text inside a
// bordered box and an indented section; the space around a table.
#include <gtest/gtest.h>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/field_evaluation.h"
#include "tests/htmlodf/odf_test_support.h"
#include "tests/support/document_loading.h"

namespace {

class OdfParagraphFlowTest : public OdfImportTest {
protected:
    HtmlDocPtr OpenData(const wchar_t* name) { return HtmlDocPtr(LoadFileIntoNewDocument(TestDataPath(name))); }
};

const std::string kMasterStyles = OdfStyles(
    "", "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"8.5in\" "
        "fo:page-height=\"11in\"/></style:page-layout>",
    "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
    "<style:master-page style:name=\"Other\" style:page-layout-name=\"pm1\"/>");

TEST_F(OdfParagraphFlowTest, AMasterPageStartsItsParagraphEvenWithANoteInIt) {
    const std::string note = "<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
                             "<text:note-body><text:p>Note.</text:p></text:note-body></text:note>";
    auto doc = Open(OdfContent("<style:style style:name=\"P2\" style:family=\"paragraph\" "
                               "style:master-page-name=\"Other\"/>",
                               "<text:p>one</text:p><text:p text:style-name=\"P2\">two" + note +
                                   " more</text:p><text:p>three</text:p>"),
                    kMasterStyles);
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);
    EXPECT_FALSE(paras[0]->flags & kParaSectionStart);
    EXPECT_TRUE(paras[1]->flags & kParaSectionStart);
    EXPECT_FALSE(paras[2]->flags & kParaSectionStart);
}

TEST_F(OdfParagraphFlowTest, TextOfADocumentThatSetsNoSizeIsTwelvePointThroughout) {
    // Unstyled paragraphs before and after one whose automatic style sets
    // no size; the second file is a small one written by hand.
    auto doc = Open(OdfContent("<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
                               "fo:keep-together=\"auto\"/></style:style>",
                               "<text:p>one</text:p><text:p text:style-name=\"P1\">two</text:p><text:p>three</text:p>"));
    auto file = OpenData(L"layout\\odt-no-font-size.odt");
    for (Document* d : {doc.get(), file.get()}) {
        ASSERT_TRUE(d);
        for (const Paragraph* p : HtmlParagraphs(&d->body)) {
            if (p->length > 0) {
                EXPECT_EQ(HtmlFormatAt(d, p, 0).westernSize, 200);
            }
        }
    }
}

TEST_F(OdfParagraphFlowTest, ALabelAlignedListTakesTheParagraphsOwnMargin) {
    // The list level and the paragraph style both put the text half an
    // inch in: it stands half an inch in. A level placed by label width
    // adds the paragraph's margin to its own.
    const auto list = [](const std::string& mode, const std::string& level) {
        return "<style:style style:name=\"P1\" style:family=\"paragraph\" style:list-style-name=\"L1\">"
               "<style:paragraph-properties fo:margin-left=\"0.5in\" fo:text-indent=\"-0.25in\"/></style:style>"
               "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" "
               "style:num-format=\"1\"><style:list-level-properties text:list-level-position-and-space-mode=\"" +
               mode + "\" " + level + "</style:list-level-properties></text:list-level-style-number></text:list-style>";
    };
    const std::string body = "<text:list text:style-name=\"L1\"><text:list-item><text:p text:style-name=\"P1\">item"
                             "</text:p></text:list-item></text:list>";
    struct Case {
        const char* what;
        std::string styles;
        int left;
    } cases[] = {
        {"label alignment",
         list("label-alignment", "><style:list-level-label-alignment text:label-followed-by=\"listtab\" "
                                 "fo:text-indent=\"-0.25in\" fo:margin-left=\"0.5in\"/>"),
         600},
        {"label width", list("label-width-and-position", "text:space-before=\"0.25in\" text:min-label-width=\"0.25in\">"),
         1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = Open(OdfContent(c.styles, body));
        ASSERT_TRUE(doc);
        const auto paras = HtmlParagraphs(&doc->body);
        ASSERT_EQ(paras.size(), 1u);
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[0]).leftIndent, c.left);
    }
    auto file = OpenData(L"layout\\odt-list-indent-doubled.odt");
    ASSERT_TRUE(file);
    const auto paras = HtmlParagraphs(&file->body);
    ASSERT_EQ(paras.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(HtmlParaFormatOf(file.get(), paras[size_t(i)]).leftIndent, 600);
}

}  // namespace

// A paragraph's border and padding stand inside its margins and its text
// inside them, and the paragraphs of an indented section stand within the
// section's margins (nested sections add up; the text after them does not
// keep them).
TEST_F(OdfParagraphFlowTest, BorderBoxesAndSectionsIndentTheirText) {
    const std::string styles =
        "<style:style style:name=\"Box\" style:family=\"paragraph\"><style:paragraph-properties "
        "fo:margin-left=\"0.5in\" fo:margin-right=\"0.25in\" fo:padding=\"1in\" fo:border=\"0.05in solid #000000\"/>"
        "</style:style>"
        "<style:style style:name=\"S1\" style:family=\"section\"><style:section-properties fo:margin-left=\"1in\" "
        "fo:margin-right=\"0.5in\"/></style:style>"
        "<style:style style:name=\"S2\" style:family=\"section\"><style:section-properties "
        "fo:margin-left=\"0.5in\"/></style:style>";
    const std::string body =
        "<text:p text:style-name=\"Box\">boxed</text:p>"
        "<text:section text:style-name=\"S1\" text:name=\"one\"><text:p>in one</text:p>"
        "<text:section text:style-name=\"S2\" text:name=\"two\"><text:p>in two</text:p></text:section>"
        "<text:p>one again</text:p></text:section><text:p>after</text:p>";
    auto doc = Open(OdfContent(styles, body));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 5u);
    const struct {
        int left, right;
    } expected[] = {{600 + 60 + 1200, 300 + 60 + 1200}, {1200, 600}, {1800, 600}, {1200, 600}, {0, 0}};
    for (size_t i = 0; i < paras.size(); ++i) {
        const ParaFormat f = HtmlParaFormatOf(doc.get(), paras[i]);
        EXPECT_EQ(f.leftIndent, expected[i].left) << "paragraph " << i;
        EXPECT_EQ(f.rightIndent, expected[i].right) << "paragraph " << i;
    }
}

// A table's own top and bottom margins are the space before and after the
// paragraph that holds it.
TEST_F(OdfParagraphFlowTest, ATablesMarginsSpaceItFromTheTextAroundIt) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"T1\" style:family=\"table\"><style:table-properties style:width=\"6in\" "
        "fo:margin-top=\"0.5in\" fo:margin-bottom=\"1in\"/></style:style>",
        "<text:p>before</text:p><table:table table:name=\"T\" table:style-name=\"T1\"><table:table-column/>"
        "<table:table-row><table:table-cell><text:p>cell</text:p></table:table-cell></table:table-row></table:table>"
        "<text:p>after</text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);
    ASSERT_TRUE(paras[1]->flags & kParaObject);
    const ParaFormat f = HtmlParaFormatOf(doc.get(), paras[1]);
    EXPECT_EQ(f.spaceBefore, 600);
    EXPECT_EQ(f.spaceAfter, 1200);
}

// A paragraph that names a style the file does not hold takes the default
// format, not the format of the paragraph before it.
TEST_F(OdfParagraphFlowTest, AMissingStyleIsNoStyle) {
    auto doc = Open(OdfContent("<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
                               "fo:margin-left=\"1in\" style:line-height-at-least=\"200pt\"/></style:style>",
                               "<text:p text:style-name=\"P1\">one</text:p><text:p text:style-name=\"Missing\">two</text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[0]).leftIndent, 1200);
    const ParaFormat second = HtmlParaFormatOf(doc.get(), paras[1]);
    EXPECT_EQ(second.leftIndent, 0);
    EXPECT_EQ(second.lineSpacing, doc->paraFormats.items[0].lineSpacing);
}

// Text whose style sets text:display="none" is hidden text, as a span's
// automatic style and as a common style of styles.xml; the text beside it
// is not.
TEST_F(OdfParagraphFlowTest, TextShownAsNoneIsHidden) {
    auto doc = Open(OdfContent("<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
                               "text:display=\"none\"/></style:style>",
                               "<text:p>a<text:span text:style-name=\"T1\">b</text:span>c<text:span "
                               "text:style-name=\"Gone\">d</text:span>e</text:p>"),
                    OdfStyles("<style:style style:name=\"Gone\" style:family=\"text\"><style:text-properties "
                              "text:display=\"none\"/></style:style>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    std::string hidden;
    for (int i = 0; i < 5; ++i) hidden += (HtmlFormatAt(doc.get(), paras[0], i).attrFlags & kCharHidden) ? 'h' : '.';
    EXPECT_EQ(hidden, ".h.h.");
}
