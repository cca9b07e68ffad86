// Scrolling a real document window on a laid-out 100-page document: page
// by page to the end, lines, the wheel, the document's ends, page lookups,
// a short document and a wide window, and moved pixels against a repaint.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/int_math.h"
#include "controls/button_images.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "view/document_life.h"
#include "docmodel/story.h"
#include "services/application_record.h"
#include "tests/support/paged_documents.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_scrolling.h"

namespace {

// At this ratio 12.5 units make one pixel, so a line of 200 units is 16 pixels and 400 units are
// 32.
int32_t Pixels(int32_t units) { return MulDivRound(units, 96, 1200); }
// Goes to the nearest whole pixel and back, which gives the positions the view can rest on: 205
// units are 16.4 pixels, hence 16, hence 200 units. Snapping a snapped value changes nothing, and
// the tests use that to check alignment.
int32_t Snap(int32_t units) { return MulDivRound(Pixels(units), 1200, 96); }

// Lays out every page before the window exists, so the page count and the strip's height are
// settled when the tests compute their end positions. The document is handed to the fixture and is
// not freed here.
Document* LaidOutDocument(int pages) {
    Document* doc = BuildPagedDocument(pages);
    LayOutAllPages(doc);
    return doc;
}

}  // namespace

// Follows one long run of page downs and compares each step with the one before. A page step is
// the window height less 400 units, so 32 pixels of the old view stay visible: a window 7000 units
// high moves by 6600 units, or 528 pixels.
TEST(ViewScrolling, PageDownRunsFromTopToEndWithRisingThumb) {
    // The scroll bars draw with the pictures of the image file.
    LanguageFolderScope folder(TestProgramFolder());
    LoadButtonImages();
    ViewWindowFixture w(LaidOutDocument(100), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->document->pageCount, 50);
    std::printf("%d pages laid out with real fonts\n", view->document->pageCount);
    const int32_t h = ViewClientHeightUnits(view);
    const int32_t step = Snap(h - 400);
    EXPECT_TRUE(w.SavePng(L"view_page_down_top.png"));
    // Both values hold the state before the coming step; the loop renews them at its end.
    int32_t last = view->scrollY, lastThumb = w.Thumb();
    EXPECT_EQ(lastThumb, view->scrollY > 0 ? lastThumb : 0);
    // The lowest position puts the strip's end on the window's bottom edge. With a strip of 100000
    // units and a window of 7000 it is 93000.
    const int32_t end = view->scrollMaxY - h;
    int steps = 0;
    std::printf("Page Down run: window %d units high, step %d units\n", h, step);
    std::printf("%5s %9s %6s\n", "step", "scrollY", "thumb");
    std::printf("%5d %9d %6d\n", 0, view->scrollY, lastThumb);
    // The target is snapped because the view stops on a whole pixel, which may lie just short of
    // the exact end. The cap of 1000 steps ends the loop if scrolling ever stalls.
    while (view->scrollY < Snap(end) && steps < 1000) {
        SendMessageW(view->window, WM_VSCROLL, SB_PAGEDOWN, 0);
        UpdateWindow(view->window);
        ++steps;
        // Whole pixels: each step moves the window by the same pixel count.
        const int32_t moved = Pixels(view->scrollY) - Pixels(last);
        // The step that reaches the end may be cut short, so the exact distance is checked only
        // before it.
        if (view->scrollY < Snap(end)) {
            EXPECT_EQ(moved, Pixels(h - 400)) << "step " << steps;
            EXPECT_EQ(view->scrollY, Snap(view->scrollY));
        }
        // On a long document a step can be too small to move the thumb by a whole position, so
        // equal values pass; only a step back fails.
        EXPECT_GE(w.Thumb(), lastThumb);
        if (steps % 25 == 0 || view->scrollY >= Snap(end)) std::printf("%5d %9d %6d\n", steps, view->scrollY, w.Thumb());
        if (steps == 100) {
            EXPECT_TRUE(w.SavePng(L"view_page_down_middle.png"));
        }
        last = view->scrollY;
        lastThumb = w.Thumb();
    }
    std::printf("end after %d steps at %d (strip end %d), thumb %d\n", steps, view->scrollY, view->scrollMaxY, w.Thumb());
    EXPECT_EQ(view->scrollY, Snap(end));
    // The thumb's scale ends at 1000 however long the document is.
    EXPECT_EQ(w.Thumb(), 1000);
    EXPECT_TRUE(w.SavePng(L"view_page_down_end.png"));
    // One more page down stays at the end.
    SendMessageW(view->window, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->scrollY, Snap(end));
}

// Every movement is paired with its opposite, and the return to the exact starting value shows
// that rounding leaves no drift.
TEST(ViewScrolling, LinesWheelAndDocumentEnds) {
    ViewWindowFixture w(LaidOutDocument(100), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    const int32_t start = view->scrollY;
    SendMessageW(view->window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->scrollY, Snap(start + 200));
    SendMessageW(view->window, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(view->scrollY, start);
    // Set in the application's record so that the mouse settings of the machine do not decide the
    // result.
    App().wheelScrollLines = 3;
    // The wheel's turn is the signed high word of wParam; the cast keeps the bits of -120. One
    // notch down at three lines is 3 x 200 = 600 units, or 48 pixels.
    SendMessageW(view->window, WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-120)), 0);
    EXPECT_EQ(view->scrollY, Snap(start + 600));
    SendMessageW(view->window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(view->scrollY, start);
    // Minus one asks for a page per notch instead of a number of lines, so the distance is that of
    // a page down.
    App().wheelScrollLines = -1;
    SendMessageW(view->window, WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-120)), 0);
    // Compared in pixels, since adding two separately rounded unit values can be one unit off.
    EXPECT_EQ(Pixels(view->scrollY), Pixels(start) + Pixels(ViewClientHeightUnits(view) - 400));
    // The record is shared by the tests of the process, so the line count is put back.
    App().wheelScrollLines = 3;
    // Alt+End scrolls to the bottom, Alt+Home back to the top.
    w.Key(VK_END | kKeyAlt);
    EXPECT_EQ(view->scrollY, Snap(view->scrollMaxY - ViewClientHeightUnits(view)));
    w.Key(VK_HOME | kKeyAlt);
    EXPECT_EQ(view->scrollY, 0);
    // Ctrl+End puts the caret at the body's end and shows it.
    w.Key(VK_END | kKeyCtrl);
    Document* doc = view->document;
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->cursor.areaIndex, doc->pageCount - 1);
    // The caret's y counts from the top of its page; adding the page's own y gives the strip
    // coordinate that scrollY uses.
    const int32_t caretTop = doc->pages[doc->pageCount - 1].y + view->cursor.y;
    EXPECT_GE(caretTop, view->scrollY);
    // The 20 units of slack are 1.6 pixels, enough for the rounding of the scroll position.
    EXPECT_LE(caretTop + view->cursor.height, view->scrollY + ViewClientHeightUnits(view) + 20);
    w.Key(VK_HOME | kKeyCtrl);
    EXPECT_EQ(view->cursor.areaIndex, 0);
    // The top need not be exactly 0 here: showing the caret only requires that the first page is
    // still at the window's top.
    EXPECT_LT(view->scrollY, doc->pages[1].y);
}

// A page's top edge already belongs to that page, and positions outside the strip go to the
// nearest page instead of giving an error value.
TEST(ViewScrolling, PageAtEveryPageTop) {
    ViewWindowFixture w(LaidOutDocument(100), 800, 600);
    Document* doc = w.view()->document;
    for (int i = 0; i < doc->pageCount; ++i) EXPECT_EQ(GetPageAtY(doc, doc->pages[i].y), i) << i;
    EXPECT_EQ(GetPageAtY(doc, -1000), 0);
    EXPECT_EQ(GetPageAtY(doc, doc->pages[doc->pageCount - 1].y + 100000), doc->pageCount - 1);
}

TEST(ViewScrolling, ShortDocumentDisablesTheBarAndWideWindowCentresPages) {
    // One page a little over half a letter page high.
    Document* doc = NewDocument(nullptr, 0);
    // The height has to be set before the layout, which breaks the pages by it.
    for (int i = 0; i < doc->sections.count; ++i) doc->sections.items[i].pageHeight = 8000;
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 1200, 900);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(IsWindowEnabled(view->verticalScrollBar));
    EXPECT_EQ(view->scrollY, 0);
    SendMessageW(view->window, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->scrollY, 0);
    const int32_t wc = ViewClientWidthUnits(view);
    // Centring applies only when the window is wider than the strip with its margins, so a
    // narrower window would make the next check meaningless.
    ASSERT_GT(wc, view->scrollMaxX + view->scrollMinX);
    // A negative scrollX shifts the pages right. For a strip from 400 to 10400 in a window 14800
    // wide, -(14800 - 10400 - 400) / 2 is -2000, which leaves 2400 units free on both sides.
    EXPECT_EQ(view->scrollX, Snap(-(wc - view->scrollMaxX - view->scrollMinX) / 2));
    w.SavePng(L"view_short_document.png");
}

TEST(ViewScrolling, MovedPixelsEqualARepaint) {
    ViewWindowFixture w(LaidOutDocument(10), 800, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    // The blinking caret would differ between two reads.
    view->hasFocus = 0;
    DestroyCaret();
    // Covers both directions, and the second step down starts from a picture that was itself
    // moved.
    for (int command : {SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP}) {
        SendMessageW(view->window, WM_VSCROLL, WPARAM(command), 0);
        // Paints the part uncovered by the scroll before the pixels are read.
        UpdateWindow(view->window);
        int width = 0, height = 0;
        const auto moved = w.Pixels(&width, &height);
        // The whole window is marked, so the second reading owes nothing to moved pixels.
        InvalidateRect(view->window, nullptr, FALSE);
        UpdateWindow(view->window);
        const auto repainted = w.Pixels(&width, &height);
        size_t differ = 0;
        for (size_t i = 0; i < moved.size(); ++i) differ += moved[i] != repainted[i];
        EXPECT_EQ(differ, 0u) << "command " << command;
    }
}
