// The go-to dialog's list kinds, worked on its bound controls before any
// window exists: the flagged paragraphs (kind 6) are built when the kind is
// first chosen, the cursor goes to the first at once and to the n-th by
// number, numbers out of range are held to the list, and the buttons follow.
#include "tools/go_to_dialog.h"

#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/browse_flagged_paragraphs.h"
#include "view/view_cursor.h"

namespace {

constexpr int kFlaggedKind = 6, kMarkedKind = 7;

}  // namespace

TEST(GoToDialog, FlaggedParagraphsByNumberWithinTheList) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    EditingFixture f;
    Document* doc = f.doc;
    // Paragraphs 1-2 and 4 flagged: two runs, starting at 1 and at 4.
    Paragraph* p[6];
    for (int i = 0; i < 6; ++i) p[i] = AppendTestParagraph(doc, &doc->body, Units(L"line"));
    for (int i : {1, 2, 4}) p[i]->flags |= kParaFlagged;

    GoToDialog d;
    d.view = f.view;
    ASSERT_EQ(d.PreCreate(), 1);
    d.BindMembers();
    d.kinds.SetSelection(kFlaggedKind);
    d.OnKindChanged();
    EXPECT_EQ(d.TargetCount(kFlaggedKind), 2);
    EXPECT_EQ(f.view->cursor.pos.paragraph, p[1]) << "the first entry is gone to when the kind is chosen";

    struct Case {
        const wchar_t* typed;
        Paragraph* at;
        const wchar_t* shown;
    };
    for (const Case& c : {Case{L"2", p[4], L"2"}, Case{L"9", p[4], L"2"}, Case{L"0", p[1], L"1"}, Case{L"-3", p[1], L"1"}}) {
        d.entry.SetText(c.typed);
        d.OnGoTo();
        EXPECT_EQ(f.view->cursor.pos.paragraph, c.at) << c.typed;
        wchar_t shown[16] = L"";
        d.entry.GetText(shown, 16);
        EXPECT_STREQ(shown, c.shown) << c.typed;
    }
    // On the last entry only Previous leads anywhere.
    d.entry.SetText(L"2");
    d.OnGoTo();
    EXPECT_TRUE(d.previous.IsEnabled());
    EXPECT_FALSE(d.next.IsEnabled());
    d.OnPrevious();
    EXPECT_EQ(f.view->cursor.pos.paragraph, p[1]);

    // The marked kind finds no numbered paragraph here: nothing to go to.
    d.kinds.SetSelection(kMarkedKind);
    d.OnKindChanged();
    EXPECT_EQ(d.TargetCount(kMarkedKind), 0);
    EXPECT_FALSE(d.goTo.IsEnabled());
}
