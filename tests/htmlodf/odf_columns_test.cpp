// Columns of OpenDocument pages and sections, the breaks tables make, and
// the heights of table rows.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/page_formats.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "docmodel/border_format.h"
#include "docmodel/para_format.h"
#include "graphics/colours.h"
#include "tests/htmlodf/odf_test_support.h"

namespace {

// Builds small OpenDocument texts from XML strings, opens them through the inherited fixture and
// checks the document model that results, with no layout run. Each test puts its styles in the
// first string given to OdfContent and the body that names them in the second, then walks the
// body's paragraph list to the page format, table row or shading it expects. The class adds
// nothing to its base, so the tests share no state beyond what that fixture holds. Lengths in the
// model are in 1/1200 inch, which is where the expected numbers come from.
class OdfColumnsTest : public OdfImportTest {};

// The column count of each body paragraph's page format, the format
// carried on from the paragraph that starts it, as the layout takes it.
std::vector<int> Columns(const Document* doc) {
    std::vector<int> out;
    int format = 0;
    // The walk stops at the paragraph that has no successor, so the body's last paragraph is never
    // reported. The expected lists therefore hold just the paragraphs written in the XML.
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        // A paragraph's own pageFormat counts only when it is the first or carries the flag. For
        // the others the index last taken stays in force.
        if (p == doc->body.first || (p->flags & kParaOwnPageFormat)) format = p->pageFormat;
        // An index past the end of the table gives -1, which no expected list contains, so a bad
        // index shows up as a failed comparison instead of a read out of bounds.
        out.push_back(format < doc->pageFormats.count ? doc->pageFormats.items[format].columnCount : -1);
    }
    return out;
}

TEST_F(OdfColumnsTest, PageLayoutColumns) {
    const std::string styles = OdfStyles(
        "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>",
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"8.5in\" "
        "fo:page-height=\"11in\" fo:margin-left=\"1in\" fo:margin-right=\"1in\">"
        "<style:columns fo:column-count=\"2\" fo:column-gap=\"0.5in\"/></style:page-layout-properties></style:page-layout>",
        "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>");
    // The second paragraph names no style, yet must still report two columns, because it carries
    // on the format of the first.
    auto doc = Open(OdfContent("", "<text:p text:style-name=\"Standard\">one</text:p><text:p>two</text:p>"), styles);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Columns(doc.get()), (std::vector<int>{2, 2}));
    const PageFormat& f = doc->pageFormats.items[doc->body.first->pageFormat];  // the first paragraph's
    // 0.5 inch x 1200 = 600.
    EXPECT_EQ(f.columnSpacing, 600);
}

TEST_F(OdfColumnsTest, SectionColumns) {
    auto doc = Open(OdfContent("<style:style style:name=\"Sect1\" style:family=\"section\"><style:section-properties>"
                               "<style:columns fo:column-count=\"3\" fo:column-gap=\"0.25in\"/></style:section-properties>"
                               "</style:style>",
                               "<text:p>before</text:p><text:section text:style-name=\"Sect1\" text:name=\"S\">"
                               "<text:p>in one</text:p><text:p>in two</text:p></text:section><text:p>after</text:p>"));
    ASSERT_TRUE(doc);
    // The final 1 needs the paragraph after the section to start a page format again; without
    // that, the section's 3 would be carried on to it.
    EXPECT_EQ(Columns(doc.get()), (std::vector<int>{1, 3, 3, 1}));
}

// A section that gives its column count alone shares the width evenly
// (its columns had no width and each line a letter); one that gives its
// columns one by one keeps their widths, the room at their sides the gap.
TEST_F(OdfColumnsTest, SectionColumnWidths) {
    // The first argument lands among the attributes of section-properties, the second between the
    // columns tags. Count 2 and gap 0.3 inch stay the same in both documents, so only the balance
    // attribute and the list of single columns differ.
    const auto section = [](const std::string& properties, const std::string& columns) {
        return "<style:style style:name=\"S1\" style:family=\"section\"><style:section-properties " + properties +
               "><style:columns fo:column-count=\"2\" fo:column-gap=\"0.3in\">" + columns +
               "</style:columns></style:section-properties></style:style>";
    };
    const std::string body = "<text:p>before</text:p><text:section text:style-name=\"S1\" text:name=\"S\">"
                             "<text:p>in</text:p></text:section><text:p>after</text:p>";
    auto even = Open(OdfContent(section("text:dont-balance-text-columns=\"false\"", ""), body));
    ASSERT_TRUE(even);
    // The second body paragraph is the section's first. Its pageFormat is read directly, without
    // carrying, which is right only for a paragraph that starts a format.
    const Paragraph* in = even->body.first->next;
    const PageFormat& e = even->pageFormats.items[in->pageFormat];
    EXPECT_EQ(e.columnCount, 2);
    EXPECT_TRUE(e.flags & kPageColumnsEven);
    // 0.3 inch x 1200 = 360.
    EXPECT_EQ(e.columnSpacing, 360);

    auto uneven = Open(OdfContent(
        section("text:dont-balance-text-columns=\"true\"",
                "<style:column style:rel-width=\"3000*\" fo:start-indent=\"0in\" fo:end-indent=\"0.15in\"/>"
                "<style:column style:rel-width=\"6000*\" fo:start-indent=\"0.15in\" fo:end-indent=\"0in\"/>"),
        body));
    ASSERT_TRUE(uneven);
    const PageFormat& u = uneven->pageFormats.items[uneven->body.first->next->pageFormat];
    EXPECT_FALSE(u.flags & kPageColumnsEven);
    // The end indent of the first column and the start indent of the second add up: 0.15 + 0.15 =
    // 0.3 inch, or 360 units.
    EXPECT_EQ(u.columnGaps[0], 360);
    // Relative widths 3000 and 6000 stand 1 to 2. The comparison is exact, so a rounding
    // difference of one unit between the columns would fail it.
    EXPECT_EQ(u.columnWidths[1], 2 * u.columnWidths[0]);
}

}  // namespace

namespace {

// A table's own page breaks: before the table, and after it before the
// paragraph that follows.
TEST_F(OdfColumnsTest, PageBreaksOfTables) {
    // The opening table tag is left out, as each use below puts its own in front with a different
    // style name.
    const std::string table = "<table:table-column/><table:table-row><table:table-cell><text:p>cell</text:p>"
                              "</table:table-cell></table:table-row></table:table>";
    auto doc = Open(OdfContent("<style:style style:name=\"T1\" style:family=\"table\"><style:table-properties "
                               "fo:break-before=\"page\"/></style:style><style:style style:name=\"T2\" "
                               "style:family=\"table\"><style:table-properties fo:break-after=\"page\"/></style:style>",
                               "<text:p>first</text:p><table:table table:style-name=\"T1\">" + table +
                                   "<text:p>between</text:p><table:table table:style-name=\"T2\">" + table +
                                   "<text:p>last</text:p>"));
    ASSERT_TRUE(doc);
    std::vector<bool> breaks;
    // A table adds one entry here, its single cell's paragraph. A break before the table is thus
    // seen on that paragraph, and a break after it on the body paragraph that follows.
    for (const Paragraph* p = doc->body.first; p && p->next; p = p->next) breaks.push_back((p->flags & 0x0004) != 0);
    // first, table one, between, table two, last
    EXPECT_EQ(breaks, (std::vector<bool>{false, true, false, false, true}));
}

}  // namespace

namespace {

// Row heights: style:row-height is the height the row keeps, style:min-row-height
// one it grows from; a row without either grows with its text.
TEST_F(OdfColumnsTest, RowHeights) {
    auto doc = Open(OdfContent("<style:style style:name=\"R1\" style:family=\"table-row\"><style:table-row-properties "
                               "style:row-height=\"1in\"/></style:style><style:style style:name=\"R2\" "
                               "style:family=\"table-row\"><style:table-row-properties style:min-row-height=\"0.5in\"/>"
                               "</style:style>",
                               "<table:table><table:table-column/>"
                               "<table:table-row table:style-name=\"R1\"><table:table-cell><text:p>a</text:p></table:table-cell></table:table-row>"
                               "<table:table-row table:style-name=\"R2\"><table:table-cell><text:p>b</text:p></table:table-cell></table:table-row>"
                               "<table:table-row><table:table-cell><text:p>c</text:p></table:table-cell></table:table-row>"
                               "</table:table>"));
    ASSERT_TRUE(doc);
    const Table* table = nullptr;
    // Ends at the first paragraph that belongs to a table; if there is none, the pointer stays
    // null and the assertion below stops the test.
    for (const Paragraph* p = doc->body.first; p && p->next && !table; p = p->next) table = GetParagraphTable(doc.get(), p);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount, 3);
    // The height rule shares the flags word with other bits, so it is masked out before comparing.
    EXPECT_EQ(table->rows[0].flags & kRowHeightRuleMask, kRowHeightExactly);
    EXPECT_EQ(table->rows[0].specifiedHeight, 1200);
    EXPECT_EQ(table->rows[1].flags & kRowHeightRuleMask, kRowHeightAtLeast);
    EXPECT_EQ(table->rows[1].specifiedHeight, 600);
    EXPECT_EQ(table->rows[2].flags & kRowHeightRuleMask, kRowHeightAuto);
}

}  // namespace

namespace {

// A table's background shows in its cells that have none of their own, a
// section's behind its paragraphs.
TEST_F(OdfColumnsTest, TableAndSectionBackgrounds) {
    auto doc = Open(OdfContent(
        "<style:style style:name=\"T1\" style:family=\"table\"><style:table-properties fo:background-color=\"#ffff00\"/>"
        "</style:style><style:style style:name=\"C1\" style:family=\"table-cell\"><style:table-cell-properties "
        "fo:background-color=\"#ff0000\"/></style:style><style:style style:name=\"S1\" style:family=\"section\">"
        "<style:section-properties fo:background-color=\"#00ffff\"/></style:style>",
        "<table:table table:style-name=\"T1\"><table:table-column table:number-columns-repeated=\"2\"/><table:table-row>"
        "<table:table-cell><text:p>plain</text:p></table:table-cell><table:table-cell table:style-name=\"C1\">"
        "<text:p>own</text:p></table:table-cell></table:table-row></table:table>"
        "<text:section text:style-name=\"S1\" text:name=\"S\"><text:p>inside</text:p></text:section>"
        "<text:p>outside</text:p>"));
    ASSERT_TRUE(doc);
    const auto tables = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(tables.size(), 1u);
    // COLORREF(-1) stands for no shading. RGB leaves the top byte zero, so no real colour can
    // equal it. The index is used unchecked and must be a valid one.
    const auto colour = [&](int format) {
        const Shading& s = doc->objectFormats.items[format].shading;
        return s.pattern == 1 ? GetColourRGB(uint16_t(s.colour1)) : COLORREF(-1);
    };
    EXPECT_EQ(colour(tables[0]->rows[0].cells[0].format), RGB(255, 255, 0));
    // The cell's own red wins over the table's yellow.
    EXPECT_EQ(colour(tables[0]->rows[0].cells[1].format), RGB(255, 0, 0));
    // A paragraph's shading is reached through its border format, so an index outside that table
    // counts as no shading, just as a pattern other than 1 does.
    const auto paragraphShading = [&](const Paragraph* p) {
        const int b = HtmlParaFormatOf(doc.get(), p).borderFormat;
        if (b < 0 || b >= doc->borderFormats.count || doc->borderFormats.items[b].shading.pattern != 1) return COLORREF(-1);
        return GetColourRGB(uint16_t(doc->borderFormats.items[b].shading.colour1));
    };
    const auto paras = HtmlParagraphs(&doc->body);
    ASSERT_EQ(paras.size(), 3u);  // the table's, inside, outside
    EXPECT_EQ(paragraphShading(paras[1]), RGB(0, 255, 255));
    // The section's colour must end with the section.
    EXPECT_EQ(paragraphShading(paras[2]), COLORREF(-1));
}

}  // namespace
