// The mouse over a view that is not the active one, and the status line
// naming the selected frame while the pointer rests over the text.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/cross_reference.h"
#include "docstruct/inline_object.h"
#include "view/document_life.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/view/section_layout_fixture.h"
#include "tests/view/view_window_fixture.h"
#include "view/format_selection.h"
#include "docstruct/hyperlink_table.h"
#include "view/view_cursor.h"
#include "view/view_hover.h"
#include "view/view_windows.h"

namespace {

POINT Pixel(View* view, int32_t x, int32_t y) {
    const int32_t wy = view->document->pages[0].y + y - view->scrollY;
    return {LONG(MulDivRound(x - view->scrollX, 96, view->zoom)), LONG(MulDivRound(wy, 96, view->zoom))};
}

void MoveTo(View* view, POINT p) { SendMessageW(view->window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }

class ViewHoverStatus : public SectionLayoutDialogTest {};

}  // namespace

// Over a reference field the active view shows the link cursor and the hint;
// a view in the background, or a document locked against the mouse, shows
// the plain cursor and leaves the status line alone.
TEST_F(ViewHoverStatus, OnlyTheActiveUnlockedViewFollowsThePointer) {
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
    for (int i = 0; i < p->runCount && !field; ++i)
        if (p->runs[i].flags & kRunField) field = &p->runs[i];
    ASSERT_NE(field, nullptr);
    const POINT onField = Pixel(view, field->x + field->width / 2, field->lineTop + field->lineHeight / 2);

    struct Case {
        const char* what;
        int active;
        uint16_t options;
        int slot;
        bool hint;
    } cases[] = {
        {"active", 1, 0, 15, true},
        {"inactive", 0, 0, 1, false},
        {"locked", 1, 0x8000, 1, false},
    };
    const uint16_t saved = doc->optionsA;
    for (const Case& c : cases) {
        view->active = c.active;
        doc->optionsA = uint16_t(saved | c.options);
        SetItemTextOnStrips(1, intptr_t(L"before"), 0);
        SetCursor(nullptr);
        MoveTo(view, onField);
        EXPECT_EQ(GetCursor(), GetViewCursorSlot(c.slot)) << c.what;
        EXPECT_EQ(std::wstring(LastItemTextOnStrips(1)) != L"before", c.hint) << c.what;
    }
    view->active = 1;
    doc->optionsA = saved;
}

// With a frame selected, resting over plain text names it in the status
// line; a frame without a name is named by its kind.
TEST_F(ViewHoverStatus, PlainTextNamesTheSelectedFrame) {
    wchar_t label[64] = L"";
    ASSERT_GT(GetLanguageString(26018, label, 64), 0);
    Document* doc = NewDocument(nullptr, 0);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(L"Plain words under the pointer"));
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    ASSERT_GT(p->runCount, 0);
    const TextRun& run = p->runs[0];
    const POINT onText = Pixel(view, run.x + run.width / 2, run.lineTop + run.lineHeight / 2);

    InlineObject frame = {};
    frame.type = kObjectFrame;
    wcscpy(frame.name, L"Sidebar");
    SetItemTextOnStrips(1, intptr_t(L"before"), 0);
    MoveTo(view, onText);
    EXPECT_STREQ(LastItemTextOnStrips(1), L"before") << "nothing selected, nothing said";

    const int kind = view->cursorKind;
    InlineObject* selected = view->selectedFrame;
    view->cursorKind = kCursorFrame;
    view->selectedFrame = &frame;
    EXPECT_TRUE(ShowSelectedObjectStatus(view));
    EXPECT_STREQ(LastItemTextOnStrips(1), L"Selected: Sidebar");
    frame.name[0] = 0;
    EXPECT_TRUE(ShowSelectedObjectStatus(view));
    EXPECT_EQ(std::wstring(LastItemTextOnStrips(1)), L"Selected: " + std::wstring(label));
    view->cursorKind = kind;
    view->selectedFrame = selected;

    wchar_t cut[4];
    wcscpy(frame.name, L"Sidebar");
    EXPECT_EQ(GetObjectDisplayText(&frame, cut, 4), 1);
    EXPECT_STREQ(cut, L"Sid");
}

// Resting over a link shows where it leads: a link to a place of this
// document shows that place, one to a file its address and place.
TEST_F(ViewHoverStatus, ALinkShowsItsTargetInTheStatusLine) {
    Document* doc = NewDocument(nullptr, 0);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(L"Jump to the summary"));
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    const struct {
        const wchar_t* address;
        const wchar_t* location;
        const wchar_t* shown;
    } cases[] = {
        {L"", L"summary", L"#summary"},
        {L"report.qld", L"", L"report.qld"},
        {L"report.qld", L"summary", L"report.qld#summary"},
    };
    for (const auto& c : cases) {
        HyperlinkTableEntry e{};
        SetLinkField(e.address, kLinkAddressUnits, c.address);
        SetLinkField(e.location, kLinkLocationUnits, c.location);
        const int link = FindOrAddHyperlink(doc, &e);
        ASSERT_GT(link, 0);
        TextPosition start{p, 0, 0, 0}, end{p, p->length, 0, 0};
        ASSERT_EQ(1, SetViewCursorSimple(view, &doc->body, &end, &start));
        ASSERT_EQ(1, ChangeSelectionCharFormat(view, kSetHyperlink, link, 0));
        TextPosition caret{p, 0, 0, 0};
        ASSERT_EQ(1, SetViewCursorSimple(view, &doc->body, &caret, nullptr));
        LayOutAllPages(doc);
        ASSERT_GT(p->runCount, 0);
        const TextRun& run = p->runs[p->runCount - 1];
        SetItemTextOnStrips(1, intptr_t(L"before"), 0);
        MoveTo(view, Pixel(view, run.x + run.width / 2, run.lineTop + run.lineHeight / 2));
        EXPECT_STREQ(LastItemTextOnStrips(1), c.shown) << c.shown;
    }
}
