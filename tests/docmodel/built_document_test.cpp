// A document built through the model's own functions: paragraphs with
// format instructions, several fonts, character and paragraph formats with
// borders, all interned, looked up again and read back as plain text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docstruct/revisions.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"

namespace {
struct DocDeleter {
    void operator()(Document* d) const {
        FlushFontCache(d);
        FreeDocument(d);
    }
};
}  // namespace

TEST(BuiltDocument, ParagraphsFormatsFontsAndBordersRoundTrip) {
    std::unique_ptr<Document, DocDeleter> doc(NewDocument(nullptr, 0));
    ASSERT_TRUE(doc);
    Document* d = doc.get();

    const int arial = FindOrAddFont(d, L"Arial");
    const int courier = FindOrAddFont(d, L"Courier New");
    ASSERT_EQ(arial, 2);
    ASSERT_EQ(courier, 3);

    // Heading: Arial 16 pt bold; code: Courier New 10 pt.
    CharFormat heading = d->charFormats.items[0];
    heading.westernFont = int16_t(arial);
    heading.westernSize = int16_t(PointsToUnits(16));
    heading.attrFlags = 7;
    const int headingFormat = FindOrAddCharFormat(d, &heading, 0);
    CharFormat code = d->charFormats.items[0];
    code.westernFont = int16_t(courier);
    const int codeFormat = FindOrAddCharFormat(d, &code, 0);
    ASSERT_EQ(headingFormat, 1);
    ASSERT_EQ(codeFormat, 2);

    // A boxed, shaded paragraph border and a bottom rule.
    BorderFormat box = d->borderFormats.items[0];
    box.borders.top = box.borders.bottom = box.borders.left = box.borders.right = BorderLine{1, 0, 17, 0, 0, 1};
    box.shading = Shading{0, 1, 20, 0, 5, 7};
    const int boxIndex = FindOrAddBorderFormat(d, &box);
    BorderFormat rule = d->borderFormats.items[0];
    rule.borders.bottom = BorderLine{2, 0, 10, 5, 20, 0};
    const int ruleIndex = FindOrAddBorderFormat(d, &rule);
    ASSERT_EQ(boxIndex, 1);
    ASSERT_EQ(ruleIndex, 2);

    ParaFormat headingPara = d->paraFormats.items[0];
    headingPara.markFormat = int16_t(headingFormat);
    headingPara.borderFormat = int16_t(ruleIndex);
    headingPara.spaceAfter = 120;
    const int headingParaIndex = FindOrAddParaFormat(d, &headingPara, 0);
    ParaFormat codePara = d->paraFormats.items[0];
    codePara.markFormat = int16_t(codeFormat);
    codePara.borderFormat = int16_t(boxIndex);
    codePara.leftIndent = 720;
    const int codeParaIndex = FindOrAddParaFormat(d, &codePara, 0);
    ASSERT_EQ(headingParaIndex, 1);
    ASSERT_EQ(codeParaIndex, 2);

    // Text: a heading, a body paragraph with bold and italic words and a
    // field, a code paragraph with an inline frame.
    const uint32_t frame = RegisterObjectHandle(d, NewInlineObject(d, 1, sizeof(InlineObject), 0));
    Paragraph* p1 = AppendTestParagraph(d, &d->body, Units(L"Quarterly report"), headingParaIndex);
    Paragraph* p2 = AppendTestParagraph(
        d, &d->body,
        Concat({Units(L"Sales were "), FormatEscape(8, 7), Units(L"up"), FormatEscape(8, 0x8000), Units(L" and "),
                FormatEscape(12, 1), Units(L"steady"), FormatEscape(12, 0x8000), Units(L" on "),
                FieldEscape(0, Concat({{1}, Units(L"Monday"), {0}}))}));
    Paragraph* p3 = AppendTestParagraph(d, &d->body, Concat({Units(L"x = 1;"), ObjectEscape(frame)}), codeParaIndex);
    ASSERT_TRUE(p1 && p2 && p3);
    // The empty first paragraph of the new story stays first.
    EXPECT_EQ(IndexOfParagraph(&d->body, p1), 1);
    EXPECT_EQ(IndexOfParagraph(&d->body, p3), 3);
    EXPECT_EQ(CountParagraphs(d->body.first), 5);

    // Formats found again by value, and as the text has them.
    CharFormat again = heading;
    EXPECT_EQ(FindOrAddCharFormat(d, &again, -1), headingFormat);
    EXPECT_EQ(FindCharFormat(d, &code), codeFormat);
    ParaFormat paraAgain = codePara;
    EXPECT_EQ(FindOrAddParaFormat(d, &paraAgain, -1), codeParaIndex);
    BorderFormat boxAgain = box;
    boxAgain.borders.top.gap = 40;  // not part of a single line's identity
    EXPECT_EQ(FindOrAddBorderFormat(d, &boxAgain), boxIndex);

    EXPECT_EQ(GetCharFormatAt(d, p1, 3, nullptr), headingFormat);
    EXPECT_EQ(GetCharFormatAt(d, p3, 2, nullptr), codeFormat);
    CharFormat atUp, atSteady, atEnd;
    GetCharFormatAt(d, p2, UnitsFromCharIndex(p2, 12), &atUp);
    GetCharFormatAt(d, p2, UnitsFromCharIndex(p2, 20), &atSteady);
    GetCharFormatAt(d, p2, p2->length, &atEnd);
    EXPECT_EQ(atUp.attrFlags & 0xF, 7);
    EXPECT_EQ(atSteady.attrFlags & 0xF, 4);
    EXPECT_TRUE(atSteady.attrFlags & kCharItalic);
    EXPECT_TRUE(CharFormatsEqual(&atEnd, &d->charFormats.items[0]));
    const BorderFormat& stored = d->borderFormats.items[d->paraFormats.items[p3->paraFormat].borderFormat];
    EXPECT_EQ(stored.shading.percent, 20);
    EXPECT_EQ(stored.borders.left.type, 1);

    // Plain text of every paragraph.
    std::wstring all;
    for (Paragraph* p = d->body.first; p && p->next; p = p->next) {
        wchar_t buffer[128];
        ExtractPlainText(p, buffer, 128);
        all += buffer;
        all += L'\n';
    }
    EXPECT_EQ(all, L"\nQuarterly report\nSales were up and steady on Monday\nx = 1;\n");
    EXPECT_EQ(CharIndexFromUnits(p2, p2->length), 29);

    // Measuring the heading and the code paragraph through their formats.
    DeviceContext* dc = d->measuringDevice;
    ASSERT_EQ(SelectCharFormatFont(d, headingFormat, L'Q', dc), 1);
    const SelectedLineMetrics heightHeading = GetSelectedLineMetrics();
    ASSERT_EQ(SelectCharFormatFont(d, codeFormat, L'x', dc), 1);
    EXPECT_GT(heightHeading.ascent, GetSelectedLineMetrics().ascent);
}
