// Table layout with the exact measurer: cell widths and merges, border
// splits, row heights, a table over pages with repeated heading rows and a
// row split across three pages (exact page counts and lines per part), a
// nested table, and a fragment array that cannot grow.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "layout/line_records.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "view/view_device_contexts.h"
#include "layout/pagination.h"
#include "layout/table_layout.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "view/view_cursor.h"

namespace {


// Letter pages with inch margins: 12960 units of text. Lines of the
// default format are 251 high (ascent 201, descent 50), a one-line row
// with the default margins (47) and borders (4 each side of an edge) 353.
constexpr int kLine = 251;
constexpr int kRow = kLine + 2 * (47 + 4);

Document* NewLetterDocument() {
    Document* doc = NewDocument(nullptr, 0);
    Section& s = doc->sections.items[0];
    s.pageWidth = 12240;
    s.pageHeight = 15840;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 1440;
    return doc;
}

void SetCellLines(Document* doc, Table* t, int row, int cell, const std::vector<std::wstring>& lines) {
    Story* story = GetCellStory(doc, t, row, cell, false, nullptr);
    ASSERT_TRUE(story);
    Paragraph* first = story->first;
    const std::vector<uint16_t> units = Units(lines[0].c_str());
    ASSERT_TRUE(ResizeParagraphText(first, int(units.size())));
    for (size_t i = 0; i < units.size(); ++i) first->text[i] = units[i];
    for (size_t i = 1; i < lines.size(); ++i) AppendTestParagraph(doc, story, Units(lines[i].c_str()), 0);
}

// A table paragraph at the end of the body, its cells named "r<row>c<col>".
TableObject* AppendTable(Document* doc, int rows, int columns) {
    TableObject* object = CreateTableObject(doc, nullptr, rows, columns, nullptr);
    if (!object) return nullptr;
    Paragraph* para = AppendTestParagraph(doc, &doc->body, {});
    para->flags |= kParaObject;
    FillObjectParagraph(doc, para, object, 1);
    object->anchorStory = &doc->body;
    object->anchorParagraph = para;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SetCellLines(doc, object->table, r, c, {L"r" + std::to_wstring(r) + L"c" + std::to_wstring(c)});
    return object;
}

int LinesInArea(const Story* story, int area) {
    int n = 0;
    for (const Paragraph* p = story->first; p && p->next; p = p->next)
        for (int i = 0; i < p->runCount; ++i)
            if ((p->runs[i].areaColumn & 0x0FFF) == area && (p->runs[i].flags & 0x0002)) ++n;
    return n;
}

class TablesLayout : public ::testing::Test {
protected:
    ScopedExactMeasurer exact;
};

}  // namespace

TEST(TablesWidths, RunsOfCellsShareTheirSpan) {
    DocPtr doc(NewLetterDocument());
    struct Case {
        const char* name;
        int widths[3];
        uint16_t kinds[3];
        int x[3], w[3];
    } cases[] = {
        {"three automatic cells", {0, 0, 0}, {kCellWidthAuto, kCellWidthAuto, kCellWidthAuto}, {0, 3000, 6000}, {3000, 3000, 3000}},
        {"a fixed cell of 2 counts 4", {2, 0, 0}, {kCellWidthAbsolute, kCellWidthAuto, kCellWidthAuto}, {0, 4, 4502}, {4, 4498, 4498}},
        {"per mille of the width", {250, 500, 0}, {kCellWidthRelative, kCellWidthRelative, kCellWidthAuto}, {0, 2250, 6750}, {2250, 4500, 2250}},
        // The row's final run overflows unchanged when it needs more: an
        // automatic cell keeps the width the file gave it.
        {"an overfull final run", {5000, 5000, 0}, {kCellWidthAbsolute, kCellWidthAbsolute, kCellWidthAuto}, {0, 5000, 10000}, {5000, 5000, 2000}},
    };
    for (const Case& k : cases) {
        Table* t = NewTable(doc.get(), 1, 3);
        ASSERT_TRUE(t);
        t->referenceWidth = 9000;
        for (int i = 0; i < 3; ++i) {
            t->rows[0].cells[i].preferredWidth = int16_t(k.widths[i]);
            t->rows[0].cells[i].options = k.kinds[i];
            // The widths the file gave.
            t->rows[0].cells[i].width = int16_t(i == 0 ? 5000 : i == 1 ? 3000 : 2000);
        }
        LayoutTableWidthsAgain(doc.get(), t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t->rows[0].cells[i].x, k.x[i]) << k.name << " cell " << i;
            EXPECT_EQ(t->rows[0].cells[i].width, k.w[i]) << k.name << " cell " << i;
        }
        EXPECT_EQ(t->totalWidth, k.x[2] + k.w[2]) << k.name;
        FreeTable(t);
    }
}

// A picture wider than its column's share widens the column (in every
// row) by what the next column can give; the table keeps its width.
TEST(TablesWidths, AColumnWidensToAPictureItHolds) {
    DocPtr doc(NewLetterDocument());
    TableObject* object = AppendTable(doc.get(), 2, 2);
    ASSERT_TRUE(object);
    Table* t = object->table;
    InlineObject* picture = NewInlineObject(doc.get(), kObjectDrawing, InlineObjectSize(kObjectDrawing), 0);
    ASSERT_TRUE(picture);
    picture->width = 2300;
    picture->height = 900;
    Story* story = GetCellStory(doc.get(), t, 0, 0, false, nullptr);
    const std::vector<uint16_t> units = ObjectEscape(RegisterObjectHandle(doc.get(), picture));
    ASSERT_TRUE(ResizeParagraphText(story->first, int(units.size())));
    for (size_t i = 0; i < units.size(); ++i) story->first->text[i] = units[i];
    for (int r = 0; r < 2; ++r) {
        t->rows[r].cells[0].preferredWidth = 150;
        t->rows[r].cells[1].preferredWidth = 850;
        for (int c = 0; c < 2; ++c) t->rows[r].cells[c].options = kCellWidthRelative;
    }
    t->referenceWidth = 7800;
    LayoutTableWidthsAgain(doc.get(), t);
    const TableCell& cell = t->rows[0].cells[0];
    const int wanted = 2300 + cell.margins[0] + cell.margins[2];
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(t->rows[r].cells[0].width, wanted);
        EXPECT_EQ(t->rows[r].cells[1].x, wanted);
        EXPECT_EQ(t->rows[r].cells[1].width, 7800 - wanted);
    }
    EXPECT_EQ(t->totalWidth, 7800);
    // Columns that hold no more than their share keep it.
    picture->width = 600;
    LayoutTableWidthsAgain(doc.get(), t);
    EXPECT_EQ(t->rows[0].cells[0].width, 1170);
    EXPECT_EQ(t->rows[1].cells[1].width, 6630);
}

TEST(TablesWidths, EdgesSnapToTheRowAboveAndMergesKeepTheirColumn) {
    DocPtr doc(NewLetterDocument());
    for (int offset : {16, 17}) {
        Table* t = NewTable(doc.get(), 2, 2);
        t->referenceWidth = 9000;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) t->rows[r].cells[c].options = kCellWidthAuto;
        t->rows[0].cells[0].options = kCellWidthAbsolute;
        t->rows[0].cells[0].preferredWidth = 3000;
        t->rows[1].cells[0].options = kCellWidthAbsolute;
        t->rows[1].cells[0].preferredWidth = int16_t(3000 + offset);
        LayoutTableWidthsAgain(doc.get(), t);
        EXPECT_EQ(t->rows[1].cells[0].width, offset == 16 ? 3000 : 3017) << offset;
        FreeTable(t);
    }
    // A block merged down two rows: the lower cell keeps the origin's x and
    // width, the cells beside it share the rest.
    Table* t = NewTable(doc.get(), 2, 3);
    t->referenceWidth = 9000;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) t->rows[r].cells[c].options = kCellWidthAuto;
    t->rows[0].cells[1].flags |= kCellMergeOrigin;
    t->rows[0].cells[1].link = 1;
    t->rows[1].cells[1].flags |= kCellMerged;
    t->rows[1].cells[1].link = -1;
    t->rows[1].cells[0].options = kCellWidthAbsolute;
    t->rows[1].cells[0].preferredWidth = 1000;
    LayoutTableWidthsAgain(doc.get(), t);
    EXPECT_EQ(t->rows[1].cells[1].x, 3000);
    EXPECT_EQ(t->rows[1].cells[1].width, 3000);
    // The run before the merged cell is stretched to end at its x.
    EXPECT_EQ(t->rows[1].cells[0].width, 3000);
    EXPECT_EQ(t->rows[1].cells[2].x, 6000);
    EXPECT_EQ(t->rows[1].cells[2].width, 3000);
    FreeTable(t);
}

TEST(TablesWidths, BorderSplits) {
    BorderLine single{};
    single.type = 1;
    single.width = 5;
    EXPECT_EQ(SplitBorderLine(&single), (2u << 16) | 3u);
    BorderLine twice{};
    twice.type = 2;
    twice.width = 10;
    twice.gap = 5;
    twice.secondWidth = 20;
    EXPECT_EQ(BorderSplitBefore(SplitBorderLine(&twice)), 12);
    EXPECT_EQ(BorderSplitAfter(SplitBorderLine(&twice)), 23);
    BorderLine none{};
    EXPECT_EQ(SplitBorderLine(&none), 0u);
    EXPECT_EQ(MergeBorderSplits((2u << 16) | 9u, (5u << 16) | 1u), (5u << 16) | 9u);
    EXPECT_EQ(MergeBorderSplits(0x00040004u, 0x00040004u), 0x00040004u);

    // Two rows that share an edge get the same split.
    DocPtr doc(NewLetterDocument());
    Table* t = NewDefaultTable(doc.get(), nullptr, kTableOfObject, 2, 2, nullptr);
    LayoutTableWidthsAgain(doc.get(), t);
    EXPECT_EQ(t->rows[0].bottomBorderRoom, t->rows[1].topBorderRoom);
    EXPECT_EQ(t->rows[0].cells[0].rightBorderRoom, t->rows[0].cells[1].leftBorderRoom);
    EXPECT_EQ(t->rows[0].topBorderRoom, 0x00040004u);
    FreeTable(t);
}

TEST_F(TablesLayout, ExactRowHeightsTakeOffWhatEarlierPagesHeld) {
    DocPtr doc(NewLetterDocument());
    Table* t = NewDefaultTable(doc.get(), nullptr, kTableOfObject, 1, 1, nullptr);
    LayoutTableWidthsAgain(doc.get(), t);
    LayoutContext* c = AcquireLayoutContext(doc.get(), 0, 0);
    ASSERT_TRUE(c);
    const int cases[][3] = {{1000, 700, 360}, {1200, 700, 500}, {300, 0, 300}, {1000, 0, 1000}};
    for (const auto& k : cases) {
        t->rows[0].flags = kRowHeightExactly;
        t->rows[0].specifiedHeight = int16_t(k[0]);
        t->fragmentCount = 0;
        ASSERT_EQ(NewTableFragment(c, t, 0), 0);
        if (k[1] > 0) {
            t->fragments[0].rowCount = 1;
            t->fragments[0].flags = kFragmentContinues;
            t->fragments[0].lastRowHeight = k[1];
            ASSERT_EQ(NewTableFragment(c, t, 1), 1);
            EXPECT_EQ(t->fragments[1].firstRow, 0);
            EXPECT_EQ(t->fragments[1].flags, kFragmentContinued);
        }
        EXPECT_EQ(ComputeRowHeight(c, t, 0, 10000), k[2]) << k[0] << " after " << k[1];
    }
    // At least 600: a cell of one line (353 with its insets) makes 600.
    SetCellLines(doc.get(), t, 0, 0, {L"word"});
    t->rows[0].flags = kRowHeightAtLeast;
    t->rows[0].specifiedHeight = 600;
    t->fragmentCount = 0;
    ASSERT_EQ(NewTableFragment(c, t, 0), 0);
    EXPECT_EQ(ComputeRowHeight(c, t, 0, 10000), 600);
    t->rows[0].specifiedHeight = 0;
    EXPECT_EQ(ComputeRowHeight(c, t, 0, 10000), kRow);
    ReleaseLayoutContext(c);
    FreeTable(t);
}

TEST_F(TablesLayout, TableOverPagesRepeatsItsHeadingRow) {
    // The first page holds 35 rows below one line, later pages 35 below
    // the repeated heading row.
    struct Case {
        int rows;
        int pageBreakRow;
        int keptFrom;  // rows keptFrom to keptFrom + 2 are kept with the next
        int pages;
        std::vector<int> fragmentRows;
    } cases[] = {
        {60, -1, -1, 2, {35, 25}},
        {100, -1, -1, 3, {35, 35, 30}},
        {60, 10, -1, 3, {10, 35, 15}},  // a page break before row 10
        // Rows 33 to 36 go together: they start the next page.
        {60, -1, 33, 2, {33, 27}},
    };
    for (const Case& k : cases) {
        DocPtr doc(NewLetterDocument());
        TableObject* object = AppendTable(doc.get(), k.rows, 2);
        ASSERT_TRUE(object);
        Table* t = object->table;
        t->rows[0].flags |= kRowHeading;
        if (k.pageBreakRow >= 0) t->rows[k.pageBreakRow].flags |= kRowPageBreakBefore;
        for (int r = k.keptFrom; r >= 0 && r < k.keptFrom + 3; ++r) t->rows[r].flags |= kRowKeptBit;
        AppendTestParagraph(doc.get(), &doc->body, Units(L"after"));
        EXPECT_EQ(LayOutAllPages(doc.get()), k.pages) << k.rows;
        ASSERT_EQ(t->fragmentCount, int(k.fragmentRows.size())) << k.rows;
        int next = 0;
        for (int e = 0; e < t->fragmentCount; ++e) {
            const TableFragment& f = t->fragments[e];
            EXPECT_EQ(f.firstRow, next) << k.rows << " fragment " << e;
            EXPECT_EQ(f.rowCount, k.fragmentRows[size_t(e)]) << k.rows << " fragment " << e;
            EXPECT_EQ(f.headingRows, e > 0 ? 1 : 0) << k.rows << " fragment " << e;
            EXPECT_EQ(f.flags, 0) << k.rows << " fragment " << e;
            next = f.firstRow + f.rowCount;
        }
        EXPECT_EQ(next, k.rows);
        EXPECT_EQ(t->rows[5].height, kRow);
        // One run per fragment, each on its own page.
        Paragraph* para = object->anchorParagraph;
        ASSERT_EQ(para->runCount, t->fragmentCount);
        for (int e = 0; e < t->fragmentCount; ++e) {
            EXPECT_EQ(para->runs[e].areaColumn & 0x0FFF, e);
            EXPECT_EQ(para->runs[e].width, 9360);
        }
        // Every cell story has one area, as high as its row.
        Story* story = GetCellStory(doc.get(), t, k.rows - 1, 1, false, nullptr);
        ASSERT_EQ(story->areaCount, 1);
        EXPECT_EQ(story->areas[0].height, kRow);
        EXPECT_EQ(story->areas[0].width, 4680);
        // The text after the table follows it on the last page.
        Paragraph* after = para->next;
        ASSERT_GT(after->runCount, 0);
        EXPECT_EQ(after->runs[0].areaColumn & 0x0FFF, k.pages - 1);
    }
}

TEST_F(TablesLayout, TallRowSplitsAcrossThreePages) {
    DocPtr doc(NewLetterDocument());
    TableObject* object = AppendTable(doc.get(), 3, 1);
    ASSERT_TRUE(object);
    Table* t = object->table;
    t->rows[0].flags |= kRowHeading;
    t->rows[1].flags |= kRowMayBreak;
    std::vector<std::wstring> lines;
    for (int i = 0; i < 120; ++i) lines.push_back(L"line " + std::to_wstring(i));
    SetCellLines(doc.get(), t, 1, 0, lines);
    AppendTestParagraph(doc.get(), &doc->body, Units(L"after"));
    EXPECT_EQ(LayOutAllPages(doc.get()), 3);
    ASSERT_EQ(t->fragmentCount, 3);
    const TableFragment* f = t->fragments;
    EXPECT_EQ(f[0].firstRow, 0);
    EXPECT_EQ(f[0].rowCount, 2);
    EXPECT_EQ(f[0].flags, kFragmentContinues);
    EXPECT_EQ(f[0].lastRowHeight, 14400 - (1440 + kLine) - 4 - (4 + kRow));
    EXPECT_EQ(f[1].firstRow, 1);
    EXPECT_EQ(f[1].rowCount, 1);
    EXPECT_EQ(f[1].flags, kFragmentContinued | kFragmentContinues);
    EXPECT_EQ(f[1].headingRows, 1);
    EXPECT_EQ(f[1].firstRowHeight, 14400 - 1440 - 4 - (4 + kRow));
    EXPECT_EQ(f[2].firstRow, 1);
    EXPECT_EQ(f[2].rowCount, 2);
    EXPECT_EQ(f[2].flags, kFragmentContinued);
    // The cell's text flows with the parts: 48, 49 and the last 23 lines.
    Story* story = GetCellStory(doc.get(), t, 1, 0, false, nullptr);
    ASSERT_EQ(story->areaCount, 3);
    EXPECT_EQ(LinesInArea(story, 0), 48);
    EXPECT_EQ(LinesInArea(story, 1), 49);
    EXPECT_EQ(LinesInArea(story, 2), 23);
    EXPECT_EQ(story->areas[0].height, f[0].lastRowHeight);
    EXPECT_EQ(story->areas[1].height, f[1].firstRowHeight);
    EXPECT_EQ(story->areas[2].height, 23 * kLine + 102);
    EXPECT_EQ(f[2].firstRowHeight, 23 * kLine + 102);
}

TEST_F(TablesLayout, NestedTableTakesItsHeightInsideItsCell) {
    DocPtr doc(NewLetterDocument());
    TableObject* object = AppendTable(doc.get(), 2, 2);
    ASSERT_TRUE(object);
    Table* t = object->table;
    TableCell& holder = t->rows[1].cells[1];
    FreeCellContent(&holder);
    Table* nested = NewDefaultTable(doc.get(), t, kTableNested, 2, 2, nullptr);
    ASSERT_TRUE(nested);
    holder.nested = nested;
    holder.flags = uint16_t((holder.flags & ~kCellKindMask) | kCellHoldsTable);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) SetCellLines(doc.get(), nested, r, c, {L"inner"});
    EXPECT_EQ(LayOutAllPages(doc.get()), 1);
    EXPECT_EQ(nested->referenceWidth, 4680 - 2 * 47);
    EXPECT_EQ(nested->rows[0].cells[1].x, 2293);
    EXPECT_EQ(nested->totalWidth, 4586);
    ASSERT_EQ(nested->fragmentCount, 1);
    EXPECT_EQ(nested->fragments[0].rowCount, 2);
    EXPECT_EQ(nested->rows[0].height, kRow);
    // 4 + 2 rows + 4, the holder's margins and its border parts.
    EXPECT_EQ(t->rows[1].height, 4 + 2 * kRow + 4 + 94 + 8);
    Story* inner = GetCellStory(doc.get(), nested, 1, 0, false, nullptr);
    ASSERT_EQ(inner->areaCount, 1);
    EXPECT_EQ(inner->areas[0].width, 2293);
}

TEST_F(TablesLayout, FragmentsThatCannotGrowStopTheRun) {
    DocPtr doc(NewLetterDocument());
    TableObject* object = AppendTable(doc.get(), 100, 2);
    ASSERT_TRUE(object);
    Table* t = object->table;
    // The first allocation holds two fragments; the table needs three.
    SetTableFragmentGrowthBudget(1);
    RestartLayoutAtPage(doc.get(), 0, 1);
    const int completed = RelayoutToPage(doc.get(), 0x7FFF, 1);
    SetTableFragmentGrowthBudget(-1);
    EXPECT_EQ(completed, 0);
    EXPECT_NE(doc->mainLayout, nullptr);
    EXPECT_EQ(t->fragmentCapacity, 2);
    EXPECT_LE(t->fragmentCount, t->fragmentCapacity);
    // The page that needed the third fragment is not stored, and no run on
    // a stored page names a fragment that was not made.
    EXPECT_EQ(doc->pageCount, 2);
    const Paragraph* para = object->anchorParagraph;
    for (int i = 0; i < para->runCount; ++i)
        if ((para->runs[i].areaColumn & 0x0FFF) < doc->pageCount) {
            EXPECT_LT(i, t->fragmentCount);
        }
    // Resumed with memory, the layout equals one that never failed.
    EXPECT_EQ(RelayoutToPage(doc.get(), 0x7FFF, 1), 1);
    EXPECT_EQ(doc->pageCount, 3);
    EXPECT_EQ(t->fragmentCount, 3);
    DocPtr whole(NewLetterDocument());
    ASSERT_TRUE(AppendTable(whole.get(), 100, 2));
    EXPECT_EQ(LayOutAllPages(whole.get()), 3);
    EXPECT_EQ(CompareLayoutSnapshots(TakeLayoutSnapshot(whole.get()), TakeLayoutSnapshot(doc.get())), "");
}

// The table's pages painted for a person to look at: on the second the
// repeated heading row on top, the split row's second part below it.
TEST_F(TablesLayout, PicturesOfATableOverTwoPages) {
    DocPtr doc(NewLetterDocument());
    TableObject* object = AppendTable(doc.get(), 4, 2);
    ASSERT_TRUE(object);
    Table* t = object->table;
    t->rows[0].flags |= kRowHeading;
    t->rows[1].flags |= kRowMayBreak;
    std::vector<std::wstring> lines;
    for (int i = 0; i < 80; ++i) lines.push_back(L"line " + std::to_wstring(i));
    SetCellLines(doc.get(), t, 1, 0, lines);
    ASSERT_EQ(LayOutAllPages(doc.get()), 2);
    View* view = NewView(doc.get());
    view->windowless = 1;
    for (int page : {0, 1}) {
        view->scrollY = doc->pages[page].y - 120;
        GraphicsCanvas canvas(1100, 1400, 1200, 96);
        PrepareViewDC(canvas.dc(), view);
        FillViewBackground(view, canvas.dc());
        DrawPage(view, canvas.dc(), page, kPaintWindow, 0);
        canvas.SavePng(page ? L"layout/tables_continued_page.png" : L"layout/tables_first_page.png");
        // Borders and text are drawn in black.
        int dark = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                if (canvas.Pixel(x, y) == RGB(0, 0, 0)) ++dark;
        EXPECT_GT(dark, 2000) << page;
    }
    FreeView(view);
}

// The table's fragments and its cell stories' areas, for comparison.
std::string TableLayoutOf(Document* doc) {
    const Table* t = GetParagraphTable(doc, doc->body.first->next);
    std::string out;
    if (!t) return out;
    for (int e = 0; e < t->fragmentCount; ++e) {
        const TableFragment& f = t->fragments[e];
        out += std::to_string(f.firstRow) + "+" + std::to_string(f.rowCount) + "/" + std::to_string(f.headingRows) + "/" +
               std::to_string(f.flags) + "/" + std::to_string(f.firstRowHeight) + "/" + std::to_string(f.lastRowHeight) + ";";
    }
    for (int r = 0; r < t->rowCount; ++r)
        for (int c = 0; c < t->rows[r].cellCount; ++c) {
            const Story* story = t->rows[r].cells[c].story;
            out += "|";
            for (int i = 0; story && i < story->areaCount; ++i) out += std::to_string(story->areas[i].height) + ",";
        }
    return out;
}

// Runs stopped after every page, and restarts at each page of the table,
// come out as one uninterrupted run.
TEST_F(TablesLayout, StoppedAndRestartedRunsEqualOneRun) {
    auto build = []() {
        Document* doc = NewLetterDocument();
        TableObject* object = AppendTable(doc, 100, 2);
        object->table->rows[0].flags |= kRowHeading;
        object->table->rows[40].flags |= kRowMayBreak;
        std::vector<std::wstring> lines;
        for (int i = 0; i < 70; ++i) lines.push_back(L"line " + std::to_wstring(i));
        SetCellLines(doc, object->table, 40, 1, lines);
        AppendTestParagraph(doc, &doc->body, Units(L"after"));
        return doc;
    };
    DocPtr whole(build());
    const int pages = LayOutAllPages(whole.get());
    EXPECT_EQ(pages, 5);
    const LayoutSnapshot expected = TakeLayoutSnapshot(whole.get());

    DocPtr byPage(build());
    RestartLayoutAtPage(byPage.get(), 0, 1);
    int slices = 0;
    while (byPage->mainLayout && slices < 100) {
        LayoutContext* c = byPage->mainLayout;
        c->flags = (c->flags & ~kRunStopMask) | kRunStopPage;
        c->targetPage = byPage->pageCount - 1;
        ++slices;
        if (RunLayoutGuarded(c)) break;
    }
    EXPECT_EQ(slices, pages);
    EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(byPage.get())), "") << "stopped after every page";
    const std::string table = TableLayoutOf(whole.get());
    EXPECT_NE(table.find("1+"), std::string::npos);
    EXPECT_EQ(TableLayoutOf(byPage.get()), table);

    DocPtr restarted(build());
    LayOutAllPages(restarted.get());
    for (int page = pages - 1; page >= 1; --page) {
        RestartLayoutAtPage(restarted.get(), page, 0);
        RelayoutToPage(restarted.get(), 0x7FFF, 1);
        EXPECT_EQ(CompareLayoutSnapshots(expected, TakeLayoutSnapshot(restarted.get())), "") << "restart at " << page;
        EXPECT_EQ(TableLayoutOf(restarted.get()), table) << "restart at " << page;
    }
}

// A cell merged down three rows: the last row of the block grows to hold
// the origin's text, and the origin's story area spans the three rows.
TEST_F(TablesLayout, MergedBlockTakesItsTextOverItsRows) {
    DocPtr doc(NewLetterDocument());
    TableObject* object = AppendTable(doc.get(), 3, 2);
    ASSERT_TRUE(object);
    Table* t = object->table;
    t->rows[0].cells[0].flags |= kCellMergeOrigin;
    t->rows[0].cells[0].link = 0;
    t->rows[1].cells[0].flags |= kCellMerged;
    t->rows[1].cells[0].link = 0;
    t->rows[2].cells[0].flags |= kCellMerged;
    t->rows[2].cells[0].link = -1;
    std::vector<std::wstring> lines;
    for (int i = 0; i < 6; ++i) lines.push_back(L"merged " + std::to_wstring(i));
    SetCellLines(doc.get(), t, 0, 0, lines);
    EXPECT_EQ(LayOutAllPages(doc.get()), 1);
    EXPECT_EQ(t->rows[0].height, kRow);
    EXPECT_EQ(t->rows[1].height, kRow);
    EXPECT_EQ(t->rows[2].height, 6 * kLine + 102 - 2 * kRow);
    EXPECT_EQ(t->rows[2].cells[0].x, t->rows[0].cells[0].x);
    EXPECT_EQ(t->rows[2].cells[0].width, t->rows[0].cells[0].width);
    Story* origin = t->rows[0].cells[0].story;
    ASSERT_EQ(origin->areaCount, 1);
    EXPECT_EQ(origin->areas[0].height, 6 * kLine + 102);
    EXPECT_EQ(LinesInArea(origin, 0), 6);
}
