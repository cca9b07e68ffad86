// A sheet of every form control as the screen and the printer get them, for
// a person to look at; the test checks only that each cell was painted.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <functional>
#include <vector>

#include "drawing/forms/control_drawing.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/selection_handles.h"
#include "graphics/device_context.h"
#include "tests/drawing/forms_test_window.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kUnits = 12;  // document units a pixel at 100 dpi

// The device context's own record of the colours is left as it was.
void Label(GraphicsCanvas& canvas, int x, int y, const wchar_t* text) {
    // Transparent mode keeps the text's background box from covering what is already painted
    // around the letters.
    const int mode = SetBkMode(canvas.hdc(), TRANSPARENT);
    const COLORREF colour = SetTextColor(canvas.hdc(), RGB(0, 0, 160));
    TextOutW(canvas.hdc(), x, y, text, int(wcslen(text)));
    SetTextColor(canvas.hdc(), colour);
    SetBkMode(canvas.hdc(), mode);
}

// One place on the sheet. make runs once in each pass, so screen and print each get a newly built
// object; readOnly is what the host answers while that object paints.
struct Cell {
    const wchar_t* name;
    std::function<FormControlObject*()> make;
    bool readOnly;
    bool feedback;  // selected: the selection feedback painted over it
};

// The caller owns the new object and gives it up with Release. The undetermined cell has defined 0
// but checked 1, so checked alone does not tell it from a ticked box.
FormControlObject* CheckBox(int defined, int checked, int threeD, const wchar_t* caption) {
    auto* box = new CheckBoxFormControl();
    box->defined = defined;
    box->checked = checked;
    box->attributes.threeD = threeD;
    box->caption.Assign(caption);
    return box;
}

// Items and selection are in place before SyncCaption runs, so it works from the finished list.
FormControlObject* List(int pressed) {
    auto* list = new ListFormControl();
    list->items.SetItemText(0, L"Apples");
    list->items.SetItemText(1, L"Pears");
    list->selection = 2;
    list->SyncCaption();
    list->pressed = pressed;
    return list;
}

FormControlObject* Group(int threeD, const wchar_t* caption) {
    auto* group = new GroupBoxFormControl();
    group->attributes.threeD = threeD;
    group->caption.Assign(caption);
    return group;
}

}  // namespace

TEST(FormControlSheets, EveryControlOnScreenAndInPrint) {
    // The host's callback captures this by reference, so one host serves all the cells and the
    // loop only changes the value.
    int readOnly = 1;
    RecordingHost host(kUnits);
    host.answer = [&](const HostRequest& r) -> intptr_t {
        if (r.code == kHostIsReadOnly) return readOnly;
        return INTPTR_MIN;
    };
    // The order fixes the place on the sheet and the index in a failure message: "0 8" is "list
    // open, editable" on the screen.
    const std::vector<Cell> cells = {
        {L"check box", [] { return CheckBox(1, 0, 0, L"Send a copy"); }, true, false},
        {L"checked", [] { return CheckBox(1, 1, 0, L"Send a copy"); }, true, false},
        {L"undetermined", [] { return CheckBox(0, 1, 0, L"Send a copy"); }, true, false},
        {L"3-D checked", [] { return CheckBox(1, 1, 1, L"Send a copy"); }, true, false},
        {L"focused (read-only)", [] { return CheckBox(1, 1, 1, L"Send a copy"); }, true, true},
        {L"label",
         [] {
             auto* label = new LabelFormControl();
             label->caption.Assign(L"Quantity:");
             return label;
         },
         true, false},
        {L"list", [] { return List(0); }, true, false},
        {L"list selected (read-only)", [] { return List(0); }, true, true},
        {L"list open, editable", [] { return List(1); }, false, true},
        {L"group box", [] { return Group(0, L"Delivery"); }, true, false},
        {L"3-D group box", [] { return Group(1, L"Delivery"); }, true, false},
        {L"long caption", [] { return Group(0, L"A caption longer than its box"); }, true, false},
    };
    const int columns = 4, cellWidth = 260, cellHeight = 110;
    // Rounds up: 12 cells give (12 + 3) / 4 = 3 rows, and a thirteenth would start a fourth.
    const int rows = int(cells.size() + columns - 1) / columns;
    // The height holds both passes and the strip of loose pieces below them: 2 * 3 * 110 + 110 =
    // 770 pixels.
    GraphicsCanvas canvas(columns * cellWidth + 20, 2 * rows * cellHeight + 110, 1200, 100);
    for (int pass = 0; pass < 2; ++pass) {
        // The screen block starts at 20 and the print block at 20 + 330 + 30 = 380, which leaves
        // room for the heading 18 pixels above each.
        const int top = 20 + pass * (rows * cellHeight + 30);
        Label(canvas, 10, top - 18, pass == 0 ? L"screen" : L"print");
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& c = cells[i];
            // Cell 5 falls in the second column and second row: x = 10 + 260 = 270, y = top + 110.
            const int x = 10 + int(i % columns) * cellWidth, y = top + int(i / columns) * cellHeight;
            FormControlObject* o = c.make();
            const bool tall = o->GetTypeCode() == kFormGroupBox;
            // Bounds are in document units: the first cell on the screen gets {240, 480, 2400,
            // 768}, which is 180 by 24 pixels.
            const RECT bounds = {(x + 10) * kUnits, (y + 20) * kUnits, (x + 190) * kUnits,
                                 (y + (tall ? 90 : 44)) * kUnits};
            o->SetBounds(bounds);
            // Must be set before Draw, so that a read-only request made during painting gets this
            // cell's answer and not the previous one's.
            readOnly = c.readOnly ? 1 : 0;
            ObjectPaintRequest request;
            InitPaintRequest(&request, canvas.dc(), nullptr, pass == 0 ? 1 : 0, kPaintInFront, 0, nullptr);
            o->Draw(request);
            // Print never shows the selection, so a cell with feedback is printed as the bare
            // control.
            if (c.feedback && pass == 0) o->DrawSelectionFrame(request, 1);
            Label(canvas, x, y, c.name);
            // The same rectangle as bounds, but in pixels, as the canvas counts them.
            const RECT inside = {x + 10, y + 20, x + 190, y + (tall ? 90 : 44)};
            // One pixel that is not white is enough: a check box fails only if all 180 * 24 = 4320
            // are white.
            EXPECT_LT(canvas.CountPixels(inside, kWhite), (inside.right - inside.left) * (inside.bottom - inside.top))
                << pass << " " << i;
            o->Release();
        }
    }
    // The painting pieces on their own: frames and arrow buttons.
    const int y = canvas.height - 40;
    // Until Leave the coordinates are plain pixels, so the rectangles below are not multiplied by
    // kUnits.
    PixelMappingScope pixels(canvas.dc());
    Draw3DFrame(canvas.dc(), {10, y, 40, y + 24}, 1, 1, 0, 2);
    Draw3DFrame(canvas.dc(), {50, y, 80, y + 24}, 1, 0, 0, 2);
    Draw3DFrame(canvas.dc(), {90, y, 120, y + 24}, 0, 0, RGB(200, 0, 0), 3);
    const int directions[] = {kArrowUp, kArrowLeft, kArrowRight, kArrowDown};
    // Each direction appears in two groups that differ in the fourth argument. The tests on k vary
    // one more argument for the down arrow in both groups, and the last one for the left arrow of
    // the second group.
    for (int k = 0; k < 4; ++k) {
        DrawArrowButton(canvas.dc(), {140 + 30 * k, y, 164 + 30 * k, y + 24}, k == 3, 1, directions[k], 0);
        DrawArrowButton(canvas.dc(), {270 + 30 * k, y, 294 + 30 * k, y + 24}, k == 3, 0, directions[k], k == 1);
    }
    DrawBandedBar(canvas.dc(), {400, y, 560, y + 12}, 0, 1, 1, 0);
    DrawBandedBar(canvas.dc(), {580, y, 592, y + 30}, 1, 0, 0, 0);
    pixels.Leave();
    EXPECT_TRUE(canvas.SavePng(L"forms-controls.png"));
}

// An open drop-down below its control: the control painted on the canvas,
// the drop-down window painting itself into the same canvas where it
// stands in its parent window.
TEST(FormControlSheets, OpenDropDown) {
    // The window stays hidden; it serves as the drop-down's parent and as the origin for its
    // position.
    FormsTestWindow view(400, 300);
    RecordingHost host(kUnits);
    // One rectangle in two units: the host hands it out in pixels, while SetBounds gets it times
    // 12, {240, 240, 2400, 528}.
    const RECT controlPixels = {20, 20, 200, 44};
    host.answer = [&](const HostRequest& r) -> intptr_t {
        switch (r.code) {
        case kHostIsReadOnly: return 1;
        case kHostGetViewWindow: return reinterpret_cast<intptr_t>(view.window);
        // The rectangle goes back through the pointer in r.q; the return value carries none of it.
        case kHostGetControlListRect:
            *reinterpret_cast<RECT*>(r.q) = controlPixels;
            return 0;
        default: return INTPTR_MIN;
        }
    };
    GraphicsCanvas canvas(320, 240, 1200, 100);
    auto* list = new ListFormControl();
    const wchar_t* fruit[] = {L"Apples", L"Pears", L"Plums", L"Cherries", L"Quinces", L"Medlars", L"Figs",
                              L"Dates", L"Sloes", L"Rowan berries"};
    for (int i = 0; i < 10; ++i) list->items.SetItemText(i, fruit[i]);
    list->selection = 3;
    list->SyncCaption();
    list->SetBounds({controlPixels.left * kUnits, controlPixels.top * kUnits, controlPixels.right * kUnits,
                     controlPixels.bottom * kUnits});
    DragState click = {};
    // Start and current point are equal, a press without movement. Pixel (100, 30) becomes (1200,
    // 360), inside the control's bounds.
    click.x = click.startX = 100 * kUnits;
    click.y = click.startY = 30 * kUnits;
    list->BeginTracking(click);
    PopupListControl* popup = GetPopupList();
    ASSERT_NE(popup, nullptr);
    // The pointer rests on the fifth line.
    RECT cell;
    ASSERT_EQ(popup->CellRect(4, &cell), 1);
    // The point is in the popup's client coordinates. SendMessageW returns only once the move is
    // handled, so the highlight is set before the popup paints.
    SendMessageW(popup->window, WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 10, (cell.top + cell.bottom) / 2));

    ObjectPaintRequest request;
    InitPaintRequest(&request, canvas.dc(), nullptr, 1, kPaintInFront, 0, nullptr);
    list->Draw(request);
    list->DrawSelectionFrame(request, 1);
    RECT frame;
    GetWindowRect(popup->window, &frame);
    // A RECT is passed as two points, so both corners go from screen to parent coordinates.
    MapWindowPoints(nullptr, view.window, reinterpret_cast<POINT*>(&frame), 2);
    POINT client = {0, 0};
    // The client area starts inside the border, so its origin is worked out apart from the frame's
    // corner.
    ClientToScreen(popup->window, &client);
    ScreenToClient(view.window, &client);
    // The border is the window's own; the client area paints itself.
    FrameRect(canvas.hdc(), &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The popup paints in pixels, but the canvas maps 12 units to one. The scales are saved, set
    // to 1:1 for the popup and put back afterwards.
    DCPair logical, device;
    GetLogicalScale(canvas.dc(), &logical);
    GetDeviceScale(canvas.dc(), &device);
    SetLogicalScale(canvas.dc(), 1, 1, nullptr);
    SetDeviceScale(canvas.dc(), 1, 1, nullptr);
    POINT old;
    // Moves the popup's own (0, 0) to the place where its client area stands in the parent.
    SetViewportOrgEx(canvas.hdc(), client.x, client.y, &old);
    // The canvas's context travels in wParam, which directs the painting to the canvas instead of
    // the screen.
    SendMessageW(popup->window, WM_PAINT, WPARAM(canvas.dc()), 0);
    SetViewportOrgEx(canvas.hdc(), old.x, old.y, nullptr);
    SetLogicalScale(canvas.dc(), logical.x, logical.y, nullptr);
    SetDeviceScale(canvas.dc(), device.x, device.y, nullptr);
    // The highlighted line is in the list's text colour.
    EXPECT_EQ(canvas.Pixel(client.x + cell.right, client.y + cell.top + 1), RGB(0, 0, 0));
    EXPECT_TRUE(canvas.SavePng(L"forms-drop-down.png"));
    // The drop-down is still open here: releasing its list has to close it, as the next check
    // confirms.
    list->Release();
    EXPECT_EQ(IsPopupListOpen(), 0);
}

// A real window under the display with controls painted by its WM_PAINT, a
// check box ticked by a click and a list's drop-down open as a child
// window: a picture of the screen for a person to look at.
TEST(FormControlSheets, WindowWithAnOpenDropDown) {
    FormsTestWindow view(420, 240);
    RecordingHost host(kUnits);
    const RECT listPixels = {200, 40, 380, 64};
    host.answer = [&](const HostRequest& r) -> intptr_t {
        switch (r.code) {
        case kHostIsReadOnly: return 1;
        case kHostGetViewWindow: return reinterpret_cast<intptr_t>(view.window);
        case kHostGetControlListRect:
            *reinterpret_cast<RECT*>(r.q) = listPixels;
            return 0;
        default: return INTPTR_MIN;
        }
    };
    // Takes pixels, sets document units and returns the object, so that it can be used inside the
    // list below.
    auto place = [](FormControlObject* o, int l, int t, int r, int b) {
        o->SetBounds({l * kUnits, t * kUnits, r * kUnits, b * kUnits});
        return o;
    };
    // Painting follows this order, so the group box comes first and lies beneath the others. The
    // clicks below rely on indices 2 and 3.
    std::vector<FormControlObject*> controls = {
        place(Group(1, L"Order"), 10, 10, 410, 230),
        place(CheckBox(1, 0, 0, L"Gift wrapping"), 30, 40, 180, 60),
        place(CheckBox(1, 0, 0, L"Send a copy"), 30, 70, 180, 90),
        place(List(0), listPixels.left, listPixels.top, listPixels.right, listPixels.bottom),
    };
    // 1200 units to 100 pixels sets 12 units a pixel whatever the screen's resolution, matching
    // the bounds set by place.
    view.paint = [&](DeviceContext* dc) {
        SetLogicalScale(dc, 1200, 1200, nullptr);
        SetDeviceScale(dc, 100, 100, nullptr);
        ObjectPaintRequest request;
        InitPaintRequest(&request, dc, nullptr, 1, kPaintInFront, 0, nullptr);
        for (FormControlObject* o : controls) o->Draw(request);
    };
    // Shown only now, with the paint callback set, so that the first WM_PAINT already draws the
    // controls.
    ShowWindow(view.window, SW_SHOW);
    UpdateWindow(view.window);
    // A click anywhere on the second box ticks it in a read-only document.
    DragState click = {};
    // Pixel (150, 80) is in the caption part of the second box, which spans 30 to 180 across and
    // 70 to 90 down.
    click.x = click.startX = 150 * kUnits;
    click.y = click.startY = 80 * kUnits;
    controls[2]->BeginTracking(click);
    EXPECT_EQ(static_cast<CheckBoxFormControl*>(controls[2])->checked, 1);
    click.x = click.startX = 300 * kUnits;
    click.y = click.startY = 50 * kUnits;
    controls[3]->BeginTracking(click);
    PopupListControl* popup = GetPopupList();
    ASSERT_NE(popup, nullptr);
    // No message loop runs here, so the window and its open child are made to repaint before the
    // call returns.
    RedrawWindow(view.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // GDI may hold drawing calls in a batch; flushing completes them before the window is
    // captured.
    GdiFlush();
    EXPECT_TRUE(SaveWindowAsPng(view.window, BuildOutputPath(L"forms-window.png")));
    // The popup is closed while the list that opened it still exists.
    popup->Close();
    for (FormControlObject* o : controls) o->Release();
}
