// A check box of a loaded form under the mouse: while it is pressed, the
// pointer is measured from the box wherever it goes, and only a release on
// the box ticks it.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "nativefmt/load_dispatch.h"
#include "docmodel/document_heaps.h"
#include "tests/support/document_loading.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "view/form_tab_order.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_messages.h"
#include "view/view_mouse.h"

namespace {

LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }

// A form written as RTF, open in a window of its own, laid out, with its
// first field selected.
struct FormWindow {
    ShippedTexts texts;
    ScratchFolder folder;
    Document* doc = nullptr;
    std::unique_ptr<ViewWindowFixture> window;

    View* Open(const char* rtf) {
        const std::wstring path = folder.File(L"form.rtf");
        if (!WriteBytes(path, rtf) || !(doc = LoadFileIntoNewDocument(path))) return nullptr;
        window = std::make_unique<ViewWindowFixture>(doc, 900, 600);
        View* view = window->view();
        if (!view) return nullptr;
        Settle();
        return GoToAdjacentFormField(view, 1) == 1 && view->cursorKind == kCursorFrame ? view : nullptr;
    }
    void Settle() {
        for (int i = 0; i < 4000 && doc->mainLayout; ++i) SendMessageW(window->view()->window, kViewMessageIdle, 0, 0);
    }
};

}  // namespace

TEST(ViewFormFieldMouse, APressedCheckBoxTicksOnlyWhenReleasedOnIt) {
    FormWindow form;
    View* view = form.Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 Tick here "
                           "{\\field{\\*\\fldinst {FORMCHECKBOX}{\\*\\formfield{\\fftype1\\ffres0"
                           "{\\*\\ffname Tick}}}}{\\fldrslt }} and more text after the box\\par "
                           "A second line of text\\par}");
    ASSERT_NE(view, nullptr);
    auto* box = static_cast<CheckBoxObject*>(view->selectedFrame);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->type, kObjectCheckBox);

    // A window point on the box itself (the hit test also takes points
    // beside the line to the box's run, brought into its box).
    POINT on = {-1, -1};
    for (int y = 0; y < 200 && on.x < 0; y += 2)
        for (int x = 0; x < 600 && on.x < 0; x += 2) {
            const HitResult hit = ToObjectCoordinates(view, HitTestViewPoint(view, x, y), box, 0);
            if (hit.object == box && HitTestFormField(box, hit.objectX, hit.objectY - 20, 1) == 3) on = {x, y};
        }
    ASSERT_GE(on.x, 0) << "no point on the check box";

    // Off the box the point keeps being measured from the box.
    const HitResult a = ToObjectCoordinates(view, HitTestViewPoint(view, on.x, on.y), box, 0);
    const HitResult direct = HitTestViewPoint(view, on.x, on.y, kHitKeepEnds, box);
    EXPECT_EQ(a.object, box);
    EXPECT_EQ(a.objectX, direct.objectX);
    EXPECT_EQ(a.objectY, direct.objectY);
    const POINT off = {on.x + 80, on.y + 40};
    const HitResult b = ToObjectCoordinates(view, HitTestViewPoint(view, off.x, off.y), box, 0);
    EXPECT_EQ(b.object, box);
    EXPECT_NEAR(b.objectX - a.objectX, 1000, 13);
    EXPECT_NEAR(b.objectY - a.objectY, 500, 13);
    EXPECT_EQ(HitTestFormField(box, b.objectX, b.objectY, 1), 0);

    const int32_t state = box->state & 1;
    struct Case {
        const char* name;
        POINT release;
        int32_t state;
    } cases[] = {
        {"released on the box", on, state ^ 1},
        {"released off the box", off, state ^ 1},
        {"pressed again and released on it", on, state},
    };
    for (const Case& c : cases) {
        SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, At(on));
        SendMessageW(view->window, WM_MOUSEMOVE, MK_LBUTTON, At(c.release));
        SendMessageW(view->window, WM_LBUTTONUP, 0, At(c.release));
        EXPECT_EQ(box->state & 1, c.state) << c.name;
    }
}

// Choosing a longer entry of a drop-down list widens the field on its line,
// so the new entry is not cut to the width of the old one.
TEST(ViewFormFieldMouse, ChoosingALongerEntryWidensTheDropDown) {
    FormWindow form;
    View* view = form.Open("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 Choose "
                           "{\\field{\\*\\fldinst {FORMDROPDOWN}{\\*\\formfield{\\fftype2\\ffres0"
                           "{\\*\\ffname Fruit}{\\*\\ffl Fig}{\\*\\ffl Elderberries and cream}}}}"
                           "{\\fldrslt }} then more text\\par A second line\\par}");
    ASSERT_NE(view, nullptr);
    auto* list = static_cast<DropDownObject*>(view->selectedFrame);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->type, kObjectDropDown);
    ASSERT_EQ(list->selected, 0);
    const int32_t narrow = list->width;
    ASSERT_GT(narrow, 0);

    DoFormFieldAction(view, 2, 1);
    form.Settle();
    EXPECT_EQ(list->selected, 1);
    EXPECT_GT(list->width, narrow * 3) << "the field keeps the width of its first entry";
    const int32_t wide = list->width;

    DoFormFieldAction(view, 2, 0);
    form.Settle();
    EXPECT_EQ(list->width, narrow);
    EXPECT_LT(list->width, wide);
}
