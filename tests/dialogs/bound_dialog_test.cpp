#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/memory.h"
#include "controls/combo_box.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "services/measurements.h"
#include "dialog_fixture.h"
#include "services/application_record.h"

namespace {

class BoundDialogs : public DialogTest {};

struct Table {
    DialogItem* items = nullptr;
    int count = 0;
    explicit Table(int id) { items = LoadDialogTemplate(App().instance, id, &count); }
    ~Table() { FreeMem(items); }
    DialogItem* Item(int id) { return FindBoundItem(items, count, id); }
};

// Replaces an edit field's text the way a user does: click, select all, type.
void Retype(DialogDriver& d, int id, const wchar_t* text) {
    d.Then([id](HWND w) { DialogDriver::Click(w, id); });
    d.Then([id, text](HWND w) {
        SendDialogControlMessage(w, id, 1154, 0, MAKELPARAM(0, 0x7FFF));
        DialogDriver::Type(w, text);
    });
}

int Checked(HWND w, int id) { return int(SendDialogControlMessage(w, id, kMsgGetCheck, 0, 0)); }

int RunValues(DialogDriver& d, Table& t, BoundProc proc = nullptr) {
    return d.Run([&] { return RunDialogTemplate(App().instance, 60001, nullptr, proc, t.items, t.count, 0); });
}

}  // namespace

// Every value kind both ways: the text shown for the item's value, a text
// typed, and the value read back when OK is pressed.
TEST_F(BoundDialogs, EveryKindShowsItsValueAndReadsWhatWasTyped) {
    Table t(60001);
    ASSERT_TRUE(t.items);
    DialogDriver d;
    d.Then([](HWND w) {
        const struct {
            int id;
            const wchar_t* shown;
        } shown[] = {{101, L"hello"}, {102, L"7"},      {106, L"1.5"},                 {107, L"1 in"}, {108, L"5"},
                     {110, L"100000"}, {112, L"A label set by its item"}, {113, L"2.5"}, {115, L"0.01 in"}, {117, L"3"}};
        for (const auto& s : shown) EXPECT_EQ(DialogControlText(w, s.id), s.shown) << "control " << s.id;
        EXPECT_EQ(Checked(w, 103), 0);
        EXPECT_EQ(Checked(w, 104), 1);
        EXPECT_EQ(Checked(w, 111), 0);
        EXPECT_TRUE(SaveDialogPng(w, L"dialogs_bound_values.png"));
    });
    Retype(d, 101, L"world");
    Retype(d, 102, L"42");
    Retype(d, 106, L"2.25");
    Retype(d, 107, L"2 cm");
    Retype(d, 108, L"8");
    Retype(d, 110, L"-3");
    d.Then([](HWND w) {
        DialogDriver::Click(w, 105);
        DialogDriver::Click(w, 111);
    });
    // The spin of 113: a press steps at once, its timer once more.
    d.Then([](HWND w) {
        RECT r;
        GetDialogControlRect(w, 114, &r);
        const LPARAM upper = MAKELPARAM((r.left + r.right) / 2, r.top + 2);
        // The pointer comes to the point first: a hot button under the
        // real pointer would otherwise hold the mouse and take the press.
        PostMessageW(w, WM_MOUSEMOVE, 0, upper);
        PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, upper);
        PostMessageW(w, WM_TIMER, 114, 0);
        PostMessageW(w, WM_LBUTTONUP, 0, upper);
    });
    // The measure of 115 in inches steps to the next tenth of an inch at
    // least half a tenth away: from 10 units to 120.
    d.Then([](HWND w) { PostMessageW(w, WM_COMMAND, MAKEWPARAM(116, 1), 0); });
    d.Then([](HWND w) {
        EXPECT_EQ(DialogControlText(w, 115), L"0.1 in");
        EXPECT_EQ(DialogControlText(w, 113), L"3.5");
        EXPECT_EQ(Checked(w, 105), 1);
        EXPECT_EQ(Checked(w, 104), 0);
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(RunValues(d, t), 1);
    EXPECT_STREQ(t.Item(101)->text, L"world");
    EXPECT_EQ(t.Item(102)->value, 42);
    EXPECT_EQ(t.Item(103)->value, 3);
    EXPECT_EQ(t.Item(106)->value, 225);
    EXPECT_EQ(int16_t(t.Item(107)->value), 944);  // 2 cm in 1/1200 inch
    EXPECT_EQ(t.Item(107)->flags & kUnitMask, kUnitCentimetre);  // the unit typed is kept
    EXPECT_EQ(t.Item(108)->value, 8);
    EXPECT_EQ(GetBoundItemLong(t.Item(110)), -3);
    EXPECT_EQ(t.Item(111)->value, 1);
    EXPECT_EQ(t.Item(113)->value, 35);
    EXPECT_EQ(t.Item(115)->value, 120);
    EXPECT_EQ(GetBoundItemLong(t.Item(117)), 3);
}

// A value outside its range and a text that is no number: the message over
// the dialog, the focus on the field, the dialog still open.
TEST_F(BoundDialogs, BadValuesShowTheirMessageAndKeepTheDialogOpen) {
    Table t(60001);
    DialogDriver d;
    HWND dialog = nullptr;
    Retype(d, 102, L"500");
    d.Then([&](HWND w) {
        dialog = w;
        DialogDriver::Command(w, IDOK);
    });
    d.Then([&](HWND box) {
        EXPECT_NE(box, dialog);
        EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
        EXPECT_EQ(DialogControlText(box, 14), L"Please enter a number from 1 to 99.");
        DialogDriver::Key(box, VK_RETURN);
    });
    d.Then([&](HWND w) {
        EXPECT_EQ(w, dialog);
        EXPECT_EQ(GetFocusedControlId(w), 102);
    });
    Retype(d, 102, L"4x");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    d.Then([&](HWND box) {
        EXPECT_EQ(DialogControlText(box, 14), L"Please enter a valid number.");
        wchar_t title[64];
        GetWindowTextW(box, title, 64);
        EXPECT_STREQ(title, L"Attention");
        DialogDriver::Key(box, VK_RETURN);
    });
    d.Then([&](HWND w) {
        EXPECT_EQ(w, dialog);
        EXPECT_EQ(GetFocusedControlId(w), 102);
        DialogDriver::Key(w, VK_ESCAPE);
    });
    EXPECT_EQ(RunValues(d, t), 0);
}

TEST_F(BoundDialogs, CancelReadsNothing) {
    Table t(60001);
    DialogDriver d;
    Retype(d, 101, L"changed");
    Retype(d, 102, L"oops");
    d.Then([](HWND w) { DialogDriver::Click(w, 2); });
    EXPECT_EQ(RunValues(d, t), 0);
    EXPECT_STREQ(t.Item(101)->text, L"hello");
    EXPECT_EQ(t.Item(102)->value, 7);
}

// The procedure hears the stages and may refuse OK.
TEST_F(BoundDialogs, TheProcedureHearsTheStagesAndMayRefuse) {
    static std::vector<UINT> heard;
    static int refusals;
    heard.clear();
    refusals = 1;
    Table t(60001);
    DialogDriver d;
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    const int code = RunValues(d, t, [](DialogItem*, DialogItem*, HWND, UINT m, WPARAM wp, LPARAM, uintptr_t) -> LRESULT {
        if (m == WM_INITDIALOG || m == kMsgControlsFilled || m == kMsgBoundEnding) heard.push_back(m);
        if (m == WM_COMMAND && wp == IDOK) {
            heard.push_back(m);
            return refusals-- > 0 ? 0 : 1;
        }
        return 0;
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(heard, (std::vector<UINT>{WM_INITDIALOG, kMsgControlsFilled, WM_COMMAND, WM_COMMAND, kMsgBoundEnding}));
}

// A paper group: the list comes from the language file when no printer is
// there; choosing a paper fills width and height, a typed size selects
// its paper (or the last entry, a size of one's own), landscape swaps.
TEST_F(BoundDialogs, PaperGroupFollowsTheChosenAndTheTypedSize) {
    Table t(60060);
    ASSERT_TRUE(t.items);
    constexpr int kCombo = 403, kWidth = 404, kHeight = 406;
    auto selection = [](HWND w) { return int(SendDialogControlMessage(w, kCombo, kCbGetCurrent, 0, 0)); };
    DialogDriver d;
    d.Then([&](HWND w) {
        // Letter, Legal, Executive, A3, A4, A5, B5, Envelope #10, DL, C5, other.
        EXPECT_EQ(SendDialogControlMessage(w, kCombo, kCbGetCount, 0, 0), 11);
        EXPECT_EQ(selection(w), 4);  // A4
        EXPECT_EQ(DialogControlText(w, kWidth), L"210 mm");
        EXPECT_EQ(DialogControlText(w, kHeight), L"297 mm");
        SendDialogControlMessage(w, kCombo, kCbSetCurrent, 0, 0);
        DialogDriver::Command(w, kCombo, 3);
    });
    d.Then([&](HWND w) {
        EXPECT_EQ(DialogControlText(w, kWidth), L"215.9 mm");  // Letter
        EXPECT_EQ(DialogControlText(w, kHeight), L"279.4 mm");
    });
    Retype(d, kWidth, L"148 mm");
    Retype(d, kHeight, L"210 mm");
    d.Then([](HWND w) { DialogDriver::Click(w, kWidth); });  // the height field loses the focus
    d.Then([&](HWND w) {
        EXPECT_EQ(selection(w), 5);  // A5
        DialogDriver::Click(w, 401);
    });
    d.Then([&](HWND w) {
        EXPECT_EQ(DialogControlText(w, kWidth), L"210 mm");  // landscape swaps the two
        EXPECT_EQ(DialogControlText(w, kHeight), L"148 mm");
        EXPECT_EQ(selection(w), 5);
    });
    Retype(d, kWidth, L"100 mm");
    d.Then([](HWND w) { DialogDriver::Click(w, kHeight); });
    d.Then([&](HWND w) {
        EXPECT_EQ(selection(w), 10);  // no paper of that size
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(d.Run([&] { return RunDialogTemplate(App().instance, 60060, nullptr, nullptr, t.items, t.count, 0); }), 1);
    const DialogItem* paper = t.Item(400);
    EXPECT_EQ(paper->minimum, 1000);
    EXPECT_EQ(paper->maximum, 1480);
    EXPECT_EQ(paper->flags & kItemPortrait, 0u);
}
