// A comment balloon's heading (author, date and time) is drawn whole inside
// the balloon, as far as its text width reaches, on as many lines as it
// needs.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docstruct/authors.h"
#include "docstruct/comment_frame_objects.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docmodel/story.h"
#include "graphics/colours.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "tests/support/document_loading.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/owned_document.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/whole_layout.h"
#include "view/document_life.h"
#include "view/view_cursor.h"
#include "view/view_device_contexts.h"

// With an author's name longer than the balloon is wide, the heading wraps
// at its blanks: its ink reaches the right end of the balloon's text room,
// short of the border, over three lines (it was cut after the first).
TEST(CommentBalloonHeading, ReachesTheEndOfTheTextRoom) {
    if (!CorpusAvailable()) GTEST_SKIP();
    ShippedTexts texts;
    LoadBuiltInColours();
    DocPtr doc(LoadFileIntoNewDocument(CorpusPath(L"doc\\lo_comments-nested.doc")));
    ASSERT_TRUE(doc);
    ASSERT_GT(doc->comments.count, 0);
    Comment& c = doc->comments.items[0];
    c.author = AddAuthor(doc.get(), L"Bartholomew Montgomery-Fitzwilliam Wolfeschlegelstein");
    LayOutWholeDocument(doc.get());
    const InlineObject* frame = GetCommentFrame(doc.get(), c.frame);
    ASSERT_TRUE(frame && frame->type == kObjectFrame);
    const Story* story = static_cast<const FrameObject*>(frame)->story;
    ASSERT_TRUE(story && story->areaCount > 0);
    ASSERT_EQ(frame->placementPage, 0);
    View* view = NewView(doc.get());
    view->windowless = 1;
    view->scrollY = doc->pages[0].y;
    GraphicsCanvas canvas(1400, 700, 1200, 96);
    PrepareViewDC(canvas.dc(), view);
    FillViewBackground(view, canvas.dc());
    DrawPage(view, canvas.dc(), 0, kPaintWindow, 0);
    canvas.SavePng(L"painting/comment_balloon_long_heading.png");
    FreeView(view);
    const auto px = [](int units) { return MulDiv(units, 96, 1200); };
    const int top = px(frame->y) + 2, bottom = px(frame->y + story->areas[0].insets[1]) - 1;
    const int left = px(frame->x + story->areas[0].insets[0]), room = px(frame->x + frame->width - story->areas[0].insets[2]);
    const int border = px(frame->x + frame->width);
    int rightmost = -1, firstRow = -1, lastRow = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < border - 1; ++x) {
            const COLORREF p = canvas.Pixel(x, y);
            if (GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100) {
                if (x > rightmost) rightmost = x;
                if (firstRow < 0) firstRow = y;
                lastRow = y;
            }
        }
    EXPECT_GT(lastRow - firstRow, 2 * 13) << "ink from row " << firstRow << " to " << lastRow;  // 10-point lines
    EXPECT_GE(rightmost, room - 3) << "heading ink ends at " << rightmost << ", text room at " << room << " rows " << top << "-" << bottom << " from " << left;
    EXPECT_LT(rightmost, border - 1);
}
