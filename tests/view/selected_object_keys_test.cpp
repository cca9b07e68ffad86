// Delete and Backspace on an inline object selected as a frame take it out
// of the text, and Undo brings it back.
#include <gtest/gtest.h>

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_messages.h"
#include "docmodel/undo_records.h"
#include "docstruct/view_selection.h"
#include "view/view_record.h"

namespace {

// Counts the object escapes in a paragraph. It steps over whole escapes, since a unit inside one
// could happen to equal kEscObject; plain text moves on by one unit, so the loop always advances.
int ObjectItems(const Paragraph* p) {
    int n = 0;
    for (int i = 0; i < p->length;) {
        if (p->text[i] == kEscObject) ++n;
        const int units = EscapeUnitsAt(p->text, i);
        i += units > 0 ? units : 1;
    }
    return n;
}

}  // namespace

TEST(SelectedObjectKeys, DeleteAndBackspaceTakeTheObjectOut) {
    for (const WORD key : {WORD(VK_DELETE), WORD(VK_BACK)}) {
        SCOPED_TRACE(key);
        ClipTestLock lock;
        Document* doc = NewDocument(nullptr, 0);
        InlineObject* box = NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText);
        AppendTestParagraph(doc, &doc->body,
                            Concat({Units(L"ab"), ObjectEscape(RegisterObjectHandle(doc, box)), Units(L"cd")}));
        DropLeadingEmptyParagraph(doc);
        ViewWindowFixture f(doc, 500, 300);
        // Locals go in reverse order: this guard first, then the view window, then the clip lock.
        UndoHistoryGuard undoGuard{doc};
        View* view = f.view();
        ASSERT_TRUE(view);
        box->anchorStory = &doc->body;
        // Looked up only after the leading empty paragraph was dropped, so index 0 is the
        // paragraph that holds the box.
        box->anchorParagraph = Nth(doc, 0);
        ASSERT_EQ(SelectInlineObject(view, box), 1);
        // The key code travels in the high word of lParam: VK_DELETE, 0x2E, is sent as 0x2E0000.
        // SendMessageW returns once the key has been handled, so the text can be checked straight
        // away.
        SendMessageW(view->window, kViewMessageKey, 0, LPARAM(uint32_t(key) << 16));
        EXPECT_EQ(ObjectItems(Nth(doc, 0)), 0) << "the object stayed";
        EXPECT_EQ(StoryTexts(&doc->body)[0], L"abcd");
        ASSERT_EQ(RunUndoRedo(view, 1), 1);
        EXPECT_EQ(ObjectItems(Nth(doc, 0)), 1) << "undo did not bring it back";
    }
}
