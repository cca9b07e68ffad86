/*
 * Takes messages one at a time from the queue and decides whether each becomes a command, is
 * dropped, goes to the MDI accelerators or is dispatched. MessageLoop keeps its target and key
 * table in file-level variables and hands them to PumpMessage afresh on every turn, so a change
 * made by a message handler counts from the next message. The quit flag, modifier bits, button
 * owners and half-typed two-key shortcut are shared by nested loops too.
 */
#include "shell/message_loop.h"


#include <cwchar>

#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/input_queue.h"
#include "controls/key_table.h"
#include "shell/shortcut_sets.h"
#include "controls/window_services.h"

namespace {

HWND gLoopTarget = nullptr;
KeyTable* gLoopTable = nullptr;
bool gQuit = false;
// Refreshed on key-downs only, so it can still hold a key that has since been released.
uint16_t gModifiers = 0;
HWND gPressOwner[3] = {nullptr, nullptr, nullptr};  // left, middle, right
int gPendingPrefix = 0;

constexpr UINT kMessageIdleLocal = 1124;
constexpr int kFirstPrefixCommand = 1300, kLastPrefixCommand = 1325;

// GetKeyState answers for the moment of the message just taken from the queue, so the bits fit
// that key even if the user has already let go.
void UpdateModifiers() {
    const struct {
        int key;
        uint16_t bit;
    } keys[] = {{VK_MENU, kAltBit}, {VK_SHIFT, kShiftBit}, {VK_CONTROL, kCtrlBit}};
    for (const auto& k : keys) {
        if (GetKeyState(k.key) < 0)
            gModifiers |= k.bit;
        else
            gModifiers &= uint16_t(~k.bit);
    }
}

bool ClassIs(HWND window, const wchar_t* name) {
    wchar_t className[41] = L"";
    GetClassNameW(window, className, 41);
    return wcscmp(className, name) == 0;
}

// 1 when the release belongs to no other window than the press.
bool PairButton(MSG& msg) {
    switch (msg.message) {
        // A left double-click records an owner only on a DVDIALOG window; on other windows it
        // clears the entry. If the dialog closes on that click, the release reaches a different
        // window and is dropped.
        case WM_LBUTTONDBLCLK: gPressOwner[0] = ClassIs(msg.hwnd, L"DVDIALOG") ? msg.hwnd : nullptr; break;
        case WM_MBUTTONDBLCLK: gPressOwner[1] = msg.hwnd; break;
        case WM_RBUTTONDBLCLK: gPressOwner[2] = msg.hwnd; break;
        // A plain press clears the owner, so its release passes wherever it lands.
        case WM_LBUTTONDOWN: gPressOwner[0] = nullptr; break;
        case WM_MBUTTONDOWN: gPressOwner[1] = nullptr; break;
        case WM_RBUTTONDOWN: gPressOwner[2] = nullptr; break;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP: {
            HWND& owner = gPressOwner[msg.message == WM_LBUTTONUP ? 0 : msg.message == WM_MBUTTONUP ? 1 : 2];
            const bool foreign = owner && owner != msg.hwnd;
            // Cleared whether or not it matched, so one double-click can drop one release at most.
            owner = nullptr;
            return !foreign;
        }
        default: break;
    }
    return true;
}

}  // namespace

HWND SetLoopTargetWindow(HWND window) {
    HWND previous = gLoopTarget;
    gLoopTarget = window;
    return previous;
}

KeyTable* SetLoopKeyTable(KeyTable* table) {
    KeyTable* previous = gLoopTable;
    gLoopTable = table;
    return previous;
}

// The application record and the running loop must hold the same table: RunMessageLoop starts from
// the first, the loop reads the second on every turn.
void SetActiveKeyTable(KeyTable* table) {
    App().activeKeyTable = table ? table : App().globalKeyTable;
    SetLoopKeyTable(App().activeKeyTable);
}

int LookupShortcutKey(const KeyTable* table, uint16_t keyCode) {
    if (gPendingPrefix) {
        const int prefix = gPendingPrefix;
        // Disarmed before the lookup, so a second key without a chord command falls through to the
        // table as an ordinary key. The chord is asked without modifiers: 0x242 is looked up as
        // 0x42.
        gPendingPrefix = 0;
        if (const int command = FindChordCommand(prefix, keyCode & 0xFF)) return command;
    }
    if (!table) return 0;
    const int command = LookupKeyTable(table, keyCode);
    if (command >= kFirstPrefixCommand && command <= kLastPrefixCommand) {
        gPendingPrefix = command;
        return 0;
    }
    return command;
}

int IsEditKeyForFocusedControl(HWND, uint16_t keyCode) {
    HWND focus = GetFocus();
    if (!focus || !(ClassIs(focus, L"DVEDIT") || ClassIs(focus, L"DVCOMBOBOX"))) return 0;
    // Modifiers must match exactly: Ctrl+C is 0x243, giving key 0x43 and modifiers 0x200, so it is
    // left to the control, while Ctrl+Shift+C (0x343) still goes to the key table.
    const uint16_t key = keyCode & 0xFF, modifiers = keyCode & 0x700;
    if (modifiers == kShiftBit) return key == VK_INSERT || key == VK_DELETE;
    if (modifiers == kCtrlBit) return key == VK_INSERT || key == 'C' || key == 'V' || key == 'X' || key == 'Z';
    if (modifiers == kAltBit) return key == VK_BACK;
    return 0;
}

bool IsKeySentOnToFocus(uint16_t keyCode, bool functionKeysToWindows) {
    const uint16_t key = keyCode & 0xFF;
    switch (key) {
        case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_F2: case VK_F3: case VK_F5: case VK_F6:
        case VK_F7: case VK_F8: case VK_F9: case VK_F11: case VK_F12:
            return functionKeysToWindows;
        default: break;
    }
    if ((key == VK_INSERT || (key >= 0x60 && key <= 0x6F) || key == VK_F1) && (keyCode & kAltBit) &&
        !functionKeysToWindows)
        return false;
    // A letter without modifiers is held back, as TranslateMessage already turns it into a
    // character message.
    if (!(keyCode & 0x700) && key >= 'A' && key <= 'Z') return false;
    return true;
}

int PumpMessage(HWND target, KeyTable* table) {
    if (IsDrawGuardSet()) return 1;
    MSG msg;
    // The peek leaves the message in the queue for GetMessageW. With an idle window set, an empty
    // queue never blocks here, whatever waitForMessages says.
    if (HWND idle = GetIdleMessageTarget(); !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && (!App().waitForMessages || idle)) {
        if (idle) {
            if (IsWindow(idle))
                SendMessageW(idle, kMessageIdleLocal, 0, 0);
            else
                SetIdleMessageTarget(nullptr);
        }
        return 0;
    }
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // -1 is GetMessageW's error return; the message is not usable then, so the loop ends as it
    // does on WM_QUIT.
    if (got == 0 || got == -1) {
        gQuit = true;
        return 0;
    }
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (HWND tracked = GetTrackedCaptureWindow(); tracked && keyDown &&
                                                  (msg.wParam == VK_CONTROL || msg.wParam == VK_MENU))
        SendMessageW(tracked, kMessageKeyNotTaken, 18, 0);
    uint16_t keyCode = 0;
    if (keyDown) {
        UpdateModifiers();
        // Ctrl+S, for example, becomes 0x53 | 0x200 = 0x253.
        keyCode = uint16_t((msg.wParam & 0xFF) | gModifiers);
        if (!IsEditKeyForFocusedControl(target, keyCode)) {
            const int command = LookupShortcutKey(table, keyCode);
            if (target && command) {
                SendMessageW(target, WM_COMMAND, WPARAM(command & 0xFFFF), 0);
                return 1;
            }
        }
    }
    // The stored Alt bit may be stale, so the live key state must agree. Windows has no Alt flag
    // in the wParam of mouse messages; 0x4000 adds one.
    if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MOUSEWHEEL && (gModifiers & kAltBit) &&
        GetKeyState(VK_MENU) < 0)
        msg.wParam |= 0x4000;
    if (!PairButton(msg)) return 0;
    // The document windows take the keys of the frame's own windows only
    // (Ctrl+Tab in a dialog turns its pages).
    HWND client = App().mdiClientWindow;
    if (keyDown && client && GetAncestor(msg.hwnd, GA_ROOT) == App().frameWindow && TranslateMDISysAccel(client, &msg))
        return 1;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // The dispatch may have destroyed the window, hence IsWindow before the same message is
    // reused.
    if (keyDown && IsKeySentOnToFocus(keyCode, App().functionKeysToWindows != 0) && IsWindow(msg.hwnd)) {
        msg.message = kMessageKeyNotTaken;
        msg.wParam = 0;
        msg.lParam = LPARAM(uintptr_t(keyCode) << 16);
        DispatchMessageW(&msg);
        return 0;
    }
    return 1;
}

void MessageLoop(HWND target, KeyTable* table) {
    SetLoopTargetWindow(target);
    SetLoopKeyTable(table);
    while (!gQuit) {
        // Set again on every turn, because a handler may have changed it during the last message.
        App().waitForMessages = 1;
        PumpMessage(gLoopTarget, gLoopTable);
    }
    // Clearing the flag means one WM_QUIT ends one MessageLoop; a loop outside it carries on.
    gQuit = false;
}

bool IsQuitPending() { return gQuit; }

void RunMessageLoop() { MessageLoop(App().frameWindow, App().activeKeyTable); }

