// The comment commands: anchors from the selection, inserting with undo
// and redo, the comment at the cursor, stepping through comments, leaving a
// comment frame, showing and hiding, colours and the header line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/int_math.h"
#include "base/time_values.h"
#include "dialogs/message_box.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/authors.h"
#include "view/comment_commands.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/revision_authors.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "graphics/colours.h"
#include "services/language_file.h"
#include "tests/docstruct/comment_test_support.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "view/view_cursor.h"
#include "docstruct/view_selection.h"
#include "view/view_hit_test.h"
#include "view/view_state.h"

namespace {

// Paragraph 0 is the empty paragraph a new document starts with, so the first paragraph a test
// appends is number 1.
TextAnchor T(int p, int o) { return MakeTextAnchor(p, o); }


// Sets the current author's name for the length of one test. The destructor also runs when an
// ASSERT leaves the test early, so the name cannot leak into later tests. It puts back null and
// not the earlier name, so an inner scope would clear the name of an outer one.
struct AuthorScope {
    explicit AuthorScope(const wchar_t* name) { SetCurrentAuthorName(name); }
    ~AuthorScope() { SetCurrentAuthorName(nullptr); }
};

// An inline frame whose object item sits at unit `at` of a new paragraph.
FrameObject* AddInlineFrame(Document* doc, const wchar_t* before, const wchar_t* after) {
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectInText, 0);
    // The handle has to exist before the paragraph is built, because ObjectEscape writes it into
    // the paragraph's units.
    const uint32_t handle = RegisterObjectHandle(doc, frame);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Concat({Units(before), ObjectEscape(handle), Units(after)}));
    // The anchor fields must agree with where the escape really sits: with "abc" in front of it
    // the offset is 3.
    frame->anchorStory = &doc->body;
    frame->anchorParagraph = p;
    frame->anchorOffset = int32_t(wcslen(before));
    return frame;
}

TableObject* AddTable(Document* doc, int rows, int cells) {
    TableObject* object = CreateTableObject(doc, nullptr, rows, cells, nullptr);
    PlaceCells(object->table);
    Paragraph* para = AppendTestParagraph(doc, &doc->body, {});
    // The paragraph starts without text; it is marked as an object paragraph and then filled with
    // the table object.
    para->flags |= kParaObject;
    FillObjectParagraph(doc, para, object, 1);
    object->anchorStory = &doc->body;
    object->anchorParagraph = para;
    return object;
}

// Without toParagraph both ends passed on are a, which makes a caret, and b is built but not used.
// With it, b is passed first and a second, so a selection runs from a to b. Offsets are narrowed
// to 16 bits.
void Place(View* view, Story* story, int paragraph, int offset, int toParagraph = -1, int toOffset = 0) {
    TextPosition a{ParagraphAtIndex(story, paragraph), uint16_t(offset), 0, 0};
    TextPosition b{ParagraphAtIndex(story, toParagraph < 0 ? paragraph : toParagraph), uint16_t(toOffset), 0, 0};
    SetViewCursorSimple(view, story, toParagraph < 0 ? &a : &b, &a);
}

// Prints both anchors as paragraph, offset, cell. For a cell anchor the offset field carries the
// row, and the mask drops its top bit so that the row prints as a plain number: row 1, cell 0 of
// paragraph 4 gives "cells 4,1,0". The prefix looks at the start anchor alone.
std::string Anchors(const Comment& c) {
    char text[96];
    snprintf(text, sizeof text, "%d,%d,%d-%d,%d,%d", c.start.paragraph, c.start.offset & 0x7FFFFFFF, c.start.cell,
             c.end.paragraph, c.end.offset & 0x7FFFFFFF, c.end.cell);
    return std::string(IsCellAnchor(c.start) ? "cells " : "") + text;
}

// Gives the comment the selection would get as one string, or "none" when none can be built. Cells
// are printed cell first and row second, the reverse of the anchors: "(0,1)" is cell 0 of row 1.
std::string Built(View* view) {
    Comment c;
    if (!BuildSelectionComment(view, &c, nullptr)) return "none";
    std::string out = Anchors(c);
    for (int i = 0; c.cells && i < c.cellCount; ++i)
        out += " (" + std::to_string(c.cells[i].cell) + "," + std::to_string(c.cells[i].row) + ")";
    // The cell list built for the comment belongs to the caller, so it is released here once it
    // has been printed.
    ClearCommentCells(&c);
    return out;
}

}  // namespace

// One document serves all the cases, so the paragraph numbers at the ends of the next lines hold
// for the whole test. Each case moves the cursor and compares the anchors built from it.
TEST(CommentSelection, AnchorsFromTextFramesAndCells) {
    EditingFixture f;
    Document* d = f.doc;
    AppendTestParagraph(d, &d->body, Units(L"alpha beta"));  // 1
    AppendTestParagraph(d, &d->body, Units(L"gamma"));       // 2
    FrameObject* frame = AddInlineFrame(d, L"abc", L"def");  // 3
    TableObject* table = AddTable(d, 2, 2);                  // 4

    Place(f.view, &d->body, 1, 2, 1, 5);
    EXPECT_EQ(Built(f.view), "1,2,0-1,5,0");
    // A selection that ends at the very start of a paragraph ends at the
    // end of the one before.
    Place(f.view, &d->body, 1, 6, 2, 0);
    // "alpha beta" has 10 characters, so the end at 2,0 becomes 1,10 and the comment does not
    // reach into "gamma".
    EXPECT_EQ(Built(f.view), "1,6,0-1,10,0");
    // A caret in a frame's text: the frame's character in the body.
    SetViewCursorSimple(f.view, frame->story, nullptr, nullptr);
    // The object counts as a single character in anchors, however many units its escape takes: it
    // follows "abc", so it runs from 3 to 4.
    EXPECT_EQ(Built(f.view), "3,3,0-3,4,0");
    // A caret in a cell: that cell; a range of cells: each cell, row by row.
    SetViewCursorSimple(f.view, GetCellStory(d, table->table, 1, 0, false, nullptr), nullptr, nullptr);
    // The cell is row 1, cell 0, and a caret in it gives the same anchor for start and end. The
    // paragraph is 4, where the table sits in the body, not a paragraph of the cell's own story.
    EXPECT_EQ(Built(f.view), "cells 4,1,0-4,1,0 (0,1)");
    const CellRange range{0, 0, 1, 1};
    SelectTableCells(f.view, table->table, &range);
    EXPECT_EQ(Built(f.view), "cells 4,0,0-4,1,1 (0,0) (1,0) (0,1) (1,1)");

    // No comments in headers, in comment frames or in hanging objects.
    FrameObject* header = CreateFrameObject(d, nullptr, kObjectHeaderFrame, 0);
    SetViewCursorSimple(f.view, header->story, nullptr, nullptr);
    EXPECT_EQ(Built(f.view), "none");
    AddTestComment(d, T(1, 0), T(1, 5));
    SetViewCursorSimple(f.view, AsFrame(GetCommentFrame(d, 0))->story, nullptr, nullptr);
    EXPECT_EQ(Built(f.view), "none");
    // This is the frame that gave 3,3 to 3,4 above; the flag is the one thing changed, so it alone
    // accounts for the refusal.
    frame->flags |= kObjectNote;
    SetViewCursorSimple(f.view, frame->story, nullptr, nullptr);
    EXPECT_EQ(Built(f.view), "none");
}

TEST(CommentInsertion, WordAtCaretWithUndoAndRedo) {
    EditingFixture f;
    Document* d = f.doc;
    AuthorScope author(L"Ann Lee");
    AppendTestParagraph(d, &d->body, Units(L"alpha beta"));
    // Text and comments are captured separately before the insertion, so that the undo can be
    // checked against both.
    const DocumentImage text = TakeDocumentImage(d);
    const std::string none = CommentImage(d);
    // Offset 8 lies inside "beta", which covers 6 to 10; a bare caret is widened to that word.
    Place(f.view, &d->body, 1, 8);
    int checked = 1;
    EXPECT_EQ(GetCommentCommandState(f.view, kCommandInsertComment, &checked), 1);
    ASSERT_EQ(RunCommentCommand(f.view, kCommandInsertComment), 1);
    ASSERT_EQ(d->comments.count, 1);
    // The reference points into the comment table, which undo changes, so everything read through
    // it is read before the first undo.
    const Comment& c = d->comments.items[0];
    EXPECT_EQ(Anchors(c), "1,6,0-1,10,0");
    EXPECT_STREQ(d->authors.items[c.author], L"Ann Lee");
    EXPECT_EQ(std::wstring(c.initials, 2), L"AL");
    EXPECT_GT(c.time, 0);
    FrameObject* frame = AsFrame(GetCommentFrame(d, c.frame));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(IsCommentFrame(d, frame));
    // The new frame takes its width from the document's comment area and its height limit from the
    // page height of the first section.
    EXPECT_EQ(frame->width, d->commentAreaWidth);
    EXPECT_EQ(frame->maxHeight, d->sections.items[0].pageHeight);
    EXPECT_EQ(frame->frameFlags & 3, 1);
    EXPECT_EQ(f.view->story, frame->story);  // the caret is in the comment's text
    EXPECT_TRUE(IsSelectionInComment(f.view));
    const std::string made = CommentImage(d);

    // The second argument picks the direction, 1 for undo and 0 for redo. One undo has to take
    // back the comment, its frame and the move of the caret.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), none);
    EXPECT_TRUE(SameDocument(text, TakeDocumentImage(d)));
    EXPECT_EQ(f.view->story, &d->body);
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(CommentImage(d), made);
    // Undoing again after the redo shows that the redo left a record that can itself be undone.
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), none);
}

TEST(CommentInsertion, NoWordTakesTheNearestObjectOrRefuses) {
    EditingFixture f;
    Document* d = f.doc;
    MessageBoxRecorder boxes;
    // With nothing but spaces here, and an empty paragraph before it, the search finds neither a
    // word nor an object.
    AppendTestParagraph(d, &d->body, Units(L"   "));
    // Nothing to attach to: the empty range is refused with a message.
    Place(f.view, &d->body, 1, 1);
    EXPECT_EQ(InsertComment(f.view), 0);
    // Comparing the whole list proves that the message came up exactly once.
    EXPECT_EQ(boxes.ids(), std::vector<uint32_t>{kTextEmptyCommentRange});
    EXPECT_EQ(d->comments.count, 0);
    // A field after the caret takes the comment.
    AppendTestParagraph(d, &d->body, Concat({Units(L"  "), FieldEscape(5, Units(L"name")), Units(L" ")}));
    // The caret is where it was when the command refused. The search now runs past the end of
    // paragraph 1 and finds the field in paragraph 2, behind two spaces. The field counts as one
    // character, hence 2,2 to 2,3.
    Place(f.view, &d->body, 1, 1);
    ASSERT_EQ(InsertComment(f.view), 1);
    EXPECT_EQ(Anchors(d->comments.items[0]), "2,2,0-2,3,0");
}

TEST(CommentCommands, CurrentCommentEditDeleteAndLeave) {
    EditingFixture f;
    Document* d = f.doc;
    AppendTestParagraph(d, &d->body, Units(L"one two three"));
    // The outer comment covers all 13 characters and the inner one just "two", 4 to 7. Offset 5 is
    // in both, offset 9 in the outer one alone.
    AddTestComment(d, T(1, 0), T(1, 13));
    AddTestComment(d, T(1, 4), T(1, 7));
    Place(f.view, &d->body, 1, 5);
    EXPECT_EQ(GetCurrentComment(f.view), GetCommentFrame(d, 1));  // the innermost
    Place(f.view, &d->body, 1, 9);
    EXPECT_EQ(GetCurrentComment(f.view), GetCommentFrame(d, 0));
    EXPECT_EQ(GetCommentCommandState(f.view, kCommandEditComment, nullptr), 1);
    ASSERT_EQ(RunCommentCommand(f.view, kCommandEditComment), 1);
    EXPECT_EQ(GetObjectAtCursor(f.view), GetCommentFrame(d, 0));
    EXPECT_EQ(GetCommentCommandState(f.view, kCommandEditComment, nullptr), 0);  // already open
    EXPECT_EQ(GetCommentCommandState(f.view, kCommandDeleteComment, nullptr), 1);

    // Leaving the frame selects the comment's text.
    ASSERT_EQ(LeaveCommentFrame(f.view), 1);
    EXPECT_EQ(f.view->story, &d->body);
    // The selection runs forwards: the anchor sits at the comment's start and the cursor at its
    // end.
    EXPECT_EQ(f.view->anchor.pos.offset, 0);
    EXPECT_EQ(f.view->cursor.pos.offset, 13);
    // The caret is back in the body now, so there is no frame to leave and the call returns 0.
    EXPECT_EQ(LeaveCommentFrame(f.view), 0);

    const std::string before = CommentImage(d);
    // At offset 5 the innermost comment is the current one, so the delete takes slot 1 and leaves
    // slot 0.
    Place(f.view, &d->body, 1, 5);
    ASSERT_EQ(RunCommentCommand(f.view, kCommandDeleteComment), 1);
    EXPECT_EQ(LiveComments(d), std::vector<int>{0});
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(CommentImage(d), before);
    // Offset 13 is the end of the remaining comment, and an end is outside its range, so there is
    // nothing to delete here.
    Place(f.view, &d->body, 1, 13);
    EXPECT_EQ(GetCommentCommandState(f.view, kCommandDeleteComment, nullptr), 0);
}

TEST(CommentCommands, StepInEndAnchorOrder) {
    EditingFixture f;
    Document* d = f.doc;
    AppendTestParagraph(d, &d->body, Units(L"alpha beta gamma"));
    AppendTestParagraph(d, &d->body, Units(L"delta"));
    // The comments are added out of order on purpose: slots and frames run d2, b, a, c, while the
    // ends run a, b, c, d2. A walk by slot or by frame would fail the checks below.
    const int d2 = AddTestComment(d, T(2, 0), T(2, 3));   // frame 0
    const int b = AddTestComment(d, T(1, 6), T(1, 10));   // frame 1
    const int a = AddTestComment(d, T(1, 0), T(1, 5));    // frame 2
    const int c = AddTestComment(d, T(1, 8), T(1, 10));   // frame 3, the same end as b
    // Goes from a comment's slot to its frame through the stored frame index, since the two
    // numberings are separate.
    auto frameOf = [&](int slot) { return GetCommentFrame(d, d->comments.items[slot].frame); };
    int order4[4];
    // The array must have room for all the comments. b and c both end at 1,10; b, which starts
    // earlier and was added first, comes first.
    ASSERT_EQ(ListCommentsByEnd(d, order4), 4);
    EXPECT_EQ(std::vector<int>(order4, order4 + 4), (std::vector<int>{a, b, c, d2}));

    // From a caret at a's end: the next ends behind it, the previous is a.
    Place(f.view, &d->body, 1, 5);
    EXPECT_EQ(GoToComment(f.view, kGoToTestOnly), 1);
    EXPECT_EQ(f.view->story, &d->body);  // testing does not move
    // An end exactly at the caret counts as behind it, so a is the previous comment and not the
    // next one.
    ASSERT_EQ(GoToComment(f.view, kGoToPrevious), 1);
    EXPECT_EQ(GetObjectAtCursor(f.view), frameOf(a));
    // The walk starts inside a's frame and goes on from the comment whose frame holds the cursor.
    // That is why the shared end of b and c neither skips one of them nor holds the walk in place.
    // It stops when no later comment is left.
    std::vector<InlineObject*> order;
    while (GoToComment(f.view, 0)) order.push_back(GetObjectAtCursor(f.view));
    EXPECT_EQ(order, (std::vector<InlineObject*>{frameOf(b), frameOf(c), frameOf(d2)}));
    EXPECT_EQ(GetCommentCommandState(f.view, kCommandNextComment, nullptr), 0);
    ASSERT_EQ(RunCommentCommand(f.view, kCommandPreviousComment), 1);
    EXPECT_EQ(GetObjectAtCursor(f.view), frameOf(c));
    ASSERT_EQ(RunCommentCommand(f.view, kCommandPreviousComment), 1);
    EXPECT_EQ(GetObjectAtCursor(f.view), frameOf(b));
    // From the same caret in the body as before, next gives b, since a's end at 5 is already
    // passed.
    Place(f.view, &d->body, 1, 5);
    ASSERT_EQ(GoToComment(f.view, 0), 1);
    EXPECT_EQ(GetObjectAtCursor(f.view), frameOf(b));
}

TEST(CommentDisplay, ToggleColoursAndHeader) {
    EditingFixture f;
    Document* d = f.doc;
    AppendTestParagraph(d, &d->body, Units(L"word"));
    EXPECT_FALSE(HasVisibleComments(d));
    EXPECT_FALSE(HoldsCommentFrames(d));
    // The last argument is the author index, which picks the colour checked further down.
    const int slot = AddTestComment(d, T(1, 0), T(1, 4), {}, 13);
    EXPECT_TRUE(HasVisibleComments(d));
    EXPECT_TRUE(HoldsCommentFrames(d));
    int checked = 0;
    EXPECT_EQ(GetCommentCommandState(f.view, kCommandShowComments, &checked), 1);
    EXPECT_EQ(checked, 1);
    // The result tells the new state: 1 after hiding, 0 after showing again. Hiding leaves the
    // comment in the table, as the count below confirms.
    EXPECT_EQ(ToggleCommentDisplay(f.view), 1);
    EXPECT_FALSE(HasVisibleComments(d));
    GetCommentCommandState(f.view, kCommandShowComments, &checked);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(ToggleCommentDisplay(f.view), 0);
    EXPECT_EQ(d->comments.count, 1);

    // Colours: the author's (13 -> 14), tinted onto the page colour.
    const Comment& c = d->comments.items[slot];
    COLORREF plain = 0, light = 0, strong = 0;
    Shading shading{};
    // With -1 the colour comes back untinted, while the shading still describes the light tint: 15
    // percent of colour 14 on colour 7.
    EXPECT_EQ(GetCommentColour(d, &c, -1, 0, &plain, &shading), 0);
    EXPECT_EQ(plain, GetColourRGB(14));
    EXPECT_EQ(shading.colour1, 14);
    EXPECT_EQ(shading.colour2, 7);
    EXPECT_EQ(shading.percent, 15);
    GetCommentColour(d, &c, 0, 0, &light, nullptr);
    GetCommentColour(d, &c, 2, 0, &strong, &shading);
    EXPECT_EQ(shading.percent, 30);
    const COLORREF page = GetColourRGB(7);
    // Each channel moves from the page colour towards the author's colour by the given percentage.
    // The difference can be negative: a page value of 255 and a plain value of 128 give 15 * -127
    // / 100, rounded to -19, so 236.
    EXPECT_EQ(GetRValue(light), GetRValue(page) + MulDivRound(15, GetRValue(plain) - GetRValue(page), 100));
    EXPECT_EQ(GetGValue(strong), GetGValue(page) + MulDivRound(30, GetGValue(plain) - GetGValue(page), 100));
    // A fixed comment colour set on the document takes the place of the author's colour.
    d->commentColourFixed = 3;
    GetCommentColour(d, &c, -1, 0, &plain, nullptr);
    EXPECT_EQ(plain, GetColourRGB(3));
}

TEST(CommentDisplay, HeaderWithNameInitialsAndWithoutTime) {
    // The header takes words from the language file, so these texts must be loaded before anything
    // is formatted.
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    EditingFixture f;
    Document* d = f.doc;
    AppendTestParagraph(d, &d->body, Units(L"word"));
    const int ann = AddAuthor(d, L"Ann Lee");
    // The stamp is made from local clock fields, and the header has to give the same hour and
    // minute back.
    CalendarTime local{};
    local.year = 126;
    local.month = 2;
    local.day = 4;
    local.hour = 9;
    local.minute = 5;
    local.isDaylightSaving = -1;
    const int slot = AddTestComment(d, T(1, 0), T(1, 4), {}, ann, MakeTime(&local));
    Comment& c = d->comments.items[slot];
    c.initials[0] = L'A';
    c.initials[1] = L'L';
    wchar_t text[128];
    int format = -1;
    // The last argument 1 asks for the full name and the clock time; 0, used further down, gives
    // initials and no clock time. The format starts at -1 so that the check below can tell that an
    // index was really written.
    ASSERT_GT(FormatCommentHeader(d, &c, text, 128, &format, 1), 0);
    const std::wstring named = text;
    // rfind with position 0 can match at the very start only, so this is a test for a prefix.
    EXPECT_EQ(named.rfind(L"Ann Lee, ", 0), 0u);
    EXPECT_NE(named.find(L", 09:05"), std::wstring::npos);
    ASSERT_GE(format, 0);
    EXPECT_EQ(d->charFormats.items[format].westernSize, 167);
    EXPECT_EQ(d->charFormats.items[format].attrFlags & 0xF, 7);
    FormatCommentHeader(d, &c, text, 128, nullptr, 0);
    EXPECT_EQ(std::wstring(text).rfind(L"AL, ", 0), 0u);
    EXPECT_EQ(std::wstring(text).find(L"09:05"), std::wstring::npos);
    // A time of 0 means no time: the comma and the date go too, and the initials stand alone.
    c.time = 0;
    FormatCommentHeader(d, &c, text, 128, nullptr, 0);
    EXPECT_STREQ(text, L"AL");
    // Without initials the short form falls back to the language file's text for no name, even
    // though the author's full name is still known.
    c.initials[0] = 0;
    FormatCommentHeader(d, &c, text, 128, nullptr, 0);
    wchar_t word[64];
    GetLanguageString(kTextCommentNoName, word, 64);
    EXPECT_EQ(std::wstring(text), std::wstring(word) + L":");
}

TEST(CommentLookups, HitPlacesAndFramesUnderAPoint) {
    EditingFixture f;
    Document* d = f.doc;
    AppendTestParagraph(d, &d->body, Units(L"alpha beta"));   // 1
    FrameObject* frame = AddInlineFrame(d, L"ab", L"");      // 2
    TableObject* table = AddTable(d, 2, 2);                  // 3
    AddTestComment(d, T(1, 0), T(1, 10));
    AddTestComment(d, MakeCellAnchor(3, 1, 1), MakeCellAnchor(3, 1, 1), {{1, 1}});

    TextAnchor a{};
    HitResult text{};
    text.kind = kHitText;
    text.story = &d->body;
    // Offset 7 lies inside the first comment, which covers 0 to 10, so the same hit serves for the
    // anchor and for the comment lookup.
    text.position = {ParagraphAtIndex(&d->body, 1), 7, 0, 0};
    ASSERT_EQ(AnchorFromHitRecord(d, &text, &a), 1);
    EXPECT_TRUE(SameAnchor(a, T(1, 7)));
    EXPECT_EQ(FindCommentAtHit(d, &text), GetCommentFrame(d, 0));
    HitResult inFrame{};
    inFrame.kind = kHitText;
    inFrame.story = frame->story;
    inFrame.position = {frame->story->first, 0, 0, 0};
    ASSERT_EQ(AnchorFromHitRecord(d, &inFrame, &a), 1);
    // A hit in the frame's own text is taken out to the body, to the frame's character behind
    // "ab".
    EXPECT_TRUE(SameAnchor(a, T(2, 2)));
    HitResult cell{};
    cell.kind = kHitCell;
    cell.table = table->table;
    cell.row = 1;
    cell.column = 1;
    ASSERT_EQ(AnchorFromHitRecord(d, &cell, &a), 1);
    EXPECT_TRUE(SameAnchor(a, MakeCellAnchor(3, 1, 1)));
    EXPECT_EQ(FindCommentAtHit(d, &cell), GetCommentFrame(d, 1));
    // Row 0, cell 1 is not in the second comment's cell list, and no text comment covers the
    // table's paragraph, so nothing is found.
    cell.row = 0;
    EXPECT_EQ(FindCommentAtHit(d, &cell), nullptr);
    HitResult nothing{};
    nothing.kind = 4;
    EXPECT_EQ(AnchorFromHitRecord(d, &nothing, &a), 0);

    // Frames under a point: strictly inside the rectangle, on their page.
    InlineObject* shown = GetCommentFrame(d, 1);
    // The placement is written by hand, so the test needs no layout. The rectangle runs from 100
    // to 150 across and from 200 to 240 down, on page 2.
    shown->placementPage = 2;
    shown->x = 100;
    shown->y = 200;
    shown->width = 50;
    shown->height = 40;
    PagePoint p{&d->body, 2, 120, 220};
    EXPECT_EQ(FindCommentFrameAtPagePoint(f.view, &p), shown);
    p.x = 100;
    EXPECT_EQ(FindCommentFrameAtPagePoint(f.view, &p), nullptr);  // on the edge
    p.x = 120;
    p.page = 1;
    EXPECT_EQ(FindCommentFrameAtPagePoint(f.view, &p), nullptr);
}
