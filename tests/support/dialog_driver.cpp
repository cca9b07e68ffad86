#include "tests/support/dialog_driver.h"

#include <gtest/gtest.h>

#include "controls/dialog_record.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

DialogDriver* gDriver = nullptr;
constexpr UINT kTickMs = 15;
// Ticks a dialog may stay open after the last step.
constexpr int kGraceTicks = 200;

BOOL CALLBACK CollectDialogs(HWND w, LPARAM lp) {
    auto* found = reinterpret_cast<std::vector<HWND>*>(lp);
    if (IsDialogWindow(w) && IsWindowVisible(w) && !(GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) found->push_back(w);
    return TRUE;
}

std::vector<HWND> OpenDialogs() {
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialogs, reinterpret_cast<LPARAM>(&found));
    return found;
}

void ReleaseModifiers() {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_CONTROL] = state[VK_MENU] = 0;
    state[VK_LSHIFT] = state[VK_LCONTROL] = state[VK_LMENU] = 0;
    SetKeyboardState(state);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* d = gDriver;
    if (!d) return;
    ReleaseModifiers();
    HWND dialog = DialogDriver::ActiveDialog();
    if (d->next < d->steps.size()) {
        if (!dialog) return;
        DialogDriver::Step step = d->steps[d->next++];
        step(dialog);
        return;
    }
    if (!dialog || DialogDriver::CountDialogs() <= d->dialogsAtStart) return;
    if (++d->idleTicks < kGraceTicks) return;
    d->stuck = true;
    ADD_FAILURE() << "a dialog stayed open after the last step";
    EndModalDialog(dialog, -2);
    d->idleTicks = 0;
}

}  // namespace

DialogDriver& DialogDriver::Then(Step step) {
    steps.push_back(std::move(step));
    return *this;
}

int DialogDriver::Run(const std::function<int()>& show) {
    DialogDriver* saved = gDriver;
    gDriver = this;
    next = 0;
    idleTicks = 0;
    dialogsAtStart = CountDialogs();
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, Tick);
    const int result = show();
    KillTimer(nullptr, timer);
    ReleaseModifiers();
    gDriver = saved;
    EXPECT_EQ(next, steps.size()) << "the dialog closed before every step ran";
    return result;
}

HWND DialogDriver::ActiveDialog() {
    std::vector<HWND> open = OpenDialogs();
    // The innermost modal dialog is the one still enabled; EnumThreadWindows
    // lists the newest first.
    for (HWND w : open)
        if (IsWindowEnabled(w)) return w;
    return nullptr;
}

int DialogDriver::CountDialogs() { return int(OpenDialogs().size()); }

void DialogDriver::Key(HWND dialog, UINT vk, bool shift, bool ctrl, bool alt) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = ctrl ? 0x80 : 0;
    state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    const LPARAM lp = LPARAM(1 | (scan << 16) | (alt ? (1u << 29) : 0));
    HWND target = GetFocus() && (GetFocus() == dialog || IsChild(dialog, GetFocus())) ? GetFocus() : dialog;
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp);
}

void DialogDriver::Type(HWND dialog, const wchar_t* text) {
    HWND target = GetFocus() && (GetFocus() == dialog || IsChild(dialog, GetFocus())) ? GetFocus() : dialog;
    for (; *text; ++text) PostMessageW(target, WM_CHAR, WPARAM(*text), 1);
}

void DialogDriver::Click(HWND dialog, int controlId) {
    // Aimed where the control takes clicks (a drop-down box's closed field).
    RECT r = {0, 0, 0, 0};
    DialogRecord* record = GetDialogRecord(dialog);
    const int index = FindControlIndex(record, controlId);
    if (index >= 0) r = ControlHitRect(record, index);
    ReleaseDialogRecord(record);
    if (index < 0) {
        ADD_FAILURE() << "no control " << controlId;
        return;
    }
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The pointer comes to the control first, as a user's does: a button
    // under the real pointer that tracks it holds the dialog's mouse and
    // would take the press (the pointer rests wherever the last test left it).
    PostMessageW(dialog, WM_MOUSEMOVE, 0, at);
    PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(dialog, WM_LBUTTONUP, 0, at);
}

void DialogDriver::Command(HWND dialog, int id, int code) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), 0); }

std::wstring DialogControlText(HWND dialog, int id) {
    wchar_t text[600] = L"";
    SendDialogControlMessage(dialog, id, WM_GETTEXT, 600, reinterpret_cast<LPARAM>(text));
    return text;
}

bool SaveDialogPng(HWND dialog, const wchar_t* name) {
    // What the screen shows of the window, caption, pages and all.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    return SaveWindowAsPng(dialog, BuildOutputPath(name));
}
