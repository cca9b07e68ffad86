// The mouse on a heading's outline symbol in the outline view: the press
// selects the heading's block, the double click folds and unfolds it; in
// the page view the same point belongs to the selection bar.
#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "view/outline_view.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_modes.h"

namespace {

// The window point 60 units left of a paragraph's first line (inside the
// symbol's box), on the line's middle.
POINT LeftOfFirstLine(View* view, const Paragraph* p) {
    const TextRun& r = p->runs[0];
    const int page = r.areaColumn & 0xFFF;
    const int32_t y = view->document->pages[page].y + r.lineTop + r.lineHeight / 2 - view->scrollY;
    const int32_t x = r.x - 60 - view->scrollX;
    return {LONG(x * 96 / 1200), LONG(y * 96 / 1200)};
}

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

}  // namespace

TEST(ViewOutlineMouse, TheSymbolSelectsTheBlockAndItsDoubleClickFoldsIt) {
    ShippedTexts texts;  // the heading styles' names
    ASSERT_TRUE(texts.Loaded());
    Document* doc = BuildPagedDocument(2);
    // Headings: a level 1 with a level 2 and body text under it, then
    // another level 1 that ends the first one's block.
    Paragraph* heading = doc->body.first->next;
    Paragraph* sub = heading->next->next;
    Paragraph* nextHeading = sub->next->next->next;
    ASSERT_TRUE(nextHeading && nextHeading->next);
    ASSERT_EQ(SetParagraphOutlineLevel(doc, &doc->body, heading, 1), 1);
    ASSERT_EQ(SetParagraphOutlineLevel(doc, &doc->body, sub, 2), 1);
    ASSERT_EQ(SetParagraphOutlineLevel(doc, &doc->body, nextHeading, 1), 1);
    ComputeOutlineLevels(doc);
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();

    // The page view: the point is the selection bar's.
    EXPECT_EQ(HitTestViewPoint(view, LeftOfFirstLine(view, heading).x, LeftOfFirstLine(view, heading).y).kind,
              kHitSelectionBar);

    ASSERT_EQ(SetViewMode(view, 3), 1);
    LayOutAllPages(doc);
    ASSERT_GT(heading->runCount, 0);
    const POINT symbol = LeftOfFirstLine(view, heading);
    const HitResult hit = HitTestViewPoint(view, symbol.x, symbol.y);
    EXPECT_EQ(hit.kind, kHitOutlineSymbol);
    EXPECT_EQ(hit.position.paragraph, heading);
    // Body text shows a symbol too.
    const HitResult bodyText = HitTestViewPoint(view, LeftOfFirstLine(view, heading->next).x,
                                                LeftOfFirstLine(view, heading->next).y);
    EXPECT_EQ(bodyText.kind, kHitOutlineSymbol);

    // The press: the heading through the paragraph before the next level 1.
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(symbol));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(symbol));
    ASSERT_EQ(view->cursorKind, kCursorSelection);
    EXPECT_EQ(view->anchor.pos.paragraph, heading);
    EXPECT_EQ(view->anchor.pos.offset, 0);
    EXPECT_EQ(view->cursor.pos.paragraph, nextHeading);
    EXPECT_EQ(view->cursor.pos.offset, 0);

    // The double click folds the block and a second one unfolds it; the
    // next heading stays shown.
    SendMessageW(view->window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(symbol));
    EXPECT_TRUE(heading->next->outlineWord & kOutlineHidden);
    EXPECT_TRUE(sub->outlineWord & kOutlineHidden);
    EXPECT_FALSE(nextHeading->outlineWord & kOutlineHidden);
    EXPECT_FALSE(heading->outlineWord & kOutlineHidden);
    LayOutAllPages(doc);
    const POINT again = LeftOfFirstLine(view, heading);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(again));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(again));
    SendMessageW(view->window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(again));
    EXPECT_FALSE(heading->next->outlineWord & kOutlineHidden);
    EXPECT_FALSE(sub->outlineWord & kOutlineHidden);
}

// A heading made while the outline view is open folds at once: its block
// is the paragraphs under it, though no level command recomputed them.
TEST(ViewOutlineMouse, AHeadingMadeInTheOutlineViewFolds) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = BuildPagedDocument(2);
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    ASSERT_EQ(SetViewMode(view, 3), 1);
    Paragraph* heading = doc->body.first->next;
    Paragraph* under = heading->next;
    ASSERT_TRUE(under && under->next);
    ASSERT_EQ(SetParagraphOutlineLevel(doc, &doc->body, heading, 1), 1);
    LayOutAllPages(doc);
    const POINT symbol = LeftOfFirstLine(view, heading);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(symbol));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(symbol));
    EXPECT_EQ(view->anchor.pos.paragraph, heading);
    EXPECT_NE(view->cursor.pos.paragraph, under) << "the block reaches past the first paragraph under it";
    SendMessageW(view->window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(symbol));
    EXPECT_TRUE(under->outlineWord & kOutlineHidden);
    EXPECT_FALSE(heading->outlineWord & kOutlineHidden);
}
