// Pages stored by the layout get their comment balloons: a loaded
// document's comments stand in the margin of the page that holds their
// anchors, in anchor order, one below the other and within the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "docmodel/document.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "graphics/colours.h"
#include "nativefmt/load_dispatch.h"
#include "docmodel/document_heaps.h"
#include "tests/support/document_loading.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"

namespace {

Document* LoadCorpus(const wchar_t* name) { return LoadFileIntoNewDocument(CorpusPath(name)); }

}  // namespace

// Each file is laid out in a window of its own, then its comments are walked in index order, so
// the stacking check also checks that order.
TEST(PageRefresh, CommentBalloonsStandInTheMarginOfTheirPage) {
    ShippedTexts texts;
    LoadBuiltInColours();
    for (const wchar_t* name : {L"doc\\tika_testComment.doc", L"rtf\\tika_testComment.rtf"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        Document* doc = LoadCorpus(name);
        // GTEST_SKIP returns from the whole test, not just from this pass of the loop.
        if (!doc) GTEST_SKIP() << "corpus file absent";
        ViewWindowFixture w(doc, 1100, 800);
        View* view = w.view();
        ASSERT_NE(view, nullptr);
        RunIdleLayout(view);
        ASSERT_GT(doc->pageCount, 0);
        ASSERT_GT(doc->comments.count, 0);
        int placed = 0;
        // Holds the lowest edge reached so far on each page. A balloon at y 100 with height 40
        // stores 140, so the next one on that page must start at 140 or below.
        int32_t lastBottom[64] = {};
        for (int i = 0; i < doc->comments.count; ++i) {
            const Comment& c = doc->comments.items[i];
            const InlineObject* frame = IsLiveComment(c) ? GetCommentFrame(doc, c.frame) : nullptr;
            if (!frame) continue;
            // Both page checks are fatal because the number indexes the body's areas next.
            ASSERT_GE(frame->placementPage, 0) << "comment " << i << " has its page";
            const int page = frame->placementPage;
            ASSERT_LT(page, doc->pageCount);
            const StoryArea& a = doc->body.areas[page];
            EXPECT_GT(frame->height, 0);
            EXPECT_GE(frame->x, 0);
            // Across, the full page width is the limit, since balloons stand in the margin;
            // vertically the insets count.
            EXPECT_LE(frame->x + frame->width, a.width) << "within the page";
            EXPECT_GE(frame->y, a.insets[1]);
            EXPECT_LE(frame->y + frame->height, a.height - a.insets[3]);
            // Pages from 64 on skip only the stacking check.
            if (page < 64) {
                EXPECT_GE(frame->y, lastBottom[page]) << "below the balloon before it";
                lastBottom[page] = frame->y + frame->height;
            }
            ++placed;
        }
        // Comments without a frame are passed over above, so this fails if none had one.
        EXPECT_GT(placed, 0);
        w.SavePng(std::wstring(L"page_refresh_balloons_") + (name[0] == L'd' ? L"doc" : L"rtf") + L".png");
    }
}
