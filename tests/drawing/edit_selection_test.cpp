// The drawing selection: what a press, drag and release do to the objects
// in a read-only document and in one that may be edited, the Tab order,
// the undo of drags, cursors and status texts, and the painting of the
// selection with its XOR feedback.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "drawing/draw_object.h"
#include "drawing/edit/drawing_cursors.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "graphics/device_context.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "services/language_file.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/selection_desk.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/shell_language_builder.h"

namespace {

// Returns a copy, so a frame read before an action stays as it was when the object moves.
RECT Bounds(const DrawObject* o) {
    RECT r;
    o->GetBounds(&r);
    return r;
}

// RECT has no comparison operator of its own; EqualRect compares all four edges.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// A page with a selection over it and a host whose read-only answer the
// test sets; the host keeps every undo action handed to it.
// The shared desk with the press, drag and release of this file's tests.
struct Desk : SelectionDesk {
    // Adds an optional name to the base class's Put, which this one hides. Objects put later lie
    // higher in the page's list, which the Tab order test relies on.
    DrawObject* Put(int type, RECT frame, const wchar_t* name = nullptr) {
        DrawObject* o = SelectionDesk::Put(type, frame);
        if (name) o->SetName(name);
        return o;
    }
    // Presses and releases at one point with no move between, so the selection must take it as a
    // click. The result is the set of flags from MouseUp, where a followed link is reported.
    int Click(int32_t x, int32_t y, uint32_t flags = 0, int linksInactive = 1, HyperlinkTarget* target = nullptr) {
        selection->MouseDown(nullptr, x, y, flags, linksInactive);
        return selection->MouseUp(nullptr, x, y, flags, linksInactive, target);
    }
    // Goes to the end point in two moves, by way of the middle. An object must end up shifted by
    // the whole distance once, not by the sum of the distances from the start.
    int Drag(POINT from, POINT to, uint32_t flags = 0) {
        selection->MouseDown(nullptr, from.x, from.y, flags, 1);
        selection->MouseMove(nullptr, (from.x + to.x) / 2, (from.y + to.y) / 2, flags, 1);
        selection->MouseMove(nullptr, to.x, to.y, flags, 1);
        return selection->MouseUp(nullptr, to.x, to.y, flags, 1, nullptr);
    }
    // Lists the selection from the head of its list. The order matters to the tests, since an
    // object added with Shift goes in front.
    std::vector<DrawObject*> Chosen() const {
        std::vector<DrawObject*> v;
        for (ObjectListNode* n = selection->Selected().head; n; n = n->next)
            v.push_back(static_cast<DrawObject*>(n->object));
        return v;
    }
};

// The same bits as MK_SHIFT and MK_CONTROL in Windows mouse messages.
constexpr uint32_t kShift = 4, kCtrl = 8;
constexpr int kRectangle = 100;

TEST(DrawingSelection, ReadOnlyDocumentOnlyClicksFormControls) {
    Desk d;
    d.readOnly = 1;
    DrawObject* shape = d.Put(kRectangle, {100, 100, 300, 300});
    auto* box = static_cast<CheckBoxFormControl*>(d.Put(kFormCheckBox, {400, 100, 600, 160}));

    d.Click(200, 200);
    EXPECT_EQ(0, d.selection->SelectedCount()) << "a shape is not selected";
    // A drag over the page: no feedback, nothing moved, no undo.
    d.Drag({150, 150}, {260, 240});
    EXPECT_TRUE(Same(Bounds(shape), {100, 100, 300, 300}));
    EXPECT_EQ(0, d.host.Count(kHostRedrawDrawingLayer));
    EXPECT_EQ(0, d.selection->SelectedCount());
    // Kept because the starting state does not matter: the first click has to turn it over and the
    // second to bring it back.
    const int checked = box->checked;
    d.Click(500, 130);
    EXPECT_EQ(1 - checked, box->checked) << "the check box toggles";
    EXPECT_EQ(std::vector<DrawObject*>{box}, d.Chosen());
    // The box is already selected by now, and the click must still reach it as a toggle.
    d.Click(500, 130);
    EXPECT_EQ(checked, box->checked);
    // A rubber band in read-only mode selects nothing either.
    d.Drag({50, 50}, {700, 700});
    // The band enclosed both objects, yet the selection neither grew nor was emptied: the box from
    // the clicks before is still the only one.
    EXPECT_EQ(std::vector<DrawObject*>{box}, d.Chosen());
}

TEST(DrawingSelection, ClicksShiftClicksAndRubberBands) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    DrawObject* b = d.Put(kRectangle, {400, 100, 600, 300});
    DrawObject* comment = d.Put(kRectangle, {120, 400, 200, 450});
    // The flag alone turns an ordinary rectangle into a comment frame for the selection, which
    // then asks the host whether such frames are shown.
    comment->flags |= kDrawFlagCommentFrame;

    d.Click(200, 200);
    EXPECT_EQ(std::vector<DrawObject*>{a}, d.Chosen());
    d.Click(500, 200, kShift);
    EXPECT_EQ((std::vector<DrawObject*>{b, a}), d.Chosen()) << "Shift adds at the head";
    d.Click(200, 200, kShift);
    EXPECT_EQ(std::vector<DrawObject*>{b}, d.Chosen()) << "Shift on a selected object removes it";
    // The click lands inside the hidden frame and so counts as one on the bare page. With Shift
    // held, that leaves the selection alone, while the plain click at 900, 900 further down
    // empties it.
    d.Click(160, 425, kShift);
    EXPECT_EQ(std::vector<DrawObject*>{b}, d.Chosen()) << "comment frames are not hit while the host hides them";
    d.showComments = 1;
    // Shift would normally add to the selection; a comment frame replaces it instead, so the two
    // kinds are not mixed.
    d.Click(160, 425, kShift);
    EXPECT_EQ(std::vector<DrawObject*>{comment}, d.Chosen()) << "a comment frame is selected alone";
    d.showComments = 0;
    d.Click(900, 900);
    EXPECT_EQ(0, d.selection->SelectedCount());
    EXPECT_GT(d.host.Count(kHostSelectionChanged), 0);

    // The band takes only what lies wholly inside it, never comment frames.
    d.Drag({50, 50}, {350, 500});
    // The band from 50, 50 to 350, 500 also encloses the comment frame, which is left out.
    EXPECT_EQ(std::vector<DrawObject*>{a}, d.Chosen());
    d.Drag({350, 50}, {650, 350}, kShift);
    EXPECT_EQ((std::vector<DrawObject*>{b, a}), d.Chosen());
    d.Drag({350, 50}, {650, 350});
    EXPECT_EQ(std::vector<DrawObject*>{b}, d.Chosen());
    RECT band;
    d.selection->GetRubberBand(&band);
    // Left and right both equal the x of the release point, so the band has no width and callers
    // can treat it as empty.
    EXPECT_EQ(650, band.left);
    EXPECT_EQ(650, band.right) << "no band once the button is up";
}

TEST(DrawingSelection, MoveDragRecordsOneUndoThatPutsObjectsAndSelectionBack) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    DrawObject* b = d.Put(kRectangle, {400, 100, 600, 300});
    d.Click(200, 200);
    d.Click(500, 200, kShift);
    // The press lands on one of two selected objects and must not reduce the selection to that
    // one. Both then move by 60 across and 30 down.
    d.Drag({200, 200}, {260, 230});
    EXPECT_TRUE(Same(Bounds(a), {160, 130, 360, 330}));
    EXPECT_TRUE(Same(Bounds(b), {460, 130, 660, 330}));
    // Two mouse moves and two objects still make a single undo step, recorded for the drag as a
    // whole.
    ASSERT_EQ(1u, d.undo.size());
    EXPECT_EQ(kUndoMove, d.undo[0]->Name());
    EXPECT_GT(d.host.Count(kHostRequestRelayout), 0);

    // Empties the selection first; otherwise the count of 2 after the undo would prove nothing.
    d.Click(900, 900);
    // Applying an action returns the one that reverses it, which is how redo works here. The
    // selection was empty at this moment, and that is what the redo brings back below.
    DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, d.undo[0]);
    EXPECT_TRUE(Same(Bounds(a), {100, 100, 300, 300}));
    EXPECT_TRUE(Same(Bounds(b), {400, 100, 600, 300}));
    EXPECT_EQ(2, d.selection->SelectedCount()) << "the selection from before the move is back";
    ASSERT_NE(nullptr, redo);
    d.Click(900, 900);
    DrawUndoAction* again = d.selection->ApplyUndo(nullptr, redo);
    EXPECT_TRUE(Same(Bounds(a), {160, 130, 360, 330}));
    EXPECT_EQ(0, d.selection->SelectedCount()) << "redo selects what was selected at the undo";
    // Actions returned by ApplyUndo are released by the caller; the one in d.undo is not released
    // here.
    redo->Release(1);
    if (again) again->Release(1);
}

TEST(DrawingSelection, CtrlDragMovesCopiesAndUndoRemovesThem) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    // Selects the original first, so that the undo has a selection to restore when the copy is
    // gone.
    d.Click(150, 150);
    d.Drag({150, 150}, {250, 150}, kCtrl);
    ASSERT_EQ(2, d.page->count);
    EXPECT_TRUE(Same(Bounds(a), {100, 100, 300, 300})) << "the original stays";
    // The copy is appended to the page's list, behind the original at index 0.
    DrawObject* copy = d.page->objects[1];
    EXPECT_TRUE(Same(Bounds(copy), {200, 100, 400, 300}));
    EXPECT_EQ(std::vector<DrawObject*>{copy}, d.Chosen());
    ASSERT_EQ(1u, d.undo.size());
    EXPECT_EQ(kUndoCopyDrag, d.undo[0]->Name());
    DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, d.undo[0]);
    // Undo takes the copy off the page again and moves the selection from it back to the original.
    EXPECT_EQ(1, d.page->count);
    EXPECT_EQ(a, d.page->objects[0]);
    EXPECT_EQ(std::vector<DrawObject*>{a}, d.Chosen());
    if (redo) redo->Release(1);
}

TEST(DrawingSelection, LockedObjectsAndClicksInPlaceChangeNothing) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    d.Click(200, 200);
    // The object is already selected, so a press here could start a move; without any distance no
    // undo step may be recorded.
    d.Click(200, 200);  // no move: no undo step
    EXPECT_TRUE(d.undo.empty());
    a->flags |= kDrawFlagMoveLocked;
    d.Drag({200, 200}, {260, 260});
    EXPECT_TRUE(Same(Bounds(a), {100, 100, 300, 300}));
    EXPECT_TRUE(d.undo.empty());
}

TEST(DrawingSelection, ResizingAnAutoHeightBoxRaisesItsMinimumHeight) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    a->flags |= kDrawFlagGrowsToText;
    a->maxHeight = 250;
    d.Click(200, 200);
    // The bottom handle (grid index 7) pulled down by 100.
    d.Drag({200, 300}, {200, 400});
    EXPECT_TRUE(Same(Bounds(a), {100, 100, 300, 400}));
    // The new height is 400 - 100 = 300. The minimum rises to it, so the height the user pulled is
    // not lost when the box fits itself to its text. The maximum of 250 has to follow, or it would
    // lie below the minimum.
    EXPECT_EQ(300, a->minHeight);
    EXPECT_EQ(300, a->maxHeight);
    ASSERT_EQ(1u, d.undo.size());
    EXPECT_EQ(kUndoResize, d.undo[0]->Name());
    DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, d.undo[0]);
    EXPECT_TRUE(Same(Bounds(a), {100, 100, 300, 300}));
    // The undo restores the limit along with the frame; otherwise the box would keep the bounds of
    // a size it no longer has.
    EXPECT_EQ(250, a->maxHeight);
    if (redo) redo->Release(1);
}

TEST(DrawingSelection, HyperlinkClickIsReportedAndSelectsOnlyWithLinksInactive) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    a->hyperlink.kind = kLinkWeb;
    a->hyperlink.target.Assign(L"example.org/page");
    a->hyperlink.secondText.Assign(L"part");
    HyperlinkTarget target{};
    // MouseUp returns several flags in one number, so the link's bit is masked out before
    // comparing. With links active, the click goes to the link and selects nothing.
    EXPECT_EQ(kMouseHyperlink, d.Click(200, 200, 0, 0, &target) & kMouseHyperlink);
    EXPECT_EQ(0, d.selection->SelectedCount());
    EXPECT_STREQ(L"http://example.org/page", target.address);
    EXPECT_STREQ(L"part", target.location);
    // (Off the middle, where a selected shape has its rotation pivot.)
    EXPECT_EQ(kMouseHyperlink, d.Click(150, 150, 0, 1, &target) & kMouseHyperlink);
    // With links inactive the same click does both: it reports the link and selects the object.
    EXPECT_EQ(1, d.selection->SelectedCount());
    // A drag is no click: the link is not followed.
    EXPECT_EQ(0, d.Drag({150, 150}, {190, 190}) & kMouseHyperlink);
}

TEST(DrawingSelection, TabOrderFollowsTopThenLeftThenListPosition) {
    Desk d;
    DrawObject* lower = d.Put(kRectangle, {0, 500, 100, 600});
    DrawObject* right = d.Put(kRectangle, {500, 100, 600, 200});
    DrawObject* left = d.Put(kRectangle, {100, 100, 200, 200});
    DrawObject* twin = d.Put(kRectangle, {100, 100, 200, 200});  // same corner, higher in the list
    // Nothing is selected yet, so this first step has to land on the start of the order.
    d.selection->SelectNextObject(1);
    ASSERT_EQ(1, d.selection->SelectedCount());
    std::vector<DrawObject*> order;
    // Five steps for four objects, so that the last one shows the wrap. The order is by top edge
    // first: lower comes last although its left edge of 0 is the smallest.
    for (int i = 0; i < 5; ++i) {
        order.push_back(d.selection->GetFirstSelected());
        d.selection->SelectNextObject(1);
    }
    // The page's first object is the topmost (twin); the order then wraps.
    EXPECT_EQ((std::vector<DrawObject*>{twin, left, right, lower, twin}), order);
    // The loop ended with one more step forward, from twin to left, so going back first reaches
    // twin again.
    d.selection->SelectNextObject(0);
    EXPECT_EQ(twin, d.selection->GetFirstSelected());
    d.selection->SelectNextObject(0);
    EXPECT_EQ(lower, d.selection->GetFirstSelected()) << "previous from the first wraps to the last";
}

TEST(DrawingSelection, DoubleClicksResetPivotAndEditMode) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    d.Click(200, 200);
    // Set so that the double click on the bare page has an edit mode to leave.
    d.selection->SetEditMode(nullptr, kEditSingle);
    d.selection->DoubleClick(nullptr, 900, 900, 0);
    EXPECT_EQ(kEditNormal, d.selection->GetEditMode());

    // The pivot is given in halves of the frame, measured from its centre at 200, 200. With a half
    // size of 100, 0.5 and -0.5 put the marker at 250, 150.
    a->pivotX = 0.5;
    a->pivotY = -0.5;
    // The pivot marker of the single selected object.
    const POINT pivot = {250, 150};
    d.selection->DoubleClick(nullptr, pivot.x, pivot.y, 0);
    // Confirms that the double click met the marker and not the body of the shape, since only then
    // do the zeros below mean a reset.
    ASSERT_EQ(kTrackPivot, d.selection->Hit().kind);
    EXPECT_EQ(0, a->pivotX);
    EXPECT_EQ(0, a->pivotY);
    ASSERT_EQ(1u, d.undo.size());
    EXPECT_EQ(kUndoPivot, d.undo[0]->Name());
    DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, d.undo[0]);
    EXPECT_EQ(0.5, a->pivotX);
    if (redo) redo->Release(1);
}

TEST(DrawingSelection, ResizeCursorTurnsWithTheObject) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    // Handles are numbered row by row from the top left. Opposite ones share a cursor, as 0 and 8
    // or 3 and 5 do, so four cursors, 6 to 9, are enough. Turning the object by 45 degrees shifts
    // the choice by one place around that cycle, from 6 to 9.
    struct Case {
        int grid;
        double rotation;
        int flipH;
        int cursor;
    } cases[] = {
        {0, 0, 0, 6}, {1, 0, 0, 7}, {2, 0, 0, 8}, {3, 0, 0, 9}, {8, 0, 0, 6}, {5, 0, 0, 9},
        {0, 0.785398163, 0, 9},  // a quarter of a half turn: the top-left corner shows the side cursor
        {0, 0, 1, 8},            // flipped one way: the corner's diagonal mirrors
        {1, 0, 1, 7},            // odd bases do not mirror
    };
    for (const Case& c : cases) {
        a->geometry.rotation = c.rotation;
        a->geometry.flipHorizontal = c.flipH;
        // The hit is written directly instead of moving the mouse, so only the choice of cursor is
        // tested and not the search for the handle.
        d.selection->hit.kind = kTrackResize;
        d.selection->hit.object = a;
        d.selection->hit.gridIndex = c.grid;
        EXPECT_EQ(c.cursor, d.selection->ChooseCursor(1)) << c.grid << " " << c.rotation << " " << c.flipH;
    }
    // Over a body: moving, dragging, copying; a form control of a
    // read-only document shows the hand.
    d.selection->hit.kind = kTrackInside;
    EXPECT_EQ(1, d.selection->ChooseCursor(1));
    DrawObject* box = d.Put(kFormCheckBox, {400, 100, 600, 160});
    // Only the object changes; the hit still counts as being inside a body.
    d.selection->hit.object = box;
    d.readOnly = 1;
    EXPECT_EQ(15, d.selection->ChooseCursor(0));
    // Asks for each index once, as a cursor that could not be obtained would come back as null.
    for (int i = 0; i < kDrawingCursorCount; ++i) EXPECT_NE(nullptr, GetDrawingCursor(i)) << i;
}

}  // namespace
