// The button class: clicks, keys, check states, hot tracking, labels and
// their pixels.
#include <cstring>

#include "controls/button.h"
#include "controls/button_images.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "controls/control_painters.h"
#include "controls_fixture.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {

// Checks buttons by putting them in a ControlHost, driving them with mouse, keys and messages, and
// then looking at the notifications, the state bits and the painted pixels. ClearMessages
// separates the messages of the setup from those under test. Pixel reads the last painting, so
// PaintAll has to run after a state change before the new look can be compared. One test creates a
// real DVBUTTON window and lets it report to the host's window.
class Button : public ControlsTest {};

// The cast is unchecked, so the record must have been added as kControlButton.
ButtonRecord* AsButton(ControlRecord* c) { return static_cast<ButtonRecord*>(c); }

}  // namespace

TEST_F(Button, ClickReportsOnlyWhenReleasedInside) {
    ControlHost host;
    ControlRecord* ok = host.Add(kControlButton, L"OK", {10, 10, 85, 33}, 7, kButtonPush);
    ASSERT_TRUE(ok);
    host.Click(20, 20);
    EXPECT_EQ(host.Codes(7), (std::vector<uint32_t>{0, 2}));  // the focus, then the click
    EXPECT_EQ(host.FocusedControl(), ok);
    // Drops the focus and click codes of the first click, so the empty list expected at the end
    // speaks for the second press alone.
    host.ClearMessages();
    host.MouseDown(20, 20);
    EXPECT_TRUE(AsButton(ok)->state & kButtonShownPressed);
    host.MouseMove(200, 200);
    // The pressed look follows the pointer while the button is held: leaving the button takes it
    // away, and the release out there sends no click.
    EXPECT_FALSE(AsButton(ok)->state & kButtonShownPressed);
    host.MouseUp(200, 200);
    EXPECT_TRUE(host.Codes(7).empty());
    EXPECT_EQ(host.record.captureControl, nullptr);
    // The button has no window of its own, so the window noted for it is the host's.
    EXPECT_EQ(App().lastButtonWindow, host.window);
}

TEST_F(Button, NoFocusButtonsNeverAskForTheFocus) {
    ControlHost host;
    ControlRecord* b = host.Add(kControlButton, L"Tool", {10, 10, 85, 33}, 8, kButtonPush | kButtonNoFocus);
    host.Click(20, 20);
    EXPECT_EQ(host.FocusedControl(), nullptr);
    // Code 2 arrives without the 0 that comes first for an ordinary push button.
    EXPECT_EQ(host.Codes(8), (std::vector<uint32_t>{2}));
    (void)b;
}

TEST_F(Button, KeysClickAndStepCheckBoxes) {
    ControlHost host;
    ControlRecord* check = host.Add(kControlButton, L"Check", {10, 10, 100, 30}, 9, kButtonCheckBox);
    host.Focus(check);
    host.ClearMessages();
    // Space, minus and plus each send a command, told apart by lParam 0, 1 and 2 in the typed
    // order. The x means nothing to a check box and is handed on as kMsgUnusedChar.
    host.Type(L" -+x");
    host.Pump();
    const std::vector<HostMessage> commands = host.Taken(WM_COMMAND);
    // An ASSERT, because the lines below index the list and must not run when it is shorter.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_EQ(commands[1].lParam, 1);
    EXPECT_EQ(commands[2].lParam, 2);
    ASSERT_EQ(host.Taken(kMsgUnusedChar).size(), 1u);
    EXPECT_EQ(host.Taken(kMsgUnusedChar)[0].wParam, WPARAM('x'));
    host.Key(VK_F5);
    host.Pump();
    EXPECT_EQ(host.Taken(kMsgUnusedKey).size(), 1u);
}

TEST_F(Button, CheckStatesByStyle) {
    ControlHost host;
    ControlRecord* check = host.Add(kControlButton, L"Check", {10, 10, 100, 30}, 1, kButtonCheckBox);
    ControlRecord* three = host.Add(kControlButton, L"Three", {10, 40, 100, 60}, 2, kButtonThreeState);
    ControlRecord* push = host.Add(kControlButton, L"Push", {10, 70, 100, 90}, 3, kButtonPush);
    host.Send(check, kBtnSetCheck, 1);
    EXPECT_EQ(host.Send(check, kBtnGetCheck), 1);
    // The box holds 1 at this point, so reading 0 afterwards shows that a 2 is neither stored nor
    // ignored: it leaves the box unchecked.
    host.Send(check, kBtnSetCheck, 2);
    EXPECT_EQ(host.Send(check, kBtnGetCheck), 0);
    // A value past the last state reads back as 2, the highest one a three-state button has.
    host.Send(three, kBtnSetCheck, 5);
    EXPECT_EQ(host.Send(three, kBtnGetCheck), 2);
    // A push button has no check state, so setting one leaves it at 0.
    host.Send(push, kBtnSetCheck, 1);
    EXPECT_EQ(host.Send(push, kBtnGetCheck), 0);
}

TEST_F(Button, FacesShowPressedHotAndChecked) {
    ControlHost host(200, 60);
    ControlRecord* check = host.Add(kControlButton, L"Check", {10, 10, 100, 30}, 1, kButtonCheckBox);
    ControlRecord* push = host.Add(kControlButton, L"Push", {110, 10, 190, 33}, 2, kButtonPush);
    host.PaintAll();
    // The check box: 13 pixels at (10, top + 3) hold the window colour when unchecked.
    const int cellTop = (10 + 30 - 13) / 2 - 3 + 3;
    // cellTop works out as 13, so this samples (16, 19), the centre of a box covering x 10 to 22
    // and y 13 to 25.
    const COLORREF inside = host.Pixel(10 + 6, cellTop + 6);
    EXPECT_EQ(inside, GetSysColor(COLOR_WINDOW));
    host.Send(check, kBtnSetCheck, 1);
    host.PaintAll();
    int dark = 0;
    // Counts over the inner 9 by 9 pixels, x 12 to 20 and y 15 to 23. The two outer pixels on each
    // side are left out, so the border cannot pass for a check mark.
    for (int y = cellTop + 2; y < cellTop + 11; ++y)
        for (int x = 12; x < 21; ++x) dark += host.Pixel(x, y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(dark, 10);  // the check mark
    const COLORREF normalEdge = host.Pixel(110, 20);
    // Sets the bit directly, without a mouse press, so no capture or notification gets in the way
    // of comparing the two faces.
    AsButton(push)->state |= kButtonShownPressed;
    host.PaintAll();
    EXPECT_NE(host.Pixel(110, 20), normalEdge);
    // Hot tracking in look 16: entering captures and lights the face, leaving releases.
    UseLook(16, L"NormalColor");
    // The pressed bit must go before the cold sample is taken, or the later difference could come
    // from the release instead of the hot state.
    AsButton(push)->state &= ~kButtonShownPressed;
    host.PaintAll();
    const COLORREF cold = host.Pixel(150, 11);
    host.MouseMove(150, 20, false);
    EXPECT_TRUE(AsButton(push)->state & kButtonHot);
    EXPECT_EQ(host.record.captureControl, push);
    host.PaintAll();
    EXPECT_NE(host.Pixel(150, 11), cold);
    // (5, 5) lies outside both buttons, so the hot state has nowhere else to go and the capture
    // ends too.
    host.MouseMove(5, 5, false);
    EXPECT_FALSE(AsButton(push)->state & kButtonHot);
    EXPECT_EQ(host.record.captureControl, nullptr);
}

TEST_F(Button, FocusFrameIsDrawnAroundThePushFace) {
    ControlHost host(100, 40);
    ControlRecord* push = host.Add(kControlButton, L"Push", {10, 5, 90, 30}, 2, kButtonPush);
    host.PaintAll();
    std::vector<COLORREF> plain;
    // Samples a column three pixels inside the left edge, 17 rows from y 9 to 25, to compare with
    // the same column once the button has the focus.
    for (int y = 9; y < 26; ++y) plain.push_back(host.Pixel(13, y));
    host.Focus(push);
    host.PaintAll();
    int changed = 0;
    for (int y = 9; y < 26; ++y) changed += host.Pixel(13, y) != plain[size_t(y - 9)];
    // Not every row has to change: 5 of the 17 are enough, which also suits a dotted frame.
    EXPECT_GT(changed, 4);
}

TEST_F(Button, LabelsKeepLeadingNumbersWithoutImageBitsAndReadBack) {
    ControlHost host;
    ControlRecord* check = host.Add(kControlButton, L"6001 apples", {10, 10, 150, 30}, 1, kButtonCheckBox);
    host.PaintAll();
    wchar_t text[8];
    // The returned count includes the terminator: 7 characters and the closing null fill the
    // buffer of 8, and the rest of the label is cut.
    EXPECT_EQ(host.Send(check, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(text)), 8);
    EXPECT_STREQ(text, L"6001 ap");
    // A push button with image bits takes its icons from the number.
    ControlRecord* image = host.Add(kControlButton, L"6001 Open", {10, 40, 100, 70}, 2, kButtonPush | 0x30);
    host.PaintAll();
    // The number and the space after it are taken off the label; the check box above has no image
    // bits and keeps them.
    EXPECT_STREQ(AsButton(image)->text, L"Open");
    const uint32_t first = FindButtonImageNumber(6001);
    ASSERT_NE(first, 0u);
    // The slots are not filled in numeric order: slot 2 holds the second image and slot 1 the
    // third.
    EXPECT_EQ(AsButton(image)->images[0], first);
    EXPECT_EQ(AsButton(image)->images[2], first + 1);
    EXPECT_EQ(AsButton(image)->images[1], first + 2);
    // The text is passed as a text number rather than a pointer, and the label is then read from
    // the language texts.
    EXPECT_EQ(host.Send(check, WM_SETTEXT, 0, TEXT_ID(16622)), 0);
    EXPECT_STREQ(AsButton(check)->text, L"&More");
}

TEST_F(Button, ALongMultiLineLabelKeepsTheRestOnItsFourthLine) {
    ControlHost host;
    ControlRecord* b = host.Add(kControlButton, L"one two three four five six seven eight nine ten",
                                {10, 10, 70, 30}, 1, kButtonCheckBox | kButtonMultiLine);
    ASSERT_TRUE(b);
    ButtonRecord* r = AsButton(b);
    // Three breaks make four lines. Only entries 0 to 2 of the two line arrays are in use, and the
    // loop checks that both arrays rise.
    EXPECT_EQ(r->breakCount, 3);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(r->lineStarts[i], r->lineStarts[i - 1]);
        EXPECT_GT(r->lineOffsets[i], r->lineOffsets[i - 1]);
    }
    // The -2 and +2 cancel out, so the height equals the label's own height and not the 20 pixels
    // asked for.
    EXPECT_EQ(r->bottom - r->top, r->labelHeight - 2 + 2);
    host.PaintAll();
    // A short label stays on one line.
    ControlRecord* s = host.Add(kControlButton, L"Short", {10, 100, 200, 120}, 2, kButtonCheckBox | kButtonMultiLine);
    EXPECT_EQ(AsButton(s)->breakCount, 0);
}

TEST_F(Button, GroupBoxWithoutCaptionAndRoomIsAnEtchedLine) {
    ControlHost host(100, 40);
    // The rectangle is only 2 pixels high, which leaves room for the line alone. Its row depends
    // on the caption offset of the dialog's font, so the offset is asked for and not written as a
    // number.
    host.Add(kControlButton, nullptr, {10, 10, 90, 12}, 1, kButtonGroupBox);
    host.PaintAll(RGB(200, 200, 200));
    EXPECT_EQ(host.Pixel(40, 10 + GroupBoxCaptionOffset(GetDialogDC(&host.record))), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(Button, OwnerDrawnButtonsAskForTheirPaintAndIconButtonsDrawTheirImage) {
    ControlHost host(120, 60);
    ControlRecord* owner = host.Add(kControlButton, L"", {10, 10, 40, 40}, 12, kButtonOwnerDraw);
    host.PaintAll(kDialogBackground);
    const std::vector<HostMessage> draws = host.Taken(kMsgOwnerDraw);
    ASSERT_EQ(draws.size(), 1u);
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(draws[0].lParam);
    (void)item;  // the record lived for the call only
    // wParam carries the button's id, which tells the dialog which button to draw.
    EXPECT_EQ(draws[0].wParam, 12u);
    // The routine dialogs call from their drawing handler.
    host.PaintAll(RGB(255, 255, 255));
    DRAWITEMSTRUCT record = {};
    record.CtlType = ODT_BUTTON;
    record.rcItem = {50, 10, 80, 40};
    record.itemState = ODS_SELECTED;
    ControlHandlerScope scope(&host.record);
    DeviceContext* dc = GetDialogDC(&host.record);
    ASSERT_TRUE(dc);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 120, 60);
    // A new memory DC holds a 1 by 1 monochrome bitmap, so the colour bitmap has to be selected
    // before anything is drawn or read back.
    HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 120, 60, WHITENESS);
    DeviceContext* target = GetDeviceContextForHDC(nullptr, memory, kDCMemory);
    // The hDC field carries a DeviceContext pointer here and not a GDI handle. DrawIconButtonItem
    // is given it in that form, so a plain HDC must not be put in its place.
    record.hDC = reinterpret_cast<HDC>(target);
    DrawIconButtonItem(&record, FindButtonImageNumber(6001), 1, 0, 0);
    // GDI may hold drawing calls back in a batch; this carries them out before the pixels are
    // counted.
    GdiFlush();
    int drawn = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 50; x < 80; ++x) drawn += GetPixel(memory, x, y) == RGB(248, 216, 104);
    EXPECT_GT(drawn, 20);  // the folder's yellow
    // The fonts must drop their reference to the DC before it is deleted, or they would be left
    // pointing at freed memory.
    ForgetDCInFonts(target);
    DeleteDeviceContext(target);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    (void)owner;
}

TEST_F(Button, WindowedButtonsReportToTheirParent) {
    ControlHost host(200, 100);
    HWND button = CreateWindowExW(0, L"DVBUTTON", L"&Apply", WS_CHILD | WS_VISIBLE | kButtonPush, 10, 10, 80, 24,
                                  host.window, reinterpret_cast<HMENU>(77), GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(button);
    // The point is in the button's own client area, 5 pixels in from its corner, not in the host's
    // coordinates.
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(host.Codes(77), (std::vector<uint32_t>{0, 2}));  // the focus, then the click
    EXPECT_EQ(GetFocus(), button);
    SendMessageW(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"&Close"));
    wchar_t text[16] = {};
    GetWindowTextW(button, text, 16);
    EXPECT_STREQ(text, L"&Close");
    EXPECT_EQ(SendMessageW(button, kBtnGetCheck, 0, 0), 0);
    UpdateWindow(button);
    DestroyWindow(button);
}

TEST_F(Button, HotTrackingByLookAndStyle) {
    struct Case {
        int look;
        uint32_t style;
        bool hot;
    };
    const Case cases[] = {
        {16, kButtonPush, true}, {16, kButtonCheckBox, true}, {16, kButtonPlain, false},
        {8, kButtonPush, true},  {8, kButtonRadio, false},    {1, kButtonPush, false},
    };
    for (const Case& c : cases) {
        // The look is set before the host and its button are built, so the button starts out under
        // the look being tested.
        UseLook(c.look, c.look == 16 ? L"NormalColor" : nullptr);
        ControlHost host(100, 40);
        ControlRecord* b = host.Add(kControlButton, L"B", {10, 10, 90, 33}, 1, c.style);
        host.MouseMove(20, 20, false);
        EXPECT_EQ((AsButton(b)->state & kButtonHot) != 0, c.hot) << c.look << " " << c.style;
        App().hotTracking = 0;
        // Clears what the first move left behind. Without this, a hot bit still set would look as
        // if tracking had gone on while switched off.
        AsButton(b)->state &= ~kButtonHot;
        ReleaseControlCapture(&host.record);
        host.MouseMove(21, 20, false);
        EXPECT_FALSE(AsButton(b)->state & kButtonHot);
        // App() is shared by all the cases, so tracking has to be on again before the next one.
        App().hotTracking = 1;
    }
}
