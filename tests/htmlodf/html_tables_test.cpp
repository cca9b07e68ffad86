#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "tests/htmlodf/html_test_support.h"
#include "tests/support/paged_documents.h"
#include "layout/pagination.h"
#include "layout/relayout.h"

namespace {

class HtmlTable : public HtmlReaderTest {
protected:
    // The only table of the page.
    Table* OnlyTable(HtmlDocPtr& doc, const std::string& html) {
        doc = Page("<body>" + html + "</body>");
        const auto tables = HtmlTables(doc.get(), &doc->body);
        EXPECT_EQ(tables.size(), 1u) << html;
        return tables.empty() ? nullptr : tables[0];
    }
    std::wstring CellText(Document* doc, const TableCell& cell) {
        (void)doc;
        return cell.story ? HtmlJoined(cell.story) : L"<none>";
    }
    const ObjectFormat& FormatOf(Document* doc, const TableCell& cell) { return doc->objectFormats.items[cell.format]; }
};

}  // namespace

TEST_F(HtmlTable, CellsWithoutBackgroundAreNotShaded) {
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc, "<table border=1><tr><td>a</td><td bgcolor=yellow>b</td></tr></table>");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows[0].cellCount, 2);
    EXPECT_EQ(FormatOf(doc.get(), t->rows[0].cells[0]).shading.pattern, 0);
    EXPECT_EQ(FormatOf(doc.get(), t->rows[0].cells[1]).shading.pattern, 1);
    EXPECT_EQ(FormatOf(doc.get(), t->rows[0].cells[1]).shading.colour1, 6);
    EXPECT_EQ(FormatOf(doc.get(), t->rows[0].cells[0]).borders.top.type, 1);
    EXPECT_EQ(FormatOf(doc.get(), t->rows[0].cells[0]).borders.top.width, 20);
    EXPECT_EQ(CellText(doc.get(), t->rows[0].cells[0]), L"a");
    EXPECT_EQ(CellText(doc.get(), t->rows[0].cells[1]), L"b");
}

// cellspacing puts room between the cells' texts side by side: half of it
// on each side of every cell, beside the cell's own padding; a nested
// table has its own.
TEST_F(HtmlTable, CellSpacingStandsBesideEachCellsPadding) {
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc, "<table cellspacing=10 cellpadding=2><tr><td>a</td><td>b</td></tr></table>");
    ASSERT_TRUE(t);
    for (int c = 0; c < 2; ++c) {
        const int16_t* m = t->rows[0].cells[c].margins;
        EXPECT_EQ(m[0], 40 + 100);
        EXPECT_EQ(m[1], 40);
        EXPECT_EQ(m[2], 40 + 100);
        EXPECT_EQ(m[3], 40);
    }
    Table* plain = OnlyTable(doc, "<table cellpadding=2><tr><td>a</td></tr></table>");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rows[0].cells[0].margins[0], 40);
}

// A column in pixels beside a free one: the free one takes what the text
// area leaves, so the table stays on the page, also inside a table that
// holds it; pixel columns wider than the page are narrowed to it.
TEST_F(HtmlTable, PixelColumnsAndFreeColumnsShareTheTextArea) {
    const char* menu = "<table width=100%><tr><td width=200>menu</td><td>content</td></tr></table>";
    for (const std::string& html : {std::string(menu), "<table width=100%><tr><td>" + std::string(menu) + "</td></tr></table>"}) {
        HtmlDocPtr doc = Page("<body>" + html + "</body>");
        auto all = HtmlTables(doc.get(), &doc->body);
        ASSERT_EQ(all.size(), 1u) << html;
        if (all[0]->rows[0].cellCount == 1) all = HtmlTables(doc.get(), all[0]->rows[0].cells[0].story);
        ASSERT_EQ(all.size(), 1u) << html;
        Table* t = all[0];
        ASSERT_EQ(t->rows[0].cellCount, 2) << html;
        const Section& s = doc->sections.items[0];
        const int area = s.pageWidth - s.marginLeft - s.marginRight - s.gutter;
        const TableCell& fixed = t->rows[0].cells[0];
        const TableCell& free = t->rows[0].cells[1];
        EXPECT_EQ(fixed.preferredWidth, 2500) << html;  // 200 pixels at 96 to the inch
        EXPECT_LE(fixed.preferredWidth + int64_t(free.preferredWidth) * area / 1000, area) << html;
        EXPECT_GT(free.preferredWidth, 300) << html;
    }
    HtmlDocPtr doc;
    Table* wide = OnlyTable(doc, "<table><tr><td width=500>a</td><td width=500>b</td><td>c</td></tr></table>");
    ASSERT_TRUE(wide);
    const Section& s = doc->sections.items[0];
    const int area = s.pageWidth - s.marginLeft - s.marginRight - s.gutter;
    EXPECT_LE(wide->rows[0].cells[0].preferredWidth + wide->rows[0].cells[1].preferredWidth, area);
}

TEST_F(HtmlTable, CellsOnAColouredPageKeepTheirOwnBackground) {
    for (const char* body : {"<body bgcolor=\"#ffffff\">", "<body bgcolor=yellow>"}) {
        HtmlDocPtr doc = Page(std::string(body) + "<table border=1 cellpadding=4 width=80%><tr><td>a</td></tr></table>");
        const auto tables = HtmlTables(doc.get(), &doc->body);
        ASSERT_EQ(tables.size(), 1u);
        const ObjectFormat& f = doc->objectFormats.items[tables[0]->rows[0].cells[0].format];
        const bool white = std::string(body).find("ffffff") != std::string::npos;
        // White cells on a yellow page are shaded white; on a white page not at all.
        EXPECT_EQ(f.shading.pattern, white ? 0 : 1) << body;
        if (!white) {
            EXPECT_EQ(f.shading.colour1, 7);
        }
    }
}

TEST_F(HtmlTable, CellAlignmentReachesItsFirstParagraph) {
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc, "<table>\n <tr>\n  <td align=center>mid</td> <td>left<p align=right>right</td></tr></table>");
    ASSERT_TRUE(t);
    const auto mid = HtmlParagraphs(t->rows[0].cells[0].story);
    const auto other = HtmlParagraphs(t->rows[0].cells[1].story);
    ASSERT_EQ(mid.size(), 1u);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), mid[0]).flags & 3, 2);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), other[0]).flags & 3, 0);
    EXPECT_EQ(HtmlParaFormatOf(doc.get(), other[1]).flags & 3, 1);
}

// A table's align places the table (its own paragraph) and leaves its cells'
// text alone; alignment around the table (center) places it too.
TEST_F(HtmlTable, AlignPlacesTheTableNotItsText) {
    struct Case {
        const char* html;
        int tableAlignment, cellAlignment;
    } cases[] = {
        {"<table align=center><tr><td>a</td></tr></table>", 2, 0},
        {"<table align=right><tr><td>a</td></tr></table>", 1, 0},
        {"<table align=justify><tr><td>a</td></tr></table>", 0, 0},
        {"<center><table><tr><td>a</td></tr></table></center>", 2, 2},
        {"<center><table align=left><tr><td>a</td></tr></table></center>", 0, 2},
        // The table's own auto side margins centre it; one of them alone
        // does not place it.
        {"<table style='margin: 1em auto; width: 50%'><tr><td>a</td></tr></table>", 2, 0},
        {"<style>table.c { margin-left: auto; margin-right: auto }</style><table class=c><tr><td>a</td></tr></table>", 2, 0},
        {"<table style='margin-left: auto'><tr><td>a</td></tr></table>", 0, 0},
    };
    for (const Case& c : cases) {
        HtmlDocPtr doc;
        Table* t = OnlyTable(doc, c.html);
        ASSERT_TRUE(t) << c.html;
        const Paragraph* anchor = nullptr;
        for (const Paragraph* p : HtmlParagraphs(&doc->body))
            if (p->flags & kParaObject) anchor = p;
        ASSERT_TRUE(anchor) << c.html;
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), anchor).flags & 3, c.tableAlignment) << c.html;
        const auto cell = HtmlParagraphs(t->rows[0].cells[0].story);
        ASSERT_EQ(cell.size(), 1u) << c.html;
        EXPECT_EQ(HtmlParaFormatOf(doc.get(), cell[0]).flags & 3, c.cellAlignment) << c.html;
    }
}

// Tables nest 19 deep; the rows and cells of a deeper table join the 19th,
// and its text is kept there.
TEST_F(HtmlTable, TablesNestNineteenLevelsDeep) {
    std::string html;
    for (int i = 0; i < 25; ++i) html += "<table><tr><td>level" + std::to_string(i + 1);
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc, html);
    int depth = 0;
    std::wstring innermost;
    while (t) {
        ++depth;
        const TableRow& last = t->rows[t->rowCount - 1];
        Story* story = last.cells[0].story;
        ASSERT_TRUE(story);
        const auto nested = HtmlTables(doc.get(), story);
        if (nested.empty()) {
            innermost = HtmlJoined(story);
            EXPECT_EQ(t->rowCount, 25 - 18);  // its own row and those of the 6 deeper tables
        }
        t = nested.empty() ? nullptr : nested[0];
    }
    EXPECT_EQ(depth, 19);
    EXPECT_EQ(innermost, L"level25");
}

// A row holds 200 cells; the text of those past it joins the last one, a
// paragraph a cell, and nothing of it lands in the text around the table
// (it stood there run together, "c200c201c202", above the table).
TEST_F(HtmlTable, CellsPastTheRowsLimitJoinItsLastCell) {
    std::string html = "<p>before</p><table><tr>";
    for (int i = 0; i < kMaxRowCells + 3; ++i) html += "<td>c" + std::to_string(i) + "</td>";
    html += "</tr><tr><td>next</td></tr></table><p>after</p>";
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc, html);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rowCount, 2);
    ASSERT_EQ(t->rows[0].cellCount, kMaxRowCells);
    EXPECT_EQ(CellText(doc.get(), t->rows[0].cells[kMaxRowCells - 2]), L"c198");
    EXPECT_EQ(CellText(doc.get(), t->rows[0].cells[kMaxRowCells - 1]), L"c199|c200|c201|c202");
    EXPECT_EQ(CellText(doc.get(), t->rows[1].cells[0]), L"next");
    const std::wstring body = HtmlJoined(&doc->body);
    EXPECT_EQ(body.find(L"c20"), std::wstring::npos) << body;
    EXPECT_NE(body.find(L"after"), std::wstring::npos) << body;
}

namespace {

// col and colgroup give the columns of cells without a width their
// widths: by the grid (a row span from above leaves its column), a col's
// span, a group's width for its cols without one, and the group alone
// for its span.
TEST_F(HtmlTable, ColumnsTakeTheirColWidths) {
    const struct {
        const char* cols;
        int first, second, third;  // tenths of a percent of the first row's three cells
    } cases[] = {
        {"<col width='50%'><col width='30%'><col width='20%'>", 500, 300, 200},
        {"<colgroup><col style='width: 60%'><col span=2 width='20%'></colgroup>", 600, 200, 200},
        {"<colgroup span=2 width='40%'></colgroup><col width='20%'>", 400, 400, 200},
        {"<colgroup width='10%'><col><col width='30%'><col></colgroup>", 100, 300, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cols);
        HtmlDocPtr doc;
        Table* t = OnlyTable(doc, std::string("<table>") + c.cols +
                                      "<tr><td rowspan=2>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>");
        ASSERT_TRUE(t);
        ASSERT_EQ(t->rows[0].cellCount, 3);
        EXPECT_EQ(t->rows[0].cells[0].preferredWidth, c.first);
        EXPECT_EQ(t->rows[0].cells[1].preferredWidth, c.second);
        EXPECT_EQ(t->rows[0].cells[2].preferredWidth, c.third);
        ASSERT_EQ(t->rows[1].cellCount, 3);
        EXPECT_EQ(t->rows[1].cells[2].preferredWidth, c.third) << "the row under the span keeps the grid's columns";
    }
}

}  // namespace

// A cell over a column in pixels and a free one is as wide as both: a
// page's heading row over its menu and content stands as wide as the rows
// below it, also where the spanning cell is not the row's last.
TEST_F(HtmlTable, ACellOverPixelAndFreeColumnsSpansThemBoth) {
    const struct {
        const char* rows;
        int spanRow, spanCell, otherRow, fromCell, toCell;  // the span against cells from..to of the other row
    } cases[] = {
        {"<tr><td colspan=2>head</td></tr><tr><td width=160>menu</td><td>content</td></tr>", 0, 0, 1, 0, 1},
        {"<tr><td width=160>menu</td><td>content</td></tr><tr><td colspan=2>foot</td></tr>", 1, 0, 0, 0, 1},
        {"<tr><td width=160>a</td><td>b</td><td>c</td></tr><tr><td colspan=2>ab</td><td>c</td></tr>", 1, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        HtmlDocPtr doc;
        Table* t = OnlyTable(doc, std::string("<table width=100% cellspacing=0>") + c.rows + "</table>");
        ASSERT_TRUE(t) << c.rows;
        LayOutAllPages(doc.get());
        const TableCell& span = t->rows[c.spanRow].cells[c.spanCell];
        const TableCell& from = t->rows[c.otherRow].cells[c.fromCell];
        const TableCell& to = t->rows[c.otherRow].cells[c.toCell];
        EXPECT_NEAR(span.x, from.x, 20) << c.rows;
        EXPECT_NEAR(span.x + span.width, to.x + to.width, 60) << c.rows;
        EXPECT_GT(span.width, from.width + to.width / 2) << c.rows;
    }
}

namespace {

// Every line of the story and of the cells of the tables in it, at every
// depth: where each run stands, in which area.
void CollectLines(Document* doc, const Story* story, std::vector<uint8_t>* out) {
    for (Paragraph* p : HtmlParagraphs(story)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(p->runs);
        out->insert(out->end(), bytes, bytes + size_t(p->runCount) * sizeof(TextRun));
    }
    for (Table* t : HtmlTables(doc, story))
        for (int r = 0; r < t->rowCount; ++r)
            for (int k = 0; k < t->rows[r].cellCount; ++k)
                if (const Story* cell = t->rows[r].cells[k].story) {
                    out->push_back(uint8_t(cell->areaCount));
                    CollectLines(doc, cell, out);
                }
}

}  // namespace

// A row of narrow cells nested deep runs over many pages. Laid out page
// after page up to a paragraph, as the program does when it opens the page
// (each step going on from what the step before laid of the cells), it
// takes the lines it takes in one run.
TEST_F(HtmlTable, ARowOverManyPagesLaysOutAlikePageByPageAndAtOnce) {
    std::string words;
    for (int i = 0; words.size() < 6000; ++i) words += std::string("ab cde f ghij kl ").substr(size_t(i % 5), 4) + " ";
    std::string page = words;
    for (int depth = 0; depth < 4; ++depth) page = "<table width=60><tr><td>x</td><td>" + page + "</td><td>y</td></tr></table>";
    page = "<body>" + page + "<p>after</p></body>";
    HtmlDocPtr once = Page(page);
    HtmlDocPtr steps = Page(page);
    ASSERT_TRUE(once && steps);
    LayOutAllPages(once.get());
    ASSERT_GT(once->pageCount, 20) << "the row runs over many pages";
    RestartLayoutAtPage(steps.get(), 0, 1);
    const std::vector<Paragraph*> paras = HtmlParagraphs(&steps->body);
    ASSERT_FALSE(paras.empty());
    LayoutToParagraph(steps.get(), &steps->body, paras.back());
    RelayoutToPage(steps.get(), 0x7FFF, 1);
    EXPECT_EQ(steps->pageCount, once->pageCount);
    std::vector<uint8_t> a, b;
    CollectLines(once.get(), &once->body, &a);
    CollectLines(steps.get(), &steps->body, &b);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << "the lines of every cell stand alike";
}

// Columns make room for what they hold, as browsers lay them: a column
// without a width whose cells show nothing takes only its padding (even
// shares of empty columns, at every level of tables nested in their last
// cells, left the innermost a letter wide and its words a letter a line),
// and a column in pixels is at least as wide as its longest word.
TEST_F(HtmlTable, ColumnsMakeRoomForWhatTheyHold) {
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc, "<table><tr><td>filled words</td><td></td><td>&nbsp;</td><td> </td></tr></table>");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows[0].cellCount, 4);
    EXPECT_GE(t->rows[0].cells[0].preferredWidth, 900);
    for (int k = 1; k < 4; ++k) EXPECT_LE(t->rows[0].cells[k].preferredWidth, 30) << k;
    const TableCell& even = OnlyTable(doc, "<table><tr><td></td><td></td></tr></table>")->rows[0].cells[0];
    EXPECT_EQ(even.preferredWidth, 500) << "empty columns alone share evenly";

    t = OnlyTable(doc, "<table><tr><td width=1>delta epsilon</td><td>zeta</td></tr></table>");
    ASSERT_TRUE(t);
    const TableCell& pixel = t->rows[0].cells[0];
    EXPECT_EQ(pixel.options & kCellWidthModeMask, kCellWidthAbsolute);
    EXPECT_GE(pixel.preferredWidth, 7 * 167 * 6 / 10) << "\"epsilon\" fits";
    EXPECT_LT(pixel.preferredWidth, 1500);
    const Section& s = doc->sections.items[0];
    const int area = s.pageWidth - s.marginLeft - s.marginRight - s.gutter;
    EXPECT_LE(OnlyTable(doc, "<table><tr><td width=1>" + std::string(3000, 'w') + "</td><td>z</td></tr></table>")
                  ->rows[0].cells[0].preferredWidth, area) << "a longer word than the page has the page's width";

    std::string page = "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor";
    for (int depth = 0; depth < 6; ++depth) page = "<table><tr><td>d</td><td></td><td></td><td></td><td>" + page + "</td></tr></table>";
    doc = Page("<body>" + page + "</body>");
    ASSERT_TRUE(doc);
    LayOutAllPages(doc.get());
    EXPECT_EQ(doc->pageCount, 1) << "the innermost words stand on a few lines";
}

// A row is at least as tall as its own height, else as the tallest height a
// cell of it alone gives (word processors write their row heights on the
// cells); a cell that spans rows gives none.
TEST_F(HtmlTable, RowsAreAtLeastAsTallAsTheirOwnOrTheirCellsHeights) {
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc,
                         "<table>"
                         "<tr height=100><td>own</td></tr>"
                         "<tr><td height=100>cell</td></tr>"
                         "<tr height=50><td height=100>own first</td></tr>"
                         "<tr><td height=40>a</td><td style=\"height: 80px\">b</td></tr>"
                         "<tr><td rowspan=2 height=200>spans</td><td>c</td></tr>"
                         "<tr><td>d</td></tr>"
                         "<tr><td>none</td></tr></table>");
    ASSERT_TRUE(t);
    const int16_t atLeast[] = {1250, 1250, 625, 1000, 0, 0, 0};  // 0: the row's height is its text's
    ASSERT_EQ(t->rowCount, 7);
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        if (atLeast[r]) {
            EXPECT_EQ(t->rows[r].flags & kRowHeightRuleMask, kRowHeightAtLeast);
            EXPECT_EQ(t->rows[r].specifiedHeight, atLeast[r]);
        } else {
            EXPECT_EQ(t->rows[r].flags & kRowHeightRuleMask, kRowHeightAuto);
        }
    }
}

// The text of a cell starts at the cell's edges: the margins of the blocks
// around the table place the table, not the text inside its cells.
TEST_F(HtmlTable, CellTextStartsAtTheCellNotAtTheBlocksAroundTheTable) {
    HtmlDocPtr doc;
    Table* t = OnlyTable(doc,
                         "<style>div.in { margin-left: 1in; margin-right: 1in } td p { margin-left: 0.25in }</style>"
                         "<div class=in><blockquote><table><tr><td>bare</td><td><p>own margin</p></td></tr>"
                         "</table></blockquote></div>");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows[0].cellCount, 2);
    const int left[2] = {0, 300};
    for (int c = 0; c < 2; ++c) {
        const Story* story = t->rows[0].cells[c].story;
        ASSERT_TRUE(story);
        const ParaFormat& pf = HtmlParaFormatOf(doc.get(), HtmlParagraphs(story)[0]);
        EXPECT_EQ(pf.leftIndent, left[c]) << c;
        EXPECT_EQ(pf.rightIndent, 0) << c;
    }
}
