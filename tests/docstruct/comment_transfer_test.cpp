// Comments that travel with copied and pasted text and cells, with a whole
// document, and across the split of a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_records.h"
#include "docstruct/authors.h"
#include "docstruct/comment_transfer.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "drawing/draw_object.h"
#include "docmodel/document_heaps.h"
#include "tests/docstruct/comment_test_support.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/clipboard_state.h"

namespace {

TextAnchor T(int p, int o) { return MakeTextAnchor(p, o); }
// The arguments run row then cell, while a CommentCell lists cell then row: C(1, 0, 1) and {1, 0}
// name the same cell of the table in paragraph 1.
TextAnchor C(int p, int row, int cell) { return MakeCellAnchor(p, row, cell); }

TextPosition At(Document* doc, int paragraph, int offset) {
    return {ParagraphAtIndex(&doc->body, paragraph), uint16_t(offset), 0, 0};
}

// Prints cell before row and keeps the list's order, so comparisons also check the order of the
// cells.
std::string Cells(const Comment& c) {
    std::string out;
    for (int i = 0; c.cells && i < c.cellCount; ++i)
        out += "(" + std::to_string(c.cells[i].cell) + "," + std::to_string(c.cells[i].row) + ")";
    return out;
}

// Fills the internal clipboard with copies made in `doc`; released when
// the scope ends.
struct ClipboardScope {
    ClipboardScope(Document* doc, int count, Comment* comments, InlineObject** frames, int authors, wchar_t** names,
                   Table* table = nullptr) {
        ClipboardState* c = GetClipboardState();
        c->kind = table ? kClipboardTableCells : 0;
        c->data = table;
        c->document = doc;
        c->commentCount = count;
        c->comments = comments;
        c->commentFrames = frames;
        c->authorCount = authors;
        c->authorNames = names;
    }
    ~ClipboardScope() {
        // The release must come before the reset, which overwrites the clipboard's pointers to the
        // comments, frames and names.
        ReleaseClipboardComments();
        *GetClipboardState() = ClipboardState{};
    }
};

// Puts a table in a new paragraph of the body and ties the two together: the paragraph holds the
// object, and the object's anchor names the paragraph. The cell test relies on that anchor to get
// from a table's owner back to its paragraph.
TableObject* AddTable(Document* doc, int rows, int cells) {
    TableObject* object = CreateTableObject(doc, nullptr, rows, cells, nullptr);
    PlaceCells(object->table);
    Paragraph* para = AppendTestParagraph(doc, &doc->body, {});
    para->flags |= kParaObject;
    FillObjectParagraph(doc, para, object, 1);
    object->anchorStory = &doc->body;
    object->anchorParagraph = para;
    return object;
}

}  // namespace

TEST(CommentTransfer, TextCopiedAndPastedWithUndo) {
    EditingFixture f;
    Document* d = f.doc;
    AppendTestParagraph(d, &d->body, Units(L"alpha beta gamma"));  // 1
    AppendTestParagraph(d, &d->body, Units(L"delta"));             // 2
    const int bob = AddAuthor(d, L"Bob");
    AddTestComment(d, T(1, 6), T(1, 10), {}, bob, 1000);  // "beta"
    AddTestComment(d, T(1, 0), T(2, 2), {}, bob, 2000);   // around the range
    AddTestComment(d, T(2, 3), T(2, 5));                  // outside
    AsFrame(GetCommentFrame(d, 0))->width = 1234;

    // The range runs from the start of "beta" to the end of the 16-unit paragraph. Copied anchors
    // are relative to its start: paragraph 1 becomes 0 and 6 is taken off the offsets, so "beta"
    // at 6 to 10 becomes 0 to 4.
    const TextPosition from = At(d, 1, 6), to = At(d, 1, 16);
    Comment* comments = nullptr;
    InlineObject** frames = nullptr;
    int authorCount = 0;
    wchar_t** names = nullptr;
    ASSERT_EQ(CopyRangeComments(d, d, &d->body, &from, &to, &comments, &frames, &authorCount, &names), 2);
    ASSERT_EQ(authorCount, 1);
    EXPECT_STREQ(names[0], L"Bob");
    EXPECT_TRUE(SameAnchor(comments[0].start, T(0, 0)));
    EXPECT_TRUE(SameAnchor(comments[0].end, T(0, 4)));
    EXPECT_TRUE(SameAnchor(comments[1].start, T(0, 0)));  // started before the range
    EXPECT_TRUE(SameAnchor(comments[1].end, T(0, 10)));   // cut at the range's end
    // The copied author is an index into the returned names, where Bob is 0, not his index in the
    // document's author table.
    EXPECT_EQ(comments[0].author, 0);
    EXPECT_EQ(AsFrame(frames[0])->width, 1234);
    EXPECT_NE(frames[0], GetCommentFrame(d, 0));
    // Declared after the fixture, so it is destroyed first and the clipboard's frames are released
    // while the document still exists.
    ClipboardScope clip(d, 2, comments, frames, authorCount, names);

    // Pasted back inside "beta": that comment is not pasted into itself.
    const std::string before = CommentImage(d);
    const TextPosition inside = At(d, 1, 7);
    PasteComments(f.view, &d->body, &inside, 1, 0);
    EXPECT_EQ(LiveComments(d).size(), 3u);  // both clipboard comments cover it
    // Pasted where no comment covers: both come with new frames.
    const TextPosition there = At(d, 2, 2);
    // Offset 2 of paragraph 2 lies in a gap: the wide comment ends there, which does not count as
    // covering it, and the third comment starts at 3. Clipboard offsets are added to 2, so 0 to 4
    // becomes 2 to 6 and 0 to 10 becomes 2 to 12.
    PasteComments(f.view, &d->body, &there, 1, 0);
    ASSERT_EQ(LiveComments(d).size(), 5u);
    const Comment& pasted = d->comments.items[3];
    EXPECT_TRUE(SameAnchor(pasted.start, T(2, 2)));
    EXPECT_TRUE(SameAnchor(pasted.end, T(2, 6)));
    EXPECT_TRUE(SameAnchor(d->comments.items[4].end, T(2, 12)));
    EXPECT_EQ(pasted.author, bob);
    EXPECT_EQ(pasted.time, 1000);
    EXPECT_EQ(d->commentLayer->count, 5);
    FrameObject* copy = AsFrame(GetCommentFrame(d, pasted.frame));
    EXPECT_EQ(copy->width, 1234);
    EXPECT_TRUE(IsCommentFrame(d, copy));
    // The new frame's story must name the new frame as its owner, not the clipboard's copy.
    EXPECT_EQ(copy->story->owner, copy);
    // The image dates from before the first paste, so that paste must not leave a trace either.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), before);
}

TEST(CommentTransfer, CellsCutCopiedAndPastedIntoTables) {
    EditingFixture f;
    Document* d = f.doc;
    Table* t = AddTable(d, 3, 2)->table;  // paragraph 1
    const int wide = AddTestComment(d, C(1, 0, 0), C(1, 1, 1), {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0, 5);
    const int onlyCut = AddTestComment(d, C(1, 0, 1), C(1, 0, 1), {{1, 0}}, 0, 6);
    // Ranges are inclusive and run first cell, first row, last cell, last row: {0, 0, 1, 0} is
    // both cells of row 0.
    const CellRange firstRow{0, 0, 1, 0};
    Comment* comments = nullptr;
    InlineObject** frames = nullptr;
    int authorCount = 0;
    wchar_t** names = nullptr;
    ASSERT_EQ(CopyCellRangeComments(f.view, t, &firstRow, kCellCut, &comments, &frames, &authorCount, &names), 2);
    // The cut cells leave the comment that covers others; one left without
    // cells goes.
    EXPECT_EQ(Cells(d->comments.items[wide]), "(0,1)(1,1)");
    // The cut takes (0,0) and (1,0) out of the four cells, so the start moves to row 1, cell 0,
    // the first cell left.
    EXPECT_TRUE(SameAnchor(d->comments.items[wide].start, C(1, 1, 0)));
    EXPECT_FALSE(IsLiveComment(d->comments.items[onlyCut]));
    EXPECT_EQ(Cells(comments[0]), "(0,0)(1,0)");
    EXPECT_EQ(comments[0].start.paragraph, 0);
    EXPECT_EQ(Cells(comments[1]), "(1,0)");

    // A one-row clipboard table filling a three-row range tiles its cells
    // and their comment cells.
    Table* clipTable = NewTable(d, 1, 2);
    ASSERT_NE(clipTable, nullptr);
    comments[1].time = 99;  // no merge with the comment it came from
    ClipboardScope clip(d, 2, comments, frames, authorCount, names, clipTable);
    const std::string before = CommentImage(d);
    const CellRange all{0, 0, 1, 2};
    // The single source row is repeated for rows 0 to 2. The comment cell (1,0) becomes (1,0),
    // (1,1) and (1,2) within one comment rather than three, and the end anchor lands on row 2,
    // cell 1.
    ASSERT_EQ(PasteCellComments(f.view, t, &all, kCellDelete, kPasteCellComments, 1, 0), 1);
    // The pasted cells replace every cell of the comment left behind.
    const std::vector<int> live = LiveComments(d);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(Cells(d->comments.items[live[0]]), "(0,0)(1,0)(0,1)(1,1)(0,2)(1,2)");
    EXPECT_EQ(Cells(d->comments.items[live[1]]), "(1,0)(1,1)(1,2)");
    EXPECT_TRUE(SameAnchor(d->comments.items[live[1]].end, C(1, 2, 1)));
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), before);

    // The clipboard table pasted as a new table, one row down.
    Table* other = AddTable(d, 4, 2)->table;  // paragraph 2
    const std::string beforeTable = CommentImage(d);
    PasteTableComments(f.view, &d->body, static_cast<InlineObject*>(other->owner)->anchorParagraph, 1, 0, 1);
    const std::vector<int> now = LiveComments(d);
    // The undo left one live comment, the wide one, which is now[0]; the clipboard adds two. Each
    // source row gains 1, so (0,0)(1,0) becomes (0,1)(1,1).
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(Cells(d->comments.items[now[1]]), "(0,1)(1,1)");
    EXPECT_TRUE(SameAnchor(d->comments.items[now[1]].start, C(2, 1, 0)));
    EXPECT_EQ(Cells(d->comments.items[now[2]]), "(1,1)");
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), beforeTable);
}

TEST(CommentTransfer, WholeDocumentComments) {
    EditingFixture f, g;
    AppendTestParagraph(f.doc, &f.doc->body, Units(L"source"));
    AppendTestParagraph(g.doc, &g.doc->body, Units(L"target"));
    AddTestComment(g.doc, T(1, 0), T(1, 6));
    const std::string kept = CommentImage(g.doc);
    EXPECT_EQ(CopyDocumentComments(g.doc, f.doc), 1);  // nothing to copy: the target keeps its own
    EXPECT_EQ(CommentImage(g.doc), kept);

    AddTestComment(f.doc, T(1, 0), T(1, 3), {}, 0, 7);
    AddTestComment(f.doc, C(1, 0, 0), C(1, 0, 0), {{0, 0}}, 0, 8);
    ASSERT_EQ(CopyDocumentComments(g.doc, f.doc), 1);
    // Two and not three: the source's comments replace the target's instead of joining them.
    ASSERT_EQ(g.doc->comments.count, 2);
    EXPECT_EQ(g.doc->comments.items[1].time, 8);
    // Each document needs its own cell list; a shared one would tie the copy to the source's
    // lifetime.
    EXPECT_NE(g.doc->comments.items[1].cells, f.doc->comments.items[1].cells);
    ASSERT_EQ(g.doc->commentLayer->count, 2);
    InlineObject* copy = GetCommentFrame(g.doc, 0);
    EXPECT_NE(copy, GetCommentFrame(f.doc, 0));
    EXPECT_EQ(AsFrame(copy)->story->doc, g.doc);
}

TEST(CommentTransfer, TableSplitMovesAndSplitsCellComments) {
    EditingFixture f;
    Document* d = f.doc;
    Table* t = AddTable(d, 4, 2)->table;  // paragraph 1
    AppendTestParagraph(d, &d->body, {});  // where the new table would stand
    const int above = AddTestComment(d, C(1, 0, 0), C(1, 1, 0), {{0, 0}, {0, 1}}, 0, 1);
    const int below = AddTestComment(d, C(1, 2, 1), C(1, 3, 1), {{1, 2}, {1, 3}}, 0, 2);
    const int across = AddTestComment(d, C(1, 1, 1), C(1, 2, 0), {{1, 1}, {0, 2}}, 0, 3);
    d->comments.items[across].initials[0] = L'X';
    // Rows 0 and 1 stay in paragraph 1, while rows 2 and 3 become rows 0 and 1 in paragraph 2. A
    // comment wholly above the split is left alone, one wholly below is renumbered, and one on
    // both sides is divided. The test splits just the comments, not the table itself.
    ASSERT_EQ(SplitTableComments(d, t, 2), 1);
    // Taken after the split, since adding the new part can move the table's storage.
    const Comment* c = d->comments.items;
    EXPECT_TRUE(SameAnchor(c[above].end, C(1, 1, 0)));
    EXPECT_TRUE(SameAnchor(c[below].start, C(2, 0, 1)));
    EXPECT_TRUE(SameAnchor(c[below].end, C(2, 1, 1)));
    EXPECT_EQ(Cells(c[below]), "(1,0)(1,1)");
    // Of (1,1) and (0,2) the first stays here and the end anchor is pulled back to it. The second
    // goes to the new part as (0,0), because row 2 becomes row 0.
    EXPECT_EQ(Cells(c[across]), "(1,1)");
    EXPECT_TRUE(SameAnchor(c[across].end, C(1, 1, 1)));
    ASSERT_EQ(d->comments.count, 4);
    const Comment& part = c[3];
    EXPECT_TRUE(IsLiveComment(part));
    EXPECT_EQ(Cells(part), "(0,0)");
    EXPECT_TRUE(SameAnchor(part.start, C(2, 0, 0)));
    EXPECT_EQ(part.time, 3);
    EXPECT_EQ(part.author, c[across].author);
    // Time and author carry over to the new part but the initials do not, so the X set above must
    // not appear.
    EXPECT_EQ(part.initials[0], 0);
    EXPECT_EQ(d->commentLayer->count, 4);
    EXPECT_NE(GetCommentFrame(d, part.frame), GetCommentFrame(d, c[across].frame));

    // Undoing the split takes the new part and its frame away again.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(d->comments.count, 3);
    EXPECT_EQ(d->commentLayer->count, 3);
    EXPECT_EQ(Cells(d->comments.items[across]), "(1,1)(0,2)");
    EXPECT_TRUE(SameAnchor(d->comments.items[across].end, C(1, 2, 0)));
}
