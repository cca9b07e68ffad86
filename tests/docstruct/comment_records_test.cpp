// Authors, the comment table, anchor order and the lookups over comments,
// deleting comments with their frames, and anchors that follow paragraphs
// taken out or linked in.
#include <gtest/gtest.h>

#include <algorithm>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/authors.h"
#include "docstruct/comment_changes.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/revision_authors.h"
#include "docmodel/document_heaps.h"
#include "drawing/draw_object.h"
#include "tests/docstruct/comment_test_support.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"

namespace {

// C takes the row before the cell, but the cell lists given to AddTestComment in braces take the
// cell first: {1, 0} is cell 1 of row 0.
TextAnchor T(int p, int o) { return MakeTextAnchor(p, o); }
TextAnchor C(int p, int row, int cell) { return MakeCellAnchor(p, row, cell); }

// Body: the new document's empty paragraph, then the given texts.
void AddParagraphs(Document* doc, std::initializer_list<const wchar_t*> texts) {
    // The first text given becomes paragraph 1, behind the empty paragraph 0.
    for (const wchar_t* t : texts) AppendTestParagraph(doc, &doc->body, Units(t));
}

}  // namespace

TEST(CommentAuthors, ExactNamesEmptyNameAndColours) {
    EditingFixture f;
    const int ann = AddAuthor(f.doc, L"Ann");
    ASSERT_GE(ann, 0);
    EXPECT_EQ(AddAuthor(f.doc, L"Ann"), ann);
    const int lower = AddAuthor(f.doc, L"ann");
    EXPECT_NE(lower, ann);  // case counts
    // Null is no author and gives -1, while an empty name is an author like others: it gets one
    // entry, which is found again on the second call.
    EXPECT_EQ(AddAuthor(f.doc, nullptr), -1);
    const int empty = AddAuthor(f.doc, L"");
    EXPECT_EQ(AddAuthor(f.doc, L""), empty);
    EXPECT_EQ(f.doc->authors.items[empty][0], 0);

    // The current name is shared state outside the document, so it is cleared right after the call
    // that needs it, before the checks. The initials are the first letters of the three words.
    SetCurrentAuthorName(L"Mary Ann Smith");
    wchar_t initials[kCommentInitialsUnits] = {};
    const int me = MakeUserAuthor(f.doc, initials, kCommentInitialsUnits);
    SetCurrentAuthorName(nullptr);
    EXPECT_STREQ(f.doc->authors.items[me], L"Mary Ann Smith");
    EXPECT_STREQ(initials, L"MAS");

    // The colour follows from the index alone: fewer names than these indexes were added above.
    // Authors 0 and 14 both get 15, so two authors can share a colour.
    for (auto [author, colour] : {std::pair{0, 15}, {14, 15}, {13, 14}, {1, 5}, {7, 12}})
        EXPECT_EQ(GetAuthorColour(f.doc, author), colour) << author;
}

// The order compares the paragraph, then the low bits of the offset (a position or a row), then
// the kind, then the cell. So row 0 of a table comes before text position 1, though at equal low
// bits the text anchor goes first.
TEST(CommentAnchors, OrderOfTextAndCellAnchors) {
    struct Case {
        TextAnchor a, b;
        int sign;
    };
    const Case cases[] = {
        {T(1, 5), T(2, 0), -1},       // paragraphs first
        {T(3, 2), T(3, 7), -1},       // then positions
        {T(3, 0), C(3, 0, 0), -1},    // a text anchor before a cell anchor of the same low bits
        {C(3, 0, 0), T(3, 0), 1},     // in either order
        {C(3, 1, 0), C(3, 1, 2), -1}, // cells of a row by cell
        {C(3, 2, 0), C(3, 1, 5), 1},  // rows before cells
        {C(3, 0, 0), T(3, 1), -1},    // low bits decide before the kind
        {C(3, 1, 1), C(3, 1, 1), 0},
    };
    for (const Case& c : cases) {
        // Just the sign of the result is compared, so the function may return any positive or
        // negative number.
        const int r = CompareTextAnchors(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a.paragraph << "," << c.a.offset << " vs " << c.b.paragraph << ","
                                             << c.b.offset;
    }
}

TEST(CommentLookups, CoveringInnermostMarksAndNext) {
    EditingFixture f;
    Document* d = f.doc;
    AddParagraphs(d, {L"one two three", L"x"});
    const int outer = AddTestComment(d, T(1, 0), T(1, 13));  // frame 0
    const int inner = AddTestComment(d, T(1, 4), T(1, 7));   // frame 1: "two"
    // The body ends at paragraph 2, so nothing stands behind these anchors in paragraph 3. The
    // lookups compare anchor values, and no table has to be built for them.
    const int cells = AddTestComment(d, C(3, 0, 1), C(3, 1, 1), {{1, 0}, {1, 1}});  // frame 2
    const int whole = AddTestComment(d, T(3, 0), T(3, 1));   // frame 3: over the table's paragraph
    ASSERT_EQ(LiveComments(d).size(), 4u);

    // Both comments cover 1,5. The plain lookup gives the lowest slot and the next lookup goes on
    // from the slot it is given. A slot of -1 gives -1 again, so it cannot be used to start a
    // walk.
    EXPECT_EQ(FindCommentAtAnchor(d, T(1, 5)), 0);
    EXPECT_EQ(FindNextCommentAtAnchor(d, T(1, 5), 0), 1);
    EXPECT_EQ(FindNextCommentAtAnchor(d, T(1, 5), 1), -1);
    EXPECT_EQ(FindNextCommentAtAnchor(d, T(1, 5), -1), -1);
    EXPECT_EQ(FindInnermostComment(d, T(1, 5)), 1);
    // The end is outside: a caret behind "two" is only in the outer comment.
    EXPECT_EQ(FindInnermostComment(d, T(1, 7)), 0);
    EXPECT_EQ(FindInnermostComment(d, T(1, 13)), -1);

    EXPECT_EQ(FindCommentAtAnchor(d, C(3, 1, 1)), 2);
    // A cell no cell comment lists falls to the text comment over position 0.
    EXPECT_EQ(FindCommentAtAnchor(d, C(3, 0, 0)), 3);
    EXPECT_EQ(FindInnermostComment(d, C(3, 0, 0)), 3);

    // The result is 1 where a comment starts and 2 where one ends: "two" starts at 4 and ends at
    // 7, and the outer comment starts at 0.
    EXPECT_EQ(GetCommentMarksAt(d, T(1, 4)), 1);
    EXPECT_EQ(GetCommentMarksAt(d, T(1, 7)), 2);
    EXPECT_EQ(GetCommentMarksAt(d, T(1, 0)), 1);
    // With 0 as the last argument both calls match the end anchor: 1,7 ends "two", and row 1, cell
    // 1 ends the cell comment.
    EXPECT_EQ(FindCommentByAnchor(d, T(1, 7), 0), inner);
    EXPECT_EQ(FindCommentByAnchor(d, C(3, 1, 1), 0), cells);

    // The lists are filled with slots and the count is returned; eight places are more than the
    // four comments can need.
    int list[8];
    Paragraph* p1 = ParagraphAtIndex(&d->body, 1);
    ASSERT_EQ(ListCommentsStartingAt(d, &d->body, p1, 0, list), 1);
    EXPECT_EQ(list[0], outer);
    EXPECT_EQ(ListCommentsEndingAt(d, &d->body, p1, 7, list), 1);
    EXPECT_EQ(list[0], inner);
    EXPECT_EQ(whole, 3);

    EXPECT_EQ(GetCommentOfFrame(d, GetCommentFrame(d, 2)), cells);
    EXPECT_TRUE(IsCommentFrame(d, GetCommentFrame(d, 1)));
    // Frames are numbered from 0 to 3 here, and an index past the last gives null.
    EXPECT_EQ(GetCommentFrame(d, 4), nullptr);
}

TEST(CommentTable, DeletedSlotIsReusedWithTheNewCellsOnly) {
    EditingFixture f;
    Document* d = f.doc;
    AddParagraphs(d, {L"text"});
    Comment c{};
    c.start = T(1, 0);
    c.end = T(1, 2);
    EXPECT_EQ(AddComment(d, &c), -1);  // no comment layer yet

    // Three cells go into this comment, so that cells left over would show when its slot is used
    // again with one.
    const int first = AddTestComment(d, C(1, 0, 0), C(1, 1, 2), {{0, 0}, {1, 0}, {2, 1}});
    AddTestComment(d, T(1, 0), T(1, 4));
    ASSERT_EQ(DeleteCommentOf(d, f.view, GetCommentFrame(d, 0), 0), 1);
    EXPECT_FALSE(IsLiveComment(d->comments.items[first]));
    // Slots stay where they are when a comment goes, but the frames close up: the second comment
    // keeps slot 1 while its frame index falls from 1 to 0.
    EXPECT_EQ(d->comments.items[1].frame, 0);  // lowered with the removed frame
    EXPECT_EQ(d->commentLayer->count, 1);

    const int again = AddTestComment(d, C(1, 2, 0), C(1, 2, 0), {{0, 2}});
    EXPECT_EQ(again, first);
    // The count still covers two slots, because the new comment filled the dead one instead of
    // growing the table.
    EXPECT_EQ(d->comments.count, 2);
    ASSERT_EQ(d->comments.items[again].cellCount, 1);
    EXPECT_EQ(d->comments.items[again].cells[0].row, 2);

    Comment* copy = DuplicateCommentTable(d);
    ASSERT_NE(copy, nullptr);
    // The copy must own its cell blocks. If they were shared, freeing the copy would take the
    // cells away from the live table.
    EXPECT_NE(copy[again].cells, d->comments.items[again].cells);
    EXPECT_EQ(copy[again].cells[0].row, 2);
    // The copy is a bare array without a length of its own, so the count has to be passed along.
    FreeCommentTable(copy, d->comments.count);
}

TEST(CommentDeletion, UndoAndRedoRestoreTableAndFrames) {
    EditingFixture f;
    Document* d = f.doc;
    AddParagraphs(d, {L"alpha beta", L"gamma"});
    AddTestComment(d, T(1, 0), T(1, 5));
    AddTestComment(d, T(1, 6), T(2, 3));
    AddTestComment(d, T(2, 0), T(2, 5));
    const std::string before = CommentImage(d);
    InlineObject* middle = GetCommentFrame(d, 1);

    // The caret in the deleted comment's frame goes to the comment's end.
    FrameObject* frame = static_cast<FrameObject*>(middle);
    // The caret is put into the frame that is about to go, so the delete has to find it a new
    // place in the body.
    SetViewCursorSimple(f.view, frame->story, nullptr, nullptr);
    ASSERT_EQ(DeleteComment(f.view, middle, 0), 1);
    EXPECT_EQ(f.view->story, &d->body);
    // The deleted comment ran from 1,6 to 2,3, so the caret lands in paragraph 2 at offset 3.
    EXPECT_EQ(f.view->cursor.pos.paragraph, ParagraphAtIndex(&d->body, 2));
    EXPECT_EQ(f.view->cursor.pos.offset, 3);
    EXPECT_EQ(d->commentLayer->count, 2);
    // The third comment's frame was number 2 and moves down to 1 when the middle frame leaves the
    // layer.
    EXPECT_EQ(d->comments.items[2].frame, 1);
    EXPECT_EQ(GetCommentOfFrame(d, middle), -1);
    EXPECT_EQ(DeleteComment(f.view, middle, 0), 0);  // no longer a comment frame
    const std::string after = CommentImage(d);

    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), before);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(CommentImage(d), after);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), before);
}

TEST(CommentDeletion, OpenGroupTakesTheCommentGroupAsChild) {
    EditingFixture f;
    Document* d = f.doc;
    AddParagraphs(d, {L"alpha"});
    AddTestComment(d, T(1, 0), T(1, 5));
    const std::string before = CommentImage(d);
    UndoCollection outer;
    ASSERT_EQ(BeginUndoCollection(d, 0, &outer), 1);
    ASSERT_EQ(DeleteComment(f.view, GetCommentFrame(d, 0), 0), 1);
    // The delete opens a group of its own while the outer one is still open. That group is added
    // to the outer one as a single entry, so one undo takes back the whole.
    EXPECT_EQ(outer.group->count, 1);
    EndUndoCollection(d, &outer);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), before);
}

TEST(CommentAnchors, FollowParagraphsTakenOut) {
    EditingFixture f;
    Document* d = f.doc;
    // Paragraphs 1 to 6; 3 and 4 go.
    AddParagraphs(d, {L"p1", L"p2 text", L"p3", L"p4", L"p5", L"p6"});
    const int inside = AddTestComment(d, T(3, 0), T(4, 1));
    const int intoGap = AddTestComment(d, T(1, 1), T(4, 1));  // ends inside: cut back to the end of p2
    const int outOfGap = AddTestComment(d, T(3, 1), T(6, 1));  // starts inside: starts again at p5
    const int spanning = AddTestComment(d, T(2, 0), T(5, 2));
    const int behind = AddTestComment(d, T(5, 0), T(6, 1));
    const int cellsInGap = AddTestComment(d, C(4, 0, 0), C(4, 0, 1), {{0, 0}, {1, 0}});  // row 0 only
    // The range runs from paragraph 3 up to but not including 5. No paragraph is unlinked in this
    // test; the call works on the anchors and drops comments that lose all their text. Paragraphs
    // behind the gap move down by two, so 5 becomes 3 and 6 becomes 4.
    AdjustCommentsForDeletion(f.view, &d->body, nullptr, 3, nullptr, 5);
    const Comment* c = d->comments.items;
    EXPECT_FALSE(IsLiveComment(c[inside]));
    EXPECT_FALSE(IsLiveComment(c[cellsInGap]));
    EXPECT_TRUE(SameAnchor(c[intoGap].start, T(1, 1)));
    // "p2 text" has 7 characters, so an end cut back to it lies at 2,7.
    EXPECT_TRUE(SameAnchor(c[intoGap].end, T(2, 7)));
    // The start was inside the gap, so its old offset of 1 means nothing now and it begins at 0 of
    // the old p5.
    EXPECT_TRUE(SameAnchor(c[outOfGap].start, T(3, 0)));
    EXPECT_TRUE(SameAnchor(c[outOfGap].end, T(4, 1)));
    EXPECT_TRUE(SameAnchor(c[spanning].start, T(2, 0)));
    EXPECT_TRUE(SameAnchor(c[spanning].end, T(3, 2)));
    EXPECT_TRUE(SameAnchor(c[behind].start, T(3, 0)));
    EXPECT_TRUE(SameAnchor(c[behind].end, T(4, 1)));
    // Six comments less the two that lay wholly in the gap; their frames left the layer as well.
    EXPECT_EQ(d->commentLayer->count, 4);

}

TEST(CommentAnchors, FollowParagraphsLinkedInAndEdits) {
    EditingFixture f;
    Document* d = f.doc;
    AddParagraphs(d, {L"p1", L"p2"});
    const int a = AddTestComment(d, T(1, 0), T(2, 1));
    const int cells = AddTestComment(d, C(2, 0, 0), C(2, 0, 0), {{0, 0}});
    // The chain holds two paragraphs and is not linked into the body. The shift needs just its
    // length and the place where it would go.
    Paragraph* chain = NewParagraph(d, 0, 1);
    chain->next = NewParagraph(d, 0, 1);
    chain->next->prev = chain;
    ShiftCommentAnchors(&d->body, nullptr, chain);  // at the head: everything moves
    EXPECT_EQ(d->comments.items[a].start.paragraph, 3);
    EXPECT_EQ(d->comments.items[cells].end.paragraph, 4);
    // The start is at 3 by now, behind paragraph 1, so it moves by two once more.
    ShiftCommentAnchors(&d->body, ParagraphAtIndex(&d->body, 1), chain);
    EXPECT_EQ(d->comments.items[a].start.paragraph, 5);
    // The second paragraph goes first, because it is reached through the first one's next pointer.
    FreeParagraph(d, chain->next);
    FreeParagraph(d, chain);

    // Units put into a paragraph with format codes before the anchors.
    Paragraph* p = AppendTestParagraph(d, &d->body, Concat({Units(L"ab"), FormatEscape(2, 240), Units(L"cd")}));
    const int index = IndexOfParagraph(&d->body, p);
    const int b = AddTestComment(d, T(index, 1), T(index, 3));
    // This has to run while the old text is still in place, because the format codes in it are
    // what is counted. The end at character 3 lies behind "abc"; in units that is 2, plus 4 for
    // the format code, plus 1, so 7.
    CommentAnchorsToUnits(d, &d->body, p);
    EXPECT_EQ(d->comments.items[b].end.offset, 7);  // behind the format code
    const std::vector<uint16_t> edited = Concat({Units(L"abxyz"), FormatEscape(2, 240), Units(L"cd")});
    ASSERT_EQ(ResizeParagraphText(p, int(edited.size())), 1);
    std::copy(edited.begin(), edited.end(), p->text);
    p->text[edited.size()] = 0;
    // The start at unit 1 is before the insertion and stays. The end moves from unit 7 to 10, and
    // taking off the 4 units of the format code gives character 6.
    CommentAnchorsToChars(d, &d->body, p, 2, 3);  // three units put in at unit 2
    EXPECT_EQ(d->comments.items[b].start.offset, 1);
    EXPECT_EQ(d->comments.items[b].end.offset, 3 + 3);
}

TEST(CommentFailures, LackOfMemoryLeavesCommentsAsTheyWere) {
    EditingFixture f;
    Document* d = f.doc;
    MessageRecorder messages;
    AddParagraphs(d, {L"alpha beta"});
    const int cells = AddTestComment(d, C(1, 0, 0), C(1, 0, 1), {{0, 0}, {1, 0}});
    AddTestComment(d, T(1, 0), T(1, 5));
    const std::string before = CommentImage(d);
    const DocumentImage text = TakeDocumentImage(d);

    // From here on the document heap refuses allocations, until -1 lifts the failure again.
    SetDocumentHeapFailureAfter(0);
    // The undo bracket is opened before anything is changed, so when that fails the comment and
    // its frame are still whole.
    EXPECT_EQ(DeleteComment(f.view, GetCommentFrame(d, 1), 0), 0);  // no undo bracket, no change
    Comment copy;
    CopyCommentRecord(d, &copy, &d->comments.items[cells]);
    EXPECT_EQ(copy.cells, nullptr);  // a copy without its cell block has no cells
    // The count is cleared together with the pointer, so a loop over the copy's cells does not run
    // into a null block.
    EXPECT_EQ(copy.cellCount, 0);
    EXPECT_EQ(DuplicateCommentTable(d), nullptr);
    SetDocumentHeapFailureAfter(-1);

    EXPECT_EQ(CommentImage(d), before);
    EXPECT_TRUE(SameDocument(text, TakeDocumentImage(d)));
    // The failure has to be reported too, with the lack of memory as the first message.
    ASSERT_FALSE(messages.ids().empty());
    EXPECT_EQ(messages.ids()[0], kTextOutOfMemory);
}
