// A table row stands at its own left edge (RTF \trleft): Word's tables
// stand half a cell gap left of the text, so that the cell text lines up
// with the body text; an indented row stands in by its indent. The cells'
// text is painted inside their borders at that place.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "layout/table_layout.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/owned_document.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/whole_layout.h"
#include "view/view_cursor.h"
#include "view/view_device_contexts.h"

namespace {


Table* FirstBodyTable(Document* doc) {
    for (Paragraph* p = doc->body.first; p; p = p->next)
        for (int at = 0; at < p->length; at += std::max(1, EscapeUnitsAt(p->text, at))) {
            if (p->text[at] != kEscObject || at + 4 >= p->length) continue;
            InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + at + 2));
            if (object && object->type == kObjectTable) return static_cast<TableObject*>(object)->table;
        }
    return nullptr;
}

// Two boxed cells a row, the rows at the given left edges (twips).
std::string Rows(int left1, int left2) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1440\\margr1440"
                      "\\pard\\plain\\fs24 Before.\\par";
    const std::string box = "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
    for (int left : {left1, left2})
        rtf += "\\trowd\\trgaph108\\trleft" + std::to_string(left) + box + "\\cellx" + std::to_string(left + 2000) + box +
               "\\cellx" + std::to_string(left + 5000) + "\\pard\\intbl\\plain\\fs24 MMMM\\cell MMMM\\cell\\row";
    return rtf + "\\pard\\plain\\fs24 After.\\par}";
}

}  // namespace

TEST(TableRowLeft, RowsStandAtTheirOwnLeftEdge) {
    ShippedTexts texts;
    ScratchFolder scratch;
    struct Case {
        int left1, left2;  // twips
    } cases[] = {{-108, -108}, {720, 720}, {0, 1440}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.left1) + "/" + std::to_string(k.left2));
        DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"rows.rtf"), Rows(k.left1, k.left2)));
        ASSERT_TRUE(doc);
        LayOutWholeDocument(doc.get());
        Table* t = FirstBodyTable(doc.get());
        ASSERT_TRUE(t);
        ASSERT_EQ(t->rowCount, 2);
        const int lefts[2] = {k.left1, k.left2};
        for (int r = 0; r < 2; ++r) {
            const TableRow& row = t->rows[r];
            ASSERT_EQ(row.cellCount, 2);
            // 1200 units an inch: 1440 twips are 1200.
            EXPECT_EQ(row.cells[0].x, lefts[r] * 5 / 6) << "row " << r;
            EXPECT_EQ(row.cells[1].x, row.cells[0].x + row.cells[0].width) << "row " << r;
            EXPECT_NEAR(row.cells[1].x + row.cells[1].width, (lefts[r] + 5000) * 5 / 6, 2) << "row " << r;
        }
        // Laid out again (as an edit does), the rows keep their place.
        LayoutTableWidthsAgain(doc.get(), t);
        EXPECT_EQ(t->rows[1].cells[0].x, k.left2 * 5 / 6);
    }
}

// The cells' text is drawn inside the row's borders, where the row stands:
// no ink left of the table's left line, the first cell's text just right
// of it.
TEST(TableRowLeft, CellTextIsPaintedInsideTheIndentedRow) {
    ShippedTexts texts;
    ScratchFolder scratch;
    DocPtr doc(LoadBytesIntoNewDocument(scratch.File(L"indented.rtf"), Rows(720, 720)));
    ASSERT_TRUE(doc);
    LayOutWholeDocument(doc.get());
    View* view = NewView(doc.get());
    view->windowless = 1;
    view->scrollY = doc->pages[0].y;
    GraphicsCanvas canvas(1100, 600, 1200, 96);
    PrepareViewDC(canvas.dc(), view);
    FillViewBackground(view, canvas.dc());
    DrawPage(view, canvas.dc(), 0, kPaintWindow, 0);
    FreeView(view);
    const auto dark = [&](int x, int y) { return canvas.Pixel(x, y) == RGB(0, 0, 0); };
    const auto inked = [&](int x, int y) { return canvas.Pixel(x, y) != RGB(255, 255, 255); };
    // The table's top line: the first long dark run of a row of pixels
    // inside the page's frame.
    const int inside = 20, pageRight = 700;
    int top = -1, left = -1;
    for (int y = inside; y < canvas.height && top < 0; ++y)
        for (int x = inside, run = 0; x < pageRight; ++x) {
            run = dark(x, y) ? run + 1 : 0;
            if (run > 200) {
                top = y;
                left = x - run + 1;
                break;
            }
        }
    ASSERT_GE(top, 0) << "no table line found";
    int leftmost = canvas.width, textInFirstCell = 0;
    for (int y = top + 3; y < top + 14; ++y)
        for (int x = inside; x < pageRight; ++x) {
            if (!inked(x, y)) continue;
            leftmost = std::min(leftmost, x);
            if (x > left + 2 && x < left + 40) ++textInFirstCell;
        }
    EXPECT_GE(leftmost, left - 1);
    EXPECT_GT(textInFirstCell, 10);
}
