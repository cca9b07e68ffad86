// Table paragraphs split at a page fragment, joined again and deleted.
#include <gtest/gtest.h>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/table_commands.h"
#include "docstruct/table_edit.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"

namespace {
// Builds a paragraph with the given number of items for the table and makes it the object's
// anchor, so object and paragraph can be found from each other.
Paragraph* TableParagraph(Document* doc, TableObject* object, int items) {
    Paragraph* para = AppendTestParagraph(doc, &doc->body, {});
    para->flags |= kParaObject;
    FillObjectParagraph(doc, para, object, items);
    object->anchorStory = &doc->body;
    object->anchorParagraph = para;
    return para;
}
}  // namespace

TEST(TableParagraphs, SplitAtAFragmentAndJoinBack) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    TableObject* object = CreateTableObject(d, nullptr, 5, 2, nullptr);
    Table* t = object->table;
    SetCellText(d, t, 3, 1, L"row 3");
    t->fragments = static_cast<TableFragment*>(PoolAlloc(d->largePool, 2 * sizeof(TableFragment)));
    // The first two numbers are the first row and the row count: rows 0 to 2, then rows 3 and 4,
    // which together cover all five.
    t->fragments[0] = {0, 3, 0, 0, 0, 0};
    t->fragments[1] = {3, 2, 0, 0, 0, 0};
    t->fragmentCount = t->fragmentCapacity = 2;
    Paragraph* first = TableParagraph(d, object, 2);

    // The model's split leaves the item of fragment 1 in a new paragraph.
    Paragraph* second = AppendTestParagraph(d, &d->body, {});
    second->flags |= kParaObject;
    FillObjectParagraph(d, second, object, 1);
    // The unit at index 1 of an item holds its fragment number; the split reads from it where the
    // second part begins.
    second->text[1] = 1;
    // Cuts first down to its first item, so that fragment 1 stands in second alone. The text is
    // then ended with a zero just past its five units.
    ResizeParagraphText(first, 5);
    first->text[5] = 0;

    ASSERT_EQ(SplitTableParagraph(d, second), 1);
    TableObject* other = GetParagraphTableObject(d, second);
    ASSERT_TRUE(other);
    EXPECT_NE(other, object);
    EXPECT_EQ(object->table->rowCount, 3);
    EXPECT_EQ(other->table->rowCount, 2);
    EXPECT_EQ(other->table->owner, other);
    EXPECT_EQ(other->table->kind, kTableOfObject);
    // Fragment numbers start again at 0 in the new table, just as old row 3 is now its row 0.
    EXPECT_EQ(second->text[1], 0);
    EXPECT_EQ(CellText(d, other->table, 0, 1), L"row 3");

    ASSERT_EQ(JoinAdjacentTables(d, first, second), 1);
    EXPECT_EQ(object->table->rowCount, 5);
    EXPECT_EQ(CellText(d, object->table, 3, 1), L"row 3");
    // Cell stories must be handed back to the surviving table along with their rows.
    EXPECT_EQ(object->table->rows[3].cells[1].story->owner, object->table);
    EXPECT_EQ(second->length, 0);
    EXPECT_EQ(second->flags & kParaObject, 0);
    EXPECT_EQ(GetParagraphTable(d, first), object->table);

    DeleteTableObject(d, object->table);
    EXPECT_EQ(first->length, 0);
    EXPECT_EQ(first->flags & kParaObject, 0);
}

TEST(TableParagraphs, JoinPastTheRowLimitChangesNothing) {
    DocumentPtr doc = MakeTestDocument();
    Document* d = doc.get();
    // 6000 + 4001 is 10001 rows, one more than a table may have.
    TableObject* a = CreateTableObject(d, NewTable(d, 6000, 1), 0, 0, nullptr);
    TableObject* b = CreateTableObject(d, NewTable(d, 4001, 1), 0, 0, nullptr);
    Paragraph* pa = TableParagraph(d, a, 1);
    Paragraph* pb = TableParagraph(d, b, 1);
    // The empty hook swallows the limit message for this join and is removed right after, so it
    // doesn't reach other tests.
    SetTableLimitHook([](uint32_t, int) {});
    EXPECT_EQ(JoinAdjacentTables(d, pa, pb), 0);
    SetTableLimitHook(nullptr);
    EXPECT_EQ(a->table->rowCount, 6000);
    EXPECT_EQ(b->table->rowCount, 4001);
    EXPECT_TRUE(pb->flags & kParaObject);
}
