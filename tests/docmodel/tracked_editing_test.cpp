// Editing at the cursor while change tracking records changes: typed text
// and breaks carry the cycle's insertion, deleted text and breaks stay
// marked, the cycle's own insertions go at once; undo restores.
#include <gtest/gtest.h>

#include "docmodel/char_format.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "docstruct/revisions.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"

namespace {

struct TrackedFixture : EditingFixture {
    TrackedFixture() {
        doc->tracking.trackChanges = 1;
        doc->tracking.editCycle = 3;
        para = AppendTestParagraph(doc, &doc->body, Units(L"abc"));
        AppendTestParagraph(doc, &doc->body, Units(L"next"));
    }
    // The type of the insertion (or deletion) revision of the character
    // with this index in the paragraph's text, 0 for none.
    int RevisionType(const Paragraph* p, wchar_t c, bool deletion) {
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos)) {
            if (p->text[pos] != c) continue;
            CharFormat f;
            GetCharFormatAt(doc, p, pos, &f);
            const Revision* r = GetRevision(doc, deletion ? f.deletionRevision : f.insertionRevision);
            return r ? r->type : 0;
        }
        return -1;
    }
    std::wstring Plain(const Paragraph* p) {
        std::wstring s;
        for (int pos = 0; pos < p->length; pos += EscapeUnitsAt(p->text, pos))
            if (p->text[pos] > kEscMarker) s += wchar_t(p->text[pos]);
        return s;
    }
    // Undoes every step of the document.
    void UndoAll() {
        for (int guard = 0; LastUndoEntry(doc) && guard < 20; ++guard) ASSERT_EQ(RunUndoRedo(view, 1), 1);
    }
    Paragraph* para;
};

}  // namespace

TEST(TrackedEditing, TypedTextIsInsertedAndOwnTextGoesAtOnce) {
    TrackedFixture f;
    const DocumentImage start = TakeDocumentImage(f.doc);
    f.Place(1, 3);
    ASSERT_EQ(TypeTextAtCursor(f.view, L'x'), 1);
    ASSERT_EQ(TypeTextAtCursor(f.view, L'y'), 1);
    EXPECT_EQ(f.Plain(f.para), L"abcxy");
    EXPECT_EQ(f.RevisionType(f.para, L'x', false), kRevisionInsertedText);
    EXPECT_EQ(f.RevisionType(f.para, L'y', false), kRevisionInsertedText);
    EXPECT_EQ(f.RevisionType(f.para, L'c', false), 0);
    CharFormat end;
    GetCharFormatAt(f.doc, f.para, f.para->length, &end);
    EXPECT_EQ(end.insertionRevision, 0);
    // Backspace over own typing removes it.
    DeleteCharacterBefore(f.view);
    EXPECT_EQ(f.Plain(f.para), L"abcx");
    f.UndoAll();
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(f.doc)));
}

TEST(TrackedEditing, DeletedTextStaysMarkedAndTheCursorMovesPastIt) {
    TrackedFixture f;
    const DocumentImage start = TakeDocumentImage(f.doc);
    // Backspace twice at the end: c and then b are marked, the cursor
    // stays before the character it marked.
    f.Place(1, 3);
    DeleteCharacterBefore(f.view);
    EXPECT_EQ(f.RevisionType(f.para, L'c', true), kRevisionDeletedText);
    DeleteCharacterBefore(f.view);
    EXPECT_EQ(f.RevisionType(f.para, L'b', true), kRevisionDeletedText);
    EXPECT_EQ(f.RevisionType(f.para, L'a', true), 0);
    EXPECT_EQ(f.Plain(f.para), L"abc");
    TextPosition back = f.view->cursor.pos;
    SkipFormatCodesBackward(&back);
    EXPECT_EQ(f.para->text[back.offset - 1], L'a');
    // Delete at the start marks a; the cursor ends behind it.
    SealLastUndoRecord(f.doc);
    f.Place(1, 0);
    ASSERT_EQ(DeleteCharacter(f.view, nullptr), 1);
    EXPECT_EQ(f.RevisionType(f.para, L'a', true), kRevisionDeletedText);
    back = f.view->cursor.pos;
    SkipFormatCodesBackward(&back);
    EXPECT_EQ(f.para->text[back.offset - 1], L'a');
    SealLastUndoRecord(f.doc);
    f.UndoAll();
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(f.doc)));
}

TEST(TrackedEditing, BreaksAreInsertedAndDeletedAsMarks) {
    TrackedFixture f;
    const DocumentImage start = TakeDocumentImage(f.doc);
    // Delete at the end of "abc": the break to "next" is marked, not joined.
    f.Place(1, 3);
    ASSERT_EQ(DeleteCharacter(f.view, nullptr), 1);
    Paragraph* next = ParagraphAtIndex(&f.doc->body, 2);
    ASSERT_EQ(f.para->next, next);
    const Revision* deletedBreak = GetRevision(f.doc, GetParagraphFormat(f.doc, next)->breakDeletionRevision);
    ASSERT_NE(deletedBreak, nullptr);
    EXPECT_EQ(deletedBreak->type, kRevisionDeletedBreak);
    CharFormat end;
    GetCharFormatAt(f.doc, f.para, f.para->length, &end);
    EXPECT_NE(end.deletionRevision, 0);
    EXPECT_EQ(f.view->cursor.pos.paragraph, next);
    SealLastUndoRecord(f.doc);
    f.UndoAll();
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(f.doc)));

    // Enter in the middle: the new paragraph's break is an insertion, and
    // so is the first half's end; Delete at that end then joins for real.
    f.Place(1, 1);
    ASSERT_EQ(InsertParagraphBreak(&f.doc->body, f.view, 0), 1);
    Paragraph* second = f.view->cursor.pos.paragraph;
    const Revision* insertedBreak = GetRevision(f.doc, GetParagraphFormat(f.doc, second)->breakInsertionRevision);
    ASSERT_NE(insertedBreak, nullptr);
    EXPECT_EQ(insertedBreak->type, kRevisionInsertedBreak);
    GetCharFormatAt(f.doc, second->prev, second->prev->length, &end);
    EXPECT_NE(end.insertionRevision, 0);
    SealLastUndoRecord(f.doc);
    TextPosition at{second->prev, second->prev->length, 0, 0};
    SetViewCursorSimple(f.view, &f.doc->body, &at, nullptr);
    ASSERT_EQ(DeleteCharacter(f.view, nullptr), 1);
    EXPECT_EQ(f.Plain(ParagraphAtIndex(&f.doc->body, 1)), L"abc");
    SealLastUndoRecord(f.doc);
    f.UndoAll();
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(f.doc)));
}

TEST(TrackedEditing, SelectionIsMarkedDeleted) {
    TrackedFixture f;
    const DocumentImage start = TakeDocumentImage(f.doc);
    TextPosition a{f.para, 1, 0, 0}, b{f.para, 3, 0, 0};
    SetViewCursorSimple(f.view, &f.doc->body, &b, &a);
    ASSERT_EQ(DeleteCharacter(f.view, nullptr), 1);
    EXPECT_EQ(f.Plain(f.para), L"abc");
    EXPECT_EQ(f.RevisionType(f.para, L'a', true), 0);
    EXPECT_EQ(f.RevisionType(f.para, L'b', true), kRevisionDeletedText);
    EXPECT_EQ(f.RevisionType(f.para, L'c', true), kRevisionDeletedText);
    EXPECT_EQ(f.view->cursorKind, kCursorCaret);
    f.UndoAll();
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(f.doc)));
}

TEST(TrackedEditing, ObjectParagraphIsAnInsertion) {
    TrackedFixture f;
    const DocumentImage start = TakeDocumentImage(f.doc);
    FrameObject* frame = CreateFrameObject(f.doc, nullptr, 0, 0);
    ASSERT_NE(frame, nullptr);
    f.Place(1, 1);
    ASSERT_NE(RecordTextChangeUndo(f.view, kUndoNameTyping, 1), nullptr);
    Paragraph* objectPara = InsertObjectAtCursor(f.view, frame, 1);
    ASSERT_NE(objectPara, nullptr);
    const ParaFormat* pf = GetParagraphFormat(f.doc, objectPara);
    ASSERT_NE(GetRevision(f.doc, pf->breakInsertionRevision), nullptr);
    EXPECT_EQ(GetRevision(f.doc, pf->breakInsertionRevision)->type, kRevisionInsertedBreak);
    const Revision* mark = GetRevision(f.doc, f.doc->charFormats.items[pf->markFormat].insertionRevision);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->type, kRevisionInsertedText);
    ASSERT_NE(objectPara->next, nullptr);
    EXPECT_EQ(GetParagraphFormat(f.doc, objectPara->next)->breakInsertionRevision, pf->breakInsertionRevision);
    f.UndoAll();
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(f.doc)));
}
