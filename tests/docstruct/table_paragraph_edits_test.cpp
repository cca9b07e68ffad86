// Table paragraphs cut between their page fragments and joined again by the
// editing primitives, with comment anchors on rows following the rows.
#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/comments.h"
#include "docstruct/table.h"
#include "docstruct/table_edit.h"
#include "tests/docstruct/comment_test_support.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

// A body paragraph holding a table of `rows` rows laid out as two page
// fragments, the second starting at row `cut`.
struct TableOnTwoPages {
    DocumentPtr doc = MakeTestDocument();
    TableObject* object = nullptr;
    Paragraph* para = nullptr;

    TableOnTwoPages(int rows, int cut) {
        Document* d = doc.get();
        object = CreateTableObject(d, nullptr, rows, 2, nullptr);
        Table* t = object->table;
        for (int r = 0; r < rows; ++r) SetCellText(d, t, r, 0, r == cut ? L"first moved" : L"x");
        t->fragments = static_cast<TableFragment*>(PoolAlloc(d->largePool, 2 * sizeof(TableFragment)));
        t->fragments[0] = {0, cut, 0, 0, 0, 0};
        t->fragments[1] = {cut, rows - cut, 0, 0, 0, 0};
        t->fragmentCount = t->fragmentCapacity = 2;
        para = AppendTestParagraph(d, &d->body, {});
        para->flags |= kParaObject;
        FillObjectParagraph(d, para, object, 2);
        object->anchorStory = &d->body;
        object->anchorParagraph = para;
    }
};

std::vector<uint32_t> gMessages;
int RecordMessage(uint32_t text) {
    gMessages.push_back(text);
    return IDOK;
}

}  // namespace

TEST(TableParagraphEdits, CutBetweenFragmentsAndJoinBack) {
    for (int flags : {0, kSplitEmptyBetweenTables}) {
        SCOPED_TRACE(flags);
        TableOnTwoPages f(5, 3);
        Document* d = f.doc.get();
        const int paraIndex = 1;  // behind the body's first empty paragraph
        // A comment on a row that moves, and one on a row that stays.
        const int moving = AddTestComment(d, {paraIndex, int32_t(kCellAnchorBit | 4), 0},
                                          {paraIndex, int32_t(kCellAnchorBit | 4), 1}, {{0, 4}, {1, 4}});
        const int staying = AddTestComment(d, {paraIndex, int32_t(kCellAnchorBit | 1), 0},
                                           {paraIndex, int32_t(kCellAnchorBit | 1), 0}, {{0, 1}});

        TextPosition at{f.para, kObjectEscUnits, 0, 0};
        ASSERT_EQ(SplitParagraph(d, &d->body, &at, flags), 1);
        Paragraph* second = flags ? f.para->next->next : f.para->next;
        if (flags) {
            EXPECT_EQ(f.para->next->length, 0);  // the empty paragraph between
        }
        EXPECT_EQ(at.paragraph, f.para->next);
        Table* kept = GetParagraphTable(d, f.para);
        Table* moved = GetParagraphTable(d, second);
        ASSERT_TRUE(kept && moved);
        EXPECT_NE(kept, moved);
        EXPECT_EQ(kept->rowCount, 3);
        EXPECT_EQ(moved->rowCount, 2);
        EXPECT_EQ(CellText(d, moved, 0, 0), L"first moved");
        const int secondIndex = paraIndex + (flags ? 2 : 1);
        const Comment& m = d->comments.items[moving];
        EXPECT_EQ(m.start.paragraph, secondIndex);
        EXPECT_EQ(m.start.offset & ~int32_t(kCellAnchorBit), 1);
        EXPECT_EQ(m.cells[0].row, 1);
        const Comment& s = d->comments.items[staying];
        EXPECT_EQ(s.start.paragraph, paraIndex);
        EXPECT_EQ(s.start.offset & ~int32_t(kCellAnchorBit), 1);

        if (flags) continue;  // the empty paragraph keeps the two tables apart
        int offset = -1;
        ASSERT_EQ(MergeWithNextParagraph(d, &d->body, f.para, 0, &offset), f.para);
        EXPECT_EQ(offset, kObjectEscUnits);
        Table* joined = GetParagraphTable(d, f.para);
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->rowCount, 5);
        EXPECT_EQ(CellText(d, joined, 3, 0), L"first moved");
        EXPECT_EQ(f.para->next->next, nullptr);  // only the closing paragraph follows
        EXPECT_EQ(d->comments.items[moving].start.paragraph, paraIndex);
    }
}

TEST(TableParagraphEdits, CutWithoutFragmentsAndJoinsPastTheRowLimitAreRefused) {
    TableOnTwoPages f(4, 2);
    Document* d = f.doc.get();
    f.object->table->fragmentCount = 0;  // not laid out: nothing to cut at
    TextPosition at{f.para, kObjectEscUnits, 0, 0};
    EXPECT_EQ(SplitParagraph(d, &d->body, &at, 0), 0);
    EXPECT_EQ(GetParagraphTable(d, f.para)->rowCount, 4);
    EXPECT_EQ(f.para->length, 2 * kObjectEscUnits);

    // A second table that would take the join past 10000 rows.
    TableObject* big = CreateTableObject(d, nullptr, kMaxTableRows - 3, 1, nullptr);
    ASSERT_NE(big, nullptr);
    Paragraph* next = AppendTestParagraph(d, &d->body, {});
    next->flags |= kParaObject;
    FillObjectParagraph(d, next, big, 1);
    gMessages.clear();
    SetMessageHook(RecordMessage);
    EXPECT_EQ(MergeWithNextParagraph(d, &d->body, f.para, 0, nullptr), f.para);
    SetMessageHook(nullptr);
    EXPECT_EQ(gMessages, std::vector<uint32_t>{kTextTableRowsLimit});
    EXPECT_EQ(f.para->next, next);
    EXPECT_EQ(GetParagraphTable(d, next)->rowCount, kMaxTableRows - 3);
}
