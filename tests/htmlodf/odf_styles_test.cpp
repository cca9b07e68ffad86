// OpenDocument styles: the style table, the property readers by family,
// list levels, and the styles and master pages applied to imported text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/index_entries.h"
#include "docstruct/table.h"
#include "docmodel/tab_list.h"
#include "docmodel/page_formats.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "graphics/colours.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/htmlodf/odf_test_support.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/paged_documents.h"
#include "tests/support/paged_documents.h"

namespace {

// The readers on their own, against a fresh document.
class OdfReaderTest : public OdfImportTest {
protected:
    // The readers work on the global OdfState, not on arguments, so a test needs that state
    // prepared. The order matters: the memset wipes the whole struct, so the document pointer can
    // only be set after it. The colour table is selected because the tests turn colour indexes
    // back into RGB with GetColourRGB.
    void SetUp() override {
        OdfImportTest::SetUp();
        doc.reset(NewDocument(nullptr, 0));
        SelectDocumentColours(&doc->colours);
        std::memset(static_cast<void*>(&OdfState()), 0, sizeof(OpenDocumentParse));
        OdfState().document = doc.get();
    }
    // The style table hangs from the global state, and the next SetUp clears that state with a
    // plain memset. The styles therefore have to be released here, while the state still points to
    // them; the document itself goes later, with the fixture's member.
    void TearDown() override {
        FreeOdfStyles();
        OdfImportTest::TearDown();
    }
    HtmlDocPtr doc;
};

using Attrs = std::vector<const char*>;
// Turns a list of names and values into the null-terminated array the readers walk. The terminator
// is added only if it is not there yet, so calling this twice on one list is harmless. It changes
// the list, which is why the callers keep non-const cases, and the pointer holds only until the
// list changes again.
const char** A(Attrs& a) {
    if (a.empty() || a.back()) a.push_back(nullptr);
    return a.data();
}

// Each row feeds a single attribute to the reader and states the bits it must leave in the format.
// The low four bits of attrFlags hold the weight (7 for bold, 4 for "500"), 0x0070 the underline,
// 0x0080 italic and 0x0200 capitals. Keywords are matched without regard to case, as the "BOLD"
// row shows.
TEST_F(OdfReaderTest, TextPropertiesTable) {
    struct Case {
        Attrs attributes;
        // A mask of 0 makes the flag comparison 0 against 0, so the position and scale rows say
        // nothing about the flags.
        uint16_t flagsMask, flags;
        // The shift is compared in each row, so attributes other than the position must leave it
        // at 0. For raised and scale a 0 means "not checked". The scale is not stored as the
        // percentage or as half of it: 100% gives 50, but 400% gives 250.
        int shift, raised, scale;
    } cases[] = {
        {{"fo:font-weight", "700"}, 0x000F, 7, 0, 0, 0},  // the number of bold
        {{"fo:font-weight", "500"}, 0x000F, 4, 0, 0, 0},
        {{"fo:font-weight", "BOLD"}, 0x000F, 7, 0, 0, 0},
        {{"style:text-underline", "dotted"}, 0x0070, 0, 0, 0, 0},
        {{"style:text-underline", "double"}, 0x0070, 0x50, 0, 0, 0},
        {{"fo:font-style", "oblique"}, 0x0080, 0x80, 0, 0, 0},
        {{"fo:text-transform", "uppercase"}, 0x0200, 0x200, 0, 0, 0},
        {{"style:text-position", "super 58%"}, 0, 0, 24, 58, 0},
        {{"style:text-position", "-33% 100%"}, 0, 0, -24, 100, 0},
        {{"style:text-position", "0% 100%"}, 0, 0, 0, 100, 0},
        {{"style:text-scale", "100%"}, 0, 0, 0, 0, 50},
        {{"style:text-scale", "400%"}, 0, 0, 0, 0, 250},
    };
    for (Case& c : cases) {
        // Both targets are fresh for each row: the property block is cleared and the format is
        // copied from the document's first one. Nothing set by an earlier row can satisfy a later
        // one.
        OdfCharProperties p;
        ClearOdfCharProperties(&p);
        CharFormat f = doc->charFormats.items[0];
        ReadOdfTextProperties(A(c.attributes), &p, &f, nullptr, nullptr, nullptr);
        EXPECT_EQ(f.attrFlags & c.flagsMask, c.flags) << c.attributes[0] << "=" << c.attributes[1];
        EXPECT_EQ(f.baselineShift, c.shift) << c.attributes[1];
        if (c.raised) {
            EXPECT_EQ(f.raisedSize, c.raised) << c.attributes[1];
        }
        if (c.scale) {
            EXPECT_EQ(f.attrByteC, c.scale) << c.attributes[1];
        }
    }
    // A percentage size stays in the block and out of the format.
    Attrs sized = {"fo:font-size", "150%", "fo:color", "#ff0000", "style:text-background-color", "transparent"};
    OdfCharProperties p;
    ClearOdfCharProperties(&p);
    CharFormat f = doc->charFormats.items[0];
    // Kept for comparison after the read. A percentage can only be resolved against a parent's
    // size, which the reader does not have here, so it reports 150 with the percent unit and must
    // leave the format's size untouched.
    const int16_t size = f.westernSize;
    int32_t unit = 0;
    ReadOdfTextProperties(A(sized), &p, &f, &unit, nullptr, nullptr);
    EXPECT_EQ(p.size, 150);
    EXPECT_EQ(unit, kOdfUnitPercent);
    EXPECT_EQ(f.westernSize, size);
    EXPECT_EQ(GetColourRGB(uint16_t(f.textColour)), RGB(255, 0, 0));
    // "transparent" is a valid value that comes out as 0, not as a colour index looked up from a
    // hex string.
    EXPECT_EQ(p.backgroundColor, 0);
}

// Alignment sits in the lowest two flag bits: 0 left, 1 right, 2 centred, 3 justified, with "end"
// read like "right". Lengths are in 1/1200 inch, so a margin of 1in is 1200.
TEST_F(OdfReaderTest, ParagraphPropertiesTable) {
    struct Case {
        Attrs attributes;
        int align;
        // One field holds three kinds of spacing. A plain number is a percentage, 0x8000 marks a
        // fixed height and 0x4000 a least height. 0.5cm gives 236, so it is 236 | 0x8000 as
        // fo:line-height and 236 | 0x4000 as the least height, which wins over a 150% given beside
        // it. The cast is needed because 0x8000 does not fit a positive int16_t.
        int16_t lineSpacing;
        int16_t leftIndent;
    } cases[] = {
        {{"fo:text-align", "end"}, 1, 100, 0},
        {{"fo:text-align", "right"}, 1, 100, 0},
        {{"fo:text-align", "center"}, 2, 100, 0},
        {{"fo:text-align", "justify"}, 3, 100, 0},
        {{"fo:text-align", "left"}, 0, 100, 0},
        {{"fo:line-height", "150%"}, 0, 150, 0},
        {{"fo:line-height", "0.5cm"}, 0, int16_t(236 | 0x8000), 0},
        {{"fo:line-height", "150%", "style:line-height-at-least", "0.5cm"}, 0, int16_t(236 | 0x4000), 0},
        {{"fo:margin-left", "1in", "fo:text-indent", "-0.5in"}, 0, 100, 1200},
    };
    for (Case& c : cases) {
        ParaFormat f = doc->paraFormats.items[0];
        // Known starting values make the unchanged fields checkable: a row about alignment expects
        // the spacing still at 100 and the indent still at 0.
        f.lineSpacing = 100;
        f.leftIndent = 0;
        ReadOdfParagraphProperties(A(c.attributes), &f);
        EXPECT_EQ(f.flags & 3, c.align) << c.attributes[1];
        EXPECT_EQ(f.lineSpacing, c.lineSpacing) << c.attributes[1];
        // The left indent is the margin alone. With a margin of 1in and a text indent of -0.5in it
        // stays 1200 and is not reduced to 600.
        EXPECT_EQ(f.leftIndent, c.leftIndent) << c.attributes[1];
    }
}

TEST_F(OdfReaderTest, BordersAndPaddings) {
    // The all-sides padding wins over a side's own.
    Attrs padded = {"fo:padding", "0.1cm", "fo:padding-left", "0.2cm", "fo:border", "0.002cm solid #000000"};
    ParaFormat f = doc->paraFormats.items[0];
    ReadOdfParagraphProperties(A(padded), &f);
    // The paragraph format holds only an index into the document's border formats, and a negative
    // index means it has none. The check has to stop the test before the index is used.
    ASSERT_GE(f.borderFormat, 0);
    const BorderFormat& b = doc->borderFormats.items[f.borderFormat];
    // 0.1cm is 47 units at 472 to the centimetre. Had the left side's own 0.2cm won, one of the
    // four distances would be 94.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.distances[i], 47);
    EXPECT_EQ(b.borders.left.type, 1);
    // A width of 0.002cm is a little under one unit (0.94) and must still give a line of width 1,
    // not 0.
    EXPECT_EQ(b.borders.left.width, 1);
    EXPECT_EQ(GetColourRGB(uint16_t(b.borders.left.colour)), RGB(0, 0, 0));

    BorderLine line;
    int32_t padding = 0;
    Attrs noColour = {"fo:border", "0.5pt solid"};
    // A border that names a width and a line style but no colour does not become a line: its type
    // stays 0. The three vocabulary ids tell the reader which attributes hold the padding, the
    // line widths and the border.
    EXPECT_EQ(ReadOdfBorder(&line, &padding, A(noColour), kOdfAFoPadding, kOdfAStyleBorderLineWidth, kOdfAFoBorder), 4);
    EXPECT_EQ(line.type, 0);

    // A cell: one border for all sides, paddings from the sides (0 missing).
    OdfStyle cell{};
    // ReadOdfProperties chooses what to read by the style's family, so the family must be set
    // before the call. The style is a zeroed local and never enters the style table, which is why
    // a padding nobody gave reads as 0.
    cell.family = kOdfFamilyTableCell;
    Attrs cellAttrs = {"fo:border", "0.002cm solid #000000", "fo:padding-top", "0.1cm", "fo:vertical-align", "middle"};
    ReadOdfProperties(&cell, A(cellAttrs));
    EXPECT_EQ(cell.cellFormat.borders.top.width, 1);
    EXPECT_EQ(cell.cellFormat.borders.right.type, 1);
    // Index 1 is the top, the one side given: 0.1cm, or 47. Index 0 belongs to a side without a
    // padding and stays 0.
    EXPECT_EQ(cell.cellPadding[1], 47);
    EXPECT_EQ(cell.cellPadding[0], 0);
    EXPECT_EQ(cell.verticalAlign, 1);
}

// A style is identified by its name, compared without case, together with its family. The family
// comes from the style:family attribute, also read without case, or from the last argument for
// elements that have no such attribute, such as master pages and font declarations.
TEST_F(OdfReaderTest, StyleTableRecordsByFamilyAndName) {
    Attrs first = {"style:name", "Body", "style:family", "paragraph"};
    Attrs again = {"style:name", "BODY", "style:family", "paragraph"};
    Attrs master = {"style:name", "Body"};
    Attrs text = {"style:name", "T", "style:family", "TEXT"};
    Attrs row = {"style:name", "R", "style:family", "table-row"};
    Attrs font = {"style:name", "F", "svg:font-family", "'Times New Roman';serif"};
    const int a = ReadOdfStyle(A(first), 0, 1, 0);
    // "BODY" meets the record made for "Body" and must return its index without adding one, so the
    // count is still 1.
    EXPECT_EQ(ReadOdfStyle(A(again), 0, 0, 0), a);
    EXPECT_EQ(OdfState().styleCount, 1);
    // -1 stands for a style that has not been turned into a document style yet.
    EXPECT_EQ(OdfState().styles[a].modelStyleIndex, -1);
    // The same name in another family is a record of its own.
    EXPECT_NE(ReadOdfStyle(A(master), 0, 1, kOdfFamilyMasterPage), a);
    // The table may move as it grows: indexes first.
    const int t = ReadOdfStyle(A(text), 0, 0, 0), r = ReadOdfStyle(A(row), 0, 0, 0);
    const int fd = ReadOdfStyle(A(font), 0, 0, kOdfFamilyFontDecl);
    EXPECT_EQ(OdfState().styles[t].family, kOdfFamilyText);
    EXPECT_EQ(OdfState().styles[r].family, kOdfFamilyTableRow);
    // Only the first name of the list is kept, without its quotes. The semicolon ends a name here
    // just as a comma does.
    EXPECT_STREQ(OdfState().styles[fd].fontFamily, L"Times New Roman");
    // The master page was the second style recorded, hence index 1. The lookup has to pass over
    // the paragraph style "Body" at index 0, and a family in which nobody uses the name gives a
    // null pointer.
    EXPECT_EQ(FindOdfStyle(L"body", kOdfFamilyMasterPage), &OdfState().styles[1]);
    EXPECT_EQ(FindOdfStyle(L"body", kOdfFamilyText), nullptr);
}

// The quotes around a name are dropped and the blanks at its ends trimmed, while a quote inside an
// unquoted name, as in "Mc'Bold", belongs to the name. Commas and semicolons both separate the
// list.
TEST_F(OdfReaderTest, FontDeclarationsNameTheFirstFamilyOfTheirList) {
    struct Case {
        const char* attribute;
        const char* value;
        const wchar_t* family;
    } cases[] = {
        {"svg:font-family", "Arial, Helvetica", L"Arial"},
        {"svg:font-family", "'HG Mincho Light J', 'MS Mincho', Tahoma", L"HG Mincho Light J"},
        {"svg:font-family", "\"DejaVu Sans\", sans-serif", L"DejaVu Sans"},
        {"svg:font-family", "'Times New Roman';serif", L"Times New Roman"},
        {"fo:font-family", " Liberation Serif ", L"Liberation Serif"},
        {"svg:font-family", "Mc'Bold, serif", L"Mc'Bold"},
    };
    for (const Case& c : cases) {
        // All the cases use the style name "F" in one family, so each read lands in the same
        // record and has to replace the family left there by the case before.
        Attrs font = {"style:name", "F", c.attribute, c.value};
        const int fd = ReadOdfStyle(A(font), 0, 0, kOdfFamilyFontDecl);
        EXPECT_STREQ(OdfState().styles[fd].fontFamily, c.family) << c.value;
    }
}

TEST_F(OdfReaderTest, ColoursGradientsAndGraphics) {
    // Reading is lenient once the value starts with "#". Digits that are not hexadecimal count as
    // 0, so "#GG0000" is black, and missing digits are filled with 0, so "#FF" is red. A colour
    // word without the "#" gives -1.
    EXPECT_EQ(ParseOdfColor("#FF0000"), ParseOdfColor("#ff0000"));
    EXPECT_EQ(ParseOdfColor("red"), -1);
    EXPECT_EQ(ParseOdfColor("#GG0000"), ParseOdfColor("#000000"));
    EXPECT_EQ(ParseOdfColor("#FF"), ParseOdfColor("#FF0000"));

    Attrs linear = {"draw:name", "g", "draw:style", "linear", "draw:angle", "300", "draw:start-color", "#ff0000",
                    "draw:end-color", "#0000ff"};
    const int gi = ReadOdfStyle(A(linear), 0, 0, kOdfFamilyGradient);
    // This reference points into the style table, which may move when a style is added. It is used
    // up before the next ReadOdfStyle call; the later gradient is reached through its index
    // instead.
    const OdfStyle& g = OdfState().styles[gi];
    // The file gives tenths of a degree, and both expected angles fit a turn of 90 degrees: 300 is
    // 30, plus 90 makes 120; 2700 is 270, plus 90 makes 360, which wraps to 0.
    EXPECT_EQ(g.fill.angle, 120);
    // For the linear gradient the end colour of the file, blue, lands in the first colour of the
    // fill.
    EXPECT_EQ(g.fill.colour1, RGB(0, 0, 255));
    Attrs axial = {"draw:name", "h", "draw:style", "axial", "draw:angle", "2700"};
    const int hi = ReadOdfStyle(A(axial), 0, 0, kOdfFamilyGradient);
    EXPECT_EQ(OdfState().styles[hi].fill.angle, 0);

    Attrs graphic = {"style:name", "fr", "style:family", "graphic"};
    const int fi = ReadOdfStyle(A(graphic), 0, 0, 0);
    // Safe to hold for the rest of the test, since no further style is added to the table.
    OdfStyle& frame = OdfState().styles[fi];
    // A graphic style has this fill colour as soon as it is recorded, before any of its properties
    // are read.
    EXPECT_EQ(frame.drawing.fill.colour1, RGB(0, 0xB8, 0xFF));
    Attrs props = {"draw:marker-end", "Arrow", "style:horizontal-rel", "paragraph-content", "style:vertical-rel",
                   "page-content", "style:wrap", "biggest"};
    ReadOdfProperties(&frame, A(props));
    // The marker brings its own size along, although the attributes give no width for it.
    EXPECT_EQ(frame.drawing.endArrow, 2);
    EXPECT_EQ(frame.drawing.endArrowSize[0], 233);
    EXPECT_EQ(frame.drawing.endArrowSize[1], 175);
    EXPECT_EQ(frame.drawing.horizontalRel, 2);
    EXPECT_EQ(frame.drawing.verticalRel, 0);
    // "biggest" sets two fields: the kind of wrapping and the side on which the text runs.
    EXPECT_EQ(frame.drawing.wrap, 512);
    EXPECT_EQ(frame.drawing.wrapSide, 3);
}

// Styles applied to imported text.
class OdfAppliedStyleTest : public OdfImportTest {};

// In the older form of the format a single style:properties element carries paragraph and
// character attributes together. The indent must reach the paragraph format and the size and
// weight the character format, from the same element.
TEST_F(OdfAppliedStyleTest, OldPropertiesElementFillsParagraphAndCharacterFormat) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"P1\" style:family=\"paragraph\">"
        "<style:properties fo:margin-left=\"1in\" fo:font-size=\"12pt\" fo:font-weight=\"bold\"/></style:style>",
        "<text:p text:style-name=\"P1\">Text</text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[0]).leftIndent, 1200);
    const CharFormat f = HtmlFormatAt(doc.get(), paras[0], 1);
    // Sizes are in 1/1200 inch too, so 12pt is 12 * 1200 / 72 = 200.
    EXPECT_EQ(f.westernSize, 200);
    EXPECT_EQ(f.attrFlags & 0xF, 7);
}

TEST_F(OdfAppliedStyleTest, SpanOverridesAndRestoresAndPercentSizesScale) {
    // "Big" has no size of its own, only 150% of its parent's. The parent's 12pt is 200 units, so
    // the text must come out at 300, which can only be worked out once the parent is known.
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Base\" style:family=\"paragraph\">"
        "<style:text-properties fo:font-size=\"12pt\"/></style:style>"
        "<style:style style:name=\"Big\" style:family=\"paragraph\" style:parent-style-name=\"Base\">"
        "<style:text-properties fo:font-size=\"150%\"/></style:style>");
    auto doc = Open(OdfContent("<style:style style:name=\"T1\" style:family=\"text\">"
                               "<style:text-properties fo:font-weight=\"bold\" fo:font-style=\"italic\"/></style:style>",
                               "<text:p text:style-name=\"Big\">a<text:span text:style-name=\"T1\">b</text:span>c"
                               "<text:span text:style-name=\"Missing\">d</text:span>e<text:s text:c=\"3\"/>"
                               "<text:tab/>f<text:line-break/>g</text:p>"),
                    styles);
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    // text:s with a count of 3 becomes three spaces, the tab and line break elements become single
    // characters, and the spans leave no trace in the text. Characters 0 to 3 are thus a, b, c and
    // d, the positions looked at below.
    EXPECT_EQ(HtmlTexts(&doc->body)[0], L"abcde   \tf\ng");
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 0).westernSize, 300);
    // The mask 0x8F joins the weight bits with the italic bit. The span's "b" has both bold and
    // italic, 0x87; "c" after it is back at the normal weight, 0x04; and "d" has the same, because
    // a span naming an unknown style changes nothing.
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 1).attrFlags & 0x8F, 0x87);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 2).attrFlags & 0x8F, 0x04);
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[0], 3).attrFlags & 0x8F, 0x04);
    // The common styles became document styles that the paragraph names.
    const int style = HtmlParaFormatOf(doc.get(), paras[0]).paraStyle;
    ASSERT_GE(style, 0);
    EXPECT_STREQ(doc->paraStyles.items[style].name, L"Big");
}

// Document styles carry the names a user sees: the display name as UTF-8,
// else the name with its "_hex_" escapes decoded; parents, next styles and
// character styles are still found by the file's own names.
TEST_F(OdfAppliedStyleTest, StylesTakeTheirDisplayNames) {
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Titre_20_centr\xC3\xA9\" style:display-name=\"Titre centr\xC3\xA9\""
        " style:family=\"paragraph\"><style:text-properties fo:font-size=\"20pt\"/></style:style>"
        "<style:style style:name=\"Sous_20_titre_5f_a\" style:family=\"paragraph\""
        " style:parent-style-name=\"Titre_20_centr\xC3\xA9\" style:next-style-name=\"Titre_20_centr\xC3\xA9\"/>"
        "<style:style style:name=\"Accent_20_fort\" style:display-name=\"Accent fort\" style:family=\"text\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style>");
    auto doc = Open(OdfContent("", "<text:p text:style-name=\"Titre_20_centr\xC3\xA9\">a</text:p>"
                                   "<text:p text:style-name=\"Sous_20_titre_5f_a\">b"
                                   "<text:span text:style-name=\"Accent_20_fort\">c</text:span></text:p>"),
                    styles);
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 2u);
    // The paragraphs name their styles by the file's names, escapes included, but what they hold
    // is an index into the document's styles. Index 0 is not accepted here, as it would mean that
    // the name was not resolved to an imported style.
    const int title = HtmlParaFormatOf(doc.get(), paras[0]).paraStyle;
    const int subtitle = HtmlParaFormatOf(doc.get(), paras[1]).paraStyle;
    ASSERT_GT(title, 0);
    ASSERT_GT(subtitle, 0);
    EXPECT_STREQ(doc->paraStyles.items[title].name, L"Titre centr\u00E9");
    // This style has no display name, so its own is decoded: "_20_" is a space and "_5f_" an
    // underscore, which turns "Sous_20_titre_5f_a" into "Sous titre_a".
    EXPECT_STREQ(doc->paraStyles.items[subtitle].name, L"Sous titre_a");
    EXPECT_EQ(doc->paraStyles.items[subtitle].baseStyle, title);
    EXPECT_EQ(doc->paraStyles.items[subtitle].nextStyle, title);
    // 20 * 1200 / 72 is 333.3, stored as 333.
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[1], 0).westernSize, 333);  // 20 pt from the parent
    EXPECT_EQ(HtmlFormatAt(doc.get(), paras[1], 1).attrFlags & 0x0F, 0x07);  // bold from the span's style
    std::vector<std::wstring> charStyles;
    // The names are collected so that both directions can be checked: the display name is present
    // and the file's own name has not been added beside it.
    for (int i = 0; i < doc->charStyles.count; ++i) charStyles.push_back(doc->charStyles.items[i].name);
    EXPECT_NE(std::find(charStyles.begin(), charStyles.end(), L"Accent fort"), charStyles.end());
    EXPECT_EQ(std::find(charStyles.begin(), charStyles.end(), L"Accent_20_fort"), charStyles.end());
}

// The list's levels arrive as 1, 2, 10, 3. Each one must be placed by its text:level attribute,
// not by its position in the file, and the stored array counts from 0, so level 1 is levels[0].
TEST_F(OdfAppliedStyleTest, ListLevelsBecomeNumberingDefinitions) {
    const std::string styles = OdfStyles(
        "<text:list-style style:name=\"L1\">"
        "<text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"\xE2\x80\xA2\">"
        "<style:list-level-properties text:min-label-width=\"0.25in\"/></text:list-level-style-bullet>"
        "<text:list-level-style-number text:level=\"2\" style:num-prefix=\"(\" style:num-suffix=\")\" "
        "text:display-levels=\"2\" style:num-format=\"a\" text:start-value=\"3\"/>"
        "<text:list-level-style-number text:level=\"10\" style:num-format=\"I\"/>"
        "<text:list-level-style-bullet text:level=\"3\" text:bullet-char=\"-\"><style:list-level-properties>"
        "<style:list-level-label-alignment fo:margin-left=\"1.27cm\" fo:text-indent=\"-0.635cm\"/>"
        "</style:list-level-properties></text:list-level-style-bullet>"
        "</text:list-style>"
        "<style:style style:name=\"Item\" style:family=\"paragraph\" style:list-style-name=\"L1\"/>");
    auto doc = Open(OdfContent("", "<text:list><text:list-item><text:p text:style-name=\"Item\">x</text:p>"
                                   "<text:list><text:list-item><text:list><text:list-item>"
                                   "<text:p text:style-name=\"Item\">y</text:p>"
                                   "</text:list-item></text:list></text:list-item></text:list>"
                                   "</text:list-item></text:list>"),
                    styles);
    ASSERT_TRUE(doc);
    const int index = FindListStyleByName(doc.get(), L"L1");
    // Neither 0 nor 0xFFFF counts as a style that was found, and either would be a wrong index for
    // the next line.
    ASSERT_TRUE(index > 0 && index != 0xFFFF);
    const ListStyle* list = doc->listStyles.items[index];
    const NumberingDef* bullet = GetNumberingDef(doc.get(), list->levels[0].definition);
    EXPECT_EQ(bullet->type, kNumberingBulletChar);
    EXPECT_EQ(bullet->character, 0x2022);
    // The least label width of 0.25in is 300 units.
    EXPECT_EQ(bullet->indent, 300);
    const ListLevel& second = list->levels[1];
    // The length has to be confirmed first, because the comparison below reads five characters.
    ASSERT_EQ(second.patternLength, 5u);
    // Within a pattern the numbers 0 and 1 stand for the numbers of the first and second level, so
    // two displayed levels with prefix and suffix give "(", 0, ".", 1, ")". The 0 would end a
    // string, hence memcmp and a separate length instead of a string comparison.
    const wchar_t pattern[] = {L'(', 0, L'.', 1, L')'};
    EXPECT_EQ(std::memcmp(second.pattern, pattern, sizeof pattern), 0);
    const NumberingDef* number = GetNumberingDef(doc.get(), second.definition);
    EXPECT_EQ(number->type, kNumberingNumbered);
    // Style 3 is the one for lower-case letters, from the number format "a"; the start value of 3
    // merely happens to be the same number.
    EXPECT_EQ(number->numberStyle, 3);
    EXPECT_EQ(number->start, 3);
    // Label alignment: the label stands the text indent before the margin.
    EXPECT_EQ(list->levels[2].levelIndent, 300);
    EXPECT_EQ(GetNumberingDef(doc.get(), list->levels[2].definition)->indent, 299);
    // Levels the file does not define have definition 0. This also shows that the entry for level
    // 10 did not fall into one of the levels checked here.
    for (int level = 3; level < kListLevelCount; ++level) EXPECT_EQ(list->levels[level].definition, 0);
    // The items' text stands behind the label of their level.
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[0]).listLevel, 1);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[0]).leftIndent, 300);
    // The second item stands three lists deep, although the list between has no text of its own. A
    // paragraph's listLevel counts from 1, so 3 refers to levels[2], and its indent is that
    // level's 300 + 299 = 599.
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[1]).listLevel, 3);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[1]).leftIndent, 599);
}

TEST_F(OdfAppliedStyleTest, MasterPagesBecomeSectionsWithHeaders) {
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Wide\" style:family=\"paragraph\" style:master-page-name=\"Landscape\"/>",
        "<style:page-layout style:name=\"pm1\" style:page-usage=\"mirrored\">"
        "<style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" fo:margin-left=\"2cm\" "
        "fo:margin-top=\"1cm\" fo:margin-right=\"2cm\" fo:margin-bottom=\"1cm\"/>"
        "<style:header-style><style:header-footer-properties fo:min-height=\"0.5cm\" fo:margin-bottom=\"0.2cm\"/>"
        "</style:header-style></style:page-layout>"
        "<style:page-layout style:name=\"pm2\"><style:page-layout-properties fo:page-width=\"29.7cm\" "
        "fo:page-height=\"21cm\" style:print-orientation=\"landscape\" style:writing-mode=\"tb-rl\"/>"
        "</style:page-layout>",
        "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\">"
        "<style:header><text:p>Head <text:page-number/></text:p></style:header></style:master-page>"
        "<style:master-page style:name=\"Landscape\" style:page-layout-name=\"pm2\" style:next-style-name=\"Landscape\"/>");
    auto doc = Open(OdfContent("", "<text:p>one</text:p><text:p text:style-name=\"Wide\">two</text:p>"
                                   "<text:p text:style-name=\"Wide\">three</text:p>"),
                    styles);
    ASSERT_TRUE(doc);
    // The count must hold before the references to both sections are taken.
    ASSERT_EQ(doc->sections.count, 2);
    const Section& first = doc->sections.items[0];
    // A centimetre counts as 472 units, so 21cm is 9912, 29.7cm is 14018 and the margin of 2cm is
    // 944. The exact value of 21cm, about 9921, is not what the import gives.
    EXPECT_EQ(first.pageWidth, 9912);
    EXPECT_EQ(first.pageHeight, 14018);
    EXPECT_EQ(first.marginLeft, 944);
    EXPECT_EQ(first.flags & kSectionStartKind, 2u);
    HeaderFooterSet* set = GetSectionHeaderFooterSet(doc.get(), 0, 0);
    ASSERT_TRUE(set && set->header);
    const auto* frame = static_cast<FrameObject*>(set->header);
    ASSERT_TRUE(frame->story);
    EXPECT_EQ(HtmlJoined(frame->story), L"Head \uFFFD");
    const Section& second = doc->sections.items[1];
    EXPECT_EQ(second.orientation & 1, 1);
    EXPECT_EQ(second.pageWidth, 14018);
    // Its lines run down the page; the first page layout's across.
    EXPECT_TRUE(second.flags & kSectionVerticalText);
    EXPECT_FALSE(first.flags & kSectionVerticalText);
    // One section for both paragraphs that name the master page.
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);
    // The two bits of 0x30 mark the paragraph that opens a section. The third paragraph names the
    // same master page, which is already in force, so it carries neither bit and the section count
    // stays at 2.
    EXPECT_EQ(paras[1]->flags & 0x30, 0x30);
    EXPECT_EQ(paras[1]->section, 1);
    EXPECT_EQ(paras[2]->flags & 0x30, 0);
}

// A footer's least height holds its spacing: a footer of a line keeps the
// least height; with dynamic spacing a taller footer takes up its spacing,
// without it the spacing stands on top of the text.
TEST_F(OdfAppliedStyleTest, FooterSpacingWithinTheLeastHeight) {
    struct Case {
        const char* what;
        bool dynamic;
        int lines;
        // Ranges are used where the height depends on the measured line. With the margin of 600
        // and the spacing of 552, nine lines of 200 to 255 units give about 2400 to 2900 with
        // dynamic spacing and about 2950 to 3450 without.
        int low, high;  // the laid footer's height (with the page margin below it), in 1/1200 in
    } cases[] = {
        {"one line, dynamic", true, 1, 1200, 1200},  // min-height .5 in + margin .5 in
        {"one line", false, 1, 1300, 1500},           // line + spacing .46 in + margin
        {"nine lines, dynamic", true, 9, 2400, 2900}, // nine lines + margin, no spacing
        {"nine lines", false, 9, 2950, 3450},         // nine lines + spacing + margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string footer;
        for (int i = 0; i < c.lines; ++i) footer += "<text:p>Footer</text:p>";
        const std::string styles = OdfStyles(
            "",
            std::string("<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"8.5in\" "
                        "fo:page-height=\"11in\" fo:margin-top=\"1in\" fo:margin-bottom=\"0.5in\" fo:margin-left=\"1in\" "
                        "fo:margin-right=\"1in\"/><style:footer-style><style:header-footer-properties "
                        "fo:min-height=\"0.5in\" fo:margin-top=\"0.46in\" style:dynamic-spacing=\"") +
                (c.dynamic ? "true" : "false") + "\"/></style:footer-style></style:page-layout>",
            "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"><style:footer>" + footer +
                "</style:footer></style:master-page>");
        auto doc = Open(OdfContent("", "<text:p>body</text:p>"), styles);
        ASSERT_TRUE(doc);
        HeaderFooterSet* set = GetSectionHeaderFooterSet(doc.get(), 0, 0);
        ASSERT_TRUE(set && set->footer);
        auto* frame = static_cast<FrameObject*>(set->footer);
        // The frame reaches down to the page edge: the least height of 0.5in and the bottom margin
        // of 0.5in make 600 + 600 = 1200.
        EXPECT_EQ(frame->minHeight, 1200);
        // 0.46in is 552 units. With dynamic spacing the distance is 0, because the spacing lives
        // inside the least height and gives way as the text grows.
        EXPECT_EQ(frame->innerDistances[1], c.dynamic ? 0 : 552);
        // The height is set by the layout; before it only the least height and the distances can
        // be checked.
        LayOutAllPages(doc.get());
        EXPECT_GE(frame->height, c.low);
        EXPECT_LE(frame->height, c.high);
    }
}

TEST_F(OdfAppliedStyleTest, NotesGetAFrameAndMarksAndOtherContentIsLeftOut) {
    auto doc = Open(OdfContent("",
        "<text:p>See<text:note text:id=\"n1\" text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
        "<text:note-body><text:p>The note</text:p></text:note-body></text:note> here"
        "<office:annotation><text:p>a comment</text:p></office:annotation>"
        "<draw:frame><draw:text-box><text:p>boxed</text:p></draw:text-box></draw:frame>"
        "<text:note text:note-class=\"endnote\"><text:note-citation text:label=\"*\">*</text:note-citation>"
        "<text:note-body><text:p>End</text:p></text:note-body></text:note>.</text:p>"
        "<text:tracked-changes><text:changed-region><text:deletion><text:p>gone</text:p></text:deletion>"
        "</text:changed-region></text:tracked-changes><text:p>after</text:p>"));
    ASSERT_TRUE(doc);
    // The text box without an anchor stands in the text as a frame.
    EXPECT_EQ(HtmlJoined(&doc->body), L"See\uFFFD here\uFFFC\uFFFD.|after");
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_TRUE(paras[0]->flags & kParaOwnsEscapes);
    // The mark refers to a note frame whose text starts with the mark and a
    // space.
    const Paragraph* p = paras[0];
    // The search moves by whole escapes. An escape takes several units of the text, and stepping
    // unit by unit could mistake one inside a record for the start of a field.
    int at = 0;
    while (at < p->length && p->text[at] != kEscField) at += EscapeUnitsAt(p->text, at);
    // Reaching the end means that no field was found, and the mark must not be read from there.
    ASSERT_LT(at, p->length);
    const InlineObject* note = NoteOfMark(doc.get(), p->text + at);
    ASSERT_TRUE(note && IsNoteObject(note));
    // The citation in the note itself is a mark too, not the typed "1" of the file.
    EXPECT_EQ(HtmlJoined(static_cast<const FrameObject*>(note)->story), L"\uFFFD The note");
}

TEST_F(OdfAppliedStyleTest, SectionColumnsStartWithTheSection) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"Sect1\" style:family=\"section\"><style:section-properties>"
        "<style:columns fo:column-count=\"2\" fo:column-gap=\"0.5cm\">"
        "<style:column style:rel-width=\"1*\" fo:margin-right=\"0.25cm\"/>"
        "<style:column style:rel-width=\"1*\" fo:margin-left=\"0.25cm\"/></style:columns>"
        "</style:section-properties></style:style>",
        "<text:p>before</text:p><text:section text:style-name=\"Sect1\" text:name=\"S\"><text:p>in</text:p>"
        "</text:section><text:p>after</text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);
    // Bit 0x10 marks a paragraph where a page format begins. It is needed twice: where the columns
    // start and again on the paragraph after the section, or the columns would run on through the
    // rest of the text.
    EXPECT_EQ(paras[1]->flags & 0x10, 0x10);
    ASSERT_LT(paras[1]->pageFormat, doc->pageFormats.count);
    const PageFormat& columns = doc->pageFormats.items[paras[1]->pageFormat];
    EXPECT_EQ(columns.columnCount, 2);
    // Both columns have the relative width "1*" and mirrored gaps of 0.25cm, so their widths must
    // be equal to the unit.
    EXPECT_EQ(columns.columnWidths[0], columns.columnWidths[1]);
    // The section's end starts the page format of the body again.
    EXPECT_EQ(paras[2]->flags & 0x10, 0x10);
    EXPECT_EQ(paras[2]->pageFormat, 0);
}

TEST_F(OdfAppliedStyleTest, MetaDataFillsTheSummary) {
    const std::string meta =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-meta "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\">"
        "<office:meta><dc:title>A title</dc:title><meta:initial-creator>Ann Author</meta:initial-creator>"
        "<meta:keyword>one</meta:keyword><meta:keyword>two</meta:keyword><dc:description>Notes</dc:description>"
        "</office:meta></office:document-meta>";
    HtmlDocPtr doc;
    ASSERT_EQ(LoadPackage(OdfPackage(OdfContent("", "<text:p>x</text:p>"), "", meta), &doc), 1);
    ASSERT_TRUE(doc && doc->summary);
    // The summary is one block of characters with each text at a fixed offset, so every entry is
    // read as a string of its own from there.
    EXPECT_STREQ(doc->summary + kSummaryTitle, L"A title");
    EXPECT_STREQ(doc->summary + kSummaryAuthor, L"Ann Author");
    // Repeated keyword elements are gathered into one text, separated by a comma and a space.
    EXPECT_STREQ(doc->summary + kSummaryKeywords, L"one, two");
    EXPECT_STREQ(doc->summary + kSummaryComments, L"Notes");
    // The texts of the meta data stay out of the body.
    EXPECT_EQ(HtmlJoined(&doc->body), L"x");
}

TEST_F(OdfReaderTest, BookmarkNamesAreMadeUnique) {
    // A suffix is added to the name last made, not put in its place: "mark" is taken, then
    // "mark_1" is too, so the third becomes "mark_1_2".
    const wchar_t* expected[] = {L"mark", L"mark_1", L"mark_1_2"};
    for (const wchar_t* want : expected) {
        // The buffer starts from "mark" each time, as the name is changed in place. Its size is
        // passed along so that a longer name still fits.
        wchar_t name[301] = L"mark";
        EXPECT_EQ(MakeUniqueReferenceName(name, 0, 301), 1);
        EXPECT_STREQ(name, want);
        // Making a name does not reserve it. Without this call the next round would be offered the
        // same name again.
        AddReferenceName(name);
    }
    wchar_t longName[301] = L"abcdefghijklmnopqrstuvwxy";  // 25 characters
    EXPECT_EQ(MakeUniqueReferenceName(longName, 1, 301), 1);
    // This name is not in use, yet it changes because it is too long: it is cut to 17 characters
    // and "_1" is added, 19 in all.
    EXPECT_STREQ(longName, L"abcdefghijklmnopq_1");
    // A changed name is found again through the record of its own kind.
    wchar_t found[301];
    // Lookups ignore case. "mark" was replaced twice, and the first substitute is the one
    // returned.
    EXPECT_EQ(LookUpSubstituteName(L"MARK", 0, found, 301), 1);
    EXPECT_STREQ(found, L"mark_1");
    // The long name was changed under kind 1, so kind 0 has no record of it. The result is then 0
    // and the name comes back unchanged. Under kind 1 it is found although it was never added: the
    // record is made along with the new name.
    EXPECT_EQ(LookUpSubstituteName(L"abcdefghijklmnopqrstuvwxy", 0, found, 301), 0);
    EXPECT_STREQ(found, L"abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(LookUpSubstituteName(L"abcdefghijklmnopqrstuvwxy", 1, found, 301), 1);
    EXPECT_STREQ(found, L"abcdefghijklmnopq_1");
    EXPECT_EQ(IsReferenceNameUsed(L"MARK_1"), 1);
    // The names are kept outside the fixture, so a test has to free them itself or the next one
    // would find "mark" already taken.
    FreeReferenceNames();
}

// Damaged files repeat one mark thousands of times: every copy still gets a
// name of its own, in the order a fresh search gives, and quickly (the
// search goes on where it ended for the same name). A name made but not
// added is offered again.
TEST_F(OdfReaderTest, ThousandsOfMarksOfOneNameStayUnique) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 3000; ++i) {
        wchar_t name[301] = L"Mark";
        ASSERT_EQ(MakeUniqueReferenceName(name, 0, 301), 1) << i;
        names.push_back(name);
        // Added at once, so that the next round finds this name in use and has to go one further.
        AddReferenceName(name);
        wchar_t other[301] = L"other";  // another name between them changes nothing
        // The second name comes in once every hundred rounds, 30 times in all, and breaks up the
        // run of equal requests.
        if (i % 100 == 0 && MakeUniqueReferenceName(other, 0, 301)) AddReferenceName(other);
    }
    EXPECT_EQ(names[1], L"Mark_1");
    EXPECT_EQ(names[2], L"Mark_1_2");
    std::vector<std::wstring> folded;
    for (std::wstring n : names) {
        // The limit of 20 characters holds for the numbered names as well, so the base has to
        // shrink as the suffix grows.
        EXPECT_LE(n.size(), 20u);
        // Names are compared without case, so two that differ only in capitals would count as the
        // same. They are folded before the comparison; the loop works on a copy, so the original
        // list stays as it was.
        std::transform(n.begin(), n.end(), n.begin(), ::towlower);
        folded.push_back(n);
    }
    // std::unique compares neighbours only, so the sort is what makes it find duplicates anywhere
    // in the list.
    std::sort(folded.begin(), folded.end());
    EXPECT_EQ(std::unique(folded.begin(), folded.end()), folded.end());
    wchar_t again[301] = L"Mark", twice[301] = L"Mark";
    ASSERT_EQ(MakeUniqueReferenceName(again, 0, 301), 1);
    ASSERT_EQ(MakeUniqueReferenceName(twice, 0, 301), 1);
    // Neither name was added after it was made, so the second request gets the same answer as the
    // first and the name still counts as unused.
    EXPECT_STREQ(again, twice);
    EXPECT_EQ(IsReferenceNameUsed(again), 0);
    FreeReferenceNames();
}

// The field records of a paragraph, in order.
std::vector<const uint16_t*> FieldsOf(const Paragraph* p) {
    std::vector<const uint16_t*> out;
    // Advances by the full length of each escape, so units inside a record are not taken for
    // fields. The pointers lead into the paragraph's own text and hold only while that text stays
    // in place.
    for (int at = 0; at < p->length; at += EscapeUnitsAt(p->text, at))
        if (p->text[at] == kEscField) out.push_back(p->text + at);
    return out;
}

// References that show a page or chapter number become reference fields to
// the bookmark or reference mark, keeping the document's text for a target
// that is missing; references of other formats show their text.
TEST_F(OdfAppliedStyleTest, ReferencesBecomeFieldsAndIndexMarksBecomeEntries) {
    auto doc = Open(OdfContent("",
        "<text:p><text:reference-mark text:name=\"x\"/><text:bookmark text:name=\"b\"/>"
        "<text:reference-ref text:ref-name=\"x\">1</text:reference-ref>"
        "<text:bookmark-ref text:ref-name=\"b\" text:reference-format=\"chapter\">2</text:bookmark-ref>"
        "<text:bookmark-ref text:ref-name=\"gone\" text:reference-format=\"page\">7</text:bookmark-ref>"
        "<text:reference-ref text:ref-name=\"x\" text:reference-format=\"text\">said</text:reference-ref>"
        "<text:alphabetical-index-mark-start text:id=\"i1\"/>entry <text:span>text</text:span>"
        "<text:alphabetical-index-mark-end text:id=\"i1\"/>"
        "<text:alphabetical-index-mark text:string-value=\"point\"/></text:p>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    const auto fields = FieldsOf(paras[0]);
    // The reference in the "text" format is not among them: it left only its word "said" in the
    // text. The indexes used below depend on this order.
    ASSERT_EQ(fields.size(), 7u);  // two bookmarks, three references, two index entries
    struct Expected {
        const wchar_t* target;
        int show;
        const wchar_t* kept;
    };
    // A reference mark is given a bookmark name with "Ref_" in front, so "x" is looked for as
    // "Ref_x", while a real bookmark keeps its name. A reference without a format shows the page;
    // the chapter format shows text.
    const Expected references[] = {{L"Ref_x", kReferenceShowPage, L"1"},
                                   {L"b", kReferenceShowText, L"2"},
                                   {L"gone", kReferenceShowPage, L"7"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Fields 0 and 1 are the two bookmarks, so the references start at 2.
        const uint16_t* record = fields[2 + i];
        ASSERT_EQ(FieldType(record), kFieldReference);
        EXPECT_EQ(FieldByte(record, kReferenceKindByte), kReferenceBookmark);
        EXPECT_EQ(FieldByte(record, kReferenceShowByte), references[i].show);
        EXPECT_STREQ(FieldTextAt(record, kReferenceNameUnit), references[i].target);
        EXPECT_STREQ(FieldTextAt(record, kReferenceResultUnit), references[i].kept);
        // The flag tells the field to keep the document's text when its target cannot be found.
        EXPECT_EQ(FieldByte(record, kReferenceStateByte) & kReferenceKeepsResult, kReferenceKeepsResult);
    }
    // Index entries of the marked range and of the point mark.
    wchar_t entry[64];
    ASSERT_EQ(FieldType(fields[5]), kFieldNamedItem);
    // The entry text of the range is put together from the text between the marks, across the span
    // inside it. The point mark takes its text from its attribute, and that text does not appear
    // in the paragraph.
    CopyEscapeText(fields[5], entry, 64);
    EXPECT_STREQ(entry, L"entry text");
    CopyEscapeText(fields[6], entry, 64);
    EXPECT_STREQ(entry, L"point");
    EXPECT_EQ(HtmlTexts(&doc->body)[0], L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDsaidentry text\uFFFD\uFFFD");
    // The whole document is laid out, the missing target included: the
    // page reference shows the page, the missing one the kept text.
    ScopedExactMeasurer measurer;
    EXPECT_EQ(LayOutAllPages(doc.get()), 1);
    // The records are reached through the pointers gathered before the layout, so the layout must
    // not move the paragraph's text. The cast is needed because FieldsOf hands them out as const.
    EXPECT_STREQ(UpdateReferenceField(doc.get(), &doc->body, const_cast<uint16_t*>(fields[2]), false, false), L"1");
    EXPECT_STREQ(UpdateReferenceField(doc.get(), &doc->body, const_cast<uint16_t*>(fields[4]), false, false), L"7");
}

// The template gives the tab stop to the style "C1", while the heading uses "C1x", which only
// inherits from it. The stop must therefore come down the chain of parents, as neither style
// defines any tabs itself.
TEST_F(OdfAppliedStyleTest, TheContentsEntryTemplateGivesItsStyleChainTabStops) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"C1\" style:family=\"paragraph\"/>"
        "<style:style style:name=\"C1x\" style:family=\"paragraph\" style:parent-style-name=\"C1\"/>",
        "<text:table-of-content><text:table-of-content-source>"
        "<text:table-of-content-entry-template text:outline-level=\"1\" text:style-name=\"C1\">"
        "<text:index-entry-text/><text:index-entry-tab-stop style:type=\"right\" style:position=\"2in\""
        " style:leader-style=\"dotted\"/><text:index-entry-page-number/></text:table-of-content-entry-template>"
        "</text:table-of-content-source><text:index-body><text:p text:style-name=\"C1x\">Heading\t1</text:p>"
        "</text:index-body></text:table-of-content>"));
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 1u);
    const ParaFormat& format = HtmlParaFormatOf(doc.get(), paras[0]);
    ASSERT_GT(format.tabList, 0);
    const TabList& tabs = doc->tabLists.items[format.tabList];
    ASSERT_EQ(tabs.count, 1);
    // 2in is 2400 units; kind 1 is a right-aligned stop and leader 3 the dotted one.
    EXPECT_EQ(tabs.stops[0].position, 2400);
    EXPECT_EQ(tabs.stops[0].kind, 1);
    EXPECT_EQ(tabs.stops[0].leader, 3);
}

TEST_F(OdfAppliedStyleTest, TablesBecomeTableObjectsWithTheirCells) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"Tbl\" style:family=\"table\"><style:table-properties style:width=\"3in\" "
        "table:align=\"center\"/></style:style>"
        "<style:style style:name=\"Col\" style:family=\"table-column\"><style:table-column-properties "
        "style:column-width=\"1in\"/></style:style>"
        "<style:style style:name=\"Cell\" style:family=\"table-cell\"><style:table-cell-properties "
        "fo:border=\"0.002cm solid #000000\" fo:padding=\"0.1cm\"/></style:style>",
        "<text:p>before</text:p><table:table table:style-name=\"Tbl\">"
        "<table:table-column table:style-name=\"Col\" table:number-columns-repeated=\"3\"/>"
        "<table:table-header-rows><table:table-row><table:table-cell table:style-name=\"Cell\">"
        "<text:p>a</text:p></table:table-cell><table:table-cell><text:p>b</text:p></table:table-cell>"
        "<table:table-cell><text:p>c</text:p></table:table-cell></table:table-row></table:table-header-rows>"
        "<table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>wide</text:p>"
        "</table:table-cell><table:covered-table-cell/><table:table-cell><text:p>d</text:p><text:p>e</text:p>"
        "</table:table-cell></table:table-row></table:table><text:p>after</text:p>"));
    ASSERT_TRUE(doc);
    const auto tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    const Table* t = tables[0];
    ASSERT_EQ(t->rowCount, 2);
    ASSERT_EQ(t->rows[0].cellCount, 3);
    // The covered cell beside a cell that spans columns makes no cell of its own, so the second
    // row has two and not three.
    ASSERT_EQ(t->rows[1].cellCount, 2);
    // Bit 0x08 marks a header row, from the table:table-header-rows element around it.
    EXPECT_TRUE(t->rows[0].flags & 0x08);
    EXPECT_FALSE(t->rows[1].flags & 0x08);
    EXPECT_EQ(t->rows[0].cells[0].preferredWidth, 1200);
    // One column definition repeated three times gives three columns of 1in. The cell over two of
    // them is 2 * 1200 = 2400 wide.
    EXPECT_EQ(t->rows[1].cells[0].preferredWidth, 2400);
    EXPECT_EQ(t->rows[0].cells[0].margins[0], 47);
    EXPECT_EQ(HtmlJoined(t->rows[0].cells[0].story), L"a");
    EXPECT_EQ(HtmlJoined(t->rows[1].cells[0].story), L"wide");
    EXPECT_EQ(HtmlJoined(t->rows[1].cells[1].story), L"d|e");
    const ObjectFormat& f = doc->objectFormats.items[t->rows[0].cells[0].format];
    EXPECT_EQ(f.borders.top.type, 1);
    const auto paras = HtmlParagraphs(&doc->body);
    // The whole table takes one paragraph of the body, an object paragraph between the two texts.
    // The table's centring is stored as that paragraph's alignment, 2.
    ASSERT_EQ(paras.size(), 3u);
    EXPECT_EQ(HtmlTexts(&doc->body)[0], L"before");
    EXPECT_TRUE(paras[1]->flags & kParaObject);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[1]).flags & 3, 2);
    EXPECT_EQ(HtmlTexts(&doc->body)[2], L"after");
}

// A table aligned to the margins whose columns were measured for a wider
// page fills the width between this page's margins, its columns in their
// shares, a spanned cell as wide as its columns.
TEST_F(OdfAppliedStyleTest, ATableAlignedToTheMarginsFillsTheTextWidth) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"Tbl\" style:family=\"table\"><style:table-properties style:width=\"8in\" "
        "table:align=\"margins\"/></style:style>"
        "<style:style style:name=\"A\" style:family=\"table-column\"><style:table-column-properties "
        "style:column-width=\"2in\"/></style:style>"
        "<style:style style:name=\"B\" style:family=\"table-column\"><style:table-column-properties "
        "style:column-width=\"3in\"/></style:style>",
        "<table:table table:style-name=\"Tbl\"><table:table-column table:style-name=\"A\"/>"
        "<table:table-column table:style-name=\"B\" table:number-columns-repeated=\"2\"/>"
        "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell>"
        "<table:table-cell><text:p>b</text:p></table:table-cell><table:table-cell><text:p>c</text:p>"
        "</table:table-cell></table:table-row><table:table-row><table:table-cell table:number-columns-spanned=\"2\">"
        "<text:p>wide</text:p></table:table-cell><table:covered-table-cell/><table:table-cell><text:p>d</text:p>"
        "</table:table-cell></table:table-row></table:table>"));
    ASSERT_TRUE(doc);
    // Positions and widths of the cells exist only after the layout.
    LayOutAllPages(doc.get());
    const auto tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    const Table* t = tables[0];
    ASSERT_EQ(t->rowCount, 2);
    ASSERT_EQ(t->rows[0].cellCount, 3);
    ASSERT_EQ(t->rows[1].cellCount, 2);
    const Section& s = doc->sections.items[0];
    // The width the table has to fill. The 8in of its style only served to set the columns'
    // proportions.
    const int text = s.pageWidth - s.marginLeft - s.marginRight;
    for (int r = 0; r < 2; ++r) {
        const TableRow& row = t->rows[r];
        const TableCell& last = row.cells[row.cellCount - 1];
        // Measured from the left edge of the first cell to the right edge of the last, so gaps
        // between cells would show too. 24 units, 0.02in, are left for rounding.
        EXPECT_NEAR(last.x + last.width - row.cells[0].x, text, 24) << "row " << r;
    }
    // 2 : 3 : 3, and the spanned cell takes the first two shares.
    EXPECT_NEAR(t->rows[0].cells[0].width * 8, text * 2, 100);
    EXPECT_NEAR(t->rows[1].cells[0].width * 8, text * 5, 100);
}

TEST_F(OdfAppliedStyleTest, RowSpansContinueInTheRowsBelow) {
    auto doc = Open(OdfContent("",
        "<table:table><table:table-row><table:table-cell table:number-rows-spanned=\"2\"><text:p>tall</text:p>"
        "</table:table-cell><table:table-cell><text:p>b</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:covered-table-cell/><table:table-cell><text:p>c</text:p></table:table-cell>"
        "</table:table-row></table:table>"));
    ASSERT_TRUE(doc);
    const auto tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    const Table* t = tables[0];
    ASSERT_EQ(t->rowCount, 2);
    // Unlike under a column span, the covered cell below a row span stays as a cell, marked as
    // merged, so the row still has two cells and "c" keeps its index 1. The cell above carries the
    // origin flag.
    ASSERT_EQ(t->rows[1].cellCount, 2);
    EXPECT_TRUE(t->rows[0].cells[0].flags & kCellMergeOrigin);
    EXPECT_EQ(t->rows[0].cells[0].link, 0);
    EXPECT_TRUE(t->rows[1].cells[0].flags & kCellMerged);
    EXPECT_EQ(HtmlJoined(t->rows[1].cells[1].story), L"c");
}

}  // namespace

// Breaks before paragraphs flag the body's paragraphs, where pagination
// looks for them: a page break, a column break, none in a table cell.
TEST_F(OdfAppliedStyleTest, BreaksBeforeParagraphsFlagTheBodysParagraphs) {
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Text_20_body\" style:family=\"paragraph\">"
        "<style:paragraph-properties fo:margin-top=\"0in\"/></style:style>");
    auto doc = Open(OdfContent("<style:style style:name=\"P2\" style:family=\"paragraph\" "
                               "style:parent-style-name=\"Text_20_body\"><style:paragraph-properties "
                               "fo:break-before=\"page\"/></style:style>"
                               "<style:style style:name=\"P3\" style:family=\"paragraph\">"
                               "<style:paragraph-properties fo:break-before=\"column\"/></style:style>",
                               "<text:p text:style-name=\"P2\">first</text:p>"
                               "<text:p text:style-name=\"Text_20_body\">a</text:p>"
                               "<text:p text:style-name=\"P2\"><draw:frame text:anchor-type=\"as-char\" "
                               "svg:width=\"2in\" svg:height=\"0.2in\"><draw:image xlink:href=\"none.png\"/>"
                               "</draw:frame></text:p><text:p text:style-name=\"P3\">c</text:p>"
                               "<table:table><table:table-column/><table:table-row><table:table-cell>"
                               "<text:p text:style-name=\"P2\">in a cell</text:p></table:table-cell>"
                               "</table:table-row></table:table><text:p>d</text:p>"),
                    styles);
    ASSERT_TRUE(doc);
    const auto paras = HtmlParagraphs(&doc->body);
    // The six are "first", "a", the picture, "c", the table and "d". The paragraph inside the cell
    // belongs to the cell's story and is not counted.
    ASSERT_EQ(paras.size(), 6u);
    // Both bits are tested together, so a page break must not set the column bit or the other way
    // round.
    const uint16_t breaks = kParaBreakPage | kParaBreakKind1;
    EXPECT_EQ(paras[0]->flags & breaks, kParaBreakPage) << "no page before it: nothing to break";
    EXPECT_EQ(paras[1]->flags & breaks, 0);
    // The paragraph holds only a picture and no text, and its break must be flagged all the same.
    EXPECT_EQ(paras[2]->flags & breaks, kParaBreakPage);
    EXPECT_EQ(paras[3]->flags & breaks, kParaBreakKind1);
    // The cell's paragraph asks for a page break, but this must not pass to the body paragraph
    // that holds the table.
    EXPECT_EQ(paras[4]->flags & breaks, 0) << "the table";
    EXPECT_EQ(paras[5]->flags & breaks, 0);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), paras[2]).flags & 0x40, 0x40) << "the format keeps its flag";
}
