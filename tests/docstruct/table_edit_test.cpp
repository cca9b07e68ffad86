// Table structure edits: row and cell insertion with the edge borders and
// merge links kept in step, deletion through merged blocks, merging and
// splitting cells, splitting and joining tables, copying parts, limits.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table_edit.h"
#include "tests/docstruct/table_test_support.h"

namespace {

// The limit hook passes no user pointer, so the recorded calls have to go into a global.
std::vector<std::pair<uint32_t, int>> gLimits;
void RecordLimit(uint32_t id, int number) { gLimits.emplace_back(id, number); }

// Clears old records before installing the hook. The destructor removes it even when a failed
// ASSERT leaves the test early.
struct LimitRecorder {
    LimitRecorder() {
        gLimits.clear();
        SetTableLimitHook(RecordLimit);
    }
    ~LimitRecorder() { SetTableLimitHook(nullptr); }
};

// The widths differ so that a test can tell from a single number whether a cell's line came from
// the table's edge or from its inside.
constexpr int kOuter = 30;
constexpr int kInner = 8;

// A default table whose outer lines are wider than its inner ones.
Table* BorderedTable(Document* doc, int rows, int columns) {
    Table* t = NewDefaultTable(doc, nullptr, kTableOfObject, rows, columns, nullptr);
    BorderSet outer;
    InitBorders(&outer);
    BorderLine inner;
    InitBorderLines(&inner, 1);
    for (BorderLine* l : {&outer.top, &outer.bottom, &outer.left, &outer.right}) l->type = 1, l->width = kOuter;
    inner.type = 1;
    inner.width = kInner;
    Shading shading;
    InitShading(&shading);
    // One memo serves the whole loop, so it is set up once, with all nine slots at -1, and not for
    // every cell.
    int memo[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t->rows[r].cells[c].format =
                int16_t(GetCellBorderFormat(doc, r, c, rows, columns, memo, &outer, &inner, &shading));
    PlaceCells(t);
    return t;
}

// The reference leads into the document's format array, so read it at once and don't hold it
// across an edit that may add formats.
const BorderSet& Borders(Document* doc, const Table* t, int row, int cell) {
    return doc->objectFormats.items[t->rows[row].cells[cell].format].borders;
}

// Links a block by hand: every cell's link is the index of the continuing cell in the next row,
// and -1 ends the chain. With cell 1 and rows 0 to 1, row 0 becomes the origin with link 1 and row
// 1 a merged cell with link -1. The block must have the same cell index in all its rows.
void MergeDown(Table* t, int cell, int firstRow, int lastRow) {
    for (int r = firstRow; r <= lastRow; ++r) {
        TableCell& c = t->rows[r].cells[cell];
        c.flags |= r == firstRow ? kCellMergeOrigin : kCellMerged;
        c.link = r == lastRow ? int16_t(-1) : int16_t(cell);
    }
}

// Counts rows by following the links down from the given cell, so it gives the full height only
// when started at the origin. An unmerged cell has height 1.
int BlockHeight(const Table* t, int row, int cell) {
    int height = 1;
    CellPlace at{row, cell};
    while (GetMergedCellBelow(t, at.row, at.cell, &at)) ++height;
    return height;
}

}  // namespace

TEST(TableEdit, RowLimitCutsInsertionAndRefusesJoins) {
    DocumentPtr doc = MakeTestDocument();
    Table* big = NewTable(doc.get(), 9999, 1);
    ASSERT_TRUE(big);
    // Five rows are asked for, but only one fits between 9999 and the limit of 10000. The return
    // value is the number really inserted, so a full table then gives 0.
    EXPECT_EQ(InsertTableRows(doc.get(), big, 9998, 5), 1);
    EXPECT_EQ(big->rowCount, 10000);
    EXPECT_EQ(InsertTableRows(doc.get(), big, 0, 1), 0);
    Table* one = NewTable(doc.get(), 1, 1);
    // A refused join returns -1 and leaves the second table with its rows, so it still has to be
    // freed separately.
    EXPECT_EQ(AppendTableRows(doc.get(), big, one), -1);
    EXPECT_EQ(one->rowCount, 1);  // nothing moved
    FreeTable(one);
    FreeTable(big);

    LimitRecorder limits;
    ShowTableLimitMessage(kTextTableCellsLimit);
    ShowTableLimitMessage(kTextTableRowsLimit);
    ShowTableLimitMessage(kTextRowCellsLimit);
    // The pairs are message number and limit: 20000 cells in a table, 10000 rows, 200 cells in a
    // row.
    const std::vector<std::pair<uint32_t, int>> expected = {{16225, 20000}, {16238, 10000}, {16239, 200}};
    EXPECT_EQ(gLimits, expected);
}

TEST(TableEdit, InsertedRowsMoveEdgeBorders) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 3, 3);
    // The two rows go in after row 0, so they become rows 1 and 2 and the old last row moves from
    // 2 to 4.
    ASSERT_EQ(InsertTableRows(d, t, 0, 2), 2);
    ASSERT_EQ(t->rowCount, 5);
    // The new rows lie inside the table and need inner lines on both sides, even though row 0 next
    // to them has an outer top line.
    for (int r : {1, 2}) {
        EXPECT_EQ(Borders(d, t, r, 1).top.width, kInner);
        EXPECT_EQ(Borders(d, t, r, 1).bottom.width, kInner);
    }
    EXPECT_EQ(Borders(d, t, 0, 1).top.width, kOuter);
    EXPECT_EQ(Borders(d, t, 4, 1).bottom.width, kOuter);

    // Row 4 was the last one: its bottom line must turn into an inner one and the new row 5 takes
    // over the outer line.
    ASSERT_EQ(InsertTableRows(d, t, 4, 1), 1);  // append
    EXPECT_EQ(Borders(d, t, 4, 0).bottom.width, kInner);
    EXPECT_EQ(Borders(d, t, 5, 0).bottom.width, kOuter);

    ASSERT_EQ(InsertTableRows(d, t, -1, 1), 1);  // before row 0
    EXPECT_EQ(Borders(d, t, 0, 2).top.width, kOuter);
    EXPECT_EQ(Borders(d, t, 1, 2).top.width, kInner);
    // 3 rows at the start, then 2, 1 and 1 inserted, make 7.
    EXPECT_EQ(t->rowCount, 7);
    FreeTable(t);
}

TEST(TableEdit, MergedBlocksGrowAndShrinkWithRows) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 4, 2);
    MergeDown(t, 1, 0, 1);
    // The new row falls between the two rows of the block, so it must join the block instead of
    // breaking it. Row 1 becomes row 2 and still ends the chain with -1, while column 0 stays
    // unmerged.
    ASSERT_EQ(InsertTableRows(d, t, 0, 1), 1);
    EXPECT_EQ(BlockHeight(t, 0, 1), 3);
    EXPECT_TRUE(t->rows[2].cells[1].flags & kCellMerged);
    EXPECT_EQ(t->rows[2].cells[1].link, -1);
    EXPECT_FALSE(t->rows[1].cells[0].flags & kCellMergeBits);

    // Row 0 must now link to the row that moves up, or the block would lose its end.
    ASSERT_EQ(DeleteTableRows(d, t, 1, 1), 1);  // the middle of three
    EXPECT_EQ(BlockHeight(t, 0, 1), 2);
    ASSERT_EQ(InsertTableRows(d, t, 1, 1), 1);
    ASSERT_EQ(BlockHeight(t, 0, 1), 3);
    // This leaves the origin alone in its block, and a block of one row must lose its merge bits.
    // The count is 4 + 1 - 1 + 1 - 2 = 3.
    ASSERT_EQ(DeleteTableRows(d, t, 1, 2), 2);  // the last two of the block
    EXPECT_EQ(t->rows[0].cells[1].flags & kCellMergeBits, 0);
    EXPECT_EQ(t->rows[1].cells[1].flags & kCellMergeBits, 0);
    EXPECT_EQ(t->rowCount, 3);

    // Cutting the table in two cuts the block that crosses the cut.
    MergeDown(t, 0, 0, 2);
    SetCellText(d, t, 2, 1, L"moved");
    // Rows 0 and 1 stay merged, with row 1 as the new end of the chain. Row 2 is alone in the
    // second table and becomes a plain cell.
    Table* second = SplitTableAtRow(d, t, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(t->rowCount, 2);
    EXPECT_EQ(second->rowCount, 1);
    EXPECT_EQ(second->rows[0].cells[0].flags & kCellMergeBits, 0);
    EXPECT_EQ(t->rows[1].cells[0].link, -1);
    EXPECT_EQ(second->rows[0].cells[1].story->owner, second);
    // A cut at row 0 would leave nothing in the first table, so no new table is made.
    EXPECT_FALSE(SplitTableAtRow(d, t, 0));
    // On success the result is the new row total, 2 + 1 = 3, and not the number of rows moved. The
    // moved stories belong to t again.
    EXPECT_EQ(AppendTableRows(d, t, second), 3);
    EXPECT_EQ(t->rows[2].cells[1].story->owner, t);
    EXPECT_EQ(CellText(d, t, 2, 1), L"moved");
    FreeTable(t);
}

TEST(TableEdit, MergeTwoByTwoMovesTextIntoTheOrigin) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 3, 3);
    SetCellText(d, t, 0, 0, L"a");
    SetCellText(d, t, 0, 1, L"b");
    SetCellText(d, t, 1, 0, L"c");
    SetCellText(d, t, 1, 1, L"d");
    const int width = t->rows[0].cells[0].width;
    // The order of the fields is first cell, first row, last cell, last row.
    CellRange range{0, 0, 1, 1};
    // Each of the two rows first folds its cells 0 and 1 into one, which leaves 2 of 3 cells, and
    // the two wide cells are then linked downwards. The link is 0 because the continuation is cell
    // 0 of row 1.
    ASSERT_EQ(MergeTableCells(d, t, &range), 1);
    EXPECT_EQ(t->rows[0].cellCount, 2);
    EXPECT_EQ(t->rows[1].cellCount, 2);
    const TableCell& origin = t->rows[0].cells[0];
    EXPECT_TRUE(origin.flags & kCellMergeOrigin);
    EXPECT_EQ(origin.link, 0);
    EXPECT_EQ(origin.width, 2 * width);
    EXPECT_TRUE(t->rows[1].cells[0].flags & kCellMerged);
    EXPECT_EQ(t->rows[1].cells[0].link, -1);
    // Text is gathered row by row, from left to right, into the origin.
    EXPECT_EQ(CellText(d, t, 0, 0), L"a|b|c|d");
    // Asking for the story of a continuation cell leads to the origin's story.
    EXPECT_EQ(GetCellStory(d, t, 1, 0, false, nullptr), origin.story);
    EXPECT_EQ(t->rows[2].cellCount, 3);
    FreeTable(t);
}

TEST(TableEdit, MergeInOneRowAndFoldWholeRows) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 2, 3);
    // Taken before the merge, since cell 1 is gone afterwards.
    const int w = t->rows[0].cells[0].width + t->rows[0].cells[1].width;
    CellRange row{0, 0, 1, 0};
    ASSERT_EQ(MergeTableCells(d, t, &row), 1);
    EXPECT_EQ(t->rows[0].cellCount, 2);
    // A merge within one row just makes a wider cell; merge bits are for blocks that run over
    // several rows.
    EXPECT_EQ(t->rows[0].cells[0].flags & kCellMergeBits, 0);
    EXPECT_EQ(t->rows[0].cells[0].options & kCellWidthModeMask, kCellWidthRelative);
    // A relative width counts in thousandths of the table's reference width.
    EXPECT_EQ(t->rows[0].cells[0].preferredWidth, w * 1000 / t->referenceWidth);
    FreeTable(t);

    Table* u = BorderedTable(d, 2, 2);
    for (int r = 0; r < 2; ++r) {
        u->rows[r].flags = kRowHeightAtLeast;
        // Gives heights 100 and 150, so the sum after folding shows that neither was lost.
        u->rows[r].specifiedHeight = int16_t(100 + r * 50);
    }
    CellRange all{0, 0, kRangeToRowEnd, 1};
    ASSERT_EQ(MergeTableCells(d, u, &all), 1);
    // After the merge row 1 holds nothing but continuation cells, so it can go. Its height is
    // added to row 0, 100 + 150 = 250, and the origin, now a single row, loses its merge bits.
    EXPECT_EQ(RemoveFullyMergedRows(u, 1, 1), 1);
    ASSERT_EQ(u->rowCount, 1);
    EXPECT_EQ(u->rows[0].specifiedHeight, 250);
    EXPECT_EQ(u->rows[0].cells[0].flags & kCellMergeBits, 0);
    FreeTable(u);
}

TEST(TableEdit, SplitCellsAndTheirLimits) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 1, 3);
    const int preferred = t->rows[0].cells[1].preferredWidth;
    CellRange one{1, 0, 1, 0};
    SplitCellsParameters p{1, 0, 0, 1, 0, 1, 2};
    // Cell 1 is split in two, each half with half the preferred width, so the row grows from 3 to
    // 4 cells.
    ASSERT_EQ(SplitTableCells(d, t, &one, &p), 1);
    ASSERT_EQ(t->rows[0].cellCount, 4);
    EXPECT_EQ(t->rows[0].cells[1].preferredWidth, preferred / 2);
    EXPECT_EQ(t->rows[0].cells[2].preferredWidth, preferred / 2);
    FreeTable(t);

    LimitRecorder limits;
    Table* wide = NewTable(d, 1, 180);
    for (int c = 0; c < 180; ++c) wide->rows[0].cells[c].x = int16_t(c * 10), wide->rows[0].cells[c].width = 10;
    // Splitting 150 of the 180 cells in two would give 30 + 300 = 330 cells, well past 200. The
    // check and the split itself both refuse, and the row keeps its 180 cells.
    CellRange many{0, 0, 149, 0};
    SplitCellsParameters q{0, 0, 0, 1, 0, 1, 2};
    EXPECT_EQ(CheckSplitLimits(wide, &many, &q), 0);
    EXPECT_EQ(SplitTableCells(d, wide, &many, &q), 0);
    EXPECT_EQ(wide->rows[0].cellCount, 180);
    ASSERT_FALSE(gLimits.empty());
    EXPECT_EQ(gLimits[0].first, 16239u);
    // Cell insertion never makes a row longer than 200 cells.
    EXPECT_EQ(InsertRowCells(d, wide, 0, 0, 50), 20);
    EXPECT_EQ(wide->rows[0].cellCount, 200);
    EXPECT_EQ(InsertRowCells(d, wide, 0, 0, 1), 0);
    FreeTable(wide);
}

TEST(TableEdit, InsertAndDeleteCellsKeepLinksAbove) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 2, 3);
    MergeDown(t, 2, 0, 1);
    // The cells go in before cell 0 of row 1, which pushes the continuation from index 2 to 4. The
    // link in row 0 has to follow, or the block would point at the wrong cell.
    ASSERT_EQ(InsertRowCells(d, t, 1, 0, 2), 2);
    EXPECT_EQ(t->rows[0].cells[2].link, 4);
    EXPECT_TRUE(t->rows[1].cells[4].flags & kCellMerged);
    EXPECT_EQ(Borders(d, t, 1, 0).left.width, kOuter);
    EXPECT_EQ(Borders(d, t, 1, 1).left.width, kInner);
    EXPECT_EQ(Borders(d, t, 1, 2).left.width, kInner);  // the old first cell
    // Removes cells 0 and 1, so the continuation and the link above both return to 2.
    DeleteRowCells(d, t, 1, 0, 1);
    EXPECT_EQ(t->rows[0].cells[2].link, 2);
    EXPECT_EQ(t->rows[1].cellCount, 3);
    FreeTable(t);
}

TEST(TableEdit, CopiedPartsRepairTheirMerges) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 3, 3);
    MergeDown(t, 2, 0, 2);
    SetCellText(d, t, 1, 1, L"kept");
    CellRange lower{1, 1, 2, 2};  // cells 1-2 of rows 1-2
    Table* copy = CopyTablePart(d, t, &lower, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->kind, kTableDetached);
    ASSERT_EQ(copy->rowCount, 2);
    ASSERT_EQ(copy->rows[0].cellCount, 2);
    // The continuation at the copy's top starts the copied block.
    EXPECT_TRUE(copy->rows[0].cells[1].flags & kCellMergeOrigin);
    // Column 2 of the source is cell 1 of the copy, so the link has to be renumbered, not copied.
    EXPECT_EQ(copy->rows[0].cells[1].link, 1);
    EXPECT_TRUE(copy->rows[1].cells[1].flags & kCellMerged);
    EXPECT_EQ(CellText(d, copy, 0, 0), L"kept");

    // With 1 as the last argument the source cells are emptied. The text still arrives in cut,
    // which shows that the earlier copy left the source alone.
    Table* cut = CopyTablePart(d, t, &lower, 1);
    ASSERT_TRUE(cut);
    EXPECT_EQ(t->rows[1].cells[1].flags & kCellKindMask, kCellEmpty);
    EXPECT_EQ(CellText(d, cut, 0, 0), L"kept");
    // With 2 no table is returned, so there is no third one to free.
    EXPECT_FALSE(CopyTablePart(d, t, &lower, 2));
    FreeTable(copy);
    FreeTable(cut);
    FreeTable(t);
}

TEST(TableEdit, RangeBordersGatherOuterAndInnerLines) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    Table* t = BorderedTable(d, 3, 3);
    ObjectFormat outer;
    BorderLine horizontal, vertical;
    CellRange all{0, 0, 2, 2};
    EXPECT_EQ(GetRangeBorders(d, t, &all, &outer, &horizontal, &vertical), 0);
    EXPECT_EQ(outer.borders.top.width, kOuter);
    EXPECT_EQ(outer.borders.right.width, kOuter);
    EXPECT_EQ(horizontal.width, kInner);
    EXPECT_EQ(vertical.width, kInner);
    // One column: no inner vertical line; its right edge mixes outer and inner.
    CellRange column{2, 0, 2, 2};
    EXPECT_EQ(GetRangeBorders(d, t, &column, &outer, &horizontal, &vertical), 32);
    EXPECT_EQ(outer.borders.right.width, kOuter);
    // The middle column touches the table's top edge, where it meets an outer line, but its left
    // side is a line inside the table.
    CellRange middle{1, 0, 1, 2};
    GetRangeBorders(d, t, &middle, &outer, &horizontal, &vertical);
    EXPECT_EQ(outer.borders.top.width, kOuter);
    EXPECT_EQ(outer.borders.left.width, kInner);
    FreeTable(t);
}
