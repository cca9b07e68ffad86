// Guide lines under the mouse in a real window: a press on a guide drags
// it, Ctrl+drag makes a new one, and a double click on one opens the
// header/footer dialog of its page's section.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/document.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/paged_documents.h"
#include "tests/view/section_layout_fixture.h"
#include "tests/view/view_window_fixture.h"
#include "view/guide_lines.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_modes.h"
#include "view/view_objects.h"

namespace {

std::vector<int> Positions(const int16_t* list) {
    std::vector<int> out;
    for (int i = 0; list && i < list[0]; ++i) out.push_back(list[1 + i]);
    return out;
}

// The window point of a point of page 0 (document units).
POINT OnPage0(View* view, int32_t x, int32_t y) {
    return {LONG((x - view->scrollX) * 96 / 1200), LONG((view->document->pages[0].y + y - view->scrollY) * 96 / 1200)};
}

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

// A position list of one guide within a pixel of `at` (the mouse works in
// whole pixels).
void ExpectOneGuideNear(const int16_t* list, int at) {
    ASSERT_EQ(Positions(list).size(), 1u);
    EXPECT_NEAR(list[1], at, 13);
}

}  // namespace

// The dialog classes and texts of the view's dialogs.
class ViewGuideMouse : public SectionLayoutDialogTest {};

TEST_F(ViewGuideMouse, APressDragsTheGuideAndADoubleClickOpensItsDialog) {
    Document* doc = BuildPagedDocument(2);
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    ASSERT_EQ(SetViewMode(view, 1), 1);  // guides take the mouse in the object view
    ASSERT_EQ(SetGuidePosition(doc, 0, 1, -1, 3000, 0), 1);
    ASSERT_EQ(SetGuidePosition(doc, 0, 0, -1, 2000, 0), 1);
    HeaderFooterSet* set = GetPageHeaderFooterSet(doc, 0, 0);
    ASSERT_NE(set, nullptr);

    // The horizontal guide: pressed 2 pixels off it, dragged 1000 units down.
    const POINT press = OnPage0(view, 5000, 3000 + 25);
    const POINT to = OnPage0(view, 5000, 4000);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(press));
    EXPECT_EQ(view->tool, kGuideDragHorizontal);
    SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, At(to));
    SendMessageW(view->window, WM_LBUTTONUP, 0, At(to));
    EXPECT_EQ(view->tool, 0);
    ExpectOneGuideNear(set->headerTabs, 4000);
    // The vertical one with Ctrl: a new guide beside the old.
    const POINT vPress = OnPage0(view, 2000, 6000);
    const POINT vTo = OnPage0(view, 3000, 6000);
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, At(vPress));
    EXPECT_EQ(view->tool, kGuideDragVertical);
    SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, At(vTo));
    SendMessageW(view->window, WM_LBUTTONUP, MK_CONTROL, At(vTo));
    ASSERT_EQ(Positions(set->footerTabs).size(), 2u);
    EXPECT_EQ(set->footerTabs[1], 2000);
    EXPECT_NEAR(set->footerTabs[2], 3000, 13);

    // A double click on the horizontal guide: the section's dialog opens.
    int dialogs = 0;
    DialogDriver driver;
    driver.Then([&](HWND dialog) {
        ++dialogs;
        DialogDriver::Command(dialog, IDCANCEL);
    });
    const int32_t guide = set->headerTabs[1];
    const POINT on = OnPage0(view, 5000, guide);
    driver.Run([&] {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(on));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(on));
        SendMessageW(view->window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(on));
        return 0;
    });
    EXPECT_FALSE(driver.Stuck());
    EXPECT_EQ(dialogs, 1);
    // A hover over the other guide (as a timer's hit inside the dialog's
    // loop) leaves the pressed guide as it was.
    SendMessageW(view->window, WM_MOUSEMOVE, 0, At(vTo));
    EXPECT_EQ(GuideIndexOfLastHit(), 0);
    EXPECT_EQ(Positions(set->headerTabs), std::vector<int>{guide});  // the click did not move it
}

// A guide answers within its tolerance of screen pixels at every zoom:
// zoomed in a pixel holds fewer units, zoomed out more.
TEST_F(ViewGuideMouse, GuidesAnswerWithinTheirPixelToleranceAtEveryZoom) {
    Document* doc = BuildPagedDocument(1);
    LayOutAllPages(doc);
    ViewWindowFixture w(doc, 800, 600);
    View* view = w.view();
    ASSERT_EQ(SetViewMode(view, 1), 1);
    ASSERT_EQ(SetGuidePosition(doc, 0, 1, -1, 3000, 0), 1);
    doc->snapTolerance = 8;
    const int32_t savedZoom = view->zoom, savedScale = view->scale;
    struct Case {
        int32_t zoom;  // units per inch of screen
        int pixels;    // distance from the guide
        int answer;
    } cases[] = {
        {600, 5, kObjectAnswerHorizontalGuide},  {600, 12, kObjectAnswerText},
        {1200, 5, kObjectAnswerHorizontalGuide}, {1200, 12, kObjectAnswerText},
        {2400, 5, kObjectAnswerHorizontalGuide}, {2400, 12, kObjectAnswerText},
    };
    for (const Case& c : cases) {
        view->zoom = view->scale = c.zoom;
        HitResult at{};
        at.kind = kHitNearText;
        at.page = 0;
        at.x = 5000;
        at.y = 3000 + c.pixels * c.zoom / 96;
        InlineObject* object = nullptr;
        EXPECT_EQ(HitTestViewObjects(view, at, 0, &object), c.answer) << "zoom " << c.zoom << ", " << c.pixels << " px";
    }
    view->zoom = savedZoom;
    view->scale = savedScale;
}
