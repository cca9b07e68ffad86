// The Find and Replace dialog run for real on a view: what is typed as the
// dialog opens goes into the find field, and Find Next selects the hit.
#include "tools/find_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/document_life.h"
#include "view/view_cursor.h"

namespace {

constexpr int kFindField = 11, kFindNext = 15;

// The shown page of the open tabbed dialog.
HWND ShownPage(HWND frame) {
    for (HWND w = GetWindow(frame, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && GetDialogRecord(w)) return w;
    return nullptr;
}

int FocusedControlId(HWND page) {
    DialogRecord* r = GetDialogRecord(page);
    if (!r) return 0;
    const int id = r->focused >= 0 && r->focused < r->count ? r->controls[r->focused].id : 0;
    ReleaseDialogRecord(r);
    return id;
}

}  // namespace

TEST(FindDialog, TypingAsItOpensFillsTheFindFieldAndFindNextSelects) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"hay and more hay"));
    Paragraph* target = AppendTestParagraph(doc, &doc->body, Units(L"the needle in the hay"));
    f.Place(0, 0);
    int focused = -1;
    LONG style = 0;
    std::wstring typed;
    DialogDriver d;
    d.Then([&](HWND frame) {
        HWND page = ShownPage(frame);
        style = GetWindowLongW(frame, GWL_STYLE);
        focused = FocusedControlId(page);
        DialogDriver::Type(page, L"needle");
    });
    d.Then([&](HWND frame) {
        HWND page = ShownPage(frame);
        typed = DialogControlText(page, kFindField);
        DialogDriver::Command(page, kFindNext);
    });
    d.Then([&](HWND frame) { DialogDriver::Command(frame, IDCANCEL); });
    d.Run([&] { return RunFindReplaceDialog(f.view, 0, 0); });
    EXPECT_FALSE(d.Stuck());
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION) << std::hex << style;
    EXPECT_EQ(focused, kFindField);
    EXPECT_EQ(typed, L"needle");
    TextPosition start{}, end{};
    GetOrderedSelection(f.view, &start, &end);
    EXPECT_EQ(start.paragraph, target);
    EXPECT_EQ(start.offset, 4);
    EXPECT_EQ(end.offset, 10);
}

// The formats a search remembers belong to one document: when its contents
// are freed they are forgotten (a document made later at the same address
// must not take them), and freeing another document keeps them.
TEST(FindDialog, TheRememberedFormatsGoWithTheirDocument) {
    LastSearch& last = GetLastSearch();
    Document* kept = NewDocument(nullptr, 0);
    Document* other = NewDocument(nullptr, 0);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(other, nullptr);
    last.document = kept;
    last.useSearchCharFormat = 1;
    FreeDocument(other);
    EXPECT_EQ(last.document, kept);
    EXPECT_EQ(last.useSearchCharFormat, 1);
    FreeDocument(kept);
    EXPECT_EQ(last.document, nullptr);
    EXPECT_EQ(last.useSearchCharFormat, 0);
}
