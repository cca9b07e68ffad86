/*
 * Drives check box, list and group box controls on a bitmap canvas by painting, hit-testing and
 * clicking them, then reads back their fields, the pixels and the requests they sent to the host.
 * ControlHost answers those requests from plain fields at the time of each call, so a test changes
 * a field such as readOnly and the next control call meets the new answer. Tests that aim at a
 * check box's box paint it first, because they take its size from boxSize. The last test drives
 * the drop-down as a real window through messages and checks what each way of closing it leaves in
 * the list.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "drawing/edit/drawing_undo.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "graphics/device_context.h"
#include "shapes/shape_factory.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "tests/drawing/forms_test_window.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

// The background of a cleared canvas; the tests count a pixel of any other colour as painted.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Owns one reference. The constructor takes over the reference a new object comes with and adds
// none, so the destructor's Release balances it. A copy would release the same reference again, so
// keep one Ref for each reference. Setting object to null gives the duty back to the test.
template <class T>
struct Ref {
    explicit Ref(T* o) : object(o) {}
    ~Ref() {
        if (object) object->Release();
    }
    T* operator->() const { return object; }
    T* object;
};

// A host that answers the read-only query as told, measures and paints on
// a canvas at 100 dpi (12 document units a pixel) and places drop-downs in
// a window of its own.
struct ControlHost {
    // 1200 / 100 gives the same 12 units a pixel that the host is told. Both must agree, or points
    // used for hit-testing and pixels read from the canvas would no longer match.
    ControlHost() : host(12), canvas(600, 300, 1200, 100) {
        // Captures this, so a ControlHost must stay where it was built.
        host.answer = [this](const HostRequest& r) -> intptr_t {
            switch (r.code) {
            case kHostIsReadOnly: return readOnly;
            case kHostGetMeasuringDC: return reinterpret_cast<intptr_t>(canvas.dc());
            case kHostGetViewWindow: return reinterpret_cast<intptr_t>(view ? view->window : nullptr);
            // The rectangle goes back through the pointer in r.q, not through the return value.
            case kHostGetControlListRect:
                *reinterpret_cast<RECT*>(r.q) = listRect;
                return 0;
            case kHostPrintHiddenObjects: return printHidden;
            case kHostPlainFormControls: return plain;
            // Stands for a request left unanswered. It cannot be 0, which is a real answer above.
            default: return INTPTR_MIN;
            }
        };
    }
    RecordingHost host;
    GraphicsCanvas canvas;
    // Starts read-only, the state in which a click anywhere on a control operates it. Tests of the
    // other state set it to 0.
    int readOnly = 1;
    int printHidden = 0;
    int plain = 0;
    // Pixels of the view window. The drop-down test derives its expected frame from these four
    // numbers.
    RECT listRect = {20, 30, 220, 50};
    std::unique_ptr<FormsTestWindow> view;
};

// A drag that has not moved yet: start and current point are the same, in document units.
DragState At(int32_t x, int32_t y) {
    DragState d = {};
    d.x = d.startX = x;
    d.y = d.startY = y;
    return d;
}

// The hit starts zeroed, so nothing from an earlier test point can show up in the result.
ObjectHit Hit(DrawObject* object, int32_t x, int32_t y) {
    ObjectHit hit = {};
    object->HitTest(At(x, y), &hit);
    return hit;
}

// The printing test passes useCache 0 to paint as for a printer; the default 1 paints as on the
// screen.
void Paint(DrawObject* object, DeviceContext* dc, int useCache = 1) {
    ObjectPaintRequest request;
    InitPaintRequest(&request, dc, nullptr, useCache, kPaintInFront | kPaintBehind, 0, nullptr);
    object->Draw(request);
}

// The whole area less the pixels that do have the colour. For a 300 by 25 pixel area, 7500
// matching pixels give 0.
int CountNot(const GraphicsCanvas& canvas, const RECT& r, COLORREF colour) {
    return (r.right - r.left) * (r.bottom - r.top) - canvas.CountPixels(r, colour);
}

// The check box's box in canvas pixels (left edge at the bounds).
RECT BoxPixels(const GraphicsCanvas& canvas, const CheckBoxFormControl& box, const RECT& bounds) {
    // boxSize is in document units, while the scan below counts pixels.
    const int s = LogicalToDeviceWidth(canvas.dc(), box.boxSize);
    RECT strip = {bounds.left / 12, bounds.top / 12, bounds.left / 12 + s, bounds.bottom / 12};
    // Starts inverted, so that a strip with nothing painted gives a rectangle of negative height.
    // The caller's check of the height then fails instead of reading pixels at random.
    int top = strip.bottom, bottom = strip.top;
    for (int y = strip.top; y < strip.bottom; ++y)
        if (canvas.CountPixels({strip.left, y, strip.right, y + 1}, kWhite) < s) {
            // A row counts when at least one of its pixels is not white. The frame's sides see to
            // that even where the face itself is white.
            if (y < top) top = y;
            bottom = y + 1;
        }
    return {strip.left, top, strip.right, bottom};
}

// At 12 units a pixel this is the pixel area from (100, 100) to (400, 125).
const RECT kBoxBounds = {1200, 1200, 4800, 1500};

}  // namespace

TEST(FormControls, FactoryMakesTheFourClasses) {
    RecordingHost host;
    // Runs past the valid codes at both ends and over the gap at 23, so codes that must give no
    // object are tried too.
    for (int type = 18; type <= 31; ++type) {
        DrawObject* o = CreateFormControl(type);
        const bool made = type == 20 || type == 21 || type == 22 || type == 24;
        EXPECT_EQ(o != nullptr, made) << type;
        // The object factory makes the same from the type code.
        DrawObject* fromFactory = type >= 20 && type <= 29 ? CreateDrawObject(type, 0) : nullptr;
        EXPECT_EQ(fromFactory != nullptr, made) << type;
        if (fromFactory) {
            EXPECT_EQ(fromFactory->GetTypeCode(), type);
            EXPECT_NE(AsFormControl(fromFactory), nullptr);
            fromFactory->Release();
        }
        if (!o) continue;
        EXPECT_EQ(o->GetTypeCode(), type);
        EXPECT_EQ(o->IsOrdinaryShape(), 0);
        EXPECT_NE(AsFormControl(o), nullptr);
        o->Release();
    }
    Ref<ListFormControl> list(new ListFormControl());
    EXPECT_EQ(list->attributes.threeD, 1);
    EXPECT_EQ(list->attributes.opaque, 1);
    EXPECT_EQ(list->attributes.fontHeight, 167);
    // Selections count from 1 and 0 means none, so a new list points at its first line even before
    // it has items.
    EXPECT_EQ(list->selection, 1);
    EXPECT_EQ(list->dropDownLines, 8);
}

TEST(FormControls, CheckBoxReactsAnywhereWhenReadOnlyElseOnItsBox) {
    ControlHost h;
    Ref<CheckBoxFormControl> box(new CheckBoxFormControl());
    box->SetBounds(kBoxBounds);
    // Painting comes first because the points below are worked out from boxSize.
    Paint(box.object, h.canvas.dc());
    ASSERT_GT(box->boxSize, 0);
    const int32_t captionX = 3600, midY = 1350, boxX = 1200 + box->boxSize / 2;

    EXPECT_EQ(Hit(box.object, captionX, midY).kind, kTrackControl);
    // A new box is unchecked, so this first click turns 0 into 1.
    box->BeginTracking(At(captionX, midY));
    EXPECT_EQ(box->checked, 1);
    EXPECT_EQ(h.host.Count(kHostControlAction), 1);

    // Now only the box itself operates the control. The caption counts as the inside of an
    // ordinary shape, and a click there must leave checked at 1.
    h.readOnly = 0;
    const ObjectHit onCaption = Hit(box.object, captionX, midY);
    EXPECT_EQ(onCaption.kind, kTrackInside);
    EXPECT_EQ(onCaption.object, box.object);
    box->BeginTracking(At(captionX, midY));
    EXPECT_EQ(box->checked, 1);
    EXPECT_EQ(Hit(box.object, boxX, midY).kind, kTrackControl);
    box->BeginTracking(At(boxX, midY));
    EXPECT_EQ(box->checked, 0);
    // The box's edge is not inside it.
    EXPECT_EQ(Hit(box.object, 1200, midY).kind, kTrackInside);
    // With a negative size no point can lie inside, so the spot that was active a moment ago no
    // longer is.
    box->boxSize = -1;
    EXPECT_EQ(box->HitActivePart(boxX, midY), 0);

    wchar_t name[8];
    box->SetName(L"Agreed");
    box->checked = 1;
    // A buffer of 4 holds three characters and the terminator, so the name is cut after "Agr".
    EXPECT_EQ(box->CopyName(name, 4), 1);
    EXPECT_STREQ(name, L"Agr");
}

TEST(FormControls, CheckBoxFaceFrameAndMark) {
    ControlHost h;
    struct Case {
        // defined 0 is the undetermined state. It overrides checked: the second case has checked 1
        // and still expects a grey face without a mark.
        int defined, checked, threeD;
        bool mark;
        COLORREF face, corner;
    };
    // The corner colour depends on threeD alone: grey for both 3D cases, black for the flat one.
    const Case cases[] = {
        {1, 1, 1, true, kWhite, RGB(127, 127, 127)},
        {0, 1, 1, false, RGB(192, 192, 192), RGB(127, 127, 127)},
        {1, 0, 0, false, kWhite, 0},
    };
    for (const Case& c : cases) {
        h.canvas.Clear();
        Ref<CheckBoxFormControl> box(new CheckBoxFormControl());
        box->SetBounds(kBoxBounds);
        box->defined = c.defined;
        box->checked = c.checked;
        box->attributes.threeD = c.threeD;
        Paint(box.object, h.canvas.dc());
        const RECT b = BoxPixels(h.canvas, *box.object, kBoxBounds);
        ASSERT_GT(b.bottom - b.top, 4) << c.defined << c.checked << c.threeD;
        EXPECT_EQ(h.canvas.Pixel(b.left, b.top), c.corner) << c.defined << c.checked << c.threeD;
        // Leaving out two pixels on each side keeps the frame out of the count, so black pixels
        // found here can only come from the mark.
        const RECT inside = {b.left + 2, b.top + 2, b.right - 2, b.bottom - 2};
        EXPECT_EQ(h.canvas.CountPixels(inside, 0) > 0, c.mark) << c.defined << c.checked;
        // The middle pixel shows the face only when no mark can cover it.
        if (!c.mark) {
            EXPECT_EQ(h.canvas.Pixel((b.left + b.right) / 2, (b.top + b.bottom) / 2), c.face);
        }
    }
    // The first click on an undetermined box defines it and inverts it.
    Ref<CheckBoxFormControl> box(new CheckBoxFormControl());
    box->defined = 0;
    // checked is 1 beneath the undetermined state, so inverting it must give 0.
    box->checked = 1;
    box->Toggle();
    EXPECT_EQ(box->defined, 1);
    EXPECT_EQ(box->checked, 0);
    // The caption is the name while there is none.
    box->SetName(L"Box 1");
    Paint(box.object, h.canvas.dc());
    EXPECT_STREQ(box->caption.GetText(), L"Box 1");
}

TEST(FormControls, ValueChangesAreUndoneAsOneStepPerControl) {
    ControlHost h;
    DrawingPage* page = NewDrawingPage();
    Ref<CheckBoxFormControl> box(new CheckBoxFormControl());
    Ref<CheckBoxFormControl> other(new CheckBoxFormControl());
    // Without a current page a click records nothing.
    box->Toggle();
    EXPECT_EQ(h.host.Count(kHostRecordUndo), 0);
    // From here on clicks can be recorded. The page is only lent to the host, so it must be unset
    // again before it is deleted at the end.
    HostSetCurrentPage(page);
    RecordUndoAction* first = nullptr;
    // Replaces all of ControlHost's answers; this test needs only the recorded action.
    h.host.answer = [&](const HostRequest& r) -> intptr_t {
        if (r.code == kHostRecordUndo && !first) {
            // r.q carries a pointer to the base class, so it must be cast to that type first and
            // only then down to the derived one.
            first = dynamic_cast<RecordUndoAction*>(reinterpret_cast<DrawUndoAction*>(r.q));
            // Keeps the action alive after the request returns; the Release near the end of the
            // test balances it. Later recordings are ignored, so first still holds the value from
            // before the first recorded click.
            first->AddRef();
        }
        return INTPTR_MIN;
    };
    box->Toggle();  // checked 1 -> 0
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(h.host.Last(kHostRecordUndo)->p, 1);
    EXPECT_EQ(first->Name(), kControlValueUndoText);
    EXPECT_EQ(first->subject, box.object);
    EXPECT_EQ(first->RecordCount(), 1);
    RecordUndoAction* again = NewControlValueUndoAction(box.object, page);
    RecordUndoAction* elsewhere = NewControlValueUndoAction(other.object, page);
    // Merging depends on the control: a second action for the same box joins the first, one for
    // another box does not.
    EXPECT_TRUE(first->CanMerge(again));
    EXPECT_FALSE(first->CanMerge(elsewhere));
    again->Release(1);
    elsewhere->Release(1);

    box->Toggle();  // 0 -> 1
    box->Toggle();  // 1 -> 0
    const int reports = h.host.Count(kHostControlAction);
    // The value went 1, 0, 1, 0 and the action holds the 1 it started from. One Apply therefore
    // takes back all three clicks.
    DrawUndoAction* inverse = first->Apply();
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(box->checked, 1);
    // Undoing reports the new value to the host just as a click does.
    EXPECT_EQ(h.host.Count(kHostControlAction), reports + 1);
    // Apply returns the action that leads back again, so applying the inverse brings the 0 back.
    DrawUndoAction* redo = inverse->Apply();
    EXPECT_EQ(box->checked, 0);
    redo->Release(1);
    inverse->Release(1);
    first->Release(1);
    // Must come before the deletion, or the host would keep a pointer to a deleted page.
    HostSetCurrentPage(nullptr);
    DeleteDrawingPage(page);
}

TEST(FormControls, ListCaptionFollowsTheSelection) {
    ControlHost h;
    Ref<ListFormControl> list(new ListFormControl());
    list->items.SetItemText(0, L"Red");
    list->items.SetItemText(1, L"Green");
    // With two items, 1 and 2 name lines, while 0 (none) and 3 (past the end) must both give an
    // empty caption.
    const int32_t selections[] = {0, 1, 2, 3};
    const wchar_t* captions[] = {L"", L"Red", L"Green", L""};
    for (int i = 0; i < 4; ++i) {
        list->selection = selections[i];
        // The test sets the field directly, so the caption follows only once the change is
        // notified.
        list->NotifyValueChanged();
        EXPECT_STREQ(list->caption.GetText(), captions[i]) << i;
        wchar_t buffer[4];
        // The result is the selection as stored, even when it names no item and although "Green"
        // does not fit the buffer.
        EXPECT_EQ(list->GetCaption(buffer, 4), selections[i]);
    }
    list->selection = 2;
    Ref<DrawObject> copy(list->Clone());
    auto* cloned = static_cast<ListFormControl*>(copy.object);
    EXPECT_EQ(cloned->selection, 2);
    EXPECT_EQ(cloned->items.GetCount(), 2);
    int32_t words[2];
    EXPECT_EQ(cloned->GetValues(words), 2);
    // The second word is the number of drop-down lines, here still the default 8.
    EXPECT_EQ(words[1], 8);
    // The clone hands out its own list, not the one it was copied from. Only index 1 leads to it.
    EXPECT_EQ(cloned->GetItemList(1), &cloned->items);
    EXPECT_EQ(cloned->GetItemList(0), nullptr);
}

TEST(FormControls, DefaultSizes) {
    ControlHost h;
    Ref<ListFormControl> list(new ListFormControl());
    Ref<GroupBoxFormControl> group(new GroupBoxFormControl());
    Ref<CheckBoxFormControl> box(new CheckBoxFormControl());
    int32_t w, hgt;
    list->GetDefaultSize(&w, &hgt);
    // No items: ten times "m" plus its height.
    SIZE m = {};
    FontObject* font = CreateControlFont(h.canvas.dc(), list->attributes);
    FontObject* previous = SetDCFont(h.canvas.dc(), font);
    MeasureTextRun(h.canvas.dc(), L"m", 1, &m);
    // The old font goes back before the new one is destroyed, so the DC never holds a destroyed
    // font.
    SetDCFont(h.canvas.dc(), previous);
    DestroyFontObject(font);
    EXPECT_EQ(hgt, m.cy);
    // The extra m.cy is room for the drop-down button, which is as wide as the control is high.
    EXPECT_EQ(w, 10 * m.cx + m.cy);
    group->GetDefaultSize(&w, &hgt);
    EXPECT_EQ(w, 3000);
    EXPECT_EQ(hgt, 2000);
    box->GetDefaultSize(&w, &hgt);  // nothing to measure
    EXPECT_EQ(w, 2200);
    EXPECT_EQ(hgt, 240);
    box->caption.Assign(L"Yes");
    box->GetDefaultSize(&w, &hgt);
    EXPECT_LT(w, 2200);
    EXPECT_GT(w, 0);

    group->SetBounds({1000, 1000, 2000, 2000});
    // The centre is (1500, 1500) and the new size 3000 by 2000, so left is 1500 - 1500 = 0 and top
    // 1500 - 1000 = 500.
    group->FitToDefaultSize(0);  // about the centre
    RECT b;
    group->GetBounds(&b);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 500);
    EXPECT_EQ(b.right, 3000);
    // The control has its default size already, so nothing moves: bottom stays 500 + 2000 = 2500.
    group->FitToDefaultSize(1);
    group->GetBounds(&b);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.bottom, 2500);
}

TEST(FormControls, GroupBoxLetsClicksInsideFallThrough) {
    ControlHost h;
    Ref<GroupBoxFormControl> group(new GroupBoxFormControl());
    group->SetBounds({1200, 1200, 4800, 3600});
    // Half the default font height of 167 below the top, which is the middle of the caption line.
    const int32_t band = 1200 + 167 / 2;
    // The empty middle must report nothing, or the group box would take clicks meant for the
    // controls it surrounds.
    EXPECT_EQ(Hit(group.object, 3000, 2400).kind, kTrackNothing);
    EXPECT_EQ(Hit(group.object, 3000, band).kind, kTrackInside);
    // 20 units lie within the 4 pixels, which are 48 units.
    EXPECT_EQ(Hit(group.object, 1200 + 20, 2400).kind, kTrackInside);  // within 4 pixels of the frame
    EXPECT_EQ(Hit(group.object, 4800 - 20, 2400).kind, kTrackInside);
    EXPECT_EQ(Hit(group.object, 6000, 2400).kind, kTrackNothing);
}

TEST(FormControls, PrintingAndPlainShading) {
    ControlHost h;
    Ref<CheckBoxFormControl> box(new CheckBoxFormControl());
    box->SetBounds(kBoxBounds);
    box->flags &= ~kDrawFlagPrinted;
    // The control's bounds in pixels: 1200 / 12 = 100 up to 4800 / 12 = 400, and 1500 / 12 = 125.
    const RECT area = {100, 100, 400, 125};
    Paint(box.object, h.canvas.dc(), 0);
    // Without its printed flag the control leaves no trace until the host asks for hidden objects.
    EXPECT_EQ(CountNot(h.canvas, area, kWhite), 0);
    h.printHidden = 1;
    Paint(box.object, h.canvas.dc(), 0);
    EXPECT_GT(CountNot(h.canvas, area, kWhite), 0);

    h.canvas.Clear();
    h.plain = 1;
    Paint(box.object, h.canvas.dc(), 1);
    // Ten pixels from the right edge and far from the box, so only the shading can colour this
    // pixel.
    EXPECT_EQ(h.canvas.Pixel(390, 112), RGB(192, 192, 192));
    h.canvas.Clear();
    Paint(box.object, h.canvas.dc(), 0);  // printing is never shaded
    // printHidden is still 1, so the control is drawn here; the pixel is white because the shading
    // is left out, not because the control is.
    EXPECT_EQ(h.canvas.Pixel(390, 112), kWhite);
}

TEST(FormControls, ListButtonLiesRightOfTheBounds) {
    ControlHost h;
    h.readOnly = 0;
    Ref<ListFormControl> list(new ListFormControl());
    list->SetBounds({1200, 1200, 4800, 1500});
    RECT redraw;
    list->GetRedrawBounds(&redraw, 0);
    // The button is as wide as the control is high: 1500 - 1200 = 300 units beyond the right edge.
    EXPECT_EQ(redraw.right, 4800 + 300);
    // The button covers 4800 to 5100, so 4900 is on it and 5200 below is past it.
    EXPECT_EQ(Hit(list.object, 4900, 1350).kind, kTrackControl);
    EXPECT_EQ(Hit(list.object, 3000, 1350).kind, kTrackInside);
    EXPECT_EQ(Hit(list.object, 5200, 1350).kind, kTrackNothing);
    // The wrap-distance frame does not reach into the button.
    list->wrapDistances[2] = 150;
    DragState point = At(4950, 1350);
    ObjectHit handle = {};
    list->HitTestHandles(point, &handle, 1);
    EXPECT_EQ(handle.kind, kTrackNothing);
    // Now the edge is at 4800 + 400 = 5200, clear of the button's end at 5100, and can be gripped.
    list->wrapDistances[2] = 400;
    point = At(5200, 1350);
    list->HitTestHandles(point, &handle, 1);
    EXPECT_EQ(handle.kind, kTrackWrapEdge);
    h.readOnly = 1;
    EXPECT_EQ(Hit(list.object, 3000, 1350).kind, kTrackControl);
}

// The drop-down window driven by window messages, as the user's mouse and
// keys drive it.
TEST(FormControls, DropDownTakesTheLineItIsClosedOn) {
    ControlHost h;
    h.view = std::make_unique<FormsTestWindow>(400, 300, true);
    Ref<ListFormControl> list(new ListFormControl());
    list->SetBounds({1200, 1200, 4800, 1500});
    list->items.SetItemText(0, L"One");
    list->items.SetItemText(1, L"Two");
    list->items.SetItemText(2, L"Three");

    auto open = [&] {
        // ControlHost starts read-only, so a click on the field opens the list as one on the
        // button would.
        list->BeginTracking(At(3000, 1350));
        PopupListControl* popup = GetPopupList();
        // A lambda that returns a value cannot use ASSERT, so the first caller checks the pointer
        // again itself.
        EXPECT_NE(popup, nullptr);
        EXPECT_EQ(IsPopupListOpen(), 1);
        EXPECT_EQ(list->pressed, 1);
        return popup;
    };
    auto cellPoint = [](PopupListControl* popup, int i) {
        RECT r = {};
        EXPECT_EQ(popup->CellRect(i, &r), 1);
        // The middle of line i in the popup's client coordinates, packed as mouse messages carry
        // it.
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };

    PopupListControl* popup = open();
    ASSERT_NE(popup, nullptr);
    RECT frame;
    GetWindowRect(popup->window, &frame);
    // Converts both corners from screen to view window coordinates, so they compare directly with
    // listRect.
    MapWindowPoints(nullptr, h.view->window, reinterpret_cast<POINT*>(&frame), 2);
    EXPECT_EQ(frame.left, 20);
    // One pixel below listRect's bottom of 50.
    EXPECT_EQ(frame.top, 51);
    // listRect is 50 - 30 = 20 pixels high, so its button is 20 wide and 220 becomes 240.
    EXPECT_EQ(frame.right, 240);  // the button's width added
    // In whole numbers 13 * 4 / 3 is 17, so a line takes 18 pixels and three take 54.
    EXPECT_EQ(frame.bottom - frame.top, 3 * (13 * 4 / 3 + 1));
    EXPECT_EQ(popup->GetSelection(), 0);

    // Moving over a line selects it; Escape still takes nothing.
    SendMessageW(popup->window, WM_MOUSEMOVE, 0, cellPoint(popup, 2));
    EXPECT_EQ(popup->GetSelection(), 2);
    // The key code travels in the upper word of lParam.
    SendMessageW(popup->window, kMsgUntranslatedKey, 0, LPARAM(VK_ESCAPE) << 16);
    EXPECT_EQ(GetPopupList(), nullptr);
    EXPECT_EQ(IsPopupListOpen(), 0);
    EXPECT_EQ(list->selection, 1);
    EXPECT_EQ(list->pressed, 0);
    EXPECT_EQ(list->openTexts, nullptr);

    // A release on a line takes it; the repaint reports it once.
    popup = open();
    SendMessageW(popup->window, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(popup, 1));
    SendMessageW(popup->window, WM_LBUTTONUP, 0, cellPoint(popup, 1));
    EXPECT_EQ(GetPopupList(), nullptr);
    EXPECT_EQ(list->selection, 2);
    // The selection has changed already, but the report waits for the next paint. The second paint
    // below finds nothing pending and must not report again.
    EXPECT_EQ(list->changePending, 1);
    const int reports = h.host.Count(kHostControlAction);
    Paint(list.object, h.canvas.dc());
    Paint(list.object, h.canvas.dc());
    EXPECT_EQ(h.host.Count(kHostControlAction), reports + 1);
    EXPECT_STREQ(list->caption.GetText(), L"Two");

    // Enter takes the line the keys moved to.
    popup = open();
    SendMessageW(popup->window, kMsgUntranslatedKey, 0, LPARAM(VK_DOWN) << 16);
    SendMessageW(popup->window, kMsgUntranslatedKey, 0, LPARAM(VK_RETURN) << 16);
    EXPECT_EQ(list->selection, 3);

    // A press outside the window, or the focus going, takes nothing.
    popup = open();
    // Moves to another line first; if closing took it, the selection would change to 1 and the
    // check below would show it.
    SendMessageW(popup->window, WM_MOUSEMOVE, 0, cellPoint(popup, 0));
    SendMessageW(popup->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-30, -30));
    EXPECT_EQ(GetPopupList(), nullptr);
    EXPECT_EQ(list->selection, 3);
    popup = open();
    SendMessageW(popup->window, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(GetPopupList(), nullptr);
    EXPECT_EQ(list->pressed, 0);

    // A list without items opens one empty line.
    list->items.Clear();
    popup = open();
    GetWindowRect(popup->window, &frame);
    // The single empty line has the height of any other: 17 + 1 = 18 pixels.
    EXPECT_EQ(frame.bottom - frame.top, 13 * 4 / 3 + 1);
    // The control going closes its drop-down.
    ListFormControl* gone = list.object;
    // The pointer is taken out of the Ref so that the Release here is the only one.
    list.object = nullptr;
    gone->Release();
    EXPECT_EQ(IsPopupListOpen(), 0);
}
