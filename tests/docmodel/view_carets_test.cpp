// The caret services: carets of every view moved along by an edit, the
// selection test for positions, and the cursor placed in a story.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_carets.h"
#include "view/view_cursor.h"

TEST(ViewCarets, EditsMoveTheCaretsOfEveryViewBehindTheEdit) {
    EditingFixture f;
    Document* doc = f.doc;
    // The stream as it is after the insertion of "XYZ" at 2.
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(L"abXYZcdef"));
    View* second = NewView(doc);
    ASSERT_NE(second, nullptr);
    f.Place(1, 4);
    TextPosition a{p, 1, 0, 0}, b{p, 5, 0, 0};
    SetViewCursorSimple(second, &doc->body, &b, &a);
    ShiftCaretsAfterEdit(doc, p, 2, 3, 0);  // three units inserted at 2
    EXPECT_EQ(f.view->cursor.pos.offset, 7);
    EXPECT_EQ(f.view->anchor.pos.offset, 7);
    EXPECT_EQ(second->cursor.pos.offset, 8);
    EXPECT_EQ(second->anchor.pos.offset, 1);  // before the edit: stays
    ShiftCaretsAfterEdit(doc, p, 2, -6, 0);  // six removed at 2: a caret inside lands at 2
    EXPECT_EQ(f.view->cursor.pos.offset, 2);
    EXPECT_EQ(second->cursor.pos.offset, 2);
    ShiftCaretsAfterEdit(doc, p, 0, 40, 0);  // never past the paragraph's end
    EXPECT_EQ(second->cursor.pos.offset, p->length);
    FreeView(second);
}

TEST(ViewCarets, SelectedPositions) {
    EditingFixture f;
    Document* doc = f.doc;
    for (const wchar_t* t : {L"one", L"two", L"three"}) AppendTestParagraph(doc, &doc->body, Units(t));
    Paragraph* p1 = ParagraphAtIndex(&doc->body, 1);
    Paragraph* p3 = ParagraphAtIndex(&doc->body, 3);
    TextPosition from{p1, 1, 0, 0}, to{p3, 2, 0, 0};
    SetViewCursorSimple(f.view, &doc->body, &from, &to);
    struct Case {
        Paragraph* para;
        int offset;
        int selected;
    } cases[] = {{p1, 0, 0}, {p1, 1, 1}, {ParagraphAtIndex(&doc->body, 2), 0, 1}, {p3, 2, 1}, {p3, 3, 0},
                 {doc->body.first, 0, 0}};
    for (const Case& c : cases) {
        TextPosition pos{c.para, uint16_t(c.offset), 0, 0};
        EXPECT_EQ(IsPositionSelected(f.view, &doc->body, &pos), c.selected) << c.offset;
    }
    // A position in a frame is selected when the frame's item is: its
    // item at the selection's end lies behind it.
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectInText, 0);
    ASSERT_NE(frame, nullptr);
    frame->anchorStory = &doc->body;
    TextPosition inFrame{frame->story->first, 0, 0, 0};
    for (const Case& c : {Case{ParagraphAtIndex(&doc->body, 2), 1, 1}, Case{p3, 2, 0}, Case{p1, 0, 0}}) {
        frame->anchorParagraph = c.para;
        frame->anchorOffset = c.offset;
        EXPECT_EQ(IsPositionSelected(f.view, frame->story, &inFrame), c.selected) << c.offset;
    }
    FreeInlineObject(doc, frame);
    // A caret selects nothing.
    f.Place(1, 1);
    TextPosition pos{p1, 1, 0, 0};
    EXPECT_EQ(IsPositionSelected(f.view, &doc->body, &pos), 0);
}

TEST(ViewCarets, CursorPlacedInAStory) {
    EditingFixture f;
    Document* doc = f.doc;
    FrameObject* frame = CreateFrameObject(doc, nullptr, 0, 0);
    ASSERT_NE(frame, nullptr);
    Story* story = frame->story;
    ResizeParagraphText(story->first, 0);
    AppendTestParagraph(doc, story, Units(L"first"));
    Paragraph* last = AppendTestParagraph(doc, story, Units(L"last"));
    ASSERT_NE(PlaceCursorInStory(f.view, story, kPlaceAtStoryEnd), 0);
    EXPECT_EQ(f.view->story, story);
    EXPECT_EQ(f.view->cursorKind, kCursorCaret);
    EXPECT_EQ(f.view->cursor.pos.paragraph, last);
    EXPECT_EQ(f.view->cursor.pos.offset, 4);
    ASSERT_NE(PlaceCursorInStory(f.view, story, kPlaceSelectStory), 0);
    EXPECT_EQ(f.view->cursorKind, kCursorSelection);
    EXPECT_EQ(f.view->anchor.pos.paragraph, story->first);
    EXPECT_EQ(f.view->cursor.pos.paragraph, last);
    ASSERT_NE(PlaceCursorInStory(f.view, story, 0), 0);
    EXPECT_EQ(f.view->cursorKind, kCursorCaret);
    EXPECT_EQ(f.view->cursor.pos.paragraph, story->first);
    FreeInlineObject(doc, frame);
}
