// A selection that begins at the very start of the text, pasted over or
// deleted while pages are stored and a layout run waits: the paragraph the
// selection began with goes with it, and the layout must start again from
// what is left, never from that paragraph.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "layout/pagination.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clipboard_state.h"
#include "view/view_record.h"

TEST(SelectionFromTheStart, PastedOverOrDeletedTheLayoutStartsAgainFromWhatIsLeft) {
    constexpr int kParagraphs = 600;
    const struct {
        const char* what;
        int command;  // paste or delete
        bool samePages;
    } cases[] = {{"pasted over with the same text", 5703, true}, {"deleted", 5705, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClipTestLock lock;
        Document* doc = NewDocument(nullptr, 0);
        for (int i = 0; i < kParagraphs; ++i)
            AppendTestParagraph(doc, &doc->body,
                                Units((L"Paragraph " + std::to_wstring(i) + L" of the document, one line long.").c_str()));
        DropLeadingEmptyParagraph(doc);
        ViewWindowFixture f(doc, 600, 400);
        UndoHistoryGuard undoGuard{doc};
        View* view = f.view();
        ASSERT_TRUE(view);
        RunIdleLayout(view);
        const int pages = doc->pageCount;
        ASSERT_GT(pages, 4);
        Select(view, Nth(doc, 0), 0, Nth(doc, kParagraphs - 1), 10);
        ASSERT_EQ(RunRow(view, 5702), 1);
        // The layout begun again, as after an undo: a few pages stored and
        // the run waiting for idle time.
        RestartLayoutAtPage(doc, 0, 1);
        RelayoutToPage(doc, 2, 0);
        ASSERT_NE(doc->mainLayout, nullptr);

        Select(view, Nth(doc, 0), 0, Nth(doc, kParagraphs - 1), 10);
        ASSERT_EQ(RunRow(view, c.command), 1);
        ViewWindowFixture::Pump();
        RunIdleLayout(view);
        EXPECT_EQ(doc->mainLayout, nullptr);
        EXPECT_EQ(doc->pageCount, c.samePages ? pages : 1);
        ReleaseClipboardData();
    }
}
