// The drawing selection's painting and feedback, its status texts, and
// the undo actions it makes: every kind of state put back and redone,
// and which successive actions merge.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/ole_object_streams.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "graphics/device_context.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "services/language_file.h"
#include "services/measurements.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/selection_desk.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/shell_language_builder.h"

namespace {

// Paints a selection into bitmaps and compares pixels, reads status texts from drag states set by
// hand, and takes undo actions through make, change, undo and redo. Feedback is drawn in XOR, so a
// second paint must restore the earlier pixels exactly. MakeUndoAction has to come before the
// change it guards; ApplyUndo puts the kept state back and returns the opposite action, which the
// caller releases. OLE frames run against a fake container that FakeOleSites installs in global
// hooks and removes again.
constexpr int kRectangle = 100;
constexpr int kStraightConnector = 13;
constexpr int kTextEffect = 16;
constexpr int kRightArrow = 200;

using Desk = SelectionDesk;

// Copies the whole canvas row by row, so that two states, or two canvases of the same size, can be
// compared with ==.
std::vector<COLORREF> Pixels(const GraphicsCanvas& c) {
    std::vector<COLORREF> v;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) v.push_back(c.Pixel(x, y));
    return v;
}

RECT Bounds(const DrawObject* o) {
    RECT r;
    o->GetBounds(&r);
    return r;
}

bool BoundsAre(const DrawObject* o, RECT expected) {
    const RECT r = Bounds(o);
    return EqualRect(&r, &expected) != 0;
}

TEST(SelectionPainting, FramesOnlyOnAFocusedScreenAndFeedbackUndoesItself) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {40, 40, 120, 120});
    GraphicsCanvas plain(200, 200, 96, 96), framed(200, 200, 96, 96);
    d.selection->Select(a, 0);
    d.selection->PaintObjects(nullptr, plain.dc(), 0, kPaintInFront | kPaintBehind, nullptr);
    d.selection->PaintObjects(nullptr, framed.dc(), 1, kPaintInFront | kPaintBehind, nullptr);
    const RECT corner = {30, 30, 50, 50};
    // A 20 by 20 square, 400 pixels, around the object's top-left corner at (40, 40): fewer than
    // 400 white ones mean the object was drawn.
    EXPECT_LT(plain.CountPixels(corner, RGB(255, 255, 255)), 400);
    EXPECT_LT(framed.CountPixels(corner, RGB(255, 255, 255)), plain.CountPixels(corner, RGB(255, 255, 255)))
        << "the handles show on the screen, not in print";
    GraphicsCanvas unfocused(200, 200, 96, 96);
    d.focus = 0;
    d.selection->PaintObjects(nullptr, unfocused.dc(), 1, kPaintInFront | kPaintBehind, nullptr);
    EXPECT_EQ(Pixels(plain), Pixels(unfocused)) << "no frames without the focus";
    d.focus = 1;

    // A drag under way: the outline after the drag, drawn in XOR, the
    // object itself untouched; a second paint removes it again.
    d.selection->MouseDown(nullptr, 60, 60, 0, 1);
    // Pressed inside the object at (60, 60) and dragged 30 right and 40 down, with the button
    // still held so that the feedback has a drag to show.
    d.selection->MouseMove(nullptr, 90, 100, 0, 1);
    EXPECT_GT(d.host.Count(kHostRedrawDrawingLayer), 0);
    // Taken from the canvas that already shows the object and its handles; the second XOR paint
    // has to come back to exactly this.
    const std::vector<COLORREF> before = Pixels(framed);
    d.selection->PaintTrackingFeedback(nullptr, framed.dc());
    EXPECT_NE(before, Pixels(framed));
    EXPECT_TRUE(BoundsAre(a, {40, 40, 120, 120})) << "the snapshot put the object back";
    d.selection->PaintTrackingFeedback(nullptr, framed.dc());
    EXPECT_EQ(before, Pixels(framed));
    // The rubber band likewise.
    d.selection->MouseUp(nullptr, 60, 60, 0, 1, nullptr);
    // The button came up where it went down, so the object has not moved. This press lies outside
    // its 40 to 120 square and starts a rubber band instead.
    d.selection->MouseDown(nullptr, 150, 150, 0, 1);
    d.selection->MouseMove(nullptr, 190, 180, 0, 1);
    d.selection->PaintTrackingFeedback(nullptr, framed.dc());
    EXPECT_NE(before, Pixels(framed));
    d.selection->PaintTrackingFeedback(nullptr, framed.dc());
    EXPECT_EQ(before, Pixels(framed));
}

// Reads the first number in a status text, or returns -1 when there is no digit. Reading starts at
// the first digit, so a minus sign is lost, and commas become points so that a decimal comma is
// understood: 22,5 followed by a degree sign gives 22.5.
double NumberIn(const wchar_t* text) {
    for (const wchar_t* p = text; *p; ++p)
        if (iswdigit(*p)) {
            std::wstring s(p);
            for (wchar_t& c : s)
                if (c == L',') c = L'.';
            return wcstod(s.c_str(), nullptr);
        }
    return -1;
}

TEST(SelectionStatus, AnglesPositionsAndNames) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    d.selection->Select(a, 0);
    wchar_t text[256];

    // Rotation about the middle, by whole drags around it: the angle shown
    // stays in 0..360, and with Shift it is a multiple of 22.5 degrees.
    DragState& t = d.selection->track;
    // References into the selection: the test writes the drag and the hit directly instead of
    // sending mouse messages.
    ObjectHit& h = d.selection->hit;
    h.kind = kTrackRotate;
    h.object = a;
    t.active = 1;
    t.startX = 200, t.startY = 100;
    const POINT ends[] = {{300, 200}, {200, 300}, {100, 200}, {290, 130}, {120, 110}};
    for (POINT e : ends) {
        for (int shift : {0, 4}) {
            t.x = e.x, t.y = e.y, t.shift = shift;
            ASSERT_EQ(1, d.selection->GetStatusText(nullptr, text, 256, 0));
            const double degrees = NumberIn(text);
            EXPECT_GE(degrees, 0) << text;
            EXPECT_LE(degrees, 360) << text;
            if (shift) {
                // Adding 0.05 first keeps a value just under a multiple from looking far off:
                // 89.96 gives 0.01 instead of 22.46.
                EXPECT_NEAR(0, std::fmod(degrees + 0.05, 22.5), 0.1) << text;
            }
        }
    }
    // From above the middle to its right is a quarter turn, so 90.
    t.x = 300, t.y = 200, t.shift = 0;
    d.selection->GetStatusText(nullptr, text, 256, 0);
    EXPECT_NEAR(90, NumberIn(text), 0.1) << text;

    // A move with Shift keeps to the dominant direction.
    h.kind = kTrackInside;
    // 1200 right and 300 down: Shift keeps the larger direction, so the left edge reads 100 + 1200
    // and the top stays 100.
    t.startX = 150, t.startY = 150, t.x = 150 + 1200, t.y = 150 + 300, t.shift = 4;
    d.selection->GetStatusText(nullptr, text, 256, 0);
    wchar_t expected[256];
    // Made with the same formatter, so the comparison does not depend on the language or unit in
    // use.
    FormatMeasureMessage(expected, 256, 25009, 4, int32_t(100 + 1200), int32_t(100));
    EXPECT_STREQ(expected, text);

    // A resize of a zero-width rectangle shows the width of its handle
    // minimum, not 0.
    DrawObject* thin = d.Put(kRectangle, {400, 100, 400, 300});
    // Select with 0 replaces the selection, so a is no longer in it; the link text below depends
    // on that.
    d.selection->Select(thin, 0);
    h.kind = kTrackResize;
    h.object = thin;
    h.gridIndex = 5;  // the right side
    t.startX = 400, t.startY = 200, t.x = 400, t.y = 200, t.shift = 0;
    t.x = 401;
    d.selection->GetStatusText(nullptr, text, 256, 0);
    EXPECT_GT(NumberIn(wcschr(text, L'(') ? wcschr(text, L'(') : text), 0) << text;

    // Resting over objects: the selected object by its name (or the name of
    // its kind), another object by its link.
    t.active = 0;
    h.kind = kTrackInside;
    h.object = thin;
    d.selection->GetStatusText(nullptr, text, 256, 0);
    wchar_t kind[64];
    GetLanguageString(26000 + kRectangle, kind, 64);
    // An empty kind name would be found in any text and make the next check pass for nothing.
    ASSERT_NE(0, kind[0]);
    EXPECT_NE(nullptr, wcsstr(text, kind)) << text;
    a->hyperlink.kind = kLinkWeb;
    a->hyperlink.target.Assign(L"http://example.org");
    h.object = a;
    d.selection->GetStatusText(nullptr, text, 256, 0);
    EXPECT_STREQ(L"http://example.org", text);
    h.kind = kTrackNothing;
    h.object = nullptr;
    // Nothing under the mouse gives no text, unless the last argument asks for the selection
    // itself.
    EXPECT_EQ(0, d.selection->GetStatusText(nullptr, text, 256, 0));
    EXPECT_EQ(1, d.selection->GetStatusText(nullptr, text, 256, 1)) << "the selection alone";
}

TEST(DrawingUndo, PropertiesActionPutsEveryPartBackAndRedoes) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    auto* box = static_cast<CheckBoxFormControl*>(d.Put(kFormCheckBox, {400, 100, 600, 160}));
    Shape* shape = AsShape(a);
    ASSERT_NE(nullptr, shape);
    a->SetName(L"First");
    shape->fill.color = RGB(10, 20, 30);
    d.selection->Select(a, 0);
    d.selection->Select(box, 1);
    // Kept to compare with later, so the test does not assume how a new check box starts.
    const int checked = box->checked;

    DrawUndoAction* action = d.selection->MakeUndoAction(kUndoProperties, 1);
    ASSERT_NE(nullptr, action);
    // Every part the properties can change, changed.
    a->Move(50, 0, 1);
    a->pivotX = 0.5;
    a->SetName(L"Second");
    shape->fill.color = RGB(200, 0, 0);
    a->wrapDistances[0] = 999;
    box->Toggle();
    // box is read again after the undo, so the action has to keep the object alive while it is off
    // the page.
    d.page->RemoveObject(nullptr, box);
    // With the selection emptied, the two selected objects found after the undo can only come from
    // the action.
    d.selection->ClearSelection();

    DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, action);
    ASSERT_NE(nullptr, redo);
    EXPECT_TRUE(BoundsAre(a, {100, 100, 300, 300}));
    EXPECT_EQ(0, a->pivotX);
    EXPECT_STREQ(L"First", a->Name());
    EXPECT_EQ(RGB(10, 20, 30), shape->fill.color);
    EXPECT_NE(999, a->wrapDistances[0]);
    ASSERT_EQ(2, d.page->count) << "the check box is back on the page";
    EXPECT_EQ(checked, box->checked);
    EXPECT_EQ(2, d.selection->SelectedCount());

    DrawUndoAction* undo = d.selection->ApplyUndo(nullptr, redo);
    EXPECT_TRUE(BoundsAre(a, {150, 100, 350, 300}));
    EXPECT_EQ(0.5, a->pivotX);
    EXPECT_STREQ(L"Second", a->Name());
    EXPECT_EQ(RGB(200, 0, 0), shape->fill.color);
    EXPECT_EQ(999, a->wrapDistances[0]);
    EXPECT_EQ(1, d.page->count);
    EXPECT_EQ(0, d.selection->SelectedCount());
    // Applying an action does not use it up; the test still releases each one.
    action->Release(1);
    redo->Release(1);
    if (undo) undo->Release(1);
}

TEST(DrawingUndo, OnlyNudgesAndControlValuesOfTheSameSubjectsMerge) {
    Desk d;
    DrawObject* a = d.Put(kRectangle, {100, 100, 300, 300});
    DrawObject* b = d.Put(kRectangle, {400, 100, 600, 300});
    d.selection->Select(a, 0);
    // Captures the selection as it is at the moment of the call, which is why reselect works
    // between two calls.
    auto make = [&](int id) { return d.selection->MakeUndoAction(id, 1); };
    struct Case {
        int first, second;
        bool reselect;  // the selection changes between the two
        // Equal texts alone are not enough: 25074 twice does not merge, and 25075 twice merges
        // only while the selection stays the same.
        bool merges;
    } cases[] = {
        {25075, 25075, false, true},  {25074, 25074, false, false}, {25075, 25075, true, false},
        {25075, 25076, false, false}, {25141, 25141, false, true},
    };
    for (const Case& c : cases) {
        d.selection->ClearSelection();
        d.selection->Select(a, 0);
        DrawUndoAction* first = make(c.first);
        if (c.reselect) d.selection->Select(b, 1);
        DrawUndoAction* second = make(c.second);
        EXPECT_EQ(c.merges, first->CanMerge(second)) << c.first << " " << c.second << " " << c.reselect;
        first->Release(1);
        second->Release(1);
    }
    // An action of an unlisted text holds no records and brings back only
    // the selection.
    d.selection->ClearSelection();
    d.selection->Select(a, 0);
    auto* plain = static_cast<RecordUndoAction*>(make(25200));
    EXPECT_EQ(0, plain->RecordCount());
    d.selection->ClearSelection();
    // No records are held, yet a is selected again: the selection is kept beside the records.
    DrawUndoAction* inverse = d.selection->ApplyUndo(nullptr, plain);
    EXPECT_EQ(1, d.selection->SelectedCount());
    plain->Release(1);
    if (inverse) inverse->Release(1);
}

}  // namespace

namespace {

TEST(DrawingUndo, PathPictureAndListRecordsPutTheirPartsBack) {
    Desk d;
    auto* line = AsLineObject(d.Put(11, {100, 100, 300, 300}));
    ASSERT_NE(nullptr, line);
    const POINT points[3] = {{100, 100}, {300, 120}, {200, 300}};
    // Three vertices to begin with, so the inserted one makes the four that the first case looks
    // for.
    ASSERT_TRUE(line->SetFromPoints(points, nullptr, 3, 0, 1));
    auto* frame = AsPictureFrame(d.Put(17, {400, 100, 500, 200}));
    auto* list = static_cast<ListFormControl*>(d.Put(kFormList, {400, 300, 600, 340}));
    list->items.SetItemText(0, L"Red");
    list->caption.Assign(L"Colour");
    Shape* arrow = AsShape(d.Put(kRightArrow, {100, 400, 300, 500}));
    ASSERT_NE(nullptr, arrow);
    auto* connector = AsConnector(d.Put(kStraightConnector, {600, 100, 800, 200}));
    ASSERT_NE(nullptr, connector);
    auto* effect = AsTextEffect(d.Put(kTextEffect, {600, 400, 900, 500}));
    ASSERT_NE(nullptr, effect);
    effect->text.Assign(L"Early");

    // change alters the object and changed tells whether the new value is there. It must be false
    // before the change, true after it, false when undone and true when redone.
    struct Case {
        int text;
        DrawObject* object;
        std::function<void()> change;
        std::function<bool()> changed;
    } cases[] = {
        {25099, line, [&] { line->InsertVertexAtPoint({200, 110}); }, [&] { return line->CountVertices() == 4; }},
        {25097, line, [&] { line->firstVertex->x = 0.5; }, [&] { return line->firstVertex->x == 0.5; }},
        {25110, frame, [&] { frame->pictureAttributes.brightness = 40; },
         [&] { return frame->pictureAttributes.brightness == 40; }},
        {25142, list, [&] {
             list->items.SetItemText(0, L"Blue");
             list->caption.Assign(L"Shade");
         },
         [&] {
             WideTextHolder t;
             list->items.GetItemText(&t, 0);
             return std::wstring(t.GetText()) == L"Blue" && std::wstring(list->caption.GetText()) == L"Shade";
         }},
        {25081, arrow, [&] { arrow->SetAdjust(0, 0.4); }, [&] { return arrow->GetAdjust(0) == 0.4; }},
        {25109, connector, [&] { connector->ends[1] = {frame, 2}; },
         [&] { return connector->ends[1].object == frame && connector->ends[1].site == 2; }},
        {25082, effect, [&] { effect->text.Assign(L"Later"); },
         [&] { return std::wstring(effect->text.GetText()) == L"Later"; }},
    };
    for (Case& c : cases) {
        d.selection->ClearSelection();
        d.selection->Select(c.object, 0);
        // Both the selection and the hit name the object, so the action finds its subject
        // whichever of them it reads.
        d.selection->hit.object = c.object;
        DrawUndoAction* action = d.selection->MakeUndoAction(c.text, 1);
        c.change();
        // Without this a change that had no effect would pass the undone check.
        ASSERT_TRUE(c.changed()) << c.text;
        DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, action);
        EXPECT_FALSE(c.changed()) << c.text << " undone";
        DrawUndoAction* undo = d.selection->ApplyUndo(nullptr, redo);
        EXPECT_TRUE(c.changed()) << c.text << " redone";
        action->Release(1);
        redo->Release(1);
        undo->Release(1);
    }
}

// Two OLE sites of a fake container; each is written as an embedded
// OLE 1.0 record whose one native byte names the site, and read back from it.
int gSiteA, gSiteB;
// Only the addresses matter, as two distinct identities; nothing may be read through these
// pointers.
OleObjectSite* const kSites[2] = {reinterpret_cast<OleObjectSite*>(&gSiteA),
                                  reinterpret_cast<OleObjectSite*>(&gSiteB)};
std::vector<OleObjectSite*> gRemovedSites;

// Writes 30 bytes: 12 of head, 5 of name with its closing zero, 12 of tail and the index. The 5 in
// head and the 1 at the end of tail are the lengths of the name and of the native data. A failed
// write stops the chain and gives 0.
int WriteFakeSite(OleContainer*, OleObjectSite* site, OutputStream* out, int) {
    const uint8_t index = site == kSites[1] ? 1 : 0;
    const uint32_t head[] = {kOle1Version, kOle1FormatEmbedded, 5};
    const uint32_t tail[] = {0, 0, 1};
    return out->Write(head, sizeof head) && out->Write("Fake", 5) && out->Write(tail, sizeof tail) &&
           out->Write(&index, 1);
}

// Counterpart of WriteFakeSite: the last of the 30 bytes, at 29, is the index. Any value above 1
// is refused before it can reach past kSites.
OleObjectSite* ReadFakeSite(OleContainer*, InputStream* in, int) {
    uint8_t record[30];
    if (!in->Read(record, sizeof record) || record[29] > 1) return nullptr;
    return kSites[record[29]];
}

// Holds the global OLE hooks for the length of a test. Declare it before the desk, so that it is
// destroyed after it and the hooks are still there while the desk's objects are torn down.
struct FakeOleSites {
    FakeOleSites() {
        OleFrameServices services = {};
        services.removeObject = [](OleContainer*, OleObjectSite* site) { gRemovedSites.push_back(site); };
        SetOleFrameServices(services);
        OleStreamHooks hooks = {};
        hooks.exportOle1 = WriteFakeSite;
        hooks.importOle1 = ReadFakeSite;
        SetOleStreamHooks(hooks);
        // The list outlives a test, so entries from an earlier one are dropped here.
        gRemovedSites.clear();
    }
    ~FakeOleSites() {
        SetOleStreamHooks({});
        SetOleFrameServices({});
    }
    // A copy's destructor would take the hooks away while the first is still in use.
    FakeOleSites(const FakeOleSites&) = delete;
    FakeOleSites& operator=(const FakeOleSites&) = delete;
};

// An OLE object dragged over the page shows the drop marker at the point
// (in XOR: painted twice it is gone); dropped, its site becomes a new OLE
// frame on top at the point, at the object's natural size, as one undo
// step; outside a window view nothing happens.
TEST(SelectionPainting, ADroppedOleObjectBecomesAFrameAtTheDropPoint) {
    FakeOleSites sites;
    Desk d;
    // The hook reads this by reference, so setting it to 0 later takes the window view away.
    int windowView = 1;
    d.extra = [&](const HostRequest& r) -> intptr_t {
        return r.code == kHostIsWindowView ? windowView : INTPTR_MIN;
    };
    d.Put(kRectangle, {0, 0, 50, 50});
    GraphicsCanvas canvas(200, 200, 96, 96);
    const std::vector<COLORREF> blank = Pixels(canvas);
    // Redraws are counted from here, so those caused by setting up do not matter.
    const int redraws = d.host.Count(kHostRedrawDrawingLayer);
    ASSERT_EQ(1, d.selection->DropOleObject({40, 60}, 1, nullptr));
    EXPECT_EQ(redraws + 1, d.host.Count(kHostRedrawDrawingLayer));
    d.selection->PaintTrackingFeedback(nullptr, canvas.dc());
    // Dotted lines: the pixels left white along each are counted.
    const RECT across = {40, 60, 90, 61}, down = {40, 60, 41, 110}, beside = {60, 80, 90, 110};
    EXPECT_LT(canvas.CountPixels(across, RGB(255, 255, 255)), 40) << "the line to the right";
    EXPECT_LT(canvas.CountPixels(down, RGB(255, 255, 255)), 40) << "the line downwards";
    // 30 * 30 = 900 pixels, all white: the marker is two lines and fills nothing between them.
    EXPECT_EQ(canvas.CountPixels(beside, RGB(255, 255, 255)), 900);
    d.selection->PaintTrackingFeedback(nullptr, canvas.dc());
    EXPECT_EQ(blank, Pixels(canvas));
    // Moved on: the old marker is erased and the new one drawn; hidden:
    // erased only.
    ASSERT_EQ(1, d.selection->DropOleObject({80, 20}, 1, nullptr));
    // 1 + 2: moving the marker costs one redraw to erase and one to draw, and hiding it below one
    // more.
    EXPECT_EQ(redraws + 3, d.host.Count(kHostRedrawDrawingLayer));
    EXPECT_EQ(80, d.selection->markerPoint[0]);
    ASSERT_EQ(1, d.selection->DropOleObject({80, 20}, 0, nullptr));
    EXPECT_EQ(0, d.selection->markerShown);
    EXPECT_EQ(redraws + 4, d.host.Count(kHostRedrawDrawingLayer));

    const int count = d.page->count;
    ASSERT_EQ(1, d.selection->DropOleObject({400, 300}, 0, kSites[0]));
    ASSERT_EQ(count + 1, d.page->count);
    OleFrameObject* frame = AsOleFrame(d.page->GetFirstObject());
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(kSites[0], frame->item);
    int32_t w = 0, h = 0;
    frame->GetDefaultSize(&w, &h);
    EXPECT_TRUE(BoundsAre(frame, {400, 300, 400 + w, 300 + h}));
    EXPECT_NE(0, frame->Name()[0]) << "named on its page";
    ASSERT_EQ(std::vector<int>{kUndoNewObject}, d.UndoTexts());
    DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, d.undo.back());
    EXPECT_EQ(count, d.page->count) << "undone, the frame goes";
    if (redo) redo->Release(1);

    windowView = 0;
    EXPECT_EQ(0, d.selection->DropOleObject({400, 300}, 0, kSites[1]));
    EXPECT_EQ(0, d.selection->DropOleObject({40, 60}, 1, nullptr));
    EXPECT_EQ(count, d.page->count);
    EXPECT_EQ(0, d.selection->markerShown);
}

// The records that keep no state of the object's own: an OLE frame's
// object goes back through its saved data, and a placement record sends
// the host item its placement again, on undoing and on redoing alike.
TEST(DrawingUndo, OleDataAndPlacementRecordsPutTheirPartsBack) {
    FakeOleSites sites;
    Desk d;
    OleFrameObject* ole = AsOleFrame(d.Put(57, {100, 100, 300, 300}));
    ASSERT_NE(nullptr, ole);
    ASSERT_EQ(1, ole->SetOleItem(nullptr, kSites[0]));
    DrawObject* placed = d.Put(kRectangle, {400, 100, 500, 200});
    // A made-up address that serves only for comparing; it must never be dereferenced.
    InlineObject* const item = reinterpret_cast<InlineObject*>(0x40);
    placed->hostItem = item;
    placed->hostIsTextFrame = true;  // the test's item is never read
    auto placementsSent = [&] {
        int n = 0;
        for (const HostRequest& r : d.host.requests)
            if (r.code == kHostApplyItemPlacement && r.p == reinterpret_cast<intptr_t>(item)) ++n;
        return n;
    };
    auto choose = [&](DrawObject* o) {
        d.selection->ClearSelection();
        d.selection->Select(o, 0);
        d.selection->hit.object = o;
    };

    choose(ole);
    // Saves the frame's data through WriteFakeSite with index 0, so ReadFakeSite hands back
    // kSites[0] on undoing.
    DrawUndoAction* action = d.selection->MakeUndoAction(25111, 1);
    ASSERT_EQ(1, ole->SetOleItem(nullptr, kSites[1]));
    DrawUndoAction* redo = d.selection->ApplyUndo(nullptr, action);
    EXPECT_EQ(kSites[0], ole->item) << "undone";
    DrawUndoAction* undo = d.selection->ApplyUndo(nullptr, redo);
    EXPECT_EQ(kSites[1], ole->item) << "redone";
    // Setting site 1 removed 0, the undo removed 1 and the redo removed 0 again.
    EXPECT_EQ((std::vector<OleObjectSite*>{kSites[0], kSites[1], kSites[0]}), gRemovedSites)
        << "each object put back replaces the frame's";
    for (DrawUndoAction* a : {action, redo, undo}) a->Release(1);

    choose(placed);
    action = d.selection->MakeUndoAction(25081, 1);
    // Cleared before each apply, so the count covers that one alone.
    d.host.requests.clear();
    redo = d.selection->ApplyUndo(nullptr, action);
    EXPECT_EQ(1, placementsSent()) << "undone";
    d.host.requests.clear();
    undo = d.selection->ApplyUndo(nullptr, redo);
    EXPECT_EQ(1, placementsSent()) << "redone";
    for (DrawUndoAction* a : {action, redo, undo}) a->Release(1);
    // The address is not a real item, so the object must drop it before the desk is torn down.
    placed->hostItem = nullptr;
}

}  // namespace
