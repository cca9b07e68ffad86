// The details of a tracked change under the pointer show as a tooltip,
// except while a button is held down for the popup it opened.
#include <gtest/gtest.h>

#include <windows.h>

#include "controls/button.h"
#include "controls/button_popup_hold.h"
#include "controls/control_framework.h"
#include "controls/tool_tip.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revision_descriptions.h"
#include "docstruct/revisions.h"
#include "view/document_life.h"
#include "tests/support/control_host.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/paged_documents.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_cursor.h"
#include "view/view_hover.h"
#include "view/view_record.h"

// Ties a stamped insertion to a paragraph's runs and asks for its tooltip three times: shown at
// first, refused while a clicked button is held for its popup, and shown again once that button is
// reset. The author name, the pressed button and the tooltip are not tied to the view in these
// calls, so the test puts each back itself.
TEST(ViewRevisionTip, ShownForAChangedRunButNotWhileAButtonHoldsItsPopup) {
    Document* doc = NewDocument(nullptr, 0);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(L"Inserted words"));
    SetCurrentAuthorName(L"Ann");
    const int revision = StampRevision(doc, kRevisionInsertedText, nullptr);
    SetCurrentAuthorName(nullptr);
    ASSERT_GT(revision, 0);
    CharFormat cf = doc->charFormats.items[p->runs[0].charFormat];
    // Text refers to its revision through its character format. The copy starts from the run's own
    // format, so only the revision differs.
    cf.insertionRevision = int16_t(revision);
    const int revised = FindOrAddCharFormat(doc, &cf, -1);
    ASSERT_GE(revised, 0);
    doc->tracking.showMarksOnScreen = 1;
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 600, 400);
    View* view = w.view();
    ASSERT_GT(p->runCount, 0);
    // Written straight into the runs after the last layout, so their places and widths stay as
    // laid out.
    for (int i = 0; i < p->runCount; ++i) p->runs[i].charFormat = uint16_t(revised);
    wchar_t described[200] = L"";
    // Rules out an empty description as the reason for a refused tooltip.
    ASSERT_GT(BuildRunRevisionTooltip(doc, p, 0, described, 200), 0) << "the change has a description";
    SetFocus(view->window);
    ASSERT_EQ(GetFocus(), view->window);

    EXPECT_TRUE(ShowRevisionToolTip(view, p, 0, nullptr));
    HideToolTip(0, false);

    // A strip button whose command opened a menu keeps it clear of tooltips.
    ControlHost host;
    ASSERT_TRUE(host.Add(kControlButton, L"Menu", {10, 10, 85, 33}, 7, kButtonPush));
    // The click is noted first, since the hold applies to the button last clicked; the result 1
    // confirms that one was held.
    NoteButtonClicked(host.window, 7);
    ASSERT_EQ(HoldClickedButtonForPopup(), 1);
    // Gives the view the focus again, so the refusal can't be put down to a lost focus.
    SetFocus(view->window);
    EXPECT_FALSE(ShowRevisionToolTip(view, p, 0, nullptr));
    ResetPressedButton();
    EXPECT_TRUE(ShowRevisionToolTip(view, p, 0, nullptr));
    HideToolTip(0, false);
}
