// An undo that takes paragraphs out of a document whose layout run is still
// going on inside them, with pages stored before them: the run must never be
// left standing in the paragraphs taken out (they go with the redo step and
// are freed with it), whatever comes before the views are painted again.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/story.h"
#include "docmodel/undo_kinds.h"
#include "docmodel/undo_records.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "layout/relayout.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "tools/find_replace.h"
#include "view/clipboard_state.h"
#include "view/paste_text.h"
#include "view/view_messages.h"
#include "view/view_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/view_selection.h"

namespace {

constexpr int kParagraphs = 600;

// The check box in the first paragraph of the document.
InlineObject* gBox = nullptr;

bool InStory(const Story* story, const Paragraph* para) {
    for (const Paragraph* p = story->first; p; p = p->next)
        if (p == para) return true;
    return false;
}

}  // namespace

// Each change is undone while the layout stands a few pages into what it
// changed; then the redo step goes (its paragraphs are freed), the window
// is resized and the rest is laid out in idle time.
TEST(UndoDuringLayout, AChangeUndoneInsideItsLayoutRunLeavesTheRunInTheStory) {
    struct Case {
        const char* what;
        // Makes the change; the page the layout is then taken to.
        std::function<int(View*, Document*, int pages)> change;
    };
    const Case cases[] = {
        {"the whole text pasted at its end",
         [](View* view, Document* doc, int pages) {
             Select(view, Nth(doc, 0), 0, Nth(doc, kParagraphs - 1), 0);
             EXPECT_EQ(RunRow(view, 5702), 1);
             Caret(view, Nth(doc, kParagraphs - 1), 0);
             EXPECT_EQ(PasteFromClipboard(view), 1);
             return pages + 2;
         }},
        {"a word replaced in every paragraph",
         [](View* view, Document*, int pages) {
             SearchParameters p{};
             wcsncpy(p.findText, L"document", kSearchTextUnits - 1);
             EXPECT_EQ(ReplaceAll(view, p.findText, L"text", &p), kParagraphs);
             return pages / 2;
         }},
        {"the second half moved: taken out, copies put in its place",
         [](View* view, Document* doc, int pages) {
             constexpr int kHalf = kParagraphs / 2;
             Paragraph* first = Nth(doc, kHalf);
             Paragraph* last = Nth(doc, kParagraphs - 1);
             Paragraph* stop = last->next;  // the closing paragraph
             Paragraph* before = first->prev;
             ParagraphMoveUndo* r = NewParagraphMoveUndo(view, 16651);
             EXPECT_NE(r, nullptr);
             EXPECT_TRUE(UnlinkNodeChain(&doc->body, first, stop));
             EXPECT_EQ(AddUndoRangeItem(&r->removed, &doc->body, kHalf, first, stop), 1);
             Paragraph* lastCopy = nullptr;
             Paragraph* copies = CopyParagraphRange(doc, doc, first, last, &lastCopy, kCopyShareSections);
             EXPECT_TRUE(SpliceNodeChain(&doc->body, before, copies));
             EXPECT_EQ(AddInsertedRangeItem(&r->inserted, &doc->body, kHalf, kHalf, stop), 1);
             EXPECT_EQ(CommitUndoRecord(1, &r->header), 1);
             InvalidateParagraphLayout(doc, &doc->body, before);
             return pages / 2 + 2;
         }},
        {"an object selected in the first paragraph taken out with Delete",
         [](View* view, Document* doc, int) {
             gBox->anchorStory = &doc->body;
             gBox->anchorParagraph = Nth(doc, 0);
             EXPECT_EQ(SelectInlineObject(view, gBox), 1);
             SendMessageW(view->window, kViewMessageKey, 0, LPARAM(uint32_t(VK_DELETE) << 16));
             return 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipTestLock lock;
        Document* doc = NewDocument(nullptr, 0);
        gBox = NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText);
        for (int i = 0; i < kParagraphs; ++i) {
            std::vector<uint16_t> text =
                Units((L"Paragraph " + std::to_wstring(i) + L" of the document, one line long.").c_str());
            if (i == 0) text = Concat({text, ObjectEscape(RegisterObjectHandle(doc, gBox))});
            AppendTestParagraph(doc, &doc->body, text);
        }
        DropLeadingEmptyParagraph(doc);
        ViewWindowFixture f(doc, 600, 400);
        UndoHistoryGuard undoGuard{doc};
        View* view = f.view();
        ASSERT_TRUE(view);
        RunIdleLayout(view);
        const int pages = doc->pageCount;
        ASSERT_GT(pages, 4);

        RelayoutToPage(doc, c.change(view, doc, pages), 0);
        ASSERT_NE(doc->mainLayout, nullptr);

        // The undo itself, before any command repaints: the run starts
        // again in the story or is gone, and no stored page begins in a
        // paragraph taken out.
        ASSERT_EQ(RunUndoRedo(view, 1), 1);
        if (const LayoutContext* run = doc->mainLayout; run && run->nextParagraph) {
            EXPECT_TRUE(InStory(&doc->body, run->nextParagraph)) << "the run stands in a paragraph the undo took out";
        }
        for (int i = 0; i < doc->body.areaCount && i < doc->pageCount; ++i) {
            if (const Paragraph* first = doc->body.areas[i].firstParagraph) {
                EXPECT_TRUE(InStory(&doc->body, first)) << "page " << i;
            }
        }

        ClearUndoHistory(doc);
        SetWindowPos(f.child(), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
        ViewWindowFixture::Pump();
        RunIdleLayout(view);
        EXPECT_EQ(doc->mainLayout, nullptr);
        EXPECT_EQ(doc->pageCount, pages);
        ReleaseClipboardData();
    }
}
