// OpenDocument as the various writers put it: margins in one shorthand,
// the default tab interval of the default style, a page break after a
// paragraph, faces named by family, numeric weights and the later form of
// underlines, tables whose columns give only shares or nothing at all,
// repeated cells, the cell's vertical place under its standard name, and
// pictures held as base64 text in the XML in place of a member of the
// package.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "tests/htmlodf/odf_test_support.h"
#include "tests/support/paged_documents.h"
#include "tests/support/picture_bytes.h"

namespace {

class OdfWriterVariantsTest : public OdfImportTest {};

// Packs three bytes at a time into 24 bits and writes them as four letters of six bits each. A
// short last group is padded: the single byte 0x4D becomes 0x4D0000, whose first two sextets are
// 19 and 16, giving TQ==.
std::string Base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
        // otherwise be sign-extended, and in the second or third place it would overwrite the bits
        // of the bytes before it.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) v |= uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
        // The line break counts towards the size, so a full line takes 77 characters: breaks come
        // at sizes 76, 153 and so on. The text grows by four between breaks and so meets each of
        // these sizes exactly.
        if (out.size() % 77 == 76) out += "\n";  // writers break the text into lines
    }
    return out;
}

TEST_F(OdfWriterVariantsTest, TheMarginShorthandGivesEverySideThatHasNoneOfItsOwn) {
    // Expected values are in 1200ths of an inch. In the second case the shorthand gives 600 to the
    // right and top, while the left keeps its own 1200 and the bottom its own 0. That zero is a
    // margin that was given, so a reader that took 0 to mean unset would wrongly fill it with 600.
    const struct {
        const char* attributes;
        int left, right, before, after;
    } cases[] = {
        {"fo:margin=\"0.5in\"", 600, 600, 600, 600},
        {"fo:margin=\"0.5in\" fo:margin-left=\"1in\" fo:margin-bottom=\"0in\"", 1200, 600, 600, 0},
        // A share of a width the reader does not know keeps the margin.
        {"fo:margin=\"10%\"", 0, 0, 0, 0},
        {"fo:margin-left=\"10%\" fo:margin-right=\"1in\"", 0, 1200, 0, 0},
    };
    for (const auto& c : cases) {
        auto doc = Open(OdfContent(std::string("<style:style style:name=\"P1\" style:family=\"paragraph\">"
                                               "<style:paragraph-properties ") +
                                       c.attributes + "/></style:style>",
                                   "<text:p text:style-name=\"P1\">text</text:p>"));
        ASSERT_TRUE(doc) << c.attributes;
        // The first paragraph is the one styled P1, since the body holds nothing else.
        const ParaFormat f = HtmlParaFormatOf(doc.get(), HtmlParagraphs(&doc->body)[0]);
        EXPECT_EQ(f.leftIndent, c.left) << c.attributes;
        EXPECT_EQ(f.rightIndent, c.right) << c.attributes;
        EXPECT_EQ(f.spaceBefore, c.before) << c.attributes;
        EXPECT_EQ(f.spaceAfter, c.after) << c.attributes;
    }
    // A page layout's margins in one.
    auto doc = Open(OdfContent("", "<text:p>text</text:p>"),
                    OdfStyles("", "<style:page-layout style:name=\"pm1\"><style:page-layout-properties "
                                  "fo:page-width=\"8.5in\" fo:page-height=\"11in\" fo:margin=\"0.75in\" "
                                  "fo:margin-top=\"1in\"/></style:page-layout>",
                              "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"));
    ASSERT_TRUE(doc);
    // The layout reaches the section through the master page Standard, which names pm1. The
    // shorthand 0.75in gives 900 on three sides, and the top keeps its own 1in, 1200.
    const Section& s = doc->sections.items[0];
    EXPECT_EQ(s.marginLeft, 900);
    EXPECT_EQ(s.marginRight, 900);
    EXPECT_EQ(s.marginTop, 1200);
    EXPECT_EQ(s.marginBottom, 900);
}

// The default style's interval holds for paragraphs of every style and
// after the stops a style sets; a style's own interval for its paragraphs.
TEST_F(OdfWriterVariantsTest, DefaultTabStopsStandAsTheDefaultStyleSpacesThem) {
    auto doc = Open(
        OdfContent("<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties>"
                   "<style:tab-stops><style:tab-stop style:position=\"1in\"/></style:tab-stops>"
                   "</style:paragraph-properties></style:style>"
                   "<style:style style:name=\"P2\" style:family=\"paragraph\"><style:paragraph-properties "
                   "style:tab-stop-distance=\"0.25in\"/></style:style>",
                   "<text:p>plain</text:p><text:p text:style-name=\"Body\">body</text:p>"
                   "<text:p text:style-name=\"P1\">stops</text:p><text:p text:style-name=\"P2\">own</text:p>"),
        OdfStyles("<style:default-style style:family=\"paragraph\"><style:paragraph-properties "
                  "style:tab-stop-distance=\"1.25in\"/></style:default-style>"
                  "<style:style style:name=\"Body\" style:family=\"paragraph\"/>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 4u);
    // In body order: no style, Body without an interval, P1 with a stop at 1in, and P2 with an
    // interval of its own. The default 1.25in is 1500 and holds for the first three; the 0.25in of
    // P2 is 300.
    const int expected[] = {1500, 1500, 1500, 300};
    for (size_t i = 0; i < paras.size(); ++i) {
        const ParaFormat& f = HtmlParaFormatOf(doc.get(), paras[i]);
        // The paragraph format carries only an index into the document's tab lists, and the
        // interval is asked of the list it points to.
        EXPECT_EQ(DefaultTabInterval(doc.get(), &doc->tabLists.items[f.tabList]), expected[i]) << "paragraph " << i;
    }
}

TEST_F(OdfWriterVariantsTest, ABreakAfterAParagraphStartsTheNextOnANewPageOrColumn) {
    auto doc = Open(OdfContent("<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
                               "fo:break-after=\"page\"/></style:style>"
                               "<style:style style:name=\"P2\" style:family=\"paragraph\" "
                               "style:parent-style-name=\"Ends\"/>",
                               "<text:p text:style-name=\"P1\">one</text:p><text:p>two</text:p>"
                               "<text:p text:style-name=\"P2\">three</text:p><text:p>four</text:p><text:p>five</text:p>"),
                    OdfStyles("<style:style style:name=\"Ends\" style:family=\"paragraph\"><style:paragraph-properties "
                              "fo:break-after=\"column\"/></style:style>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 5u);
    // Only these two bits are compared, so other paragraph flags may change without upsetting the
    // test.
    const uint16_t kBreaks = kParaBreakPage | kParaBreakKind1;
    // A break after a paragraph is kept as a break before the next one. Paragraph one asks for a
    // page break, so two carries it; three gets its column break from its parent style Ends in
    // styles.xml, so four carries that. The paragraphs that ask stay at 0 themselves.
    const uint16_t expected[] = {0, kParaBreakPage, 0, kParaBreakKind1, 0};
    for (size_t i = 0; i < paras.size(); ++i) EXPECT_EQ(paras[i]->flags & kBreaks, expected[i]) << "paragraph " << i;
}

TEST_F(OdfWriterVariantsTest, TextTakesTheFaceWeightUnderlineAndStrikeOfEitherForm) {
    // Weights are expected in hundreds, but not digit for digit: 400 gives 4, while both 600 and
    // 700 give 7. The strike member has a default, so rows that do not test it leave it out.
    const struct {
        const char* attributes;
        const wchar_t* face;  // null: the default face
        int weight;
        uint16_t underline;  // the format's underline bits
        bool strike = false;
    } cases[] = {
        {"fo:font-family=\"'Courier New', monospace\"", L"Courier New", 4, 0},
        {"fo:font-family=\"Arial\" fo:font-weight=\"700\"", L"Arial", 7, 0},
        {"fo:font-weight=\"600\"", nullptr, 7, 0},
        {"fo:font-weight=\"400\"", nullptr, 4, 0},
        {"style:text-underline-style=\"solid\" style:text-underline-width=\"auto\"", nullptr, 4, 0x10},
        {"style:text-underline-style=\"dotted\" style:text-underline-type=\"double\"", nullptr, 4, 0x50},
        {"style:text-underline-style=\"none\"", nullptr, 4, 0},
        {"style:text-line-through-style=\"solid\"", nullptr, 4, 0, true},
        {"style:text-crossing-out=\"single-line\"", nullptr, 4, 0, true},  // the older form
        {"style:text-line-through-style=\"none\"", nullptr, 4, 0, false},
    };
    for (const auto& c : cases) {
        auto doc = Open(OdfContent(std::string("<style:style style:name=\"T1\" style:family=\"text\">"
                                               "<style:text-properties ") +
                                       c.attributes + "/></style:style>",
                                   "<text:p>a<text:span text:style-name=\"T1\">b</text:span></text:p>"));
        ASSERT_TRUE(doc) << c.attributes;
        const Paragraph* p = HtmlParagraphs(&doc->body)[0];
        // The letter a at offset 0 stands outside the span and b at offset 1 inside it, so one
        // paragraph gives both the unstyled format and the styled one.
        const CharFormat plain = HtmlFormatAt(doc.get(), p, 0), span = HtmlFormatAt(doc.get(), p, 1);
        // Where a row names no face, the span must keep the face of the text around it, whatever
        // the default font is.
        const int face = c.face ? FindFontByName(doc.get(), c.face, -1) : plain.westernFont;
        // Stops a negative index from being compared as if it were a font.
        ASSERT_GE(face, 0) << c.attributes;
        EXPECT_EQ(span.westernFont, face) << c.attributes;
        EXPECT_EQ(span.attrFlags & kCharWeightBits, c.weight) << c.attributes;
        // The mask picks out the three underline bits. A solid line gives 0x10, and a dotted one
        // of double type gives 0x50, so style and type together decide the value.
        EXPECT_EQ(span.attrFlags & 0x70, c.underline) << c.attributes;
        EXPECT_EQ((span.attrFlags & kCharStrike) != 0, c.strike) << c.attributes;
        // The strike must stay within the span and not spread to the letter before it.
        EXPECT_FALSE(plain.attrFlags & kCharStrike) << c.attributes;
    }
}

// The columns of a page fill one after the other, also on the last page;
// a section's columns balance unless the section says not to.
TEST_F(OdfWriterVariantsTest, APagesColumnsFillInTurnWhereASectionsBalance) {
    std::string text;
    // Four short paragraphs fit easily into the first column of a page. Lines in the second column
    // can therefore come only from balancing, not from overflow.
    for (int i = 0; i < 4; ++i) text += "<text:p>A paragraph of a few words that takes two lines in a column.</text:p>";
    // Page and section get the same two columns with a half-inch gap, so that the two cases differ
    // in where the columns are declared and not in their shape.
    const std::string pageColumns = OdfStyles(
        "", "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"8.5in\" "
            "fo:page-height=\"11in\" fo:margin=\"1in\"><style:columns fo:column-count=\"2\" fo:column-gap=\"0.5in\"/>"
            "</style:page-layout-properties></style:page-layout>",
        "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>");
    const std::string section = "<style:style style:name=\"S\" style:family=\"section\"><style:section-properties>"
                                "<style:columns fo:column-count=\"2\" fo:column-gap=\"0.5in\"/></style:section-properties>"
                                "</style:style>";
    const struct {
        const char* what;
        std::string content, styles;
        bool balanced;
    } cases[] = {
        {"page columns", OdfContent("", text), pageColumns, false},
        {"section columns", OdfContent(section, "<text:section text:style-name=\"S\" text:name=\"s\">" + text +
                                                    "</text:section><text:p>after</text:p>"),
         "", true},
    };
    for (const auto& c : cases) {
        auto doc = Open(c.content, c.styles);
        ASSERT_TRUE(doc) << c.what;
        // The check relies on everything standing on one page, so a second page ends the test
        // before any lines are counted.
        ASSERT_EQ(LayOutAllPages(doc.get()), 1) << c.what;
        int inSecond = 0;
        const auto paras = HtmlParagraphs(&doc->body);
        // The limit of four leaves out the paragraph that follows the section, which does not
        // belong to its columns.
        for (size_t i = 0; i < 4 && i < paras.size(); ++i)
            for (int k = 0; k < paras[i]->runCount; ++k) inSecond += (paras[i]->runs[k].areaColumn >> 12) == 1;
        // Each run here is a laid-out line, and the bits of areaColumn from 12 up hold its column
        // counted from 0, so 1 means the second. The exact number of lines there is left open;
        // only whether there are any is tested.
        EXPECT_EQ(inSecond > 0, c.balanced) << c.what << ": " << inSecond << " lines in the second column";
    }
}

// A text box that grows with its text holds its padding besides the text:
// every line of its text stands inside it, the padding around them.
TEST_F(OdfWriterVariantsTest, ATextBoxThatGrowsHoldsItsPaddingAndAllItsText) {
    std::string words;
    // Twelve repeats need far more than the minimum height of 0.2in, which is 240 units, so the
    // box has to grow.
    for (int i = 0; i < 12; ++i) words += "words that fill the lines of the box ";
    for (const char* padding : {"0in", "0.3in"}) {
        auto doc = Open(OdfContent(std::string("<style:style style:name=\"fr\" style:family=\"graphic\">"
                                               "<style:graphic-properties fo:padding=\"") +
                                       padding + "\" fo:border=\"none\" style:wrap=\"none\"/></style:style>",
                                   "<text:p><draw:frame draw:style-name=\"fr\" text:anchor-type=\"paragraph\" "
                                   "svg:width=\"4in\"><draw:text-box fo:min-height=\"0.2in\"><text:p>" + words +
                                       "</text:p><text:p>last</text:p></draw:text-box></draw:frame>after</text:p>"));
        ASSERT_TRUE(doc) << padding;
        // Line positions and the box's height are read below, and both come from the layout, so it
        // has to run first.
        LayOutAllPages(doc.get());
        // The box is anchored to a paragraph and is looked for in the object layer, where it must
        // be the only object.
        ASSERT_TRUE(doc->objectLayer && doc->objectLayer->count == 1) << padding;
        const InlineObject* host = doc->objectLayer->objects[0]->hostItem;
        // The type is checked before the cast below, which has no check of its own.
        ASSERT_TRUE(host && host->type == kObjectFrame) << padding;
        const auto* frame = static_cast<const FrameObject*>(host);
        ASSERT_TRUE(frame->story) << padding;
        // The lowest line end is kept over both paragraphs of the box, so a last paragraph that
        // was left out of the height shows up too.
        int bottom = 0, lines = 0, outside = 0;
        for (const Paragraph* p : HtmlParagraphs(frame->story))
            for (int k = 0; k < p->runCount; ++k, ++lines) {
                outside += (p->runs[k].areaColumn & 0xFFF) != 0;  // past the box, not shown
                bottom = std::max(bottom, p->runs[k].y + p->runs[k].textHeight);
            }
        // Guards the checks that follow: with no lines at all, outside and bottom would stay 0 and
        // pass without proving anything.
        EXPECT_GT(lines, 4) << padding;
        EXPECT_EQ(outside, 0) << padding << ": lines past the box";
        // The frame height is that of the text area alone, so the padding must not be needed to
        // make the text fit.
        EXPECT_LE(bottom, frame->frameHeight) << padding << ": the last line stands below the text area";
        // The second character tells the two paddings apart: an i in 0in, a point in 0.3in. The
        // latter is 0.3 * 1200 = 360 units, and as it stands above and below the text, the box
        // must be at least 720 higher than its text area. Another padding in the loop needs its
        // own number here.
        const int pad = padding[0] == '0' && padding[1] == 'i' ? 0 : 360;
        EXPECT_GE(host->height, frame->frameHeight + 2 * pad) << padding;
    }
}

// Words are broken at line ends only where fo:hyphenate asks for it, the
// format's default being no hyphenation; a default style may ask for it
// for every paragraph.
TEST_F(OdfWriterVariantsTest, ParagraphsHyphenateOnlyWhereTheFileAsks) {
    // P1 sets a margin and says nothing of hyphenation, which shows that a style with other
    // properties neither turns it on nor hides what the default style says. The attribute stands
    // among the text properties, yet its effect is read from the paragraph's flags.
    const std::string styles = "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
                               "fo:margin-left=\"1in\"/></style:style>"
                               "<style:style style:name=\"P2\" style:family=\"paragraph\"><style:text-properties "
                               "fo:hyphenate=\"true\"/></style:style>";
    const std::string body = "<text:p>plain</text:p><text:p text:style-name=\"P1\">styled</text:p>"
                             "<text:p text:style-name=\"P2\">asks</text:p><text:p text:style-name=\"Body\">common</text:p>";
    const struct {
        const char* what;
        std::string common;
        // One entry for each paragraph of the body, in order: no style, P1, P2 and Body. A
        // paragraph added to the body needs an entry in both cases.
        std::vector<bool> hyphenated;
    } cases[] = {
        {"no default style", "<style:style style:name=\"Body\" style:family=\"paragraph\"/>", {false, false, true, false}},
        {"a default style that asks",
         "<style:default-style style:family=\"paragraph\"><style:text-properties fo:hyphenate=\"true\"/>"
         "</style:default-style><style:style style:name=\"Body\" style:family=\"paragraph\"/>",
         {true, true, true, true}},
    };
    for (const auto& c : cases) {
        auto doc = Open(OdfContent(styles, body), OdfStyles(c.common));
        ASSERT_TRUE(doc) << c.what;
        const auto paras = HtmlParagraphs(&doc->body);
        // The loop indexes both lists together, so their sizes must agree before it starts.
        ASSERT_EQ(paras.size(), c.hyphenated.size()) << c.what;
        for (size_t i = 0; i < paras.size(); ++i)
            EXPECT_EQ((HtmlParaFormatOf(doc.get(), paras[i]).flags & kParaHyphenationOn) != 0, c.hyphenated[i])
                << c.what << ", paragraph " << i;
    }
}

// The widths of the first row's cells, and whether they are shares (in
// tenths of a percent) of the room the table has.
struct RowWidths {
    std::vector<int> widths;
    bool relative = false;
};

RowWidths FirstRow(Document* doc) {
    RowWidths out;
    const auto tables = HtmlTables(doc, &doc->body);
    // Without a table the widths stay empty, so the caller's comparison fails with a message
    // instead of reading a row that is not there.
    if (tables.empty()) return out;
    const TableRow& row = tables[0]->rows[0];
    for (int c = 0; c < row.cellCount; ++c) {
        out.widths.push_back(row.cells[c].preferredWidth);
        // Written anew for each cell, so the last cell of the row decides.
        out.relative = (row.cells[c].options & kCellWidthModeMask) == kCellWidthRelative;
    }
    return out;
}

TEST_F(OdfWriterVariantsTest, ColumnsWithoutWidthsShareTheTableAndRepeatedCellsFillTheirColumns) {
    const std::string styles =
        "<style:style style:name=\"W\" style:family=\"table\"><style:table-properties style:width=\"5in\" "
        "table:align=\"center\"/></style:style>"
        "<style:style style:name=\"Half\" style:family=\"table\"><style:table-properties style:rel-width=\"50%\" "
        "table:align=\"center\"/></style:style>"
        "<style:style style:name=\"A\" style:family=\"table-column\"><style:table-column-properties "
        "style:rel-column-width=\"1*\"/></style:style>"
        "<style:style style:name=\"B\" style:family=\"table-column\"><style:table-column-properties "
        "style:rel-column-width=\"2*\"/></style:style>";
    const std::string cell = "<table:table-cell><text:p>x</text:p></table:table-cell>";
    // Shares are in thousandths, so two of three even columns give 667 and the last one 333. The
    // 5in table is 6000 units: split 1 : 2 : 2 it gives 1200, 2400 and 2400, and split over four
    // columns 1500 each. Half the room is 500 thousandths, 250 for each of two columns. In the
    // last case 1000 repeats end at the fourth column, so the row has four cells and not 1001.
    const struct {
        const char* what;
        std::string table;
        std::vector<int> widths;
        bool relative;
    } cases[] = {
        // Columns with no style: even shares; a cell spanning two takes two.
        {"unstyled columns",
         "<table:table><table:table-column table:number-columns-repeated=\"3\"/><table:table-row>"
         "<table:table-cell table:number-columns-spanned=\"2\"><text:p>x</text:p></table:table-cell>"
         "<table:covered-table-cell/>" + cell + "</table:table-row></table:table>",
         {667, 333}, true},
        // Relative widths of a table whose width is given.
        {"relative widths of a 5-inch table",
         "<table:table table:style-name=\"W\"><table:table-column table:style-name=\"A\"/>"
         "<table:table-column table:style-name=\"B\" table:number-columns-repeated=\"2\"/><table:table-row>" +
             cell + cell + cell + "</table:table-row></table:table>",
         {1200, 2400, 2400}, false},
        // A repeated empty cell stands for as many as it says, within the
        // columns the table has.
        // A table given only as a share of the room.
        {"a table half as wide as the room",
         "<table:table table:style-name=\"Half\"><table:table-column table:number-columns-repeated=\"2\"/>"
         "<table:table-row>" + cell + cell + "</table:table-row></table:table>",
         {250, 250}, true},
        {"repeated cells",
         "<table:table table:style-name=\"W\"><table:table-column table:number-columns-repeated=\"4\"/>"
         "<table:table-row>" + cell +
             "<table:table-cell table:number-columns-repeated=\"1000\"/></table:table-row></table:table>",
         {1500, 1500, 1500, 1500}, false},
    };
    for (const auto& c : cases) {
        // The table stands between two paragraphs, as it would in running text, and FirstRow finds
        // it by asking the body for its tables.
        auto doc = Open(OdfContent(styles, "<text:p>a</text:p>" + c.table + "<text:p>b</text:p>"));
        ASSERT_TRUE(doc) << c.what;
        const RowWidths row = FirstRow(doc.get());
        EXPECT_EQ(row.widths, c.widths) << c.what;
        EXPECT_EQ(row.relative, c.relative) << c.what;
    }
}

TEST_F(OdfWriterVariantsTest, ACellStandsWhereItsVerticalAlignSays) {
    // The bottom place is asked for under both names, and both must give the same number.
    const struct {
        const char* attribute;
        int place;
    } cases[] = {
        {"style:vertical-align=\"middle\"", 1},
        {"style:vertical-align=\"bottom\"", 2},
        {"style:vertical-align=\"top\"", 0},
        {"fo:vertical-align=\"bottom\"", 2},  // the older generation's name
    };
    for (const auto& c : cases) {
        auto doc = Open(OdfContent(std::string("<style:style style:name=\"C\" style:family=\"table-cell\">"
                                               "<style:table-cell-properties ") +
                                       c.attribute + "/></style:style>",
                                   "<table:table><table:table-column/><table:table-row><table:table-cell "
                                   "table:style-name=\"C\"><text:p>x</text:p></table:table-cell></table:table-row>"
                                   "</table:table>"));
        ASSERT_TRUE(doc) << c.attribute;
        const auto tables = HtmlTables(doc.get(), &doc->body);
        ASSERT_EQ(tables.size(), 1u) << c.attribute;
        // Two bits of the cell's options, 8 and 9, hold the place: 0 for top, 1 for middle and 2
        // for bottom. The shift and mask keep the other options out of the comparison.
        EXPECT_EQ((tables[0]->rows[0].cells[0].options >> 8) & 3, c.place) << c.attribute;
    }
}

// The objects of the body's drawing page and the pictures of the text.
std::vector<const PictureFrameObject*> Pictures(Document* doc) {
    std::vector<const PictureFrameObject*> out;
    // A document without an object layer skips this loop and goes straight to the text.
    for (int i = 0; doc->objectLayer && i < doc->objectLayer->count; ++i)
        if (const PictureFrameObject* f = AsPictureFrame(doc->objectLayer->objects[i])) out.push_back(f);
    for (Paragraph* p : HtmlParagraphs(&doc->body))
        for (int i = 0; i < p->length; i += EscapeUnitsAt(p->text, i) > 0 ? EscapeUnitsAt(p->text, i) : 1)
            if (p->text[i] == kEscObject) {
                // An object in the text is an escape sequence whose handle begins two units after
                // its start. The loop above steps over a whole sequence at once, so the units of a
                // handle are never taken for text or for another escape.
                InlineObject* item = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                // Handles that lead to nothing and objects of other kinds are passed over; the
                // step of the loop still runs, so the search goes on behind them.
                if (!item || item->type != kObjectDrawing) continue;
                if (const PictureFrameObject* f = AsPictureFrame(static_cast<DrawingInlineObject*>(item)->drawObject))
                    out.push_back(f);
            }
    return out;
}

TEST_F(OdfWriterVariantsTest, APictureHeldAsBase64InTheXmlShows) {
    // The bitmap measures 4 by 2 pixels, which has nothing to do with the frame sizes in
    // centimetres, so finding 4 and 2 below shows that the data itself was decoded.
    const std::string data = "<office:binary-data>" + Base64(BmpFileBytes(4, 2)) + "</office:binary-data>";
    auto doc = Open(OdfContent("",
        "<text:p>a<draw:frame draw:name=\"P\" text:anchor-type=\"paragraph\" svg:width=\"2cm\" svg:height=\"1cm\">"
        "<draw:image>" + data + "</draw:image></draw:frame>"
        "<draw:frame text:anchor-type=\"as-char\" svg:width=\"1cm\" svg:height=\"1cm\"><draw:image>" + data +
        "</draw:image></draw:frame>"
        // Data that is no picture leaves its frame empty, as a member that
        // cannot be read does.
        "<draw:frame text:anchor-type=\"as-char\" svg:width=\"1cm\" svg:height=\"1cm\"><draw:image>"
        "<office:binary-data>bm90IGEgcGljdHVyZQ==</office:binary-data></draw:image></draw:frame>b</text:p>"));
    ASSERT_TRUE(doc);
    const auto pictures = Pictures(doc.get());
    // All three frames must be there, the one without a usable picture included. The
    // paragraph-anchored one comes first, from the drawing page, then the two that stand as
    // characters, so index 2 is the one with bad data.
    ASSERT_EQ(pictures.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pictures[size_t(i)]->picture) << i;
        EXPECT_EQ(pictures[size_t(i)]->picture->width, 4) << i;
        EXPECT_EQ(pictures[size_t(i)]->picture->height, 2) << i;
    }
    // Bad data costs only the picture: the frame stays, and the load as a whole still succeeds.
    EXPECT_FALSE(pictures[2]->picture);
}

}  // namespace
