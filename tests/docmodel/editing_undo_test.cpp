/*
 * Edits documents through the cursor functions and the lower-level primitives, then checks that
 * undo and redo give back whole document states. The usual path is to take an image of the
 * document, file an undo record, make the change, and compare images after RunUndoRedo, whose
 * second argument is 1 for undo and 0 for redo. A record must be made before the change, since it
 * saves the old state, and redo works by exchanging the states again. Paragraph 0 is the empty one
 * a new body starts with, so test text begins at paragraph 1 and StoryText, which puts a bar
 * between paragraphs, starts with one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "docstruct/comments.h"
#include "docmodel/text_frames.h"
#include "docmodel/document_heaps.h"
#include "docmodel/edit_options.h"
#include "docstruct/header_footer_sets.h"
#include "docmodel/undo_list.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/string_list_undo.h"
#include "view/view_cursor.h"

namespace {

// Replaces the weight bits and leaves the other attribute flags alone. An equal format is found
// again, so repeated calls in one document give the same index.
int BoldFormat(Document* doc) {
    CharFormat f = doc->charFormats.items[0];
    f.attrFlags = uint16_t((f.attrFlags & ~kCharWeightBits) | 7);
    return FindOrAddCharFormat(doc, &f, 0);
}

// Types unit by unit, as a user would, so that the joining of single characters into one undo step
// is tested too. It expects 1 for each character; tests of refused typing call TypeTextAtCursor
// themselves.
void TypeText(View* view, const wchar_t* text) {
    for (; *text; ++text) ASSERT_EQ(TypeTextAtCursor(view, *text), 1);
}

}  // namespace

// Typing, Enter, Backspace, Delete and an inline object, each step undone
// back to the start and redone to the end, comparing whole documents.
TEST(CursorEditing, SequenceUndoesAndRedoesToEveryState) {
    EditingFixture f;
    Document* doc = f.doc;
    const int bold = BoldFormat(doc);
    Paragraph* first = doc->body.first;
    // Makes sure that paragraph 0 is empty, which the expected texts below and the last step rely
    // on.
    ResizeParagraphText(first, 0);
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), FormatEscape(0, bold), Units(L"cd")}));
    f.Place(1, 6);  // after the bold instruction: "ab|cd"

    // states[0] is the start and states[i] the document after step i, so undoing step i must give
    // states[i - 1].
    std::vector<DocumentImage> states{TakeDocumentImage(doc)};
    auto step = [&](auto action) {
        // Without the seal, typing could be added to the record before it, and there would be
        // fewer undo steps than saved states.
        SealLastUndoRecord(doc);  // each action its own step
        action();
        states.push_back(TakeDocumentImage(doc));
    };
    // Three characters but one undo step: the loop below expects one undo per saved state.
    step([&] { TypeText(f.view, L"xyz"); });
    EXPECT_EQ(StoryText(&doc->body), L"|abxyzcd");
    step([&] { ASSERT_EQ(InsertParagraphBreak(&doc->body, f.view, 0), 1); });
    EXPECT_EQ(StoryText(&doc->body), L"|abxyz|cd");
    step([&] { DeleteCharacterBefore(f.view); });  // joins the two paragraphs again
    EXPECT_EQ(StoryText(&doc->body), L"|abxyzcd");
    step([&] { ASSERT_EQ(DeleteCharacter(f.view, nullptr), 1); });
    EXPECT_EQ(StoryText(&doc->body), L"|abxyzd");
    step([&] {
        InlineObject* object = NewInlineObject(doc, 13, sizeof(InlineObject), 0);
        // The record is filed here, ahead of the insertion, and covers the object put in by the
        // next call.
        ASSERT_EQ(RecordClosedTextChangeUndo(f.view, 16660), 1);
        ASSERT_NE(InsertObjectAtCursor(f.view, object, 0), nullptr);
    });
    step([&] { ASSERT_EQ(DeleteCharacterBefore(f.view), 0); });  // removes the object again

    step([&] {
        // Paragraph 0 is empty, so its start is also its end, and deleting forward there takes the
        // paragraph break. The leading bar disappears from the text.
        f.Place(0, 0);
        ASSERT_EQ(DeleteCharacter(f.view, nullptr), 1);  // joins the empty first paragraph
    });
    EXPECT_EQ(StoryText(&doc->body), L"abxyzd");

    // Goes from the newest step to the oldest and compares after each one, so a failure names the
    // step that broke.
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_EQ(RunUndoRedo(f.view, 1), 1) << "undo of step " << i;
        ASSERT_TRUE(SameDocument(states[i - 1], TakeDocumentImage(doc))) << "after undo of step " << i;
    }
    // With everything undone no entry is left to undo; the steps now wait on the redo side.
    EXPECT_EQ(LastUndoEntry(doc), nullptr);
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_EQ(RunUndoRedo(f.view, 0), 1) << "redo of step " << i;
        ASSERT_TRUE(SameDocument(states[i], TakeDocumentImage(doc))) << "after redo of step " << i;
    }
    // Applied twice more, the last record gives its before state again.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    // The last state has index size() - 1, so one undo from there must give the one before it.
    EXPECT_TRUE(SameDocument(states[states.size() - 2], TakeDocumentImage(doc)));
}

TEST(CursorEditing, TypingAtOnePlaceIsOneStepAndAnotherPlaceStartsAnother) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"0123456789"));
    const DocumentImage start = TakeDocumentImage(doc);
    f.Place(1, 2);
    TypeText(f.view, L"abc");
    // Offset 9 counts the letters just typed: 01abc2345 is nine units, so Z lands before the 6.
    // Moving the cursor ends the first step.
    f.Place(1, 9);
    TypeText(f.view, L"Z");
    EXPECT_EQ(StoryText(&doc->body), L"|01abc2345Z6789");
    // One undo takes Z away and leaves abc; a second removes all three letters at once.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(StoryText(&doc->body), L"|01abc23456789");
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(doc)));
    // Row 1 of the redo list repeats both steps.
    ASSERT_EQ(RunUndoRedo(f.view, 0, 1), 1);
    EXPECT_EQ(StoryText(&doc->body), L"|01abc2345Z6789");
}

TEST(CursorEditing, DeletingASelectionAcrossParagraphsUndoes) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"first"));
    AppendTestParagraph(doc, &doc->body, Units(L"second"));
    AppendTestParagraph(doc, &doc->body, Units(L"third"));
    const DocumentImage start = TakeDocumentImage(doc);
    TextPosition a{ParagraphAtIndex(&doc->body, 1), 2, 0, 0};
    TextPosition b{ParagraphAtIndex(&doc->body, 3), 3, 0, 0};
    // The later position is passed first and the earlier one second. What stays is the first two
    // units of "first" and those of "third" from offset 3: "fi" and "rd".
    SetViewCursorSimple(f.view, &doc->body, &b, &a);
    ASSERT_EQ(DeleteCharacter(f.view, nullptr), 1);
    EXPECT_EQ(StoryText(&doc->body), L"|fird");
    const DocumentImage after = TakeDocumentImage(doc);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(doc)));
    EXPECT_EQ(f.view->cursorKind, kCursorSelection);  // the saved selection is back
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_TRUE(SameDocument(after, TakeDocumentImage(doc)));
}

TEST(CursorEditing, ObjectParagraphsRefuseTextInside) {
    EditingFixture f;
    Document* doc = f.doc;
    InlineObject* table = NewInlineObject(doc, kObjectTable, sizeof(InlineObject), 0);
    const uint32_t handle = RegisterObjectHandle(doc, table);
    // An object escape takes five units, so offset 5 lies between the two and offset 10 is the end
    // of the paragraph.
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Concat({ObjectEscape(handle), ObjectEscape(handle)}));
    // This flag marks the paragraph as one made of objects, which is what the refusal below
    // depends on.
    p->flags |= kParaObject;
    MessageRecorder messages;
    TextPosition inside{p, 5, 0, 0};
    const uint16_t x = 'x';
    // InsertTextAt hands the message id back and shows nothing itself; TypeTextAtCursor shows the
    // message and returns 0. That is why one message is recorded after the two refusals.
    EXPECT_EQ(InsertTextAt(&doc->body, &inside, &x, 1, nullptr), int(kTextEditInsideObject));
    f.Place(1, 5);
    EXPECT_EQ(TypeTextAtCursor(f.view, L'x'), 0);
    ASSERT_EQ(messages.ids().size(), 1u);
    EXPECT_EQ(messages.ids()[0], kTextEditInsideObject);
    // At its end the text goes into a new paragraph after the table.
    TextPosition end{p, 10, 0, 0};
    EXPECT_EQ(InsertTextAt(&doc->body, &end, &x, 1, nullptr), 0);
    // The position is updated to where the text went, so a caller goes on from there and not from
    // its old paragraph.
    EXPECT_EQ(end.paragraph, p->next);
    EXPECT_EQ(p->length, 10);
}

TEST(EditingPrimitives, SplitMovesTheTailWithItsFormat) {
    EditingFixture f;
    Document* doc = f.doc;
    const int bold = BoldFormat(doc);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), FormatEscape(0, bold), Units(L"cd")}));
    p->flags |= kParaSectionStart;
    // Two units of text and four of instruction put the cut at 6.
    TextPosition pos{p, 6, 0, 0};  // after the instruction, before "cd"
    ASSERT_EQ(SplitParagraph(doc, &doc->body, &pos, 0), 1);
    // An instruction at the very end would have no text to act on, so the head shrinks to "ab".
    // The tail must then carry the format itself, which the check of the weight bits shows.
    EXPECT_EQ(p->length, 2);  // the instruction before the cut is dropped
    EXPECT_TRUE(p->flags & kParaSectionStart);
    Paragraph* np = p->next;
    // The split moves the caller's position into the new paragraph. The section start stays with
    // the head, or the section would begin one paragraph too late.
    EXPECT_EQ(pos.paragraph, np);
    EXPECT_FALSE(np->flags & kParaSectionStart);
    CharFormat at;
    ASSERT_GE(GetCharFormatAt(doc, np, pos.offset, &at), 0);
    EXPECT_EQ(at.attrFlags & kCharWeightBits, 7);
    EXPECT_EQ(std::wstring(L"cd"), StoryText(&doc->body).substr(StoryText(&doc->body).size() - 2));
    // Joining puts it back as one paragraph with the same look.
    int offset = -1;
    // Returns the paragraph that holds the joined text, here p, and sets offset to the place of
    // the join: 2, the old length of "ab".
    ASSERT_EQ(MergeWithNextParagraph(doc, &doc->body, p, 0, &offset), p);
    EXPECT_EQ(offset, 2);
    ASSERT_GE(GetCharFormatAt(doc, p, p->length, &at), 0);
    EXPECT_EQ(at.attrFlags & kCharWeightBits, 7);
}

TEST(EditingPrimitives, JoinAboveTheLimitIsRefusedAndKeepsTheSection) {
    EditingFixture f;
    Document* doc = f.doc;
    // Leaves room for ten units, while the next paragraph has eleven, so the join is one unit too
    // long.
    std::vector<uint16_t> big(kMaxParagraphUnits - 10, uint16_t('a'));
    Paragraph* a = AppendTestParagraph(doc, &doc->body, big);
    Paragraph* b = AppendTestParagraph(doc, &doc->body, Units(L"0123456789x"));
    Section s = doc->sections.items[0];
    const int section = AddSection(doc, &s);
    ASSERT_GT(section, 0);
    // The second paragraph starts a section of its own, so a join has to give that section up, and
    // a refusal must leave both flag and use count alone.
    b->flags |= kParaSectionStart;
    b->section = uint16_t(section);
    const int uses = doc->sections.items[section].useCount;
    int offset = -1;
    // A refusal is told by the returned pointer: it is the second paragraph with offset 0, where a
    // join returns the first. A caller must compare it before taking the first paragraph as
    // joined.
    EXPECT_EQ(MergeWithNextParagraph(doc, &doc->body, a, 0, &offset), b);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(a->length, kMaxParagraphUnits - 10);
    EXPECT_TRUE(b->flags & kParaSectionStart);
    EXPECT_EQ(doc->sections.items[section].useCount, uses);
    // Ten units fit exactly.
    ResizeParagraphText(b, 10);
    // The text keeps a zero unit behind its last one, so a shortened text needs it at the new
    // length.
    b->text[10] = 0;
    EXPECT_EQ(MergeWithNextParagraph(doc, &doc->body, a, 0, &offset), a);
    EXPECT_EQ(a->length, kMaxParagraphUnits);
    // The paragraph that started the section is gone, so its use is given back.
    EXPECT_LT(doc->sections.items[section].useCount, uses);
}

TEST(EditingPrimitives, InsertingIntoAFullParagraphInsertsNothing) {
    EditingFixture f;
    Document* doc = f.doc;
    std::vector<uint16_t> full(kMaxParagraphUnits, uint16_t('a'));
    AppendTestParagraph(doc, &doc->body, full);
    f.Place(1, 5);
    // The paragraph is at its maximum, so even one unit is refused, and the cursor stays where it
    // was.
    EXPECT_EQ(TypeTextAtCursor(f.view, L'x'), 0);
    EXPECT_EQ(ParagraphAtIndex(&doc->body, 1)->length, kMaxParagraphUnits);
    EXPECT_EQ(f.view->cursor.pos.offset, 5);
    // A position behind a paragraph's end inserts nothing either.
    Paragraph* shortOne = AppendTestParagraph(doc, &doc->body, Units(L"abc"));
    TextPosition behind{shortOne, 9, 0, 0};
    const uint16_t x = 'x';
    // -1 is a failure without a message to show, as against 0 for success and a text id for a
    // refusal the user should hear of.
    EXPECT_EQ(InsertTextAt(&doc->body, &behind, &x, 1, nullptr), -1);
    EXPECT_EQ(shortOne->length, 3);
}

TEST(EditingPrimitives, CommentAnchorsFollowInsertsAndSplits) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"abcdef"));
    // The document is pointed straight at this array, so the test can read the moved anchors from
    // it.
    static Comment comments[2] = {};
    comments[0] = Comment{{1, 2, 0}, {1, 2, 0}, 0};  // collapsed at 2
    comments[1] = Comment{{1, 1, 0}, {1, 4, 0}, 0};
    doc->comments.items = comments;
    doc->comments.count = 2;
    TextPosition pos{ParagraphAtIndex(&doc->body, 1), 2, 0, 0};
    const uint16_t xy[2] = {'x', 'y'};
    // Two units go in at 2. The collapsed range ends at 4 afterwards, and the end of the other one
    // moves from 4 to 6. Its start at 1 lies before the insertion and stays.
    ASSERT_EQ(InsertTextAt(&doc->body, &pos, xy, 2, nullptr), 0);
    EXPECT_EQ(comments[0].end.offset, 4);  // grew over the inserted text
    EXPECT_EQ(comments[1].end.offset, 6);  // pushed
    EXPECT_EQ(comments[1].start.offset, 1);
    pos.offset = 3;
    // The cut at 3 falls inside the second comment: its start stays in paragraph 1, and its end at
    // 6 becomes offset 6 - 3 = 3 in paragraph 2.
    ASSERT_EQ(SplitParagraph(doc, &doc->body, &pos, 0), 1);
    EXPECT_EQ(comments[1].start.paragraph, 1);
    EXPECT_EQ(comments[1].end.paragraph, 2);
    EXPECT_EQ(comments[1].end.offset, 3);
    // The array does not come from the document's heap, so it is taken out of the document before
    // the fixture frees it.
    doc->comments.items = nullptr;
    doc->comments.count = 0;
}

// Every undo kind built here, applied twice: undo restores the state
// before, redo the state after.
TEST(UndoKinds, EachKindRoundTrips) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"hello world"));
    AppendTestParagraph(doc, &doc->body, Units(L"second"));
    // Files the record, makes the change, then goes back, forward and back again. The second undo
    // shows that a redo leaves the record fit for use once more. The document ends in its starting
    // state, and the history is cleared so that the next case finds its own record last.
    auto roundTrip = [&](const char* what, auto record, auto change) {
        const DocumentImage before = TakeDocumentImage(doc);
        record();
        change();
        const DocumentImage after = TakeDocumentImage(doc);
        ASSERT_EQ(RunUndoRedo(f.view, 1), 1) << what;
        EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc))) << what << " undo";
        ASSERT_EQ(RunUndoRedo(f.view, 0), 1) << what;
        EXPECT_TRUE(SameDocument(after, TakeDocumentImage(doc))) << what << " redo";
        ASSERT_EQ(RunUndoRedo(f.view, 1), 1) << what;
        EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc))) << what << " undo again";
        ClearUndoHistory(doc);
    };
    // Used for the first case. The later ones look paragraphs up by index, because undoing a
    // paragraph range may put other Paragraph objects in their place.
    Paragraph* p1 = ParagraphAtIndex(&doc->body, 1);
    Paragraph* p2 = ParagraphAtIndex(&doc->body, 2);

    roundTrip("paragraph range (1)",
              [&] { ASSERT_NE(RecordParagraphRangeUndo(f.view, &doc->body, p1, p2, 16651), nullptr); },
              [&] {
                  TextPosition pos{ParagraphAtIndex(&doc->body, 1), 5, 0, 0};
                  ASSERT_EQ(SplitParagraph(doc, &doc->body, &pos, 0), 1);
              });
    roundTrip("paragraph formats (4)",
              [&] {
                  // The record covers the paragraphs at the cursor, so the cursor must stand in
                  // the one that is changed.
                  f.Place(1, 0);
                  ASSERT_EQ(RecordParagraphsUndo(f.view, 16651, 0), 1);
              },
              [&] {
                  ParaFormat pf = doc->paraFormats.items[0];
                  pf.leftIndent = 720;
                  ParagraphAtIndex(&doc->body, 1)->paraFormat = uint16_t(FindOrAddParaFormat(doc, &pf, 0));
              });
    roundTrip("capitalisation (21)",
              [&] {
                  f.Place(1, 0);
                  ASSERT_EQ(RecordCapitalizationUndo(f.view, kCapitalRaised), 1);
              },
              [&] { ParagraphAtIndex(&doc->body, 1)->text[0] = 'H'; });
    // The change is made to a table entry in place. No paragraph is touched, so the record has to
    // hold the table's contents and not just indices.
    roundTrip("paragraph formats and styles (17)", [&] { ASSERT_EQ(RecordParagraphStylesUndo(doc, 16651), 1); },
              [&] { doc->paraFormats.items[0].spaceBefore = 99; });
    roundTrip("character formats and styles (18)", [&] { ASSERT_EQ(RecordCharacterStylesUndo(doc, 16651), 1); },
              [&] { doc->charFormats.items[0].westernSize = 300; });
    roundTrip("paragraph formats and list styles (19)", [&] { ASSERT_EQ(RecordListStylesUndo(doc, 16651), 1); },
              [&] {
                  ASSERT_GT(AddNamedListStyle(doc, L"Added later", 0), 0);
                  doc->paraFormats.items[0].rightIndent = 55;
              });
    {
        // The list count is also looked at directly: undo must drop the added list and redo must
        // bring it back.
        const int listsBefore = doc->listStyles.count;
        ASSERT_EQ(RecordListStylesUndo(doc, 16651), 1);
        AddNamedListStyle(doc, L"Gone on undo", 0);
        ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
        EXPECT_EQ(doc->listStyles.count, listsBefore);
        ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
        EXPECT_EQ(doc->listStyles.count, listsBefore + 1);
        ClearUndoHistory(doc);
    }
    // While this is on, ApplySectionFormatChange files its own undo record, so the record step of
    // this case is empty and no record is handed back through the last argument.
    FileSectionUndoRecords(true);
    roundTrip("section table (10)", [] {},
              [&] {
                  Section format = doc->sections.items[0];
                  format.marginLeft = 1500;
                  const int sections[] = {0};
                  SectionUndo* left = nullptr;
                  ASSERT_EQ(ApplySectionFormatChange(doc, &format, sections, 1, 16652, &left), 1);
                  EXPECT_EQ(left, nullptr);  // filed in the undo list
                  EXPECT_EQ(doc->sections.items[0].marginLeft, 1500);
              });
    // Switched off again, because the setting is not tied to this document and would reach later
    // tests.
    FileSectionUndoRecords(false);
    roundTrip("settings block (22)", [&] { ASSERT_EQ(RecordDocumentBlockUndo(doc), 1); },
              [&] { doc->notes.firstNumber = 7; });

    {
        // The list and its strings come from the document's own heap, since from here on they
        // belong to the document. Four units hold three letters and the final zero.
        auto** strings = static_cast<wchar_t**>(AllocDocumentSmallBlock(doc, 2 * sizeof(wchar_t*)));
        for (int i = 0; i < 2; ++i) {
            strings[i] = static_cast<wchar_t*>(AllocDocumentSmallBlock(doc, 4 * sizeof(wchar_t)));
            wcscpy(strings[i], i ? L"def" : L"abc");
        }
        doc->strings = SortedStringList{0, 2, 2, strings};
    }
    // Setting the count to 0 empties the list without freeing its strings, so undo has to bring
    // back the count as well.
    roundTrip("document string list (7)", [&] { ASSERT_EQ(RecordStringListUndo(doc, 16651), 1); },
              [&] { doc->strings.count = 0; });

    // Comments (12): the table is exchanged.
    static Comment one[1] = {};
    one[0] = Comment{{1, 0, 0}, {1, 3, 0}, -1};
    doc->comments.items = one;
    doc->comments.count = 1;
    // Returns a record that is not in the undo list yet; CommitUndoRecord files it. This kind is
    // run by hand and not through roundTrip, to look at the table itself.
    CommentsUndo* comments = RecordCommentsUndo(doc, 16651, f.view);
    ASSERT_NE(comments, nullptr);
    ASSERT_EQ(CommitUndoRecord(1, &comments->header), 1);
    // Stands for an edit that removes the table. The record holds the old one, so undo brings back
    // one comment and redo leaves none.
    doc->comments.items = nullptr;
    doc->comments.count = 0;
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    ASSERT_EQ(doc->comments.count, 1);
    EXPECT_EQ(doc->comments.items[0].end.offset, 3);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(doc->comments.count, 0);
    ClearUndoHistory(doc);
}

TEST(UndoKinds, GroupRecordAppliesItsChildrenAsOneStep) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"abc"));
    const DocumentImage before = TakeDocumentImage(doc);
    UndoCollection c;
    ASSERT_EQ(BeginUndoCollection(doc, 16958, &c), 1);
    // Build makes the record without filing it, so it can become a child of the group. A filed
    // record would be a step of its own.
    TextChangeUndo* r1 = BuildParagraphRangeUndo(f.view, &doc->body, ParagraphAtIndex(&doc->body, 1),
                                                 ParagraphAtIndex(&doc->body, 1), 16651);
    ASSERT_NE(r1, nullptr);
    AddChildUndoRecord(c.group, &r1->header);
    ParagraphAtIndex(&doc->body, 1)->text[0] = 'X';
    // A collection is open, yet this record goes into the undo list beside the group.
    ASSERT_EQ(RecordDocumentBlockUndo(doc), 1);  // not a group kind: a step of its own
    doc->notes.firstNumber = 3;
    EndUndoCollection(doc, &c);
    const DocumentImage after = TakeDocumentImage(doc);
    // Row 1 means two steps: the settings record and the group. If the children were listed
    // singly, or the settings record had joined the group, the number would not fit.
    ASSERT_EQ(RunUndoRedo(f.view, 1, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 0, 1), 1);
    EXPECT_TRUE(SameDocument(after, TakeDocumentImage(doc)));
}

TEST(CursorEditing, TypographicQuotesAndOvertype) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"ab"));
    f.Place(1, 2);
    // With 3 both kinds of quote are replaced. The character before the quote decides: after a
    // space it opens, after the x it closes, and the single quote before y opens again.
    SetTypographicQuoteOption(3);
    TypeText(f.view, L" \"x\" 'y");
    EXPECT_EQ(StoryText(&doc->body), L"|ab \u201Cx\u201D \u2018y");
    TypeText(f.view, L"'");  // after a letter: closing
    EXPECT_EQ(StoryText(&doc->body), L"|ab \u201Cx\u201D \u2018y\u2019");
    TypeText(f.view, L"'");  // after a single quote: turns it into an apostrophe, types nothing
    EXPECT_EQ(StoryText(&doc->body), L"|ab \u201Cx\u201D \u2018y\u2019");
    // The option is a setting for the whole program, not for this document, so it is put back; the
    // same goes for overtype mode at the end.
    SetTypographicQuoteOption(0);

    // Overtype replaces inside the paragraph and inserts at its end.
    SetOvertypeMode(true);
    f.Place(1, 0);
    TypeText(f.view, L"AB");
    // The space straight after AB shows that two units were replaced. Inserting would have left
    // "ab" behind them.
    EXPECT_EQ(StoryText(&doc->body).substr(0, 4), L"|AB ");
    Paragraph* p = ParagraphAtIndex(&doc->body, 1);
    // At the end there is nothing to replace, so the character is added.
    f.Place(1, p->length);
    TypeText(f.view, L"!");
    EXPECT_EQ(StoryText(&doc->body).back(), L'!');
    SetOvertypeMode(false);
}

TEST(CursorEditing, BreakKindsAndAFrameAtTheCursor) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"abcd"));
    const DocumentImage start = TakeDocumentImage(doc);
    f.Place(1, 2);
    const int sections = doc->sections.count;
    ASSERT_EQ(InsertParagraphBreak(&doc->body, f.view, 4), 1);
    // The break in the middle of "abcd" leaves "ab" in paragraph 1 and puts "cd" in paragraph 2,
    // which starts the new section.
    Paragraph* second = ParagraphAtIndex(&doc->body, 2);
    EXPECT_TRUE(second->flags & kParaSectionStart);
    EXPECT_TRUE(second->flags & kParaOwnPageFormat);
    EXPECT_EQ(doc->sections.count, sections + 1);
    ASSERT_EQ(InsertTextFrameAtCursor(f.view), 1);
    ASSERT_NE(f.view->story, &doc->body);  // the cursor is in the frame's text
    EXPECT_EQ(f.view->story->kindFlags & kStoryKindMask, kStoryFrame);
    // The break and the frame are one step each, so row 1 undoes both. The view's cursor was in
    // the frame's text, and the body must still come back as it was.
    ASSERT_EQ(RunUndoRedo(f.view, 1, 1), 1);
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(doc)));
}

TEST(UndoKinds, ParagraphMoveRemovesAndPutsBackRuns) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"one"));
    Paragraph* two = AppendTestParagraph(doc, &doc->body, Units(L"two"));
    Paragraph* three = AppendTestParagraph(doc, &doc->body, Units(L"three"));
    const DocumentImage before = TakeDocumentImage(doc);
    // Move "two" behind "three": the original is detached, a copy inserted.
    ParagraphMoveUndo* r = NewParagraphMoveUndo(f.view, 16651);
    ASSERT_NE(r, nullptr);
    // The end of the range is not part of it: this takes out "two" alone and leaves "three" in the
    // story.
    ASSERT_TRUE(UnlinkNodeChain(&doc->body, two, three));
    // Index 2 is where the paragraph stood before the move. The record keeps the detached
    // original, which undo links in again there.
    ASSERT_EQ(AddUndoRangeItem(&r->removed, &doc->body, 2, two, three), 1);
    Paragraph* copy = CopyParagraph(doc, doc, two, kCopyShareSections);
    ASSERT_TRUE(SpliceNodeChain(&doc->body, three, copy));
    // Index 3 is counted after the removal: empty, "one", "three", then the copy. The item
    // describes one paragraph and names the node behind it, so undo can take out just that one.
    ASSERT_EQ(AddInsertedRangeItem(&r->inserted, &doc->body, 3, 1, copy->next), 1);
    // Filed after the change, unlike the other kinds, because the record is made of the pieces the
    // move produced.
    ASSERT_EQ(CommitUndoRecord(1, &r->header), 1);
    EXPECT_EQ(StoryText(&doc->body), L"|one|three|two");
    const DocumentImage after = TakeDocumentImage(doc);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_TRUE(SameDocument(after, TakeDocumentImage(doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    // After undo the cursor stands in the paragraph that was put back, at its old index.
    EXPECT_EQ(f.view->cursor.pos.paragraph, ParagraphAtIndex(&doc->body, 2));
}

TEST(UndoKinds, ReplacementsInAdjacentParagraphsShareOneRange) {
    EditingFixture f;
    Document* doc = f.doc;
    for (const wchar_t* t : {L"cat one", L"cat two", L"cat three"}) AppendTestParagraph(doc, &doc->body, Units(t));
    const DocumentImage before = TakeDocumentImage(doc);
    for (int i = 1; i <= 3; ++i) {
        TextPosition a{ParagraphAtIndex(&doc->body, i), 0, 0, 0};
        TextPosition b{ParagraphAtIndex(&doc->body, i), 3, 0, 0};
        SetViewCursorSimple(f.view, &doc->body, &b, &a);
        // Each replacement is recorded before the text changes. Since the paragraph follows the
        // one already saved, the existing range is extended and no new one is begun.
        ASSERT_EQ(RecordReplaceUndo(f.view, 16958, 1), 1);
        ParagraphAtIndex(&doc->body, i)->text[0] = 'b';  // the replacement
    }
    auto* r = static_cast<ReplaceUndo*>(LastUndoEntry(doc)->record);
    ASSERT_EQ(UndoKind(&r->header), kUndoReplace);
    // One range with copies of all three paragraphs, so a single undo takes back the three
    // replacements.
    EXPECT_EQ(r->count, 1);
    EXPECT_EQ(CountParagraphs(r->ranges[0].copy), 3);
    SealLastUndoRecord(doc);  // Replace All ends
    const DocumentImage after = TakeDocumentImage(doc);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_TRUE(SameDocument(after, TakeDocumentImage(doc)));
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
}

TEST(CursorEditing, SelectingTheWholeStoryThenTypingReplacesIt) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"one"));
    AppendTestParagraph(doc, &doc->body, Units(L"two"));
    const DocumentImage start = TakeDocumentImage(doc);
    ASSERT_EQ(SelectWholeStory(f.view, &doc->body), 1);
    EXPECT_EQ(f.view->cursorKind, kCursorSelection);
    TypeText(f.view, L"z");
    // No bar is left: the first typed character replaces the whole selection, paragraph breaks
    // included, and one undo restores it together with the typing.
    EXPECT_EQ(StoryText(&doc->body), L"z");
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(start, TakeDocumentImage(doc)));
}

TEST(UndoKinds, HeaderFooterTextsAreExchanged) {
    EditingFixture f;
    Document* doc = f.doc;
    Section& s = doc->sections.items[0];
    ASSERT_EQ(s.frameSetCount, 0);
    auto* set = static_cast<HeaderFooterSet*>(AllocDocumentSmallBlock(doc, sizeof(HeaderFooterSet)));
    ASSERT_NE(set, nullptr);
    auto* tabs = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, 3 * sizeof(int16_t)));
    // The first value is the number of tab positions, and the positions follow it.
    tabs[0] = 2, tabs[1] = 720, tabs[2] = 1440;
    *set = HeaderFooterSet{tabs, nullptr, nullptr, nullptr};
    s.frameSets = set;
    s.frameSetCount = 1;
    // A new document has one section, number 0, so asking for section 1 gives null and files no
    // record.
    EXPECT_EQ(RecordHeaderFooterTextUndo(doc, 1, 0, 1, 16651), nullptr);  // no such section

    // Kind 8: a copy of the first text.
    ASSERT_NE(RecordHeaderFooterTextUndo(doc, 0, 0, 1, 16651), nullptr);
    // The array is changed in place. That works here because the record has a copy; the value is
    // then read through the document, as undo may put another array there.
    set->headerTabs[1] = 100;
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(doc->sections.items[0].frameSets[0].headerTabs[1], 720);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(doc->sections.items[0].frameSets[0].headerTabs[1], 100);

    // Kind 9: the record keeps the old texts themselves.
    int16_t* old = set->headerTabs;
    // This kind holds on to the old pointer, so the test gives the set a new array instead of
    // writing into the old one, and compares addresses: undo must bring back the very same array.
    ASSERT_NE(RecordHeaderFooterSetUndo(doc, 0, 0, 16651), nullptr);
    auto* fresh = static_cast<int16_t*>(AllocDocumentSmallBlock(doc, sizeof(int16_t)));
    fresh[0] = 0;
    set->headerTabs = fresh;
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(doc->sections.items[0].frameSets[0].headerTabs, old);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(doc->sections.items[0].frameSets[0].headerTabs, fresh);

    // Kind 16: the header frame's geometry.
    FrameObject* frame = CreateFrameObject(doc, nullptr, kFrameFirstOfSet, 0);
    ASSERT_NE(frame, nullptr);
    set->header = frame;
    frame->placementPage = 0;
    frame->maxHeight = 1416;
    FrameGeometryUndo* g = BuildFrameGeometryUndo(doc, frame, 16651);
    ASSERT_NE(g, nullptr);
    // Build leaves the record unfiled, so it is committed here, before the height changes.
    ASSERT_EQ(CommitUndoRecord(1, &g->header), 1);
    frame->maxHeight = 2000;
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(frame->maxHeight, 1416);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(frame->maxHeight, 2000);
    // The section lets go of the frame first, so that it does not keep a pointer to a freed
    // object.
    set->header = nullptr;
    FreeInlineObject(doc, frame);
}
