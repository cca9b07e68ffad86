// Tool-strip windows on a frame of the test's own: docking at each side,
// floating, dragging by mouse messages, the close box, clicks turned into
// commands, the broadcast of command states, hot items and tooltips.
#include <windows.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "base/memory.h"
#include "controls/button.h"
#include "controls/button_popup_hold.h"
#include "controls/strip_commands.h"
#include "controls/strip_window.h"
#include "controls/tool_tip.h"
#include "controls_fixture.h"
#include "strip_frame_fixture.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "services/program_folders.h"
#include "tests/support/drag_posting.h"
#include "tests/support/program_launch.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

class StripWindows : public StripFrameTest {
protected:
    static RECT ControlRect(HWND strip, int slot) {
        DialogRecord* r = GetStripRecord(strip);
        RECT rect = {};
        if (r && slot < r->count) rect = r->controls[slot].rect;
        ReleaseStripRecord(r);
        return rect;
    }
    static uint32_t Side(HWND strip) { return uint32_t(DockStrip(strip, nullptr, true, false)); }
    static HWND Floating(HWND strip) {
        DialogRecord* r = GetStripRecord(strip);
        HWND f = StripOf(r) ? StripOf(r)->floating : nullptr;
        ReleaseStripRecord(r);
        return f;
    }
    static ButtonRecord* Button(HWND strip, int slot) {
        DialogRecord* r = GetStripRecord(strip);
        ButtonRecord* b = r && slot < r->count ? static_cast<ButtonRecord*>(r->controls[slot].handler) : nullptr;
        ReleaseStripRecord(r);
        return b;
    }
    static uint32_t Style(HWND strip, int slot) {
        DialogRecord* r = GetStripRecord(strip);
        uint32_t s = r && slot < r->count ? r->controls[slot].style : 0;
        ReleaseStripRecord(r);
        return s;
    }
    // A press on the strip background and a drag to the screen point, as the
    // mouse would send them: the drag loop takes the posted move and release.
    static void Drag(HWND window, POINT from, POINT toScreen) {
        PostMouseDrag(window, from, toScreen);
        Pump();
    }
    RECT ClientOnScreen() const {
        RECT c;
        GetClientRect(frame, &c);
        MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&c), 2);
        return c;
    }
};

TEST(StripDocking, DockSideOfADrop) {
    const RECT area = {100, 100, 700, 500};
    const int f = 27, g = 23;
    const struct {
        const char* what;
        POINT mouse, grab;
        uint32_t side;
    } cases[] = {
        {"near the top, also near the left edge", {110, 110}, {5, 5}, kStripDockTop},
        {"near the top, in the middle", {400, 120}, {50, 5}, kStripDockTop},
        {"within f of the left edge", {120, 300}, {40, 5}, kStripDockLeft},
        {"near the bottom", {400, 490}, {50, 5}, kStripDockBottom},
        {"near the right edge", {690, 300}, {50, 5}, kStripDockRight},
        {"in the middle", {400, 300}, {50, 5}, kStripDockFloating},
        {"more than f left of the area", {60, 300}, {5, 5}, kStripDockFloating},
        {"above the area", {400, 90}, {50, 5}, kStripDockFloating},
        {"below the area", {400, 510}, {50, 5}, kStripDockFloating},
    };
    for (const auto& c : cases) EXPECT_EQ(ComputeDockSide(area, c.mouse, c.grab, f, g), c.side) << c.what;
}

TEST_F(StripWindows, StripsDockAroundTheClientAreaAndClicksGiveCommands) {
    HWND standard = Strip(2001), formatting = Strip(2002), view = Strip(2005);
    Show();
    RECT client;
    GetClientRect(frame, &client);
    RECT a, b, c;
    GetWindowRect(standard, &a);
    GetWindowRect(formatting, &b);
    GetWindowRect(view, &c);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&a), 2);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&b), 2);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&c), 2);
    // Stacked at the top in slot order, each as wide as the frame.
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(b.top, a.bottom);
    EXPECT_EQ(c.top, b.bottom);
    EXPECT_EQ(a.right - a.left, client.right);
    EXPECT_TRUE(IsWindowVisible(standard));
    // Buttons keep their 24-pixel cells.
    const RECT cell = ControlRect(standard, 0);
    EXPECT_EQ(cell.bottom - cell.top, 24);
    EXPECT_EQ(cell.right - cell.left, 24);

    SetStripDockSide(view, kStripDockLeft, nullptr);
    SetStripDockSide(formatting, kStripDockBottom, nullptr);
    SendMessageW(frame, kMessageStripRelayout, 0, 0);
    GetWindowRect(formatting, &b);
    GetWindowRect(view, &c);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&b), 2);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&c), 2);
    EXPECT_EQ(b.bottom, client.bottom);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.top, a.bottom);
    EXPECT_EQ(c.bottom, b.top);
    EXPECT_LT(c.right - c.left, 100);  // a column as wide as its zoom box

    // A click on the first button is its command, code 2.
    const RECT r = ControlRect(standard, 0);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(standard, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(standard, WM_LBUTTONUP, 0, at);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), std::make_pair(5600, 2));
    // A click in a radio group checks that button.
    const RECT second = ControlRect(view, 1);
    const LPARAM at2 = MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at2);
    SendMessageW(view, WM_LBUTTONUP, 0, at2);
    EXPECT_EQ(commands.back(), std::make_pair(5801, 2));
    EXPECT_EQ(Button(view, 1)->check, 1);
    EXPECT_EQ(Button(view, 0)->check, 0);
}

TEST_F(StripWindows, BroadcastEnablesChecksAndReadsState) {
    HWND first = Strip(2001), second = Strip(2001), view = Strip(2005);
    Show();
    // Disabling a command two strips carry disables it on both.
    BroadcastStripCommand(5600, WM_ENABLE, 0, 0x7FFF);
    EXPECT_TRUE(Style(first, 0) & kStyleDisabled);
    EXPECT_TRUE(Style(second, 0) & kStyleDisabled);
    EXPECT_FALSE(Style(first, 1) & kStyleDisabled);
    BroadcastStripCommand(5600, WM_ENABLE, 1, 0x7FFF);
    EXPECT_FALSE(Style(second, 0) & kStyleDisabled);

    // A radio group set to -1 shows every button undetermined; 2 then checks
    // only the second.
    BroadcastStripCommand(5800, 1280, -1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Button(view, k)->check, 2) << k;
    BroadcastStripCommand(5800, 1280, 2);
    const int expected[] = {0, 1, 0, 0};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Button(view, k)->check, expected[k]) << k;

    // A row's buttons keep a state each: the second zoom button (slot 5).
    BroadcastStripCommand(5806, 1280, 1);
    EXPECT_EQ(Button(view, 5)->check, 1);
    EXPECT_EQ(Button(view, 4)->check, 0);
    EXPECT_EQ(SendStripItemMessage(view, 5806, 1279, 0, 0), 1);
    EXPECT_EQ(SendStripItemMessage(view, 5805, 1279, 0, 0), 0);

    // The answer is the active strip's.
    BroadcastStripCommand(5613, 1280, 1);
    EXPECT_EQ(BroadcastStripCommand(5613, 1279, 0), 0);
    App().stripFocusWindow = second;
    EXPECT_EQ(BroadcastStripCommand(5613, 1279, 0), 1);
    App().stripFocusWindow = nullptr;
    // The font list's text with no active strip: nothing.
    wchar_t text[kStripTextUnits] = L"x";
    EXPECT_EQ(BroadcastStripCommand(7719, WM_GETTEXT, reinterpret_cast<intptr_t>(text)), 0);
    EXPECT_STREQ(text, L"");
    // A command no strip carries.
    EXPECT_EQ(SendStripItemMessage(first, 9999, WM_GETTEXTLENGTH, 0, 0), -1);
}

// What the view sends for the text at the caret reaches the Formatting
// strip's font and size boxes and its character buttons; the review
// commands are not on it.
TEST_F(StripWindows, FormattingStripTakesTheCaretsFontSizeAndFormats) {
    HWND formatting = Strip(2002);
    Show();
    BroadcastStripCommand(7719, WM_SETTEXT, intptr_t(L"Courier New"));
    BroadcastStripCommand(7720, WM_SETTEXT, intptr_t(L"12"));
    const struct {
        int control;
        const wchar_t* text;
    } boxes[] = {{7719, L"Courier New"}, {7720, L"12"}};
    for (const auto& b : boxes) {
        wchar_t text[kStripTextUnits] = L"";
        SendStripItemMessage(formatting, b.control, WM_GETTEXT, kStripTextUnits, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, b.text) << b.control;
    }
    const struct {
        int command, state;
    } buttons[] = {{5903, 1}, {5904, 0}, {5905, 1}, {5014, 0}, {5015, 1}, {5004, 0}, {5005, 1}};
    for (const auto& b : buttons) BroadcastStripCommand(b.command, 1280, b.state);
    // The buttons come in this order just before the two colour boxes.
    DialogRecord* r = GetStripRecord(formatting);
    const int first = r ? r->count - 2 - int(std::size(buttons)) : 0;
    ReleaseStripRecord(r);
    ASSERT_GT(first, 0);
    for (size_t k = 0; k < std::size(buttons); ++k) {
        const ButtonRecord* button = Button(formatting, first + int(k));
        ASSERT_NE(button, nullptr) << buttons[k].command;
        EXPECT_EQ(button->check, buttons[k].state) << buttons[k].command;
    }
    for (int review : {7121, 7122, 7123, 7127})
        EXPECT_EQ(SendStripItemMessage(formatting, review, WM_GETTEXTLENGTH, 0, 0), -1) << review;
}

TEST_F(StripWindows, DragsDockAtEachEdgeAndFloat) {
    HWND standard = Strip(2001), view = Strip(2005);
    Show();
    RECT strip;
    GetClientRect(view, &strip);
    const POINT background = {strip.right - 3, strip.bottom / 2};
    const RECT area = ClientOnScreen();
    const int middleY = (area.top + area.bottom) / 2, middleX = (area.left + area.right) / 2;

    Drag(view, background, POINT{area.left + 5, middleY});
    EXPECT_EQ(Side(view), kStripDockLeft);
    EXPECT_EQ(commands.back(), std::make_pair(2005, int(kStripNotifyMoved)));

    GetClientRect(view, &strip);
    Drag(view, POINT{strip.right / 2, strip.bottom - 3}, POINT{middleX, area.bottom - 5});
    EXPECT_EQ(Side(view), kStripDockBottom);

    GetClientRect(view, &strip);
    Drag(view, POINT{strip.right - 3, strip.bottom / 2}, POINT{area.right - 5, middleY});
    EXPECT_EQ(Side(view), kStripDockRight);

    GetClientRect(view, &strip);
    Drag(view, POINT{strip.right / 2, strip.bottom - 3}, POINT{area.left - 200, middleY});
    EXPECT_EQ(Side(view), kStripDockFloating);
    HWND floating = Floating(view);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(IsWindowVisible(floating));
    EXPECT_FALSE(IsWindowVisible(view));
    // Dragged by its caption back to the top: the floating window goes.
    Drag(floating, POINT{5, 3}, POINT{middleX, area.top + 30});
    EXPECT_EQ(Side(view), kStripDockTop);
    EXPECT_EQ(Floating(view), nullptr);
    EXPECT_TRUE(IsWindowVisible(view));
    (void)standard;
}

// The program's own arrangement: Standard at the top, Formatting at the
// bottom, View at the left, Tables off and Review floating. Review's caption
// dragged to the top of the frame docks it under Standard, or leaves it
// floating where it was dropped; either way it stays on the screen.
TEST_F(StripWindows, AFloatingStripDraggedToTheTopOfTheFrameStaysOnScreen) {
    HWND standard = Strip(2001), formatting = Strip(2002), view = Strip(2005);
    Strip(2007, false);
    HWND review = Strip(2019);
    SetStripDockSide(formatting, kStripDockBottom, nullptr);
    SetStripDockSide(view, kStripDockLeft, nullptr);
    const RECT area = ClientOnScreen();
    const RECT home = {area.left + 400, area.top + 200, area.left + 550, area.top + 300};
    SetStripDockSide(review, kStripDockFloating, &home);
    Show();
    RECT top;
    GetWindowRect(standard, &top);
    const int middleX = (area.left + area.right) / 2;
    const struct {
        const char* what;
        POINT to;
        uint32_t side;
    } drops[] = {
        {"just under the standard strip", {middleX, top.bottom + 5}, kStripDockTop},
        {"on the standard strip", {middleX, top.top + 5}, kStripDockFloating},
        {"on the frame's caption", {middleX, area.top - 8}, kStripDockFloating},
    };
    for (const auto& d : drops) {
        SetStripDockSide(review, kStripDockFloating, &home);
        SendMessageW(frame, kMessageStripRelayout, 0, 0);
        Pump();
        HWND floating = Floating(review);
        ASSERT_NE(floating, nullptr) << d.what;
        ASSERT_TRUE(IsWindowVisible(floating)) << d.what;
        Drag(floating, POINT{5, 3}, d.to);
        EXPECT_EQ(Side(review), d.side) << d.what;
        HWND shown = d.side == kStripDockFloating ? Floating(review) : review;
        ASSERT_NE(shown, nullptr) << d.what;
        EXPECT_TRUE(IsWindowVisible(shown)) << d.what;
        RECT r;
        GetWindowRect(shown, &r);
        EXPECT_GT(r.bottom - r.top, 10) << d.what;
        if (d.side == kStripDockTop) {
            EXPECT_FALSE(Floating(review)) << d.what;
            EXPECT_EQ(r.top, top.bottom) << d.what;
            EXPECT_GE(r.left, area.left) << d.what;
            EXPECT_LE(r.right, area.right) << d.what;
        } else {
            EXPECT_LE(std::abs(r.top - d.to.y), 40) << d.what;
        }
    }
}

TEST_F(StripWindows, OnlyAReleaseOverTheCloseBoxSwitchesAFloatingStripOff) {
    Strip(2001);
    HWND review = Strip(2019);
    Show();
    SetStripDockSide(review, kStripDockFloating, nullptr);
    SendMessageW(frame, kMessageStripRelayout, 0, 0);
    HWND floating = Floating(review);
    ASSERT_NE(floating, nullptr);
    const int slot = FindStripSlot(review);
    RECT client;
    GetClientRect(floating, &client);
    const int h = GetStripCaptionHeight();
    const LPARAM box = MAKELPARAM(client.right - h / 2 - 1, h / 2);

    SendMessageW(floating, WM_LBUTTONDOWN, MK_LBUTTON, box);
    EXPECT_EQ(App().stripSwitchedOn[slot], 1) << "pressing switches nothing off";
    SendMessageW(floating, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(App().stripSwitchedOn[slot], 1);
    EXPECT_TRUE(IsWindowVisible(floating));

    SendMessageW(floating, WM_LBUTTONDOWN, MK_LBUTTON, box);
    SendMessageW(floating, WM_LBUTTONUP, 0, box);
    EXPECT_EQ(App().stripSwitchedOn[slot], 0);
    EXPECT_FALSE(IsWindowVisible(floating));
    EXPECT_EQ(commands.back(), std::make_pair(2019, int(kStripNotifyClosed)));
    EXPECT_EQ(App().stripsModified, 1);
}

// The font list of two strips whose drop-downs differ in width, with no
// active strip: each drops down its own rows and keeps its own width.
TEST_F(StripWindows, DropHeightOfAStripListInEveryStripCarryingIt) {
    HWND wide = Strip(2002), narrow = Strip(2002);
    Show();
    ASSERT_EQ(App().stripFocusWindow, nullptr);
    const HWND strips[] = {wide, narrow};
    auto listRect = [](HWND strip) {
        RECT r = {};
        SendStripItemMessage(strip, 7719, 1245, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    };
    RECT shrunk = listRect(narrow);
    shrunk.right -= 40;
    SendStripItemMessage(narrow, 7719, 1246, 0, reinterpret_cast<LPARAM>(&shrunk));
    RECT before[2];
    for (int i = 0; i < 2; ++i) before[i] = listRect(strips[i]);
    ASSERT_NE(before[0].right - before[0].left, before[1].right - before[1].left);
    const struct {
        int wanted, maximum, rows;
    } cases[] = {{3, 10, 3}, {25, 10, 10}, {0, 10, 1}};
    for (const auto& c : cases) {
        SetStripComboDropHeight(7719, c.wanted, c.maximum);
        for (int i = 0; i < 2; ++i) {
            const int row = int(SendStripItemMessage(strips[i], 7719, 1264, 0, 0));
            ASSERT_GT(row, 0);
            const RECT r = listRect(strips[i]);
            EXPECT_EQ(r.bottom - r.top, c.rows * row) << c.wanted << " strip " << i;
            EXPECT_EQ(r.right - r.left, before[i].right - before[i].left) << c.wanted << " strip " << i;
        }
    }
}

// A strip button whose command opens a popup stays drawn pressed until the
// popup's end lets it go or a press elsewhere does; no tooltip meanwhile.
TEST_F(StripWindows, AButtonHeldForItsPopupStaysPressedUntilLetGo) {
    HWND standard = Strip(2001);
    Show();
    commandHook = [](int command, int) {
        if (command == 5601) HoldClickedButtonForPopup();
    };
    const auto click = [&](int slot) {
        const RECT r = ControlRect(standard, slot);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(standard, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(standard, WM_LBUTTONUP, 0, at);
    };
    click(1);
    EXPECT_EQ(commands.back(), std::make_pair(5601, 2));
    EXPECT_TRUE(IsButtonHeldForPopup());
    EXPECT_TRUE(Button(standard, 1)->state & kButtonShownPressed);
    // The tooltip waits while the popup is open.
    const RECT hot = ControlRect(standard, 2);
    SendMessageW(standard, WM_MOUSEMOVE, 0, MAKELPARAM((hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2));
    SendMessageW(GetToolTipWindow(), WM_TIMER, kToolTipDelayTimer, 0);
    EXPECT_FALSE(IsWindowVisible(GetToolTipWindow()));
    // A press on another button lets it go.
    click(2);
    EXPECT_FALSE(IsButtonHeldForPopup());
    EXPECT_FALSE(Button(standard, 1)->state & kButtonShownPressed);
    EXPECT_FALSE(Button(standard, 2)->state & kButtonShownPressed);

    // The popup's end lets it go; a strip that went away meanwhile is forgotten.
    click(1);
    EXPECT_TRUE(Button(standard, 1)->state & kButtonShownPressed);
    ResetPressedButton();
    EXPECT_FALSE(Button(standard, 1)->state & kButtonShownPressed);
    click(1);
    DestroyToolStrips();
    EXPECT_TRUE(IsButtonHeldForPopup());
    ResetPressedButton();
    EXPECT_FALSE(IsButtonHeldForPopup());
}

TEST_F(StripWindows, HotItemStatusTextAndTooltip) {
    HWND standard = Strip(2001);
    Show();
    // Tooltips start only while the frame is the active window, and the
    // display hands activation over in its own time.
    SetForegroundWindow(frame);
    ASSERT_TRUE(PumpMessagesUntil([&] { return GetActiveWindow() == frame; }, 10000)) << "the frame never became active";
    // The mouse over a button, where the system's pointer is too.
    const auto moveTo = [&](int slot) {
        const RECT r = ControlRect(standard, slot);
        POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        SendMessageW(standard, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        ClientToScreen(standard, &p);
        SetCursorPos(p.x, p.y);
    };
    moveTo(1);
    EXPECT_EQ(GetHotStripCommand(), 5601);
    EXPECT_TRUE(Button(standard, 1)->state & kButtonHot);
    EXPECT_EQ(GetCapture(), standard) << "the strip must see the mouse leave";
    wchar_t text[256] = L"";
    ASSERT_GT(GetLanguageString(5601, text, 256), 0);
    EXPECT_STREQ(LastItemTextOnStrips(1), text);
    wchar_t tip[256] = L"";
    GetWindowTextW(GetToolTipWindow(), tip, 256);
    EXPECT_STREQ(tip, text);
    // The delay's own timer shows the tooltip with that text; on to the next
    // button, the tooltip follows at once. The test's frame is the active
    // window of its display, which no other test shares.
    const bool shown = PumpMessagesUntil([] { return IsWindowVisible(GetToolTipWindow()) != 0; }, 10000) &&
                       GetToolTipState() == 1;
    moveTo(2);
    const bool followed = IsWindowVisible(GetToolTipWindow()) != 0;
    EXPECT_TRUE(shown);
    EXPECT_EQ(GetHotStripCommand(), 5613);
    EXPECT_FALSE(Button(standard, 1)->state & kButtonHot);
    EXPECT_TRUE(followed);
    ASSERT_GT(GetLanguageString(5613, text, 256), 0);
    GetWindowTextW(GetToolTipWindow(), tip, 256);
    EXPECT_STREQ(tip, text);
    // Leaving the strip clears the hot item and hides the tooltip.
    SendMessageW(standard, WM_MOUSEMOVE, 0, MAKELPARAM(-20, -20));
    EXPECT_EQ(GetHotStripCommand(), 0);
    EXPECT_FALSE(Button(standard, 2)->state & kButtonHot);
    EXPECT_FALSE(IsWindowVisible(GetToolTipWindow()));
    EXPECT_NE(GetCapture(), standard);
}

// A strip renamed by the user comes back under the name its strip file
// gives it, not the one its creator passes.
TEST_F(StripWindows, AStripTakesItsTitleFromTheStripFile) {
    wchar_t path[MAX_PATH + 1] = L"";
    ASSERT_TRUE(GetProgramFileName(kFileUserStrips, path));
    struct Removed {
        const wchar_t* path;
        ~Removed() { DeleteFileW(path); }
    } removed{path};
    ToolStrip* definition = LoadBuiltinStrip(2001);
    ASSERT_TRUE(definition);
    UserStripEntry e = {};
    e.strip = definition;
    e.title = L"My tools";
    e.switchedOn = 1;
    e.dockSide = kStripDockTop;
    const int written = WriteUserStrips(path, &e, 1);
    FreeMem(definition);
    ASSERT_EQ(written, 1);
    HWND strip = Strip(2001);
    wchar_t text[64] = L"";
    GetWindowTextW(strip, text, 64);
    EXPECT_STREQ(text, L"My tools");
    DialogRecord* r = GetStripRecord(strip);
    ASSERT_TRUE(StripOf(r));
    EXPECT_STREQ(StripOf(r)->title, L"My tools");
    ReleaseStripRecord(r);
}

// A strip read back from the strip file keeps its boxes: the Formatting
// strip stored at the bottom shows its style, font and size lists there.
TEST_F(StripWindows, AStripFromTheStripFileKeepsItsBoxes) {
    wchar_t path[MAX_PATH + 1] = L"";
    ASSERT_TRUE(GetProgramFileName(kFileUserStrips, path));
    struct Removed {
        const wchar_t* path;
        ~Removed() { DeleteFileW(path); }
    } removed{path};
    ToolStrip* standard = LoadBuiltinStrip(2001);
    ToolStrip* formatting = LoadBuiltinStrip(2002);
    ASSERT_TRUE(standard && formatting);
    UserStripEntry e[2] = {};
    e[0].strip = standard;
    e[0].title = L"Standard";
    e[0].switchedOn = 1;
    e[0].dockSide = kStripDockTop;
    e[1].strip = formatting;
    e[1].title = L"Formatting";
    e[1].switchedOn = 1;
    e[1].dockSide = kStripDockBottom;
    const int written = WriteUserStrips(path, e, 2);
    FreeMem(standard);
    FreeMem(formatting);
    ASSERT_EQ(written, 1);
    Strip(2001);
    HWND stored = Strip(2002);
    Show();
    RECT frameClient;
    GetClientRect(frame, &frameClient);
    RECT placed;
    GetWindowRect(stored, &placed);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.bottom, frameClient.bottom) << "docked at the bottom";
    for (int list : {7718, 7719, 7720}) {
        RECT r = {};
        SendStripItemMessage(stored, list, 1245, 0, reinterpret_cast<LPARAM>(&r));
        EXPECT_GT(r.right - r.left, 20) << "list " << list;
    }
}

TEST_F(StripWindows, NoMoreThanThirtyStrips) {
    int made = 0;
    while (made < 40 && CreateToolStrip(2001, 0xFFFF, 1, 0, L"s")) ++made;
    EXPECT_EQ(made, kMaxStrips);
    EXPECT_EQ(App().stripCount, kMaxStrips);
}

TEST_F(StripWindows, PictureOfStripsAtThreeSidesOneFloatingAndATooltip) {
    HWND standard = Strip(2001), formatting = Strip(2002), view = Strip(2005), review = Strip(2019);
    Show();
    SetStripDockSide(view, kStripDockLeft, nullptr);
    SetStripDockSide(formatting, kStripDockBottom, nullptr);
    const RECT area = ClientOnScreen();
    const RECT outline = {area.right - 330, area.top + 150, area.right - 180, area.top + 250};
    SetStripDockSide(review, kStripDockFloating, &outline);
    SendMessageW(frame, kMessageStripRelayout, 0, 0);
    const RECT r = ControlRect(standard, 2);
    POINT hot = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SendMessageW(standard, WM_MOUSEMOVE, 0, MAKELPARAM(hot.x, hot.y));
    ClientToScreen(standard, &hot);
    // The move the system makes of the pointer reaches the strip as a message
    // of its own, some time after the pointer was put there.
    static bool systemMoveSeen;
    systemMoveSeen = false;
    HHOOK watch = SetWindowsHookExW(
        WH_GETMESSAGE,
        [](int code, WPARAM w, LPARAM l) -> LRESULT {
            if (code >= 0 && reinterpret_cast<const MSG*>(l)->message == WM_MOUSEMOVE) systemMoveSeen = true;
            return CallNextHookEx(nullptr, code, w, l);
        },
        nullptr, GetCurrentThreadId());
    SetCursorPos(hot.x, hot.y);
    SendMessageW(GetToolTipWindow(), WM_TIMER, kToolTipDelayTimer, 0);
    EXPECT_TRUE(IsWindowVisible(GetToolTipWindow()));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (HWND f = Floating(review)) RedrawWindow(f, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    UpdateWindow(GetToolTipWindow());
    PumpMessagesUntil([] { return systemMoveSeen; }, 5000);
    UnhookWindowsHookEx(watch);
    Pump();
    // The system's own move to the hot point leaves the tooltip showing.
    EXPECT_TRUE(IsWindowVisible(GetToolTipWindow()));
    EXPECT_TRUE(SaveWindowAsPng(frame, BuildOutputPath(L"strips_docked_three_sides.png")));
    // On the screen, not only marked visible: its corner has its own colour.
    RECT tip;
    GetWindowRect(GetToolTipWindow(), &tip);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, tip.right - 3, tip.bottom - 3), GetSysColor(COLOR_INFOBK));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(Side(standard), kStripDockTop);
    EXPECT_EQ(Side(review), kStripDockFloating);
}

}  // namespace
