// The drawing-object base: defaults, the frame the host receives, moves,
// turns, resizes and flips with their handles, group geometry, text
// placement, wrap extents, hit tests and the feedback it draws.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>

#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/shape_path.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/fill_paint.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/selection_handles.h"
#include "drawing/render/shape_region.h"
#include "graphics/device_context.h"
#include "services/locale_defaults.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/rect_checks.h"
#include "tests/drawing/solid_painting.h"
#include "tests/support/graphics_canvas.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// An object of the base alone, dropped with its last reference.
struct Object {
    // The holder keeps the creator's reference, and the destructor gives back just that one. Tests
    // declare their RecordingHost before it, so the object goes while the host is still there.
    Object() : o(new DrawObject()) {}
    ~Object() { o->Release(); }
    DrawObject* operator->() const { return o; }
    DrawObject& operator*() const { return *o; }
    DrawObject* o;
};

RECT Bounds(const DrawObject& o) {
    RECT r;
    o.GetBounds(&r);
    return r;
}

// Builds a drag from its start to its present point in document units. The plain 0 or 1 for a key
// becomes the flag bit that the object tests for, and the remaining fields, mode among them, stay
// zero.
DragState Drag(int32_t startX, int32_t startY, int32_t x, int32_t y, int shift = 0, int ctrl = 0) {
    DragState d = {};
    d.startX = startX;
    d.startY = startY;
    d.x = x;
    d.y = y;
    d.shift = shift ? kDragShift : 0;
    d.ctrl = ctrl ? kDragCtrl : 0;
    return d;
}

// Stands in for the result of a hit test, so that DragHandle can be driven directly. The index
// counts a grid of three by three, row by row: 0 is the top left, 4 the inside, 5 the right middle
// and 8 the bottom right.
ObjectHit Hit(int32_t kind, DrawObject* object, int32_t index) {
    ObjectHit h = {};
    h.kind = kind;
    h.object = object;
    h.gridIndex = index;
    return h;
}

TEST(DrawObject, NewObjectDefaults) {
    RecordingHost host(10);
    Object o;
    ExpectRect({0, 0, 1000, 1000}, Bounds(*o));
    int32_t w, h;
    o->GetDefaultSize(&w, &h);
    EXPECT_EQ(1600, w);
    EXPECT_EQ(1000, h);
    EXPECT_EQ(0x0Du, o->flags);
    EXPECT_EQ(120, o->textMargins[0]);
    EXPECT_EQ(60, o->textMargins[3]);
    // While automaticMargins is on, the stored 120 and 60 are passed over and 47 is handed out for
    // each side; switched off, the stored figures come through.
    int32_t margins[4];
    o->GetTextMargins(margins);
    for (int32_t m : margins) EXPECT_EQ(47, m) << "automatic margins";
    o->automaticMargins = 0;
    o->GetTextMargins(margins);
    EXPECT_EQ(60, margins[1]);
    // The default wrap distance follows the country settings, so the expected figure is chosen at
    // run time and the test holds under either kind of unit.
    const int32_t wrap = gCountrySettings.measurementUnit == 4 ? 118 : 150;
    for (int32_t d : o->wrapDistances) EXPECT_EQ(wrap, d);
    EXPECT_EQ(0xFFFFFFFFu, o->presenceMask);
    EXPECT_EQ(0, o->id);
    EXPECT_EQ(0, o->GetTypeCode());
    EXPECT_EQ(1, o->IsOrdinaryShape());
    EXPECT_EQ(1, o->RefCount()) << "the creator's reference";
    // Making the object asks the host once to set up its item data, and the request carries the
    // object's own hostItemData.
    ASSERT_EQ(1, host.Count(kHostInitItemData));
    EXPECT_EQ(reinterpret_cast<intptr_t>(o->hostItemData), host.Last(kHostInitItemData)->p);
    EXPECT_EQ(1, o->IsShown());
    o->flags = 0;
    EXPECT_EQ(0, o->IsShown());
}

TEST(DrawObject, NearAQuarterTurnTheHostGetsTheFrameSwapped) {
    // A frame of 2000 by 1000 has its centre at (1000, 500). Swapped about it, the frame is 1000
    // wide and 2000 high: 500 to 1500 across and -500 to 1500 down. The cases at 44 and 46 degrees
    // enclose the change at 45.
    const struct {
        double degrees;
        RECT want;
    } cases[] = {{0, {0, 0, 2000, 1000}}, {44, {0, 0, 2000, 1000}}, {46, {500, -500, 1500, 1500}},
                 {90, {500, -500, 1500, 1500}}, {180, {0, 0, 2000, 1000}}};
    for (const auto& c : cases) {
        RecordingHost host(10);
        RECT sent = {};
        host.answer = [&sent](const HostRequest& r) -> intptr_t {
            // The rectangle is copied during the request, as its pointer need not be good
            // afterwards. Each further request overwrites the copy, so the last frame sent is the
            // one compared.
            if (r.code == kHostSetItemRect) sent = *reinterpret_cast<const RECT*>(r.p);
            return INTPTR_MIN;
        };
        Object o;
        o->SetBounds({0, 0, 2000, 1000});
        // The angle is written straight into the geometry, so RecomputeGeometry has to follow: it
        // is what brings ownRotation and the host's frame up to date.
        o->geometry.rotation = c.degrees * kPi / 180;
        o->RecomputeGeometry();
        ExpectRect(c.want, sent);
        EXPECT_DOUBLE_EQ(o->geometry.rotation, o->ownRotation);
        // Taken back from the host, the frame comes out as it was.
        o->ComputeGroupGeometry(nullptr);
        // If the swap were not undone, left would read 500 and bottom 1500 in the cases of 46 and
        // 90 degrees.
        EXPECT_NEAR(0, o->geometry.left, 1e-9) << c.degrees;
        EXPECT_NEAR(1000, o->geometry.bottom, 1e-9) << c.degrees;
    }
}

TEST(DrawObject, MovesStopAtThePageArea) {
    RecordingHost host(10);
    host.answer = [](const HostRequest& r) -> intptr_t {
        // INTPTR_MIN is what the answer functions here return for a request they do not answer
        // themselves.
        if (r.code != kHostGetPageArea) return INTPTR_MIN;
        *reinterpret_cast<RECT*>(r.p) = {0, 0, 5000, 5000};
        return 1;
    };
    Object o;
    o->SetBounds({4000, 100, 4800, 600});
    const int32_t counter = o->changeCounter;
    // Each direction is cut on its own and the size is kept. The right side at 4800 has 200 left
    // of the 1000 asked for, and the top at 100 can rise by 100 instead of 300.
    o->Move(1000, -300, 1);
    ExpectRect({4200, 0, 5000, 500}, Bounds(*o));
    EXPECT_EQ(counter + 1, o->changeCounter);
    // The bad part counts as 0 while the 50 downwards still applies.
    o->Move(std::numeric_limits<double>::quiet_NaN(), 50, 1);
    ExpectRect({4200, 50, 5000, 550}, Bounds(*o), "a move that is not a number is none");
    // A drag of the inside moves; with Shift only along the longer way.
    o->DragHandle(Hit(kTrackInside, &*o, 4), Drag(0, 0, -300, 40, 1));
    ExpectRect({3900, 50, 4700, 550}, Bounds(*o));
}

TEST(DrawObject, ResizingByHandlesAndFactors) {
    RecordingHost host(10);
    Object o;
    o->SetBounds({1000, 1000, 3000, 2000});
    // Right-middle handle dragged past the left edge: factor 0, no flip.
    o->DragHandle(Hit(kTrackResize, &*o, 5), Drag(3000, 1500, 500, 1500));
    EXPECT_NEAR(0, o->geometry.right - o->geometry.left, 1e-9);
    EXPECT_EQ(0, o->geometry.flipHorizontal);
    EXPECT_NEAR(1000, o->geometry.left, 1e-9) << "the left side stays";
    // Twice by -1: the flip toggles twice and the frame comes back.
    o->SetBounds({1000, 1000, 3000, 2000});
    o->Resize(-1, 1, nullptr);
    EXPECT_EQ(1, o->geometry.flipHorizontal);
    o->Resize(-1, 1, nullptr);
    EXPECT_EQ(0, o->geometry.flipHorizontal);
    ExpectRect({1000, 1000, 3000, 2000}, Bounds(*o));
    // The bottom-right corner to (4000, 2500) about the fixed top-left.
    o->DragHandle(Hit(kTrackResize, &*o, 8), Drag(3000, 2000, 4000, 2500));
    ExpectRect({1000, 1000, 4000, 2500}, Bounds(*o));
    // With the aspect locked a corner keeps the shape; Shift on a locked
    // object resizes freely and clears the lock.
    o->SetBounds({1000, 1000, 3000, 2000});
    o->flags |= kDrawFlagAspectLocked;
    // The pointer asks for 4000 / 2000 = 2 across and 1200 / 1000 = 1.2 down. The larger factor
    // serves for both, which gives 4000 by 2000.
    o->DragHandle(Hit(kTrackResize, &*o, 8), Drag(3000, 2000, 5000, 2200));
    ExpectRect({1000, 1000, 5000, 3000}, Bounds(*o));
    EXPECT_TRUE(o->flags & kDrawFlagAspectLocked);
    // Across the factor is 5000 / 4000 = 1.25 and down it is 1. With the lock still in force the
    // height would have grown as well.
    o->DragHandle(Hit(kTrackResize, &*o, 8), Drag(5000, 3000, 6000, 3000, 1));
    ExpectRect({1000, 1000, 6000, 3000}, Bounds(*o));
    EXPECT_FALSE(o->flags & kDrawFlagAspectLocked);
    // From the centre with Ctrl: both sides move.
    o->SetBounds({1000, 1000, 3000, 2000});
    // The centre at 2000 stays and the half width goes from 1000 to 1500, so the left side moves
    // out to 500.
    o->DragHandle(Hit(kTrackResize, &*o, 5), Drag(3000, 1500, 3500, 1500, 0, 1));
    ExpectRect({500, 1000, 3500, 2000}, Bounds(*o));
    // A zero-size object is resized from the handle size.
    o->SetBounds({1000, 1000, 1000, 1000});
    // Any factor times a size of 0 would give 0 again. The handle size of 80 units is taken as the
    // starting size, and ten times that is 800.
    o->Resize(10, 10, nullptr);
    EXPECT_NEAR(800, o->geometry.right - o->geometry.left, 1e-9);
}

TEST(DrawObject, TurningKeepsThePivotAndSnapsWithShift) {
    RecordingHost host(10);
    Object o;
    o->SetBounds({1000, 1000, 3000, 2000});
    // The last two figures are a point of the square from -1 to 1, so this pivot is the top left
    // corner, the one that must still be at (1000, 1000) after the turn.
    const ObjectPivot corner = {0, -1, -1};
    o->Rotate(kPi / 2, &corner);
    EXPECT_NEAR(kPi / 2, o->geometry.rotation, 1e-12);
    ObjectTransform t(*o, 0, 0);
    // MapPoint gives whole units, hence the tolerance of 1 here and for the bounds.
    const POINT kept = t.MapPoint(-1, -1);
    EXPECT_NEAR(1000, kept.x, 1);
    EXPECT_NEAR(1000, kept.y, 1);
    // A turned frame's bounds hold its turned corners.
    const RECT b = Bounds(*o);
    EXPECT_NEAR(1000, b.right - b.left, 1);
    EXPECT_NEAR(2000, b.bottom - b.top, 1) << "corners rounded after the turn";

    // Shift: the effective rotation lands on a multiple of 22.5 degrees.
    o->SetBounds({1000, 1000, 3000, 2000});
    // Starting off the grid shows that the whole rotation is snapped and not just the added turn:
    // 0.1 plus a whole number of steps would miss every multiple.
    o->geometry.rotation = 0.1;
    o->RecomputeGeometry();
    ObjectTransform u(*o, 0, 0);
    const POINT centre = u.MapPoint(0, 0);
    // Going 600 up at 1000 to the right of the centre is a turn of about 0.54. With the 0.1
    // already there that makes 0.64, or 1.63 steps of 22.5 degrees, so the nearest multiple is not
    // zero.
    o->DragHandle(Hit(kTrackRotate, &*o, 1), Drag(centre.x + 1000, centre.y, centre.x + 1000, centre.y - 600, 1));
    const double steps = o->geometry.rotation / (kPi / 8);
    EXPECT_NEAR(std::round(steps), steps, 1e-9) << o->geometry.rotation;
    EXPECT_NE(0, std::lround(steps));
    // Mirrored once, a turn goes the other way.
    o->Flip(1, 0);
    // Read after the flip, so that the comparison measures the turn alone.
    const double before = o->geometry.rotation;
    // The mirror is applied after the rotation, so the same turn on screen needs the stored angle
    // to go down by 0.2 instead of up.
    o->Rotate(0.2, nullptr);
    EXPECT_NEAR(before - 0.2, o->geometry.rotation, 1e-12);
    o->Rotate(std::numeric_limits<double>::infinity(), nullptr);
    EXPECT_NEAR(before - 0.2, o->geometry.rotation, 1e-12) << "a turn that is not finite is none";
}

TEST(DrawObject, GroupMembersFollowTheirParent) {
    RecordingHost host(10);
    Object o;
    // The member's place as fractions of the parent's frame: here its top left quarter.
    o->groupAnchor = {0, 0, 0.5, 0.5};
    // The frame is listed as left, right, top, bottom, unlike a RECT, between the page figure in
    // front and the rotation and the two flips behind.
    ObjectGeometry parent = {0, 0, 2000, 0, 1000, 0, 0, 0};
    const int32_t counter = o->changeCounter;
    o->ComputeGroupGeometry(&parent);
    EXPECT_NEAR(0, o->geometry.left, 1e-9);
    EXPECT_NEAR(1000, o->geometry.right, 1e-9);
    EXPECT_NEAR(500, o->geometry.bottom, 1e-9);
    EXPECT_EQ(counter + 1, o->changeCounter);
    o->ComputeGroupGeometry(&parent);
    EXPECT_EQ(counter + 1, o->changeCounter) << "unchanged geometry is not touched";
    // Mirrored parent: the member moves to the right half and is mirrored.
    parent.flipHorizontal = 1;
    // Reflected about the parent's centre line at 1000, the span from 0 to 1000 becomes 1000 to
    // 2000.
    o->ComputeGroupGeometry(&parent);
    EXPECT_NEAR(1000, o->geometry.left, 1e-9);
    EXPECT_NEAR(2000, o->geometry.right, 1e-9);
    EXPECT_EQ(1, o->geometry.flipHorizontal);
    // A parent turned by half a turn puts the member's centre opposite.
    parent = {2, 0, 2000, 0, 1000, kPi, 0, 0};
    // The member's centre (500, 250) goes through the parent's centre (1000, 500) to (1500, 750).
    // The member also takes over the parent's angle and its pageMatch, and a pageMatch of 2 is
    // enough to hide it.
    o->ComputeGroupGeometry(&parent);
    EXPECT_NEAR(1500, (o->geometry.left + o->geometry.right) / 2, 1e-6);
    EXPECT_NEAR(750, (o->geometry.top + o->geometry.bottom) / 2, 1e-6);
    EXPECT_NEAR(kPi, o->geometry.rotation, 1e-12);
    EXPECT_EQ(2, o->geometry.pageMatch);
    EXPECT_EQ(0, o->IsShown()) << "on another page";
}

TEST(DrawObject, TextPlacementFollowsQuarterTurnsAndBoxes) {
    RecordingHost host(10);
    // A text rectangle in the right half of the shape.
    class HalfText : public DrawObject {
    public:
        // Changes the left edge alone and relies on the caller having filled in the whole square.
        // From -1 to 1 the middle is 0, which as a fraction of the frame is (0 + 1) / 2 = 0.5.
        void GetTextRect(double rect[4]) const override { rect[0] = 0; }
    };
    auto* o = new HalfText;
    ObjectRenderRecord r;
    o->GetRenderInfo(&r, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(0.5, r.textBox[0]);
    EXPECT_DOUBLE_EQ(1, r.textBox[2]);
    EXPECT_EQ(o->hostItemData, r.hostItemData);
    EXPECT_EQ(47, r.textMargins[0]);
    // The extra 0.2 is dropped, since text is placed by whole quarter turns. The right half of the
    // frame becomes its top half, 0 to 0.5 down and starting at 0 across.
    o->ownRotation = kPi / 2 + 0.2;  // nearest quarter turn: the right half turns to the top
    o->verticalAnchor = 7;           // not a kind of anchoring: 0
    o->flags |= kDrawFlagGrowsToText;
    o->GetRenderInfo(&r, nullptr, nullptr);
    EXPECT_NEAR(0, r.textBox[1], 1e-9);
    EXPECT_NEAR(0.5, r.textBox[3], 1e-9);
    EXPECT_NEAR(0, r.textBox[0], 1e-9);
    EXPECT_EQ(0, r.verticalAnchor);
    EXPECT_EQ(1, r.fitShapeToText);
    const double box[4] = {0.2, 0.2, 0.6, 1.0};
    // The box takes the place of the full frame, so the top half is now taken of the span from 0.2
    // to 1.0: 0.2 to 0.6. The object's flag for growing is still set but has no say here.
    o->GetRenderInfo(&r, nullptr, box);
    EXPECT_NEAR(0.2, r.textBox[1], 1e-9);
    EXPECT_NEAR(0.6, r.textBox[3], 1e-9);
    EXPECT_EQ(0, r.fitShapeToText) << "a box is the host's own text frame";
    o->Release();
}

TEST(DrawObject, WrapExtentsNamesSitesAndInheritance) {
    RecordingHost host(10);
    Object o;
    o->SetBounds({1000, 1000, 2000, 2000});
    // The order is left, top, right, bottom, so the frame grows to 990, 980, 2030 and 2040.
    const int16_t distances[4] = {10, 20, 30, 40};
    o->SetWrapDistances(distances);
    int16_t back[4];
    o->GetWrapDistances(back);
    EXPECT_EQ(40, back[3]);
    // A band that just touches the widened frame counts at either end: 980 and 2040 are in, 979
    // and 2041 are out.
    const struct {
        int32_t top, bottom, result;
    } bands[] = {{900, 979, 0}, {900, 980, 1}, {2040, 2100, 1}, {2041, 2100, 0}, {0, 5000, 1}};
    for (const auto& b : bands) {
        int32_t left = 0, right = 0;
        EXPECT_EQ(b.result, o->GetWrapExtent(nullptr, nullptr, b.top, b.bottom, &left, &right)) << b.top;
        if (b.result) {
            EXPECT_EQ(990, left);
            EXPECT_EQ(2030, right);
        }
    }
    RECT wrap;
    o->GetWrapBounds(nullptr, &wrap, 1);
    ExpectRect({990, 980, 2030, 2040}, wrap);
    // The first rectangle is the frame to try and the second the result; both may be the same
    // variable. With a last argument of 0 the distances are not added, so the frame passed in
    // comes out unchanged.
    o->GetWrapBounds(&wrap, &wrap, 0);  // as it would be with another frame
    ExpectRect({990, 980, 2030, 2040}, wrap);
    ExpectRect({1000, 1000, 2000, 2000}, Bounds(*o), "and put back");

    // The sites are the middles of the sides, going top, left, bottom, right.
    const POINT want[4] = {{1500, 1000}, {1000, 1500}, {1500, 2000}, {2000, 1500}};
    for (int i = 0; i < 4; ++i) {
        POINT p;
        int32_t side;
        ASSERT_EQ(1, o->GetConnectionSite(i, &p, &side));
        EXPECT_EQ(want[i].x, p.x) << i;
        EXPECT_EQ(want[i].y, p.y) << i;
    }
    POINT p;
    // Index 4 is one past the last site and gives 0. The side may be left out with a null pointer.
    EXPECT_EQ(0, o->GetConnectionSite(4, &p, nullptr));

    o->SetName(L"Arrow 12");
    wchar_t name[8];
    // The size counts the closing zero: 1 leaves room for nothing else, and 4 holds three letters.
    o->CopyName(name, 1);
    EXPECT_EQ(0, name[0]);
    o->CopyName(name, 4);
    EXPECT_STREQ(L"Arr", name);
    // The copy carries the name, the wrap distances and the frame, and comes with a reference of
    // its own that has to be released separately.
    DrawObject* copy = o->Clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ(L"Arrow 12", copy->Name());
    EXPECT_EQ(30, copy->wrapDistances[2]);
    ExpectRect({1000, 1000, 2000, 2000}, Bounds(*copy));
    copy->Release();

    Object heir;
    // A set bit means that the object has a value of its own. Clearing these two lets the anchor
    // and the left margin come from the other object, while the right margin keeps its 120 against
    // the 9 offered.
    heir->presenceMask = ~(kPresentAnchor | kPresentLeftMargin);
    o->verticalAnchor = 2;
    o->textMargins[0] = 7;
    o->textMargins[2] = 9;
    heir->InheritAttributes(&*o);
    EXPECT_EQ(2, heir->verticalAnchor);
    EXPECT_EQ(7, heir->textMargins[0]);
    EXPECT_EQ(120, heir->textMargins[2]) << "its own bit is set";

    // The record holds the object visited last and the number visited so far, so it has to be
    // reset before the next walk.
    ObjectVisitRecord visit = {nullptr, 0};
    EXPECT_EQ(1, o->Visit(nullptr, &visit));
    EXPECT_EQ(1, visit.count);
    EXPECT_EQ(&*o, visit.visited);
    auto* group = new GroupObject;
    // The holders o and heir still release their references at the end of the test, so membership
    // in the group must not use those up.
    group->AddMember(&*o);
    group->AddMember(&*heir);
    visit = {nullptr, 0};
    EXPECT_EQ(1, group->Visit(nullptr, &visit));
    EXPECT_EQ(3, visit.count) << "the group and its two members";
    // The group comes first and its members after it in the order they were added, which leaves
    // heir as the last.
    EXPECT_EQ(&*heir, visit.visited);
    group->Release();
}

TEST(DrawObject, HitTestsFindTheInsideTheHandlesAndTheWrapFrame) {
    RecordingHost host(10);  // handles 80 units, tolerance 2 pixels = 20 units
    Object o;
    o->SetBounds({1000, 1000, 3000, 2000});
    o->hyperlink.kind = kLinkWeb;
    ObjectHit hit = {};
    DragState d = Drag(0, 0, 2000, 1500);
    o->HitTest(d, &hit);
    EXPECT_EQ(kTrackInside, hit.kind);
    // The hit points at the hyperlink inside the object, so it is of use only while the object
    // lives.
    EXPECT_EQ(&o->hyperlink, hit.hyperlink);
    o->HitTest(Drag(0, 0, 3500, 1500), &hit);
    EXPECT_EQ(kTrackNothing, hit.kind);

    // The point (2200, 1000) is 200 units from the top middle handle and still counts as it,
    // because the whole side does; so does (1000, 1600) for the left. With wrap distances of 150
    // the top wrap edge lies at 850, 10 units from the point tried.
    const struct {
        int32_t x, y, mode, extras;
        int32_t kind, index;
    } cases[] = {
        {1005, 1005, 0, 0, kTrackResize, 0},  {3000, 2010, 0, 0, kTrackResize, 8}, {2200, 1000, 0, 0, kTrackResize, 1},
        {1000, 1600, 0, 0, kTrackResize, 3},  {1000, 1000, 1, 0, kTrackRotate, 0}, {2000, 1500, 0, 0, kTrackNothing, 4},
        {2000, 1500, 0, 1, kTrackPivot, 0},   {1800, 860, 0, 1, kTrackWrapEdge, 1},
    };
    for (const auto& c : cases) {
        ObjectHit h = {};
        DragState drag = Drag(0, 0, c.x, c.y);
        drag.mode = c.mode;
        // The last argument adds the pivot and the wrap edges to the test. The same point at the
        // centre is nothing without it and the pivot with it.
        o->HitTestHandles(drag, &h, c.extras);
        EXPECT_EQ(c.kind, h.kind) << c.x << "," << c.y;
        // For the other kinds the index in the table is filler and is not compared.
        if (c.kind == kTrackResize || c.kind == kTrackWrapEdge) {
            EXPECT_EQ(c.index, h.gridIndex) << c.x << "," << c.y;
        }
    }
    // The rotation handle sits on a stalk above the top middle: with a
    // centred pivot the stalk starts at (0, -1) and reaches two handle
    // sizes out.
    double px, py;
    o->GetRotationHandlePoint(&px, &py);
    EXPECT_DOUBLE_EQ(0, px);
    EXPECT_DOUBLE_EQ(-1, py);
    ObjectHit h = {};
    o->HitTestHandles(Drag(0, 0, 2000, 1000 - 2 * 80), &h, 0);
    EXPECT_EQ(kTrackRotate, h.kind);
    EXPECT_EQ(1, h.gridIndex);
    // Dragging the bottom wrap edge sets that distance; inside, none.
    o->DragHandle(Hit(kTrackWrapEdge, &*o, 7), Drag(0, 0, 0, 2300));
    EXPECT_EQ(300, o->wrapDistances[3]);
    o->DragHandle(Hit(kTrackWrapEdge, &*o, 7), Drag(0, 0, 0, 1900));
    EXPECT_EQ(0, o->wrapDistances[3]);
    // The pivot snaps to the frame lines.
    o->DragHandle(Hit(kTrackPivot, &*o, 0), Drag(0, 0, 2950, 1040));
    EXPECT_DOUBLE_EQ(1, o->pivotX);
    EXPECT_DOUBLE_EQ(-1, o->pivotY);
}

TEST(DrawObject, FeedbackAndSelectionFrameAtNamedPixels) {
    RecordingHost host(1);  // document units are pixels
    GraphicsCanvas canvas(200, 160, 96, 96);
    Object o;
    o->SetBounds({40, 50, 160, 110});
    ObjectPaintRequest request = {};
    request.dc = canvas.dc();
    o->DrawSelectionFrame(request, 0);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(70, 50)) << "the frame";
    EXPECT_EQ(kWhite, canvas.Pixel(40, 50)) << "a corner handle's inside";
    // Handles are 8 pixels wide, so the one about (40, 50) begins at x = 36.
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(36, 50)) << "and its border";
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(100, 42)) << "the rotation stalk";
    // Two handle sizes above the top side is 50 - 16 = 34, and half a handle to the left of the
    // middle is 100 - 4 = 96. The stalk checked above lies halfway, at 42.
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(96, 34)) << "the rotation handle";
    EXPECT_EQ(kWhite, canvas.Pixel(100, 80));
    canvas.Clear();
    request.editMode = 2;
    o->DrawSelectionFrame(request, 0);
    EXPECT_EQ(RGB(127, 127, 127), canvas.Pixel(70, 50)) << "grey without handles";
    EXPECT_EQ(kWhite, canvas.Pixel(100, 42));
    canvas.Clear();
    DragState drag = {};
    // The outline is drawn so that a second pass over the same pixels restores them. This is how a
    // drag takes its feedback away, so both calls must get the same state.
    o->DrawOutline(canvas.dc(), nullptr, drag);
    EXPECT_NE(kWhite, canvas.Pixel(40, 80));
    o->DrawOutline(canvas.dc(), nullptr, drag);
    EXPECT_EQ(0, canvas.CountPixels({0, 0, 200, 160}, kWhite) - 200 * 160) << "drawn twice it is gone";
    ShapePath path;
    o->BuildBoundsPath(nullptr, &path);
    // The four corners, with the first repeated to close the outline.
    ASSERT_EQ(5, path.count);
    EXPECT_EQ(160, path.points[2].x);
}

TEST(DrawObject, FittingIntoARectangleKeepsTheAspect) {
    RecordingHost host(10);
    Object o;
    o->SetBounds({0, 0, 2000, 1000});
    // The smaller of the factors 1000 / 2000 and 1000 / 1000 applies to both sides. The resulting
    // height of 500 is centred, leaving 250 above and below.
    o->FitIntoRect({0, 0, 1000, 1000});
    ExpectRect({0, 250, 1000, 750}, Bounds(*o));
    SIZE text = {500, 300}, size;
    o->SizeForTextArea(&text, &size, {800, 800});
    EXPECT_EQ(500, size.cx) << "the text rectangle is the whole frame";
    EXPECT_EQ(300, size.cy);
    text = {2000, 300};
    // The text size is read and written: the 2000 asked for is cut to 800 both in the frame's size
    // and in the text's own.
    o->SizeForTextArea(&text, &size, {800, 800});
    EXPECT_EQ(800, size.cx) << "held to the largest size";
    EXPECT_EQ(800, text.cx);
}

// Objects turned and mirrored by their own operations, painted through
// their transforms with their selection frames, for a person to look at
// (test-output/object_sheet.png).
TEST(DrawingSheets, ObjectsTurnedMirroredAndSelected) {
    RecordingHost host(1);
    GraphicsCanvas canvas(760, 200, 96, 96);
    const struct {
        const wchar_t* label;
        double turn;
        int flipH, flipV;
        double pivotX, pivotY;
    } cells[] = {{L"as made", 0, 0, 0, 0, 0},        {L"turned 30", 0.5236, 0, 0, 0, 0},
                 {L"about a corner", 0.5236, 0, 0, -1, -1}, {L"mirrored", 0, 1, 0, 0, 0},
                 {L"flipped, -45", -0.7854, 0, 1, 0, 0}};
    int i = 0;
    for (const auto& c : cells) {
        Object o;
        // Cells are 150 pixels apart and frames 100 wide, which leaves room for the wrap distances
        // and most of each turn.
        const int x = 30 + i * 150;
        o->SetBounds({x, 70, x + 100, 130});
        const int16_t wrap[4] = {12, 12, 12, 12};
        o->SetWrapDistances(wrap);
        const ObjectPivot pivot = {0, c.pivotX, c.pivotY};
        // Rotate turns about the pivot it is passed. The object's own pivot is set to the same
        // point, so that the selection frame drawn later agrees with the turn.
        o->pivotX = c.pivotX;
        o->pivotY = c.pivotY;
        // The flip has to come before the turn, because the direction in which Rotate changes the
        // stored angle depends on the mirroring already in place.
        o->Flip(c.flipH, c.flipV);
        o->Rotate(c.turn, &pivot);
        // The mapping belongs to the caller. It must live until the outline is built, as the
        // builder puts the points through it, and is deleted right after.
        CoordinateMapping* transform = o->MakeTransform(0, 0);
        ShapePath path;
        PathBuilder builder(canvas.dc(), transform, &path);
        ArrowOutline(&builder);
        delete transform;
        ShapeRegion region;
        region.SetPolygons(path.count, path.points, path.kinds);
        FillRegionTransparent(canvas.dc(), region, RGB(120, 170, 230), 0);
        ObjectPaintRequest request = {};
        request.dc = canvas.dc();
        o->DrawSelectionFrame(request, 1);
        TextOutW(canvas.hdc(), x - 20, 4, c.label, int(wcslen(c.label)));
        ++i;
    }
    canvas.SavePng(L"object_sheet.png");
    EXPECT_EQ(RGB(120, 170, 230), canvas.Pixel(60, 100)) << "the first arrow's body";
    EXPECT_EQ(kWhite, canvas.Pixel(30 + 35, 76)) << "above the first arrow's shaft";
    // Both this point and the one before lie 35 pixels in and 6 down from the corner of their
    // frames. Mirrored, 35 from the left is what was 65, which is where the head is.
    EXPECT_EQ(RGB(120, 170, 230), canvas.Pixel(30 + 3 * 150 + 35, 76)) << "the mirrored arrow's head";
}

TEST(DrawObject, HostileFramesAndAnglesStaySound) {
    RecordingHost host(10);
    GraphicsCanvas canvas(100, 100, 96, 96);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // In turn: sides far beyond the range of a RECT, a right side that is not a number, an endless
    // angle, and no size at all with a huge angle.
    const ObjectGeometry frames[] = {
        {0, -1e300, 1e300, -1e300, 1e300, 0, 0, 0},
        {0, 0, nan, 0, 100, 0, 0, 0},
        {0, 0, 100, 0, 100, inf, 1, 0},
        {0, 5, 5, 5, 5, 1e20, 0, 1},
    };
    for (const ObjectGeometry& g : frames) {
        Object o;
        // Set directly, because SetBounds takes whole numbers in a RECT and could not carry such
        // figures.
        o->geometry = g;
        o->RecomputeGeometry();
        RECT r;
        o->GetBounds(&r);
        ObjectPaintRequest request = {};
        request.dc = canvas.dc();
        o->DrawSelectionFrame(request, 1);
        DragState drag = Drag(0, 0, 10, 10);
        ObjectHit hit = {};
        o->HitTestHandles(drag, &hit, 1);
        o->HitTest(drag, &hit);
        // The calls run on the same object, so each one starts from whatever the one before has
        // left.
        o->DragHandle(Hit(kTrackResize, &*o, 8), drag);
        o->DragHandle(Hit(kTrackRotate, &*o, 1), drag);
        o->Resize(inf, 1, nullptr);
        o->FitIntoRect({0, 0, 10, 10});
    }
    // No figures are compared: the test passes when all the calls return.
    SUCCEED();
}

}  // namespace
