// The cursor movers of the keys at the edges of the text: the story's end,
// a selection collapsing, the remembered column over a short line, the
// paragraph keys, and sentence starts.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/text_sentences.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_movers.h"

namespace {
Document* ThreeLines() {
    return DocumentOf({L"The first line holds a few words of text", L"short", L"The third line holds more words too"});
}

TextPosition StoryEnd(Document* doc, int inclusive) {
    TextPosition end{};
    MoveToStoryEnd(&doc->body, &end, inclusive);
    return end;
}
}  // namespace

TEST(ViewMovers, TheStoryEndStopsTheMovers) {
    Document* doc = ThreeLines();
    ViewWindowFixture f(doc, 900, 500);
    View* view = f.view();
    ASSERT_NE(view, nullptr);
    const TextPosition end = StoryEnd(doc, 0);
    SetViewCursor(view, &doc->body, &end, nullptr, 2);
    EXPECT_EQ(MoveCursorRight(view, 0), 0);
    EXPECT_EQ(view->cursor.pos.paragraph, end.paragraph);
    EXPECT_EQ(view->cursor.pos.offset, end.offset);

    // Shift+Down on the last line reaches the very end of the story; Shift+
    // Right there does nothing and keeps the selection.
    TextPosition third{Nth(doc, 2), 4, 0, 0};
    SetViewCursor(view, &doc->body, &third, nullptr, 2);
    MoveCursorDown(view, 1);
    const TextPosition inclusive = StoryEnd(doc, 1);
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->cursor.pos.paragraph, inclusive.paragraph);
    EXPECT_EQ(view->cursor.pos.offset, inclusive.offset);
    EXPECT_EQ(MoveCursorRight(view, 1), 0);
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->anchor.pos.offset, 4);
}

TEST(ViewMovers, PlainKeysCollapseASelection) {
    Document* doc = ThreeLines();
    ViewWindowFixture f(doc, 900, 500);
    View* view = f.view();
    ASSERT_NE(view, nullptr);
    const struct {
        int (*mover)(View*, int);
        int offset;  // where the caret ends in the first paragraph
    } cases[] = {{MoveCursorLeft, 4}, {MoveCursorRight, 9}};
    for (const auto& c : cases) {
        Select(view, Nth(doc, 0), 9, Nth(doc, 0), 4);
        EXPECT_EQ(c.mover(view, 0), 1);
        EXPECT_EQ(view->cursorKind, kCursorCaret);
        EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 0));
        EXPECT_EQ(view->cursor.pos.offset, c.offset) << "collapsed, not moved further";
    }
}

TEST(ViewMovers, DownKeepsTheColumnOverAShortLine) {
    Document* doc = ThreeLines();
    ViewWindowFixture f(doc, 900, 500);
    View* view = f.view();
    ASSERT_NE(view, nullptr);
    TextPosition at{Nth(doc, 0), 20, 0, 0};
    SetViewCursor(view, &doc->body, &at, nullptr, 2 | 8);
    const int column = view->cursor.x;
    ASSERT_GT(column, 1000);
    EXPECT_EQ(MoveCursorDown(view, 0), 1);
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 1));
    EXPECT_EQ(MoveCursorDown(view, 0), 1);
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 2));
    EXPECT_NEAR(view->cursor.x, column, 150) << "back at the first column";
    EXPECT_EQ(MoveCursorUp(view, 0), 1);
    EXPECT_EQ(MoveCursorUp(view, 0), 1);
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 0));
    EXPECT_NEAR(view->cursor.x, column, 150);
}

TEST(ViewMovers, ParagraphKeys) {
    Document* doc = ThreeLines();
    ViewWindowFixture f(doc, 900, 500);
    View* view = f.view();
    ASSERT_NE(view, nullptr);
    Caret(view, Nth(doc, 2), 6);
    // Ctrl+Up inside a paragraph goes to its start, at its start to the
    // previous paragraph's; Ctrl+Down to the next paragraph's start.
    f.Key(VK_UP | 0x200);
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 2));
    EXPECT_EQ(view->cursor.pos.offset, 0);
    f.Key(VK_UP | 0x200);
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 1));
    EXPECT_EQ(view->cursor.pos.offset, 0);
    f.Key(VK_DOWN | 0x200);
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 2));
    // Ctrl+Shift+Left from there selects the word before.
    Caret(view, Nth(doc, 2), 9);
    EXPECT_EQ(MoveCursorPreviousWord(view, 1), 1);
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->cursor.pos.offset, 4);
}

TEST(ViewMovers, SentenceStarts) {
    Document* doc = DocumentOf({L"One two. \"Three,\" she said! Pi is 3.14 here. Last"});
    Paragraph* p = Nth(doc, 0);
    const struct {
        int from, to;
    } cases[] = {
        {5, 0},    // inside the first sentence
        {14, 9},   // inside a quoted start: the opening quote belongs to it
        {9, 0},    // at a sentence's start: the one before
        {35, 28},  // "3.14" ends no sentence
        {49, 45},  // the last, unended one
        {0, 0},    // the paragraph's start stays
    };
    for (const auto& c : cases) {
        TextPosition at{p, uint16_t(c.from), 0, 0};
        ResolvePositionRun(&at);
        MoveToPreviousSentence(&doc->body, &at);
        EXPECT_EQ(at.offset, c.to) << "from " << c.from;
    }
    TextPosition end{p, 7, 0, 0};
    EXPECT_EQ(IsSentenceEndAt(&doc->body, &end), 1);
    TextPosition decimal{p, 35, 0, 0};
    EXPECT_EQ(IsSentenceEndAt(&doc->body, &decimal), 0);
    FreeDocument(doc);
}
