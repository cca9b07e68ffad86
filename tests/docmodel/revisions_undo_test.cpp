// The tracked-changes undo record: the held text change and the copy of
// the revision table are put back together, and applied again they redo.
#include <gtest/gtest.h>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/revisions_undo.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/revisions.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"

TEST(RevisionsUndo, RestoresTextAndRevisionTableTogether) {
    EditingFixture f;
    Document* doc = f.doc;
    const int inserted = StampRevision(doc, kRevisionInsertedText, nullptr);
    ASSERT_GT(inserted, 0);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Concat({FormatEscape(23, inserted), Units(L"abc")}));
    f.Place(1, 4);
    const DocumentImage before = TakeDocumentImage(doc);
    const int revisionsBefore = doc->revisions.count;
    RevisionsUndo* r = BuildRevisionsUndo(f.view, &doc->body, p, p, 17051);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->held, nullptr);
    EXPECT_EQ(r->count, revisionsBefore);

    // The operation: the insertion accepted (its instruction and its
    // record gone) and a new deletion stamped.
    Revision* record = GetRevision(doc, inserted);
    doc->revisions.items[inserted] = nullptr;
    ClearRevision(doc, record);
    PoolFree(record);
    ResizeParagraphText(p, 3);
    const uint16_t plain[] = {L'a', L'b', L'c'};
    for (int i = 0; i < 3; ++i) p->text[i] = plain[i];
    p->text[3] = 0;
    const int deleted = StampRevision(doc, kRevisionDeletedText, nullptr);
    ASSERT_GT(deleted, 0);
    const DocumentImage after = TakeDocumentImage(doc);

    // Applied while collecting into a group, the record files itself there.
    GroupUndo* group = NewGroupUndoRecord(doc, 17051);
    ASSERT_NE(group, nullptr);
    doc->stateFlags |= kDocCollectingUndo;
    doc->undoGroup = &group->header;
    ASSERT_EQ(ApplyRevisionsUndo(f.view, &r->header, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    const Revision* back = GetRevision(doc, inserted);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, kRevisionInsertedText);
    EXPECT_EQ(doc->revisions.count, revisionsBefore);
    EXPECT_EQ(group->count, 1);
    EXPECT_TRUE(doc->stateFlags & kDocCollectingUndo);
    EXPECT_EQ(doc->undoGroup, &group->header);

    // Again: the redo.
    ASSERT_EQ(ApplyRevisionsUndo(f.view, &r->header, 0), 1);
    EXPECT_TRUE(SameDocument(after, TakeDocumentImage(doc)));
    ASSERT_NE(GetRevision(doc, deleted), nullptr);
    EXPECT_EQ(GetRevision(doc, deleted)->type, kRevisionDeletedText);

    doc->stateFlags &= ~kDocCollectingUndo;
    doc->undoGroup = nullptr;
    group->count = 0;
    FreeUndoRecord(&group->header);
    FreeRevisionsUndo(&r->header);
    FreeMem(r);
}
