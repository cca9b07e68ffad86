// An undo that takes paragraphs out of a document whose layout run is still
// going on inside them, with pages stored before them: the run must never be
// left standing in the paragraphs taken out (they go with the redo step and
// are freed with it), whatever comes before the views are painted again.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "shell/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clipboard_state.h"
#include "view/paste_text.h"
#include "view/view_record.h"

namespace {

bool InStory(const Story* story, const Paragraph* para) {
    for (const Paragraph* p = story->first; p; p = p->next)
        if (p == para) return true;
    return false;
}

}  // namespace

TEST(UndoDuringLayout, APasteUndoneInsideItsLayoutRunLeavesTheRunInTheStory) {
    ClipTestLock lock;
    Document* doc = NewDocument(nullptr, 0);
    for (int i = 0; i < 600; ++i)
        AppendTestParagraph(doc, &doc->body,
                            Units((L"Paragraph " + std::to_wstring(i) + L" of the document, one line long.").c_str()));
    DropLeadingEmptyParagraph(doc);
    ViewWindowFixture f(doc, 600, 400);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    RunIdleLayout(view);
    const int pages = doc->pageCount;
    ASSERT_GT(pages, 2);

    // The whole text copied and pasted at its end; the layout is taken a few
    // pages into the pasted paragraphs and left there, as idle time leaves
    // it.
    Select(view, Nth(doc, 0), 0, Nth(doc, 599), 0);
    ASSERT_EQ(RunRow(view, 5702), 1);
    Caret(view, Nth(doc, 599), 0);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    RelayoutToPage(doc, pages + 2, 0);
    ASSERT_NE(doc->mainLayout, nullptr);
    ASSERT_GT(doc->pageCount, pages);

    // The undo itself, before any command repaints: the run starts again
    // in the story or is gone.
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    if (const LayoutContext* run = doc->mainLayout; run && run->nextParagraph) {
        EXPECT_TRUE(InStory(&doc->body, run->nextParagraph)) << "the run stands in a paragraph the undo took out";
    }
    // No stored page begins in a paragraph taken out either.
    for (int i = 0; i < doc->body.areaCount && i < doc->pageCount; ++i) {
        if (const Paragraph* first = doc->body.areas[i].firstParagraph) {
            EXPECT_TRUE(InStory(&doc->body, first)) << "page " << i;
        }
    }

    // The redo step goes, and the pasted paragraphs with it; then a resize
    // of the window and the rest of the layout in idle time: the document is
    // laid out as it was before the paste.
    ClearUndoHistory(doc);
    SetWindowPos(f.child(), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    ViewWindowFixture::Pump();
    RunIdleLayout(view);
    EXPECT_EQ(doc->mainLayout, nullptr);
    EXPECT_EQ(doc->pageCount, pages);
    ReleaseClipboardData();
}
