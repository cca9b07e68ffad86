// Cell names and ranges: printing and reading names, and which cells of
// rows that do not line up a range covers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "docmodel/document.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "tests/docstruct/table_test_support.h"

// Letters count from A to Z and go on with AA, and rows are printed from 1. Cell 199 is 7 * 26 +
// 17, which gives G and R, and row 9999 prints as 10000. Every name must also read back to the
// same numbers.
TEST(CellNames, PrintAndReadBack) {
    struct Case {
        int row, cell;
        const wchar_t* name;
    };
    const Case cases[] = {{0, 0, L"A1"},   {0, 25, L"Z1"},  {0, 26, L"AA1"}, {0, 51, L"AZ1"},
                          {0, 52, L"BA1"}, {0, 77, L"BZ1"}, {2, 27, L"AB3"}, {9999, 199, L"GR10000"}};
    for (const Case& c : cases) {
        wchar_t buffer[kCellNameUnits];
        FormatCellName(buffer, c.row, c.cell);
        EXPECT_STREQ(buffer, c.name);
        int row = -1, cell = -1;
        ASSERT_EQ(ParseCellName(c.name, &row, &cell), 1) << c.name;
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(cell, c.cell);
    }
}

TEST(CellNames, RangesPrintOrderedAndReadErrors) {
    DocumentPtr doc = MakeTestDocument();
    Table* t = NewDefaultTable(doc.get(), nullptr, 1, 4, 3, nullptr);
    wchar_t buffer[2 * kCellNameUnits];
    CellRange one{1, 1, 1, 1};
    FormatCellRange(t, &one, buffer);
    EXPECT_STREQ(buffer, L"B2");
    // The last corner comes before the first one here; printing must put them in order and leave
    // the range itself to the caller.
    CellRange reversed{2, 3, 0, 0};
    FormatCellRange(t, &reversed, buffer);
    EXPECT_STREQ(buffer, L"A1-C4");
    CellRange rows{0, 0, kRangeToRowEnd, 1};
    FormatCellRange(t, &rows, buffer);
    EXPECT_STREQ(buffer, L"A1-C2");  // the end of the row is its last cell

    CellRange r;
    ASSERT_EQ(ParseCellRange(L"A1-C3", &r), 1);
    EXPECT_EQ(r.firstCell, 0);
    EXPECT_EQ(r.firstRow, 0);
    EXPECT_EQ(r.lastCell, 2);
    EXPECT_EQ(r.lastRow, 2);
    // A single name reads as a range with equal corners: AB is 26 + 1 = 27 and row 12 is index 11.
    ASSERT_EQ(ParseCellRange(L"AB12", &r), 1);
    EXPECT_EQ(r.firstCell, 27);
    EXPECT_EQ(r.lastRow, 11);
    // Each string must fail both as a range and as a single name. Among them are row 0, lower
    // case, a third letter, a trailing blank, a row just past 10000 and a number too long for an
    // int.
    for (const wchar_t* bad : {L"", L"A", L"1", L"A0", L"a1", L"AAA1", L"A1-", L"A1-B", L"A1:C3", L"A1 ",
                               L"-A1", L"A10001", L"A99999999999", L"A1-C3-D4"}) {
        EXPECT_EQ(ParseCellRange(bad, &r), 0) << std::wstring(bad).c_str();
        int row, cell;
        EXPECT_EQ(ParseCellName(bad, &row, &cell), 0);
    }
    FreeTable(t);
}

namespace {
// Rows 0 and 2 hold one thin corner cell each, at the range's left and
// right edge; row 1 holds the cells under test.
Table* RangeTable(Document* doc, int left, int right, const std::vector<std::pair<int, int>>& cells) {
    // Made without columns, because each row then gets its own number of cells.
    Table* t = NewTable(doc, 3, 0);
    AllocRowCells(doc, t, 0, 1);
    AllocRowCells(doc, t, 2, 1);
    AllocRowCells(doc, t, 1, int(cells.size()));
    t->rows[0].cells[0].x = int16_t(left);
    t->rows[0].cells[0].width = 1;
    // With a width of 1, starting at right - 1 puts the cell's right edge exactly at right.
    t->rows[2].cells[0].x = int16_t(right - 1);
    t->rows[2].cells[0].width = 1;
    int c = 0;
    for (auto [x, w] : cells) {
        t->rows[1].cells[c].x = int16_t(x);
        t->rows[1].cells[c].width = int16_t(w);
        ++c;
    }
    return t;
}
}  // namespace

TEST(CellRanges, CoveredCellsByGeometry) {
    DocumentPtr doc = MakeTestDocument();
    struct Case {
        int left, right;
        std::vector<std::pair<int, int>> cells;
        int first, last;  // -1: the row is not covered
    };
    const Case cases[] = {
        {600, 2400, {{0, 1000}, {1000, 1000}, {2000, 1000}}, 1, 1},  // both ends mostly outside
        {400, 2400, {{0, 1000}, {1000, 1000}, {2000, 1000}}, 0, 1},  // 400 of 1000 outside: kept
        {0, 3000, {{0, 1000}, {1000, 1000}, {2000, 1000}}, 0, 2},
        {1200, 1800, {{0, 1000}, {1000, 1000}, {2000, 1000}}, 1, 1},  // one cell holds the span
        {300, 700, {{0, 500}, {500, 500}}, 0, 1},                     // equal overhangs: both stay
        {100, 900, {{0, 500}, {500, 500}}, 0, 1},
        {400, 900, {{0, 500}, {500, 500}}, 1, 1},                     // the left one mostly outside
        {100, 2000, {{400, 500}, {900, 500}}, -1, -1},                // row starts right of the edge
    };
    for (const Case& c : cases) {
        Table* t = RangeTable(doc.get(), c.left, c.right, c.cells);
        // The corners are the thin cells of rows 0 and 2, so the range spans left to right. Row 1
        // lies between them and is matched by position, not by cell index.
        CellRange range{0, 0, 0, 2};
        int first = -1, last = -1;
        const bool covered = GetRangeColumnsInRow(t, &range, 1, &first, &last);
        EXPECT_EQ(covered, c.first >= 0) << c.left << "-" << c.right;
        if (covered) {
            EXPECT_EQ(first, c.first) << c.left << "-" << c.right;
            EXPECT_EQ(last, c.last) << c.left << "-" << c.right;
        }
        // A range to the row's end takes every cell whatever the geometry, even in the case that
        // is not covered above.
        CellRange whole{0, 0, kRangeToRowEnd, 2};
        ASSERT_TRUE(GetRangeColumnsInRow(t, &whole, 1, &first, &last));
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, int(c.cells.size()) - 1);
        // Row 3 lies below the range, so it has no covered cells.
        EXPECT_FALSE(GetRangeColumnsInRow(t, &range, 3, &first, &last));
        FreeTable(t);
    }
}

TEST(CellRanges, StepsAndDirections) {
    DocumentPtr doc = MakeTestDocument();
    Table* t = NewDefaultTable(doc.get(), nullptr, 1, 2, 2, nullptr);
    int row = 0, cell = 1;
    // Direction 5 goes forward and wraps from the end of row 0 to the start of row 1; 0 means that
    // the step was made.
    EXPECT_EQ(StepToAdjacentCell(t, 5, &row, &cell), 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(cell, 0);
    cell = 1;
    // There is no cell after the last one, so the result is nonzero and row and cell keep their
    // values. Direction 6 reports the other end with 3.
    EXPECT_EQ(StepToAdjacentCell(t, 5, &row, &cell), 4);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(cell, 1);
    row = cell = 0;
    EXPECT_EQ(StepToAdjacentCell(t, 6, &row, &cell), 3);
    // cell is still 0, so the step back wraps to the last cell of row 0.
    row = 1;
    EXPECT_EQ(StepToAdjacentCell(t, 6, &row, &cell), 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(KeyToTableDirection(9), 5);
    // The 0x100 bit turns the same key into the backward direction.
    EXPECT_EQ(KeyToTableDirection(9 | 0x100), 6);
    EXPECT_EQ(KeyToTableDirection(37), 3);
    t->rows[0].cells[0].options |= 0x10;
    // Entry d - 1 is what direction d becomes in a cell with option 0x10, so 1 turns into 4.
    // Direction 5 follows cell order and is not turned.
    const int turned[4] = {4, 3, 1, 2};
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(MapDirectionForTextDirection(d, t, 0, 0), turned[d - 1]);
    EXPECT_EQ(MapDirectionForTextDirection(5, t, 0, 0), 5);
    FreeTable(t);
}

TEST(CellSelections, ExtendGrowsToWholeMergedBlocks) {
    DocumentPtr doc = MakeTestDocument();
    Table* t = NewDefaultTable(doc.get(), nullptr, 1, 4, 3, nullptr);
    PlaceCells(t);
    // Cell 1 of rows 1-2 is one block.
    t->rows[1].cells[1].flags |= kCellMergeOrigin;
    t->rows[1].cells[1].link = 1;
    t->rows[2].cells[1].flags |= kCellMerged;
    t->rows[2].cells[1].link = -1;
    CellSelection s;
    InitCellSelection(&s, t, 2, 2);
    // Row 2 of cell 1 is only the block's continuation, so the range must reach up to row 1, which
    // neither corner names.
    ExtendCellSelection(&s, t, 2, 1, 0);
    EXPECT_EQ(s.range.firstRow, 1);  // up to the block's origin
    EXPECT_EQ(s.range.lastRow, 2);
    InitCellSelection(&s, t, 0, 0);
    ExtendCellSelection(&s, t, 1, 1, 0);
    EXPECT_EQ(s.range.lastRow, 2);  // down to the block's end
    // With 1 as the last argument whole rows are selected, so the cell index 0 does not limit the
    // range.
    ExtendCellSelection(&s, t, 3, 0, 1);
    EXPECT_EQ(s.range.lastCell, kRangeToRowEnd);
    // -1 for both selects the whole table, here up to row 4 - 1 = 3.
    InitCellSelection(&s, t, -1, -1);
    EXPECT_EQ(s.range.lastRow, 3);
    EXPECT_EQ(s.range.lastCell, kRangeToRowEnd);
    FreeTable(t);
}
