// The view's cursor and anchor: placing them, their order, collapsing a
// selection, and the caret and selection by mouse in a real window.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_messages.h"
#include "view/view_scrolling.h"
#include "view/view_status.h"
#include "controls/strip_commands.h"

// Checks the view's cursor in layers, from plain positions up to messages in a real window. The
// first tests compare positions and place a cursor and anchor in a view without a window. The
// mouse, key and status tests lay out a paged document, open it in a window fixture, send messages
// and then read the cursor and anchor back from the view. They rely on layout having run first,
// because click points are computed from the runs' coordinates and the current scroll position.
// The last test searches neighbouring pages directly in the document, with no view at all.
TEST(ViewCursor, PositionOrderNeverHoldsBothWays) {
    Paragraph a{}, b{};
    a.order = 1;
    b.order = 2;
    const struct {
        TextPosition x, y;
        bool before;
    } cases[] = {
        {{&a, 3, 0, 0}, {&a, 5, 0, 0}, true},
        {{&a, 3, 2, 0}, {&a, 5, 1, 0}, true},   // the offset decides, not the run
        {{&a, 5, 1, 0}, {&a, 3, 2, 0}, false},
        {{&a, 4, 1, 0}, {&a, 4, 2, 0}, true},   // equal offsets: the run decides
        {{&a, 4, 1, 0}, {&a, 4, 1, 0}, false},  // a position is not before itself
        {{&a, 9, 0, 0}, {&b, 0, 0, 0}, true},
        {{&b, 0, 0, 0}, {&a, 9, 0, 0}, false},
    };
    // The reverse order is tried only for rows that expect true. The row comparing a position with
    // itself is false both ways, so a reverse check there would add nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(IsPositionBefore(c.x, c.y), c.before) << c.x.offset << " " << c.y.offset;
        if (c.before) {
            EXPECT_FALSE(IsPositionBefore(c.y, c.x));
        }
    }
}

// SetViewCursor takes the cursor position first and the anchor second, so the first call selects
// from 3 to 7 with the cursor at the far end.
TEST(ViewCursor, PlacingCollapsingAndTheKinds) {
    Document* doc = NewDocument(nullptr, 0);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(L"hello world"));
    View* view = NewView(doc);
    // The third position differs from the second only in its run index, which matters for ordering
    // but must not count as a selection.
    TextPosition three{p, 3, 0, 0}, seven{p, 7, 0, 0}, sevenOtherRun{p, 7, 1, 0};
    SetViewCursor(view, &doc->body, &seven, &three, 0);
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    SetViewCursor(view, &doc->body, &seven, nullptr, 0);
    EXPECT_EQ(view->cursorKind, kCursorCaret);  // no anchor: a caret even after a selection
    SetViewCursor(view, &doc->body, &seven, &sevenOtherRun, 0);
    EXPECT_EQ(view->cursorKind, kCursorCaret);  // same paragraph and offset
    SetViewCursor(view, &doc->body, &seven, &three, 0);
    // The result tells whether there was a selection to collapse: 1 here, with the caret landing
    // on offset 3, the lower end, and 0 on the second call, when only a caret is left.
    EXPECT_EQ(CollapseSelection(view, 0, 0), 1);
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->cursor.pos.offset, 3);
    EXPECT_EQ(CollapseSelection(view, 0, 0), 0);
    ResetViewCursor(view);
    EXPECT_EQ(view->cursorKind, kCursorNone);
    EXPECT_EQ(view->story, nullptr);
    // The view points into the document, so it is freed while the document still exists.
    FreeView(view);
    FreeDocument(doc);
}

namespace {

// Layout belongs to the construction because the tests read runs, pages and areas straight away. A
// test that opens no window on the document frees it itself.
Document* LaidOutDocument(int pages) {
    Document* doc = BuildPagedDocument(pages);
    LayOutAllPages(doc);
    return doc;
}

// The window point of a run's line middle at a unit of its text.
POINT PointOfLine(View* view, const Paragraph* p, int run) {
    // The page index sits in the low 12 bits of areaColumn, hence the mask. Run coordinates are
    // relative to the page, so the page's y is added before the scroll offset is taken away.
    const TextRun& r = p->runs[run];
    const int page = r.areaColumn & 0xFFF;
    const int32_t y = view->document->pages[page].y + r.lineTop + r.lineHeight / 2 - view->scrollY;
    // The point lies 30 units into the run, which at 96/1200 is 2.4 pixels. It holds only for the
    // present scroll position and must be computed again after the view scrolls.
    const int32_t x = r.x + 30 - view->scrollX;
    return {LONG(x * 96 / 1200), LONG(y * 96 / 1200)};
}

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

TEST(ViewMouse, ClickPlacesTheCaretAndDragSelects) {
    ViewWindowFixture w(LaidOutDocument(3), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    Paragraph* p = view->document->body.first;
    while (p && p->runCount < 4) p = p->next;
    ASSERT_NE(p, nullptr);
    // Clicking run 1 stands for clicking the second line only if that run begins a line.
    ASSERT_TRUE(p->runs[1].flags & kRunLineStart);
    const POINT at = PointOfLine(view, p, 1);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(at));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(at));
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->cursor.pos.paragraph, p);
    EXPECT_EQ(view->cursor.pos.runIndex, 1);
    POINT caret = {};
    ASSERT_TRUE(GetCaretPos(&caret));
    // The caret snaps to a character boundary near the click, so x gets a few pixels of tolerance.
    // Vertically its top must lie at or less than 20 pixels above the click.
    EXPECT_NEAR(caret.x, at.x, 6);
    EXPECT_LE(caret.y, at.y);
    EXPECT_GT(caret.y + 20, at.y);
    // A move of 2 pixels stays a click; 10 pixels right and one line down
    // selects.
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(at));
    SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 2, at.y));
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    const POINT below = PointOfLine(view, p, 2);
    SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(below.x + 10, below.y));
    SendMessageW(view->window, WM_LBUTTONUP, 0, MAKELPARAM(below.x + 10, below.y));
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->anchor.pos.runIndex, 1);
    EXPECT_EQ(view->cursor.pos.runIndex, 2);
    // Shift+click extends from the anchor.
    const POINT third = PointOfLine(view, p, 3);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(third));
    SendMessageW(view->window, WM_LBUTTONUP, MK_SHIFT, At(third));
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->anchor.pos.runIndex, 1);
    // A double click selects the word.
    SendMessageW(view->window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(at));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(at));
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    // A positive difference means the cursor ended after the anchor; the upper bound tells a word
    // from a whole line.
    const int length = view->cursor.pos.offset - view->anchor.pos.offset;
    EXPECT_GT(length, 0);
    EXPECT_LT(length, 12);
}

TEST(ViewMouse, HitTestsFindTheLineUnderThePoint) {
    ViewWindowFixture w(LaidOutDocument(3), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    int checked = 0;
    // The limit is tested between paragraphs, so the last one may carry the count past 40.
    for (Paragraph* p = view->document->body.first; p && checked < 40; p = p->next)
        for (int i = 0; i < p->runCount; ++i) {
            // Run 0 always opens a line; a later run counts only when flagged as a line start,
            // since others share a line already tried.
            if (i && !(p->runs[i].flags & kRunLineStart)) continue;
            const POINT at = PointOfLine(view, p, i);
            RECT client;
            GetClientRect(view->window, &client);
            if (at.y < 0 || at.y >= client.bottom) continue;
            const HitResult hit = HitTestViewPoint(view, at.x, at.y);
            ASSERT_EQ(hit.kind, kHitText);
            EXPECT_EQ(hit.position.paragraph, p);
            EXPECT_EQ(hit.position.runIndex, i);
            ++checked;
        }
    // Lines outside the client area are skipped, so this keeps the test from passing with hardly
    // anything checked.
    EXPECT_GT(checked, 10);
    // Left of the text is the selection bar.
    const Paragraph* first = view->document->body.first;
    POINT bar = PointOfLine(view, first, 0);
    bar.x = 15;
    EXPECT_EQ(HitTestViewPoint(view, bar.x, bar.y).kind, kHitSelectionBar);
}

TEST(ViewKeys, MoversAndTheCommandKeys) {
    ViewWindowFixture w(LaidOutDocument(3), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    Document* doc = view->document;
    // With neither position given, the caret starts at offset 0, which is why one Right leads to
    // offset 1.
    SetViewCursor(view, &doc->body, nullptr, nullptr, 2);
    ASSERT_EQ(view->cursorKind, kCursorCaret);
    w.Key(VK_RIGHT);
    EXPECT_EQ(view->cursor.pos.offset, 1);
    w.Key(VK_RIGHT | kKeyShift);
    EXPECT_EQ(view->cursorKind, kCursorSelection);
    w.Key(VK_LEFT);
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    const int line = view->cursor.y;
    w.Key(VK_DOWN);
    EXPECT_GT(view->cursor.y, line);
    w.Key(VK_UP);
    EXPECT_EQ(view->cursor.y, line);
    w.Key(VK_END);
    EXPECT_GT(view->cursor.pos.offset, 10);
    w.Key(VK_HOME);
    EXPECT_EQ(view->cursor.pos.runOffset, 0);
    // Command 7006 posts Page Down: the window moves one page.
    const int32_t top = view->scrollY;
    SendMessageW(view->window, WM_COMMAND, 7006, 0);
    // The command only posts its key, so the view has not moved when SendMessage returns; the
    // queue must be emptied first.
    ViewWindowFixture::Pump();
    EXPECT_GT(view->scrollY, top);
    // 7003 posts Ctrl+Home.
    SendMessageW(view->window, WM_COMMAND, 7003, 0);
    ViewWindowFixture::Pump();
    EXPECT_EQ(view->cursor.pos.paragraph, doc->body.first);
    // A scroll position above the second page's top shows that the window followed the caret back.
    EXPECT_LT(view->scrollY, doc->pages[1].y);
}

TEST(ViewStatus, PositionOfTheCursorInTheStatusItems) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ViewWindowFixture w(LaidOutDocument(3), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    view->active = 1;
    Document* doc = view->document;
    SetViewCursor(view, &doc->body, nullptr, nullptr, 2);
    UpdatePositionStatus(view, 1);
    wchar_t text[21] = L"";
    // The item writes its text into the buffer, whose address travels as an integer argument.
    BroadcastStripCommand(7767, 13, intptr_t(text), 0);
    EXPECT_STREQ(text, L"Line 1  Col 1");
    w.Key(VK_DOWN);
    w.Key(VK_RIGHT);
    UpdatePositionStatus(view, 0);
    BroadcastStripCommand(7767, 13, intptr_t(text), 0);
    // Line and column both count from 1, so one Down and one Right from the start give 2 and 2.
    EXPECT_STREQ(text, L"Line 2  Col 2");
    BroadcastStripCommand(7768, 13, intptr_t(text), 0);
    EXPECT_STREQ(text, L"Page format 1");  // the page format group, not the paragraph
}

TEST(ViewKeys, CharacterCodeCommand) {
    const struct {
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {L"x 41", L"x A"},      // digits before the caret become their character
        {L"x A", L"x 0041"},    // one character becomes its code
        {L"x 1F", L"x 1F"},     // a control code: the selection only collapses
    };
    for (const auto& c : cases) {
        Document* doc = NewDocument(nullptr, 0);
        Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(c.before));
        LayOutAllPages(doc);
        ViewWindowFixture w(doc, 600, 400);
        View* view = w.view();
        ASSERT_NE(view, nullptr);
        // The caret goes behind the last character, at offset 4 for "x 41", because the command
        // works on what stands before it.
        const TextPosition end{p, uint16_t(wcslen(c.before)), 0, 0};
        SetViewCursor(view, &doc->body, &end, nullptr, 2);
        SendMessageW(view->window, WM_COMMAND, 6250, 0);
        ViewWindowFixture::Pump();
        std::wstring text;
        // Only visible text is compared. A format escape spans several units and is tested first,
        // so that its remaining units are not taken for characters; other units below 32 are
        // skipped singly.
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            if (u == kEscFormat) i += kFormatEscUnits;
            else if (u < 32) i += 1;
            else text += wchar_t(p->text[i++]);
        }
        EXPECT_EQ(text, c.after) << std::wstring(c.before).c_str();
        EXPECT_EQ(view->cursorKind, kCursorCaret);
    }
}

TEST(ViewCursor, TextOnTheNearestOtherPage) {
    Document* doc = LaidOutDocument(5);
    // With three pages or more, page 1 has a neighbour on both sides, so finding page 2 proves the
    // forward preference.
    ASSERT_GE(doc->pageCount, 3);
    const int last = doc->pageCount - 1;
    TextPosition out{};
    // The middle page looks at the next page first.
    ASSERT_TRUE(FindTextOnNextPages(doc, 1, &out));
    EXPECT_EQ(out.paragraph, doc->body.areas[2].firstParagraph);
    // The last page can only look back: past the last run of the page before.
    ASSERT_TRUE(FindTextOnNextPages(doc, last, &out));
    const StoryArea& before = doc->body.areas[last - 1];
    EXPECT_EQ(out.paragraph, before.lastParagraph);
    const TextRun& r = before.lastParagraph->runs[before.lastRun];
    // The position found lies at or behind the end of the last run, as the search backwards enters
    // the page from its end.
    EXPECT_GE(out.offset, r.offset + r.length);
    // Page 0 looks forward only.
    ASSERT_TRUE(FindTextOnNextPages(doc, 0, &out));
    EXPECT_EQ(out.paragraph, doc->body.areas[1].firstParagraph);
    FreeDocument(doc);
    // A one-page document has no other page.
    Document* one = LaidOutDocument(1);
    ASSERT_EQ(one->pageCount, 1);
    EXPECT_FALSE(FindTextOnNextPages(one, 0, &out));
    FreeDocument(one);
}
