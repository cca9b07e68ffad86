// Managing strips at run time: items inserted and removed with their
// controls made again in order, the customisation dialog driven by
// messages on live strips (new, delete, rename, reset, lock, switch,
// context and dock side), and buttons picked up and dropped on strips.
#include <windows.h>

#include <string>
#include <vector>

#include "controls/combo_box.h"
#include "controls/list_box_messages.h"
#include "controls/strip_customise.h"
#include "controls/strip_window.h"
#include "controls/dialog_fonts.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"
#include "services/application_record.h"
#include "strip_frame_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/drag_posting.h"

namespace {

std::vector<uint32_t> gAsked;  // message boxes shown, by text id
int gAnswer = IDYES;
int AnswerBox(uint32_t textId) {
    gAsked.push_back(textId);
    return gAnswer;
}

class StripCustomise : public StripFrameTest {
protected:
    void SetUp() override {
        StripFrameTest::SetUp();
        ASSERT_EQ(RegisterDialogClass(App().instance), 1);
        gAsked.clear();
        gAnswer = IDYES;
        SetMessageHook(AnswerBox);
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        StripFrameTest::TearDown();
    }
    static int Items(HWND strip) {
        DialogRecord* r = GetStripRecord(strip);
        const int n = StripOf(r) ? StripOf(r)->definition->count : -1;
        ReleaseStripRecord(r);
        return n;
    }
    // The command of item `index` of the strip, 0 when there is none.
    static int ItemCommand(HWND strip, int index) {
        DialogRecord* r = GetStripRecord(strip);
        const StripRecord* s = StripOf(r);
        const int command = s && index < s->definition->count ? GetStripItems(s->definition)[index].command : 0;
        ReleaseStripRecord(r);
        return command;
    }
    static uint32_t Side(HWND strip) { return uint32_t(DockStrip(strip, nullptr, true, false)); }
    static uint16_t Flags(HWND strip) {
        DialogRecord* r = GetStripRecord(strip);
        const uint16_t f = StripOf(r) ? StripOf(r)->flags : 0;
        ReleaseStripRecord(r);
        return f;
    }
    static std::wstring Title(int slot) {
        DialogRecord* r = GetStripRecord(App().stripWindow[slot]);
        std::wstring t = StripOf(r) ? StripOf(r)->title : L"";
        ReleaseStripRecord(r);
        return t;
    }
    // The command of the control that a click in the middle of control `slot` gives.
    int ClickCommand(HWND strip, int slot) {
        DialogRecord* r = GetStripRecord(strip);
        const RECT c = r && slot < r->count ? r->controls[slot].rect : RECT{};
        ReleaseStripRecord(r);
        const LPARAM at = MAKELPARAM((c.left + c.right) / 2, (c.top + c.bottom) / 2);
        commands.clear();
        SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(strip, WM_LBUTTONUP, 0, at);
        return commands.empty() ? 0 : commands.back().first;
    }
    static void SelectRow(HWND dialog, int row) {
        SendDialogControlMessage(dialog, 10, kLbSetCurrent, WPARAM(row), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(10, kLnSelection), 0);
    }
};

TEST_F(StripCustomise, ItemsGoInAndOutWithTheirControlsInOrder) {
    HWND standard = Strip(2001);
    Show();
    const int items = Items(standard);
    ASSERT_GT(items, 3);
    EXPECT_EQ(ClickCommand(standard, 0), 5600);
    EXPECT_EQ(ClickCommand(standard, 1), 5601);

    // A Print button put first: the first control is now Print, the old first second.
    StripItem print = {};
    print.command = 5616;
    print.kind = kStripItemButton;
    print.count = 1;
    print.gap = -1;
    print.imageId = 10129;
    print.width = 24;
    print.height = 24;
    ASSERT_EQ(InsertStripItem(standard, print, 0, 2), 1);
    EXPECT_EQ(Items(standard), items + 1);
    EXPECT_EQ(ClickCommand(standard, 0), 5616);
    EXPECT_EQ(ClickCommand(standard, 1), 5600);

    ASSERT_EQ(RemoveStripItem(standard, 1, true), 1);
    EXPECT_EQ(ClickCommand(standard, 0), 5616);
    EXPECT_EQ(ClickCommand(standard, 1), 5601);

    // Rebuilt from its built-in definition, the strip is as it was made.
    RebuildStrip(0, true);
    EXPECT_EQ(Items(standard), items);
    EXPECT_EQ(ClickCommand(standard, 0), 5600);
    EXPECT_EQ(RefreshAllStrips(), -1);
    EXPECT_EQ(Items(standard), items);
}

TEST_F(StripCustomise, TheDialogWorksOnTheLiveStrips) {
    HWND standard = Strip(2001);
    HWND view = Strip(2005);
    Show();
    const int viewItems = Items(view);
    ASSERT_EQ(RemoveStripItem(view, 0, true), 1);
    SetStripDockSide(view, kStripDockLeft, nullptr);

    DialogDriver d;
    // Three new strips in a row, each taking the default title made unique.
    // OK and Cancel taking and losing the focus (a press or Tab on their
    // way) close nothing.
    for (int i = 0; i < 3; ++i) {
        d.Then([](HWND w) {
            for (int id : {IDOK, IDCANCEL})
                for (int code : {0, 1}) DialogDriver::Command(w, id, code);
            DialogDriver::Command(w, 11);
        });
        d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    }
    d.Then([&](HWND w) {
        EXPECT_EQ(App().stripCount, 5);
        EXPECT_EQ(Title(2), L"Toolbar");
        EXPECT_EQ(Title(3), L"Toolbar 1");
        EXPECT_EQ(Title(4), L"Toolbar 2");
        EXPECT_EQ(SendDialogControlMessage(w, 10, kLbGetCount, 0, 0), 5);
        EXPECT_EQ(SendDialogControlMessage(w, 10, kLbGetCurrent, 0, 0), 4);
        // A title in use, in other letters, is refused and the prompt stays.
        DialogDriver::Command(w, 11);
    });
    d.Then([](HWND prompt) {
        SendDialogControlMessage(prompt, 11, WM_SETTEXT, 0, LPARAM(L"STANDARD"));
        DialogDriver::Command(prompt, IDOK);
    });
    d.Then([](HWND prompt) {
        EXPECT_EQ(gAsked, std::vector<uint32_t>{18055});
        DialogDriver::Command(prompt, IDCANCEL);
    });
    // Rename "Toolbar 1"; delete "Toolbar" (declined once, then confirmed).
    d.Then([](HWND w) {
        EXPECT_EQ(App().stripCount, 5);
        SelectRow(w, 3);
        EXPECT_TRUE(IsDialogControlEnabled(w, 13));
        EXPECT_FALSE(IsDialogControlEnabled(w, 27));
        DialogDriver::Command(w, 13);
    });
    d.Then([](HWND prompt) {
        SendDialogControlMessage(prompt, 11, WM_SETTEXT, 0, LPARAM(L"Letters"));
        DialogDriver::Command(prompt, IDOK);
    });
    d.Then([](HWND w) {
        EXPECT_EQ(Title(3), L"Letters");
        EXPECT_EQ(FindStripByTitle(L"Letters"), 3);
        SelectRow(w, 2);
        gAnswer = IDNO;
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(12, 2), 0);
        EXPECT_EQ(App().stripCount, 5);
        gAnswer = IDYES;
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(12, 2), 0);
        EXPECT_EQ(App().stripCount, 4);
        EXPECT_EQ(FindStripByTitle(L"Toolbar"), -1);
        EXPECT_EQ(Title(2), L"Letters");
        EXPECT_EQ(Title(3), L"Toolbar 2");
        EXPECT_EQ(SendDialogControlMessage(w, 10, kLbGetCount, 0, 0), 4);
        EXPECT_EQ(SendDialogControlMessage(w, 10, kLbGetCurrent, 0, 0), 2);
        // Built-in strips: no delete or rename, but a reset.
        SelectRow(w, 1);
        EXPECT_FALSE(IsDialogControlEnabled(w, 12));
        EXPECT_FALSE(IsDialogControlEnabled(w, 13));
        EXPECT_TRUE(IsDialogControlEnabled(w, 27));
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(27, 2), 0);
        // Standard: locked, and switched off by its check box.
        SelectRow(w, 0);
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(17, 2), 0);
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(10, kLnDoubleClick), 0);
        // "Toolbar 2" goes to the left edge.
        SelectRow(w, 3);
        SendDialogControlMessage(w, 20, kCbSetCurrent, kStripDockLeft, 0);
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(20, kCnSelection), 0);
        EXPECT_TRUE(SaveDialogPng(w, L"strip_customise.png"));
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(d.Run([] { return RunStripCustomiseDialog(GetActiveWindow(), 32, nullptr); }), IDOK);
    EXPECT_FALSE(d.Stuck());

    // The reset gave the view strip its items and place back.
    EXPECT_EQ(Items(view), viewItems);
    EXPECT_EQ(Side(view), kStripDockTop);
    EXPECT_EQ(Flags(standard) & kStripMovable, 0);
    EXPECT_EQ(App().stripSwitchedOn[0], 0);
    EXPECT_FALSE(IsWindowVisible(standard));
    EXPECT_EQ(Side(App().stripWindow[3]), kStripDockLeft);
    EXPECT_TRUE(IsWindowVisible(App().stripWindow[3]));
    EXPECT_NE(App().stripsModified, 0);
    EXPECT_EQ(gAsked, (std::vector<uint32_t>{18055, 18046, 18046, 18047}));
}

TEST_F(StripCustomise, APickedUpButtonMovesToTheStripItIsDroppedOn) {
    HWND standard = Strip(2001), view = Strip(2005);
    SetStripDockSide(view, kStripDockBottom, nullptr);
    Show();
    const int standardItems = Items(standard), viewItems = Items(view);
    auto centre = [](HWND strip, int slot) {
        DialogRecord* r = GetStripRecord(strip);
        const RECT c = r && slot < r->count ? r->controls[slot].rect : RECT{};
        ReleaseStripRecord(r);
        return POINT{(c.left + c.right) / 2, (c.top + c.bottom) / 2};
    };
    auto onScreen = [](HWND w, POINT p) {
        ClientToScreen(w, &p);
        return p;
    };
    RECT viewRect;
    GetClientRect(view, &viewRect);

    // New, dropped on the view strip's free end, goes to its end; the
    // customising goes on for the next button.
    BeginButtonCustomising();
    PostMouseDrag(standard, centre(standard, 0), onScreen(view, POINT{viewRect.right - 20, viewRect.bottom / 2}));
    Pump();
    EXPECT_EQ(GetButtonCustomisingState(), kStripCustomiseButtons);
    EXPECT_EQ(Items(standard), standardItems - 1);
    ASSERT_EQ(Items(view), viewItems + 1);
    EXPECT_EQ(ItemCommand(view, viewItems), 5600);
    EXPECT_EQ(ItemCommand(standard, 0), 5601);

    // Open, dropped outside every strip, leaves its strip; a button
    // dropped on another of its own strip takes that one's place.
    RECT client;
    GetClientRect(frame, &client);
    PostMouseDrag(standard, centre(standard, 0), onScreen(frame, POINT{client.right / 2, client.bottom / 2}));
    Pump();
    EXPECT_EQ(Items(standard), standardItems - 2);
    const int first = ItemCommand(standard, 0), second = ItemCommand(standard, 1);
    PostMouseDrag(standard, centre(standard, 0), onScreen(standard, centre(standard, 1)));
    Pump();
    EXPECT_EQ(Items(standard), standardItems - 2);
    EXPECT_EQ(ItemCommand(standard, 0), second);
    EXPECT_EQ(ItemCommand(standard, 1), first);
    // Escape ends the customising.
    PostMessageW(standard, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(GetButtonCustomisingState(), 0);
    EXPECT_EQ(App().stripCustomiseState, 0);
}

TEST_F(StripCustomise, NoNewStripBeyondTwentyNine) {
    for (int i = 0; i < kMaxStripsByDialog; ++i) ASSERT_TRUE(CreateToolStrip(0, 32, 1, 0, L"x")) << i;
    DialogDriver d;
    d.Then([](HWND w) {
        SendMessageW(w, WM_COMMAND, MAKEWPARAM(11, 2), 0);  // no prompt comes up
        EXPECT_EQ(App().stripCount, kMaxStripsByDialog);
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(d.Run([] { return RunStripCustomiseDialog(GetActiveWindow(), 32, nullptr); }), IDCANCEL);
    EXPECT_FALSE(d.Stuck());
}

}  // namespace
