// Table records: default tables and their borders, copies with and without
// fragments, cell stories through merges, object paragraphs and fragments.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"

// The expected numbers follow from the 3 by 3 size: widths are shares of 1000, and nine cells can
// use at most nine formats.
TEST(TableRecords, DefaultTableCellsWidthsAndAtMostNineFormats) {
    DocumentPtr doc = MakeTestDocument();
    const int formatsBefore = doc->objectFormats.count;
    Table* t = NewDefaultTable(doc.get(), nullptr, kTableOfObject, 3, 3, nullptr);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->referenceWidth, 6000);
    std::set<int> formats;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(t->rows[r].flags, kRowHeightAuto);
        ASSERT_EQ(t->rows[r].cellCount, 3);
        for (int c = 0; c < 3; ++c) {
            const TableCell& cell = t->rows[r].cells[c];
            // 1000 per mille over three cells is cut to 333, so a row adds up to 999 and not to
            // 1000.
            EXPECT_EQ(cell.preferredWidth, 333);
            EXPECT_EQ(cell.options, kCellWidthRelative);
            for (int16_t m : cell.margins) EXPECT_EQ(m, 47);
            formats.insert(cell.format);
            const BorderSet& b = doc->objectFormats.items[cell.format].borders;
            for (const BorderLine* l : {&b.top, &b.bottom, &b.left, &b.right}) {
                EXPECT_EQ(l->type, 1);
                EXPECT_EQ(l->width, 8);
            }
        }
    }
    // The first bound counts formats added to the document, the second the distinct ones the cells
    // use. Nine cells can't exceed the second, so the first is the stricter check: building the
    // table must not leave extra formats behind.
    EXPECT_LE(doc->objectFormats.count - formatsBefore, 9);
    EXPECT_LE(formats.size(), 9u);
    FreeTable(t);

    Table* seven = NewDefaultTable(doc.get(), nullptr, kTableOfObject, 1, 7, nullptr);
    ASSERT_TRUE(seven);
    // The last cell gets the same truncated share as the others, 1000 / 7 = 142; the remainder is
    // not added to it.
    EXPECT_EQ(seven->rows[0].cells[6].preferredWidth, 142);
    FreeTable(seven);
}

TEST(TableRecords, NewTableLimitsRefuseOversizedTables) {
    DocumentPtr doc = MakeTestDocument();
    EXPECT_FALSE(NewDefaultTable(doc.get(), nullptr, 1, 10001, 1, nullptr));
    EXPECT_FALSE(NewDefaultTable(doc.get(), nullptr, 1, 1, 201, nullptr));
    // 101 rows and 200 cells are each allowed alone, so this refusal comes from the product, which
    // may reach 20000 but not pass it.
    EXPECT_FALSE(NewDefaultTable(doc.get(), nullptr, 1, 101, 200, nullptr));  // 20200 cells
    Table* t = NewDefaultTable(doc.get(), nullptr, 1, 100, 200, nullptr);     // 20000 cells
    ASSERT_TRUE(t);
    FreeTable(t);
    Table* one = NewTable(doc.get(), 2, 0);
    // The table has two rows, so index 2 is the first one past the end; it and -1 must be refused
    // without touching the row array.
    EXPECT_FALSE(AllocRowCells(doc.get(), one, 2, 3));
    EXPECT_FALSE(AllocRowCells(doc.get(), one, -1, 3));
    FreeTable(one);
}

TEST(TableRecords, CellStoriesThroughMergesAndRemovedRows) {
    DocumentPtr doc = MakeTestDocument();
    Table* t = NewDefaultTable(doc.get(), nullptr, 1, 3, 2, nullptr);
    // Cell 1 of rows 0-1 is one merged block.
    t->rows[0].cells[1].flags |= kCellMergeOrigin;
    // The merge is written by hand on both cells: the origin links with 1, the continuation with
    // -1, and the flags tell the two roles apart.
    t->rows[0].cells[1].link = 1;
    t->rows[1].cells[1].flags |= kCellMerged;
    t->rows[1].cells[1].link = -1;
    Story* origin = GetCellStory(doc.get(), t, 0, 1, false, nullptr);
    ASSERT_TRUE(origin);
    // Starts at values no cell has, so the checks below prove that the call filled it in. Asking
    // for row 1 must report row 0, where the story is held.
    CellPlace place{-1, -1};
    EXPECT_EQ(GetCellStory(doc.get(), t, 1, 1, false, &place), origin);
    EXPECT_EQ(place.row, 0);
    EXPECT_EQ(place.cell, 1);
    EXPECT_EQ(GetCellStory(doc.get(), t, 0, 1, false, nullptr), origin);
    EXPECT_EQ(origin->owner, t);
    EXPECT_EQ(origin->kindFlags & kStoryKindMask, kStoryCell);
    // A continuation without an origin above it has no story.
    t->rows[2].cells[0].flags |= kCellMerged;
    EXPECT_FALSE(GetCellStory(doc.get(), t, 2, 0, false, nullptr));
    EXPECT_FALSE(GetCellStory(doc.get(), t, 3, 0, false, nullptr));
    CellPlace found;
    EXPECT_EQ(FindCellOfStory(t, origin, &found), &t->rows[0].cells[1]);

    EXPECT_EQ(RemoveEmptyRows(t), 0);
    // Row 1 becomes a row without cells: the array is freed and the pointer and count are cleared
    // together, so nothing reaches the freed cells afterwards.
    PoolFree(t->rows[1].cells);
    t->rows[1].cells = nullptr;
    t->rows[1].cellCount = 0;
    EXPECT_EQ(RemoveEmptyRows(t), 1);
    EXPECT_EQ(t->rowCount, 2);
    // The old row 2 has moved up to index 1, so two rounds reach the remaining cells. Content goes
    // before its array, because the cells hold the only pointers the table has to it.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < t->rows[r].cellCount; ++c) FreeCellContent(&t->rows[r].cells[c]);
        PoolFree(t->rows[r].cells);
        t->rows[r].cells = nullptr;
        t->rows[r].cellCount = 0;
    }
    EXPECT_EQ(RemoveEmptyRows(t), 2);
    EXPECT_EQ(t->rowCount, 0);
    FreeTable(t);
}

// The search for a cell resumes where the last one of its table was found:
// whatever the order of the asks, and with two tables asked by turns, each
// cell is found at its place, and content of no cell is not found.
TEST(TableRecords, CellsOfStoriesFoundInAnyOrder) {
    DocumentPtr doc = MakeTestDocument();
    Table* a = NewDefaultTable(doc.get(), nullptr, 1, 3, 4, nullptr);
    Table* b = NewDefaultTable(doc.get(), nullptr, 1, 2, 2, nullptr);
    // Only the addresses of these ints matter: they give each cell a distinct content pointer to
    // search for.
    int tags[3][4];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) a->rows[r].cells[c].content = &tags[r][c];
    int others[2][2];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) b->rows[r].cells[c].content = &others[r][c];
    // Mixes a step to the next cell, a jump to the last one, steps backwards and repeated cells,
    // so a search that only went forward from its last find would miss some.
    const std::vector<std::pair<int, int>> order = {{0, 0}, {0, 1}, {2, 3}, {1, 2}, {0, 0}, {2, 0}, {1, 3}, {1, 2}, {0, 3}};
    for (const auto& [r, c] : order) {
        CellPlace place{-1, -1};
        EXPECT_EQ(FindCellOfStory(a, &tags[r][c], &place), &a->rows[r].cells[c]);
        EXPECT_EQ(place.row, r);
        EXPECT_EQ(place.cell, c);
        // Maps each ask to a cell of the smaller table: (2, 3) gives row 5 % 2 = 1 and cell 3 % 2
        // = 1. Asking b between two asks of a shows that neither disturbs the other.
        const int br = (r + c) % 2, bc = c % 2;
        EXPECT_EQ(FindCellOfStory(b, &others[br][bc], &place), &b->rows[br].cells[bc]);
        EXPECT_EQ(place.row, br);
        EXPECT_EQ(place.cell, bc);
    }
    EXPECT_EQ(FindCellOfStory(a, &others[0][0], nullptr), nullptr);
    // The content pointers lead to arrays on the stack, not to pool memory, so they are cleared
    // before the tables are freed.
    for (Table* t : {a, b})
        for (int r = 0; r < t->rowCount; ++r)
            for (int c = 0; c < t->rows[r].cellCount; ++c) t->rows[r].cells[c].content = nullptr;
    FreeTable(a);
    FreeTable(b);
}

TEST(TableRecords, CopiesAreIndependentAndCarryFragmentsOnlyWithThem) {
    DocumentPtr a = MakeTestDocument();
    DocumentPtr b = MakeTestDocument();
    Table* t = NewDefaultTable(a.get(), nullptr, 1, 2, 2, nullptr);
    SetCellText(a.get(), t, 0, 0, L"first");
    SetCellText(a.get(), t, 1, 1, L"last");
    // Set while the table has no fragments, so the first copy must drop it; the second copy, made
    // with fragments, must keep it.
    t->optionBits = 0x10;
    Table* plain = CopyTable(a.get(), t, b.get(), kTableOfObject, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->fragmentCount, 0);
    EXPECT_EQ(plain->optionBits, 0u);
    EXPECT_EQ(CellText(b.get(), plain, 0, 0), L"first");
    EXPECT_EQ(plain->rows[0].cells[0].story->owner, plain);

    // Allocated from the pool because the table is freed with these fragments still attached. Four
    // places with two in use show that a copy gets room for the used ones only.
    t->fragments = static_cast<TableFragment*>(PoolAlloc(a->largePool, 4 * sizeof(TableFragment)));
    t->fragmentCapacity = 4;
    t->fragmentCount = 2;
    // Row 0 is cut by the page end: 100 of its height lies in the first fragment and 50 in the
    // second.
    t->fragments[0] = {0, 1, 0, kFragmentContinues, 0, 100};
    t->fragments[1] = {0, 2, 0, kFragmentContinued, 50, 0};
    Table* withFragments = CopyTable(a.get(), t, b.get(), kTableOfObject, nullptr);
    ASSERT_TRUE(withFragments);
    EXPECT_EQ(withFragments->fragmentCount, 2);
    EXPECT_EQ(withFragments->fragmentCapacity, 2);
    EXPECT_EQ(withFragments->optionBits, 0x10u);

    // Freeing the source leaves the copies whole.
    FreeTable(t);
    EXPECT_EQ(CellText(b.get(), withFragments, 1, 1), L"last");
    FreeTable(plain);
    FreeTable(withFragments);
}

TEST(TableRecords, ObjectParagraphsHoldOneItemPerFragment) {
    DocumentPtr doc = MakeTestDocument();
    TableObject* object = CreateTableObject(doc.get(), nullptr, 2, 2, nullptr);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->flags, kObjectInText);
    EXPECT_EQ(object->table->owner, object);
    Paragraph* para = AppendTestParagraph(doc.get(), &doc->body, {});
    para->flags |= kParaObject;
    ASSERT_EQ(FillObjectParagraph(doc.get(), para, object, 3), 1);
    ASSERT_EQ(para->length, 15);
    // Each item takes five units and has its fragment number in the second, so units 1, 6 and 11
    // hold 0, 1 and 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(para->text[i * 5 + 1], i);
    EXPECT_EQ(para->text[15], 0);
    EXPECT_EQ(GetParagraphTable(doc.get(), para), object->table);
    EXPECT_EQ(GetParagraphObject(doc.get(), para), object);

    // A format instruction and a field record before the item are skipped.
    const uint32_t handle = uint32_t(para->text[2]) | uint32_t(para->text[3]) << 16;
    Paragraph* mixed = AppendTestParagraph(
        doc.get(), &doc->body,
        Concat({FormatEscape(0, 0), FieldEscape(1, {7, 7, 7}), ObjectEscape(handle), {0}}));
    mixed->flags |= kParaObject;
    EXPECT_EQ(GetParagraphTable(doc.get(), mixed), object->table);
    mixed->flags &= uint16_t(~kParaObject);
    EXPECT_FALSE(GetParagraphTable(doc.get(), mixed));
    // The format instruction takes 4 units and the field record 9, so the item starts at unit 13
    // and its handle lies in units 15 and 16.
    mixed->text[4 + 9 + 2] = 0;  // the item names no object
    mixed->text[4 + 9 + 3] = 0;
    // The flag has to be back, or the lookup would fail for lack of it and not because of the zero
    // handle.
    mixed->flags |= kParaObject;
    EXPECT_FALSE(GetParagraphTable(doc.get(), mixed));
    // The paragraphs free the object with the document.
}

TEST(TableRecords, FragmentHeightsAndContinuations) {
    DocumentPtr doc = MakeTestDocument();
    Table* t = NewTable(doc.get(), 4, 1);
    for (int r = 0; r < 4; ++r) t->rows[r].height = int16_t(100 * (r + 1));
    t->rows[0].flags = kRowHeading;
    // Row 1 runs through all three fragments, with 150, then 30, then 20 as its height there. The
    // later two also count one heading row.
    TableFragment frags[3] = {{0, 2, 0, kFragmentContinues, 0, 150},
                              {1, 1, 1, kFragmentContinued | kFragmentContinues, 30, 40},
                              {1, 3, 1, kFragmentContinued, 20, 0}};
    t->fragments = frags;
    t->fragmentCount = 3;
    EXPECT_EQ(GetFragmentRowHeight(t, &frags[1], 1), 30);  // both flags: first-row height wins
    EXPECT_EQ(GetFragmentRowHeight(t, &frags[0], 1), 150);
    // Fragment 0 covers rows 0 and 1 only, and a row outside it has no height there.
    EXPECT_EQ(GetFragmentRowHeight(t, &frags[0], 3), 0);
    // The heading row's 100 is added again, and row 1 counts with its rest of 20, not its full
    // 200. The last argument is a row to stop before: 10 lies past the end and gives 820, 3 leaves
    // out row 3 and gives 420.
    EXPECT_EQ(GetFragmentHeight(t, 2, 10), 100 + 20 + 300 + 400);
    EXPECT_EQ(GetFragmentHeight(t, 2, 3), 100 + 20 + 300);
    EXPECT_EQ(CountRowContinuations(t, 2, 1), 2);
    EXPECT_EQ(CountRowContinuations(t, 2, 2), 0);
    EXPECT_EQ(CountHeadingRows(t), 1);
    // The fragments are a local array, so they are detached before the table is freed.
    t->fragments = nullptr;
    t->fragmentCount = 0;
    FreeTable(t);
}
