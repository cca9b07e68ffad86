#include <gtest/gtest.h>

#include "base/memory.h"
#include "controls/control_framework.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialog_fixture.h"
#include "services/application_record.h"
#include "shell/message_loop.h"

namespace {

class DialogKeys : public DialogTest {};

int Checked(HWND w, int id) { return int(SendDialogControlMessage(w, id, kMsgGetCheck, 0, 0)); }

// 1 when the push button shows the default mark.
int Marked(HWND w, int id) {
    DialogRecord* r = GetDialogRecord(w);
    const int i = FindControlIndex(r, id);
    const int marked = i >= 0 && r->controls[i].handler && (r->controls[i].handler->style & 7) == 1 ? 1 : 0;
    ReleaseDialogRecord(r);
    return marked;
}

void Mnemonic(HWND w, wchar_t c) { PostMessageW(w, WM_SYSCHAR, WPARAM(c), LPARAM(1u << 29)); }

std::vector<int> gCommands;

}  // namespace

TEST_F(DialogKeys, TabArrowsMnemonicsEnterAndEscape) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, 60002, &count);
    ASSERT_TRUE(items);
    gCommands.clear();
    DialogDriver d;
    auto focusIs = [](int id) { return [id](HWND w) { EXPECT_EQ(GetFocusedControlId(w), id); }; };
    d.Then([](HWND w) {
        EXPECT_EQ(GetFocusedControlId(w), 201);  // the first tab stop
        // The template's dialog units in the base units measured here.
        RECT r;
        ASSERT_TRUE(GetDialogControlRect(w, 201, &r));
        EXPECT_EQ(r.left, AcrossUnits(60));
        EXPECT_EQ(r.top, DownUnits(6));
        EXPECT_EQ(r.right - r.left, AcrossUnits(130));
        EXPECT_EQ(r.bottom - r.top, DownUnits(12));
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, AcrossUnits(200));
        EXPECT_EQ(client.bottom, DownUnits(110));
    });
    d.Then([](HWND w) { DialogDriver::Key(w, VK_TAB); });
    d.Then(focusIs(203));
    d.Then([](HWND w) { DialogDriver::Key(w, VK_TAB); });
    d.Then(focusIs(205));  // the checked member of the group, not its first
    d.Then([](HWND w) { DialogDriver::Key(w, VK_RIGHT); });
    d.Then([](HWND w) {
        EXPECT_EQ(GetFocusedControlId(w), 206);
        EXPECT_EQ(Checked(w, 206), 1);  // the arrow selects
        EXPECT_EQ(Checked(w, 205), 0);
        DialogDriver::Key(w, VK_RIGHT);
    });
    d.Then(focusIs(204));  // wraps inside the group
    d.Then([](HWND w) { DialogDriver::Key(w, VK_TAB, true); });
    d.Then(focusIs(203));  // Shift+Tab
    d.Then([](HWND w) { Mnemonic(w, L'n'); });
    d.Then(focusIs(201));  // a label's mnemonic focuses the control after it
    d.Then([](HWND w) { Mnemonic(w, L'&'); });
    d.Then(focusIs(201));  // "&&" is no mnemonic
    d.Then([](HWND w) { Mnemonic(w, L'c'); });
    d.Then(focusIs(203));
    d.Then([](HWND w) {
        EXPECT_EQ(Marked(w, 1), 1);
        Mnemonic(w, L'k');  // clicks the check box
    });
    d.Then([](HWND w) {
        EXPECT_EQ(Checked(w, 207), 1);
        DialogDriver::Click(w, 208);
    });
    d.Then([](HWND w) {
        // The push button that became current carries the default mark.
        EXPECT_EQ(Marked(w, 208), 1);
        EXPECT_EQ(Marked(w, 1), 0);
        DialogDriver::Key(w, VK_RETURN);  // presses the current push button
    });
    d.Then([](HWND w) { DialogDriver::Key(w, VK_TAB); });
    d.Then([](HWND w) {
        EXPECT_EQ(GetFocusedControlId(w), 1);
        EXPECT_EQ(Marked(w, 208), 0);
        EXPECT_EQ(Marked(w, 1), 1);
        DialogDriver::Key(w, VK_ESCAPE);
    });
    const int code = d.Run([&] {
        return RunDialogTemplate(App().instance, 60002, nullptr,
                                 [](DialogItem*, DialogItem*, HWND, UINT m, WPARAM wp, LPARAM, uintptr_t) -> LRESULT {
                                     if (m == WM_COMMAND && LOWORD(wp) == 208 && HIWORD(wp) == 2) gCommands.push_back(208);
                                     return m == WM_COMMAND && (LOWORD(wp) == 1 || LOWORD(wp) == 2);
                                 },
                                 items, count, 0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(gCommands, (std::vector<int>{208, 208}));  // the click and Enter
    FreeMem(items);
}

TEST_F(DialogKeys, EnterConfirmsWithTheDefaultButton) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, 60002, &count);
    DialogDriver d;
    d.Then([](HWND w) { DialogDriver::Type(w, L"Ann"); });
    d.Then([](HWND w) { DialogDriver::Key(w, VK_RETURN); });
    EXPECT_EQ(d.Run([&] { return RunDialogTemplate(App().instance, 60002, nullptr, nullptr, items, count, 0); }), 1);
    EXPECT_STREQ(FindBoundItem(items, count, 201)->text, L"Ann");
    FreeMem(items);
}

TEST_F(DialogKeys, ListsAndCombosOfATemplateAreTheRealControls) {
    DialogDriver d;
    d.Then([](HWND w) {
        DialogRecord* record = GetDialogRecord(w);
        ASSERT_TRUE(record);
        const struct {
            int id;
            uint32_t kind;
        } expected[] = {{300, kControlListHeader}, {301, kControlListBox}, {302, kControlComboBox}};
        for (const auto& e : expected) {
            const int i = FindControlIndex(record, e.id);
            ASSERT_GE(i, 0) << e.id;
            ASSERT_TRUE(record->controls[i].handler) << e.id;
            EXPECT_EQ(record->controls[i].handler->kind, e.kind) << e.id;
        }
        EXPECT_EQ(record->hasListHeader, 1);
        DialogDriver::Key(w, VK_ESCAPE);
    });
    d.Run([&] {
        return RunDialogTemplate(App().instance, 60003, nullptr,
                                 [](DialogItem*, DialogItem*, HWND, UINT m, WPARAM wp, LPARAM, uintptr_t) -> LRESULT {
                                     return m == WM_COMMAND && (LOWORD(wp) == 1 || LOWORD(wp) == 2);
                                 },
                                 nullptr, 0, 0);
    });
}

namespace {

int gIdleMessages = 0;
constexpr int kIdleWork = 5;

LRESULT CALLBACK IdleTargetProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == 1124) {
        // Background work of five slices, then the target is cleared.
        if (++gIdleMessages >= kIdleWork) SetIdleMessageTarget(nullptr);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

LRESULT AcceptOkAndCancel(DialogItem*, DialogItem*, HWND, UINT m, WPARAM wp, LPARAM, uintptr_t) {
    return m == WM_COMMAND && (LOWORD(wp) == 1 || LOWORD(wp) == 2);
}

}  // namespace

// Real key-downs through the shell's pump: Alt+letter becomes the mnemonic
// once (TranslateMessage), a digit key types its digit once, Tab and
// Shift+Tab move, Escape cancels.
TEST_F(DialogKeys, KeyDownsThroughThePumpActOnce) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, 60002, &count);
    ASSERT_TRUE(items);
    DialogDriver d;
    d.Then([](HWND w) { DialogDriver::Key(w, '7'); });
    d.Then([](HWND w) { DialogDriver::Key(w, '2'); });
    d.Then([](HWND w) {
        EXPECT_EQ(DialogControlText(w, 201), L"72");
        DialogDriver::Key(w, 'K', false, false, true);
    });
    d.Then([](HWND w) {
        EXPECT_EQ(Checked(w, 207), 1);  // toggled once, not back
        EXPECT_EQ(GetFocusedControlId(w), 207);
        DialogDriver::Key(w, 'C', false, false, true);
    });
    d.Then([](HWND w) {
        EXPECT_EQ(GetFocusedControlId(w), 203);  // "Fish && &Chips:" names the field after it
        DialogDriver::Key(w, VK_TAB, true);
    });
    d.Then([](HWND w) {
        EXPECT_EQ(GetFocusedControlId(w), 201);
        DialogDriver::Key(w, VK_ESCAPE);
    });
    EXPECT_EQ(d.Run([&] { return RunDialogTemplate(App().instance, 60002, nullptr, AcceptOkAndCancel, items, count, 0); }), 0);
    FreeMem(items);
}

// The modal loop hands idle messages to the idle target while it has
// work, then waits for input: no idle message arrives once it is cleared.
TEST_F(DialogKeys, TheModalLoopWaitsOnceTheIdleWorkIsDone) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = IdleTargetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QlvTestIdleTarget";
    RegisterClassW(&wc);
    HWND target = CreateWindowW(L"QlvTestIdleTarget", L"", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(target);
    gIdleMessages = 0;
    DialogDriver d;
    d.Then([target](HWND) { SetIdleMessageTarget(target); });
    for (int i = 0; i < 10; ++i) d.Then([](HWND) {});
    d.Then([](HWND w) {
        EXPECT_EQ(gIdleMessages, kIdleWork);
        EXPECT_EQ(GetIdleMessageTarget(), nullptr);
        DialogDriver::Key(w, VK_ESCAPE);
    });
    d.Run([&] { return RunDialogTemplate(App().instance, 60002, nullptr, AcceptOkAndCancel, nullptr, 0, 0); });
    EXPECT_EQ(gIdleMessages, kIdleWork);
    SetIdleMessageTarget(nullptr);
    DestroyWindow(target);
}

// WM_QUIT ends the dialog unconfirmed and stays for the loop outside,
// which then ends too.
TEST_F(DialogKeys, QuitEndsTheDialogAndTheOuterLoop) {
    DialogDriver d;
    d.Then([](HWND) { PostQuitMessage(0); });
    const int code =
        d.Run([&] { return RunDialogTemplate(App().instance, 60002, nullptr, AcceptOkAndCancel, nullptr, 0, 0); });
    EXPECT_NE(code, 1);
    EXPECT_TRUE(IsQuitPending());
    MessageLoop(nullptr, nullptr);  // returns at once and clears the flag
    EXPECT_FALSE(IsQuitPending());
}
