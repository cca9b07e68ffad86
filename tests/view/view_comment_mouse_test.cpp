// Pressing into a comment balloon on a real window: the caret goes into
// the comment's text and the page's balloons are placed again at once, so
// that the balloon being edited shows whole while the others share what
// room is left; a press back in the text gives its room back.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/comment_frame_objects.h"
#include "drawing/draw_object.h"
#include "graphics/colours.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

// A comment on the first words of a body paragraph whose balloon holds
// `lines` paragraphs of text.
FrameObject* AddLongComment(Document* doc, int paragraph, int lines) {
    DrawingPage* layer = GetCommentLayer(doc);
    if (!layer) return nullptr;
    auto* frame = static_cast<FrameObject*>(AddCommentFrame(layer, doc, nullptr));
    if (!frame || !frame->story) return nullptr;
    frame->flags |= kObjectCommentFrame;
    for (int i = 0; i < lines; ++i)
        AppendTestParagraph(doc, frame->story, Units(L"A remark long enough to take a line of the balloon"));
    Comment c{};
    c.start = MakeTextAnchor(paragraph, 0);
    c.end = MakeTextAnchor(paragraph, 4);
    c.frame = layer->count - 1;
    return AddComment(doc, &c) >= 0 ? frame : nullptr;
}

class ViewCommentMouse : public ::testing::Test {
protected:
    ShippedTexts texts;
    Document* doc = NewDocument(nullptr, 0);
    FrameObject* first = nullptr;
    FrameObject* second = nullptr;

    void SetUp() override {
        LoadBuiltInColours();
        for (int i = 0; i < 12; ++i) AppendTestParagraph(doc, &doc->body, Units(L"Body text under the comments"));
        // Two balloons taller together than the page's text: layout
        // shrinks both by one factor.
        first = AddLongComment(doc, 0, 20);
        second = AddLongComment(doc, 2, 20);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
    }

    static POINT Pixel(View* view, int page, int32_t x, int32_t y) {
        const int32_t wy = view->document->pages[page].y + y - view->scrollY;
        return {LONG(MulDivRound(x - view->scrollX, 96, view->zoom)), LONG(MulDivRound(wy, 96, view->zoom))};
    }
    static void Click(View* view, POINT p) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageW(view->window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
};

}  // namespace

TEST_F(ViewCommentMouse, APressIntoABalloonShowsItWholeAndAPressInTheTextGivesItsRoomBack) {
    ViewWindowFixture w(doc, 1100, 800);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view);
    ASSERT_GT(doc->pageCount, 0);
    ASSERT_EQ(first->placementPage, 0);
    ASSERT_EQ(second->placementPage, 0);
    const StoryArea& page = doc->body.areas[0];
    const int32_t textHeight = page.height - page.insets[1] - page.insets[3];
    const int32_t shrunk = second->height;
    ASSERT_GT(shrunk, 0);
    ASSERT_LT(shrunk, textHeight / 2 + 200) << "the two balloons share the text height";

    // Into the second balloon, near its top (the view shows the page top).
    view->scrollY = doc->pages[0].y;
    InvalidateRect(view->window, nullptr, FALSE);
    UpdateWindow(view->window);
    const POINT inBalloon = Pixel(view, 0, second->x + second->width / 2, second->y + second->height / 3);
    Click(view, inBalloon);
    EXPECT_EQ(view->story, second->story) << "the caret is in the comment's text";
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    const int32_t whole = second->height;
    EXPECT_GT(whole, shrunk) << "the balloon being edited shows whole";
    EXPECT_LE(whole, textHeight);
    w.SaveInnerPng(L"view_comment_balloon_edited.png");

    // Back in the body text: the balloons share the room again.
    const TextRun& run = doc->body.first->runs[0];
    Click(view, Pixel(view, 0, run.x + run.width / 2, run.lineTop + run.lineHeight / 2));
    EXPECT_EQ(view->story, &doc->body);
    EXPECT_EQ(second->height, shrunk);
}
