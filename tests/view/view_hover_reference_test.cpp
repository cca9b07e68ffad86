// The mouse over a reference field's result in a real view window: the
// link cursor and the hint that a click goes to the target; outside the
// field and inside the selection neither.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/cross_reference.h"
#include "view/document_life.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/view/section_layout_fixture.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_hover.h"
#include "view/view_windows.h"

namespace {

// Sends mouse moves to the window of a laid-out paragraph with a reference field, then reads back
// the current cursor and the text of strip item 1. Pixel turns a point of page 0 into window
// pixels by the view's scroll and zoom, and MoveTo posts nothing but sends the move, so its
// effects can be checked on return. Item 1 holds a marker text before the moves, and finding it
// unchanged shows that no hint was written.
POINT Pixel(View* view, int32_t x, int32_t y) {
    const int32_t wy = view->document->pages[0].y + y - view->scrollY;
    return {LONG(MulDivRound(x - view->scrollX, 96, view->zoom)), LONG(MulDivRound(wy, 96, view->zoom))};
}

void MoveTo(View* view, POINT p) { SendMessageW(view->window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }

// The shipped texts, for the hint.
class ViewHoverHint : public SectionLayoutDialogTest {};

}  // namespace

TEST_F(ViewHoverHint, AReferenceFieldShowsTheLinkCursorAndTheGoToHint) {
    wchar_t hint[256] = L"";
    // Taken from the language strings by number, so the later comparison follows their wording; an
    // empty text stops the test here.
    ASSERT_GT(GetLanguageString(17092, hint, 256), 0);
    Document* doc = NewDocument(nullptr, 0);
    uint16_t record[kReferenceFieldUnits];
    int size = kReferenceFieldUnits;
    ASSERT_EQ(MakeReferenceField(record, &size, kReferenceBookmark, kReferenceShowPage, L"target"), 1);
    Paragraph* p = AppendTestParagraph(
        doc, &doc->body,
        Concat({Units(L"See page "), std::vector<uint16_t>(record, record + kReferenceFieldUnits), Units(L" for more")}));
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    const TextRun* field = nullptr;
    const TextRun* plain = nullptr;
    // Run indexes are known only after layout, so both kinds are searched for. The plain run must
    // have a width, or its middle would not lie inside it.
    for (int i = 0; i < p->runCount; ++i) {
        if (p->runs[i].flags & kRunField) {
            if (!field) field = &p->runs[i];
        } else if (!plain && p->runs[i].width > 0) {
            plain = &p->runs[i];
        }
    }
    ASSERT_NE(field, nullptr) << "the field's result is laid out as a run";
    ASSERT_NE(plain, nullptr);
    ASSERT_GT(field->width, 0);
    // One height serves both points, which relies on the short text staying on one line.
    const int32_t y = field->lineTop + field->lineHeight / 2;
    const POINT onField = Pixel(view, field->x + field->width / 2, y);
    const POINT onText = Pixel(view, plain->x + plain->width / 2, y);

    SetItemTextOnStrips(1, intptr_t(L"before"), 0);
    // Clears the cursor, so the link cursor found below must come from this move.
    SetCursor(nullptr);
    MoveTo(view, onField);
    EXPECT_EQ(GetCursor(), GetViewCursorSlot(15));
    EXPECT_STREQ(LastItemTextOnStrips(1), hint);

    // The move before left the hint in the item, so the marker is put back.
    SetItemTextOnStrips(1, intptr_t(L"before"), 0);
    MoveTo(view, onText);
    EXPECT_EQ(GetCursor(), GetViewCursorSlot(1));
    EXPECT_STREQ(LastItemTextOnStrips(1), L"before") << "plain text gives no hint";

    // Selected, the field is text to work on: the I-beam and no hint.
    TextPosition a{p, 0, 0, 0}, b{p, p->length, 0, 0};
    // The cursor is b and the anchor a, so the selection runs from offset 0 to the paragraph's
    // length and covers the field. Item 1 still holds the marker from the step before.
    SetViewCursor(view, &doc->body, &b, &a, 2);
    MoveTo(view, onField);
    EXPECT_EQ(GetCursor(), GetViewCursorSlot(1));
    EXPECT_STREQ(LastItemTextOnStrips(1), L"before");
}
