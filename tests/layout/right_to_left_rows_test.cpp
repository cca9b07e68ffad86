// Right-to-left table rows read from RTF, OpenDocument and Word files: the
// rows carry their direction, and the layout puts the first cell at the
// row's right end, with the line a cell gives as its left one on the side
// it starts from. OpenDocument paragraphs of a right-to-left writing mode
// read from the right, with "start" at the right.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/layout_measure.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/whole_layout.h"
#include "tests/support/zip_package.h"

namespace {


// The tables of the body, in order.
std::vector<Table*> BodyTables(Document* doc) {
    std::vector<Table*> out;
    for (Paragraph* p = doc->body.first; p; p = p->next)
        for (int at = 0; at < p->length; at += std::max(1, EscapeUnitsAt(p->text, at))) {
            if (p->text[at] != kEscObject || at + 4 >= p->length) continue;
            InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + at + 2));
            if (object && object->type == kObjectTable) out.push_back(static_cast<TableObject*>(object)->table);
        }
    return out;
}

// Cells of the row from the page's left: their logical numbers.
std::vector<int> CellsFromTheLeft(const TableRow& row) {
    std::vector<int> order;
    for (int k = 0; k < row.cellCount; ++k) order.push_back(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return row.cells[a].x < row.cells[b].x; });
    return order;
}

const char* const kRtfRows =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
    "\\trowd\\rtlrow\\cellx1500\\cellx4500\\cellx6000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
    "\\trowd\\ltrrow\\cellx1500\\cellx4500\\cellx6000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
    "\\pard\\par}";

std::string OdfRows() {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\">";
    const std::string styles =
        "<office:automatic-styles>"
        "<style:style style:name=\"R\" style:family=\"table\"><style:table-properties style:width=\"5in\" "
        "style:writing-mode=\"rl-tb\"/></style:style>"
        "<style:style style:name=\"L\" style:family=\"table\"><style:table-properties style:width=\"5in\" "
        "style:writing-mode=\"lr-tb\"/></style:style>"
        "<style:style style:name=\"P\" style:family=\"paragraph\"><style:paragraph-properties "
        "style:writing-mode=\"rl-tb\" fo:text-align=\"start\" fo:margin-left=\"1in\" fo:margin-right=\"0.5in\"/>"
        "</style:style>"
        "</office:automatic-styles>";
    std::string rows;
    for (const char* style : {"R", "L"}) {
        rows += std::string("<table:table table:style-name=\"") + style +
                "\"><table:table-column table:number-columns-repeated=\"3\"/><table:table-row>";
        for (const char* t : {"a", "b", "c"}) rows += std::string("<table:table-cell><text:p>") + t + "</text:p></table:table-cell>";
        rows += "</table:table-row></table:table>";
    }
    return head + styles + "<office:body><office:text>" + rows +
           "<text:p text:style-name=\"P\">x</text:p></office:text></office:body></office:document-content>";
}

}  // namespace

// The first table's first row reads from the right, the second table (or
// row) from the left, in every format that can say so.
TEST(RightToLeftRows, CellsRunFromTheRightInEveryFormat) {
    ShippedTexts texts;
    ScratchFolder scratch;
    ASSERT_TRUE(WriteZipPackage(scratch.File(L"rows.odt"),
                                {{"mimetype", "application/vnd.oasis.opendocument.text", 0}, {"content.xml", OdfRows()}}));
    struct Case {
        const char* what;
        std::wstring path;
        std::string bytes;  // written as the file first, when given
        bool secondIsLeftToRight;  // a second row or table to compare with
    } cases[] = {
        {"RTF \\rtlrow", scratch.File(L"rows.rtf"), kRtfRows, true},
        {"OpenDocument rl-tb", scratch.File(L"rows.odt"), "", true},
        {"Word table direction", CorpusPath(L"doc\\lo_tdf112074_RTLtableJustification.doc"), "", false},
    };
    for (const Case& k : cases) {
        if (k.path.find(L"lo_tdf") != std::wstring::npos && !CorpusAvailable()) continue;
        DocPtr doc(k.bytes.empty() ? LoadFileIntoNewDocument(k.path) : LoadBytesIntoNewDocument(k.path, k.bytes));
        ASSERT_TRUE(doc) << k.what;
        LayOutWholeDocument(doc.get());
        const std::vector<Table*> tables = BodyTables(doc.get());
        ASSERT_FALSE(tables.empty()) << k.what;
        const TableRow& rtl = tables[0]->rows[0];
        ASSERT_GE(rtl.cellCount, 2) << k.what;
        EXPECT_TRUE(rtl.flags & kRowRightToLeft) << k.what;
        std::vector<int> expected;
        for (int c = rtl.cellCount - 1; c >= 0; --c) expected.push_back(c);
        EXPECT_EQ(CellsFromTheLeft(rtl), expected) << k.what;
        // The cells still tile the row from its left end, without gaps.
        int x = 0;
        for (int c : CellsFromTheLeft(rtl)) {
            EXPECT_EQ(rtl.cells[c].x, x) << k.what << " cell " << c;
            x += rtl.cells[c].width;
        }
        if (!k.secondIsLeftToRight) continue;
        const TableRow& ltr = tables.size() > 1 ? tables[1]->rows[0] : tables[0]->rows[1];
        EXPECT_FALSE(ltr.flags & kRowRightToLeft) << k.what;
        EXPECT_EQ(CellsFromTheLeft(ltr), (std::vector<int>{0, 1, 2})) << k.what;
    }
}

// A cell's left line stands at the side a right-to-left row starts from:
// the border room of the first cell's only line is on its right.
TEST(RightToLeftRows, ACellsLeftLineStandsAtItsRight) {
    ShippedTexts texts;
    ScratchFolder scratch;
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
        "\\trowd\\rtlrow\\clbrdrl\\brdrs\\brdrw60\\cellx1500\\cellx4500\\pard\\intbl a\\cell b\\cell\\row"
        "\\trowd\\clbrdrl\\brdrs\\brdrw60\\cellx1500\\cellx4500\\pard\\intbl a\\cell b\\cell\\row\\pard\\par}";
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"lines.rtf"), rtf));
    ASSERT_TRUE(doc);
    LayOutWholeDocument(doc.get());
    const std::vector<Table*> tables = BodyTables(doc.get());
    ASSERT_EQ(tables.size(), 1u);
    const TableCell& rtl = tables[0]->rows[0].cells[0];
    const TableCell& ltr = tables[0]->rows[1].cells[0];
    EXPECT_GT(rtl.rightBorderRoom, 0u);
    EXPECT_EQ(rtl.leftBorderRoom, 0u);
    EXPECT_EQ(ltr.leftBorderRoom, rtl.rightBorderRoom);
    EXPECT_EQ(ltr.rightBorderRoom, 0u);
}

// An OpenDocument paragraph written right to left starts at the right:
// "start" aligns it there, and its left margin is the page's left side.
TEST(RightToLeftRows, OpenDocumentParagraphsOfARightToLeftMode) {
    ShippedTexts texts;
    ScratchFolder scratch;
    ASSERT_TRUE(WriteZipPackage(scratch.File(L"p.odt"),
                                {{"mimetype", "application/vnd.oasis.opendocument.text", 0}, {"content.xml", OdfRows()}}));
    DocPtr doc(LoadFileIntoNewDocument(scratch.File(L"p.odt")));
    ASSERT_TRUE(doc);
    const Paragraph* x = nullptr;
    for (const Paragraph* p = doc->body.first; p; p = p->next)
        if (p->length > 0 && p->text[0] == L'x') x = p;
    ASSERT_TRUE(x);
    const ParaFormat* f = GetParagraphFormat(doc.get(), x);
    EXPECT_TRUE(f->flags & kParaRightToLeft);
    EXPECT_EQ(f->flags & 3, 1);  // aligned right
    EXPECT_EQ(f->rightIndent, 1200);
    EXPECT_EQ(f->leftIndent, 600);
}
