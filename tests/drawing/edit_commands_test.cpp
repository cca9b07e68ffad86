// The drawing commands of a selection: which are offered in a read-only
// and an editable document, and what duplicate, nudge, group, ungroup,
// reorder, align, distribute and the check-box commands do, with the undo
// step each records.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/group_object.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/selection_desk.h"

namespace {

// Runs drawing commands by number on a selection and checks the page order, the bounds, the
// selected objects and the undo list afterwards. Choose sets the selection a command works on, Run
// sends the command, and the desk's readOnly switch decides what is offered. Each test has a desk
// of its own, but inside a test later steps work on the page and undo list that earlier ones left.
struct Desk : SelectionDesk {
    // Clears first, then adds each object with 1, so the selection is exactly the list and an
    // empty list selects nothing.
    void Choose(std::vector<DrawObject*> objects) {
        selection->ClearSelection();
        for (DrawObject* o : objects) selection->Select(o, 1);
    }
    int Run(int id) { return selection->HandleCommand(nullptr, id); }
};

RECT Bounds(const DrawObject* o) {
    RECT r;
    o->GetBounds(&r);
    return r;
}

TEST(DrawingCommands, StateTable) {
    Desk d;
    DrawObject* a = d.Put(100, {0, 0, 100, 100});
    DrawObject* b = d.Put(100, {200, 0, 300, 100});
    DrawObject* c = d.Put(100, {400, 0, 500, 100});
    DrawObject* box = d.Put(kFormCheckBox, {0, 300, 400, 360});
    // 26831 needs two objects and 26852 three: with a pair there is no middle one to distribute.
    struct Case {
        std::vector<DrawObject*> chosen;
        int id;
        int editable, readOnly;
    } cases[] = {
        {{}, 26885, 1, 1},         {{}, 26886, 1, 1},         {{}, 26808, 0, 0},     {{a}, 26808, 1, 0},
        {{a}, 26830, 1, 0},        {{a}, 26831, 0, 0},        {{a, b}, 26831, 1, 0}, {{a}, 26832, 0, 0},
        {{a, b}, 26846, 1, 0},     {{a, b}, 26852, 0, 0},     {{a, b, c}, 26852, 1, 0},
        {{a}, 26842, 1, 0},        {{box}, 26842, 0, 0},      {{box}, 26876, 1, 1}, {{a}, 26876, 0, 0},
        {{a}, 26920, 1, 0},        {{}, 26920, 0, 0},         {{}, 26837, 1, 0},     {{a}, 26834, 1, 0},
        {{a}, 26860, 0, 0},        {{a}, 26890, 1, 0},        {{a}, 26900, 0, 0},    {{a}, 26999, 0, 0},
        {{a}, 27005, 1, 0},
    };
    for (const Case& k : cases) {
        // The case before left the document read-only, so it is made editable again before the
        // state is asked.
        d.readOnly = 0;
        d.Choose(k.chosen);
        EXPECT_EQ(k.editable, d.selection->GetCommandState(nullptr, k.id)) << k.id << " editable";
        d.readOnly = 1;
        EXPECT_EQ(k.readOnly, d.selection->GetCommandState(nullptr, k.id)) << k.id << " read-only";
    }
}

TEST(DrawingCommands, DuplicateNudgeAndTheirUndo) {
    Desk d;
    DrawObject* a = d.Put(100, {0, 0, 100, 100});
    DrawObject* b = d.Put(100, {200, 0, 300, 100});
    d.Put(100, {400, 0, 500, 100});
    d.Choose({a, b});
    ASSERT_EQ(1, d.Run(26834));
    ASSERT_EQ(5, d.page->count);
    // The copies stand on top, 100 units right and down, and are selected.
    DrawObject* copyA = d.page->objects[3];
    DrawObject* copyB = d.page->objects[4];
    EXPECT_EQ(100, Bounds(copyA).left);
    // 200 + 100; both copies move by the same step, so their distance is kept.
    EXPECT_EQ(300, Bounds(copyB).left);
    EXPECT_EQ(100, Bounds(copyB).top);
    EXPECT_EQ(2, d.selection->SelectedCount());
    EXPECT_TRUE(d.selection->IsSelected(copyA) && d.selection->IsSelected(copyB));
    ASSERT_EQ(1u, d.undo.size());
    EXPECT_EQ(25091, d.undo[0]->Name());

    // Two nudges of the same objects merge into one step.
    d.Choose({a});
    d.Run(26921);
    d.Run(26921);
    EXPECT_EQ(100, Bounds(a).left);
    // One duplicate and two nudges. The desk keeps the nudges apart, so their merging is asked for
    // with CanMerge.
    ASSERT_EQ(3u, d.undo.size());
    EXPECT_TRUE(d.undo[1]->CanMerge(d.undo[2]));
    // A move-locked object is not nudged and nothing is recorded.
    a->flags |= kDrawFlagMoveLocked;
    EXPECT_EQ(0, d.Run(26921));
    EXPECT_EQ(100, Bounds(a).left);
    EXPECT_EQ(3u, d.undo.size());
}

TEST(DrawingCommands, GroupUngroupAndReorderKeepPlaces) {
    Desk d;
    std::vector<DrawObject*> o;
    for (int i = 0; i < 10; ++i) o.push_back(d.Put(100, {i * 200, 0, i * 200 + 100, 100}));
    // The 2nd, 5th and 9th from the top of the page: array places 8, 5, 1.
    d.Choose({o[8], o[5], o[1]});
    ASSERT_EQ(1, d.Run(26831));
    // 10 - 3 + 1 = 8. The topmost member stood at 8 with two other members below it, so with those
    // gone its place is 6.
    ASSERT_EQ(8, d.page->count);
    GroupObject* group = AsGroupObject(d.page->objects[6]);
    ASSERT_NE(nullptr, group) << "the group stands where the topmost member stood";
    EXPECT_EQ(3, group->MemberCount());
    // Members follow the page from bottom to top, not the order 8, 5, 1 in which they were chosen.
    EXPECT_EQ(o[1], group->Member(0));
    EXPECT_EQ(o[8], group->Member(2));
    EXPECT_EQ(25087, d.undo.back()->Name());
    ASSERT_EQ(1, d.Run(26832));
    ASSERT_EQ(10, d.page->count);
    // The members take the group's place, 6 to 8, and do not go back to places 1, 5 and 8.
    EXPECT_EQ(o[1], d.page->objects[6]);
    EXPECT_EQ(o[8], d.page->objects[8]);
    EXPECT_EQ(3, d.selection->SelectedCount());
    EXPECT_EQ(25088, d.undo.back()->Name());

    // Bring to front keeps the order among the selected.
    d.Choose({o[0], o[3]});
    ASSERT_EQ(1, d.Run(26840));
    EXPECT_EQ(o[0], d.page->objects[8]);
    EXPECT_EQ(o[3], d.page->objects[9]);
    d.Run(26841);
    EXPECT_EQ(o[0], d.page->objects[0]);
    EXPECT_EQ(o[3], d.page->objects[1]);
}

TEST(DrawingCommands, AlignDistributeAndCheckBoxes) {
    Desk d;
    DrawObject* a = d.Put(100, {100, 0, 200, 100});
    DrawObject* b = d.Put(100, {500, 200, 600, 300});
    d.Choose({a, b});
    d.Run(26846);  // left edges
    EXPECT_EQ(100, Bounds(a).left);
    EXPECT_EQ(100, Bounds(b).left) << "only the one further right moves";
    DrawObject* c = d.Put(100, {0, 1000, 100, 1100});
    d.Choose({a, b, c});
    d.Run(26852);  // vertically
    EXPECT_EQ(0, Bounds(a).top);
    EXPECT_EQ(1000, Bounds(c).top);
    // Tops 0 and 1000 give (0 + 1000) / 2 = 500, with 400 units free on either side of b.
    EXPECT_EQ(500, Bounds(b).top) << "the middle one evenly between";

    auto* box = static_cast<CheckBoxFormControl*>(d.Put(kFormCheckBox, {0, 2000, 400, 2060}));
    // The check-box commands must still work here; the state table expects 26876 to be offered for
    // a box in both modes.
    d.readOnly = 1;
    d.Choose({box});
    box->checked = 1;
    EXPECT_EQ(0, d.Run(26876)) << "check on a checked box does nothing";
    EXPECT_EQ(1, box->checked);
    EXPECT_EQ(1, d.Run(26877));
    EXPECT_EQ(0, box->checked);
    // 26878 toggles, so two runs end where they began.
    d.Run(26878);
    d.Run(26878);
    EXPECT_EQ(0, box->checked);
    EXPECT_EQ(0, d.Run(26920)) << "nothing else runs in a read-only document";
}

TEST(DrawingCommands, EditTextMakesAHostItemFirst) {
    Desk d;
    InlineObject item{};
    item.width = item.height = 100;
    InlineObject* made = &item;
    int edits = 0;
    d.extra = [&](const HostRequest& r) -> intptr_t {
        if (r.code == kHostCreateItem) return reinterpret_cast<intptr_t>(made);
        // Counts only an edit request that names the item just made.
        if (r.code == kHostEditItemText) edits += r.p == reinterpret_cast<intptr_t>(made);
        return INTPTR_MIN;
    };
    DrawObject* a = d.Put(100, {0, 0, 100, 100});
    d.Choose({a});
    EXPECT_EQ(1, d.Run(26890));
    EXPECT_EQ(made, a->hostItem);
    EXPECT_EQ(1, edits);
    // The item is a local that dies before the desk, so the object must not keep pointing at it.
    a->hostItem = nullptr;
}

}  // namespace
