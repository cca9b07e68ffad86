#include "services/busy_state.h"
#include "base/thread_roles.h"

#include "services/application_record.h"
#include "services/help_context.h"
#include "services/service_hooks.h"

namespace {

int gBusyCount = 0;
bool gCapturedByBusy = false;
HWND gCaptureWindow = nullptr;
HCURSOR gSavedCursor = nullptr;
int gModalCount = 0;
int gDrawGuard = 0;
int gUserActionCount = 0;

HHOOK gHook = nullptr;
HWND gHookTarget = nullptr;
int gHookSuspended = 0;
bool gSwallowCharacter = false;

struct SystemMenuHelp {
    HWND frame;
    HWND mdiClient;
    HMENU systemMenu;
    HINSTANCE instance;
    int firstWindowId;
    int lastWindowId;
    int windowHelpId;
} gSystemMenuHelp = {nullptr, nullptr, nullptr, nullptr, 31100, 31119, 31100};

int FrameSystemCommandText(UINT command) {
    switch (command & 0xFFF0) {
        case SC_SIZE: return 31009;
        case SC_MOVE: return 31011;
        case SC_MINIMIZE: return 31013;
        case SC_MAXIMIZE: return 31015;
        case SC_CLOSE: return 31017;
        case SC_RESTORE: return 31019;
        case SC_TASKLIST: return 31022;
        default: return int(command);
    }
}

int DocumentSystemCommandText(UINT command) {
    switch (command & 0xFFF0) {
        case SC_SIZE: return 31010;
        case SC_MOVE: return 31012;
        case SC_MINIMIZE: return 31014;
        case SC_MAXIMIZE: return 31016;
        case SC_NEXTWINDOW: return 31021;
        case SC_CLOSE: return 31018;
        case SC_RESTORE: return 31020;
        default: return 2;
    }
}

int PositionOfPopup(HMENU menu, HMENU popup) {
    const int count = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < count; ++i)
        if (GetSubMenu(menu, i) == popup) return i;
    return -1;
}

bool ActiveDocumentMaximised() {
    BOOL maximised = FALSE;
    if (!App().mdiClientWindow) return false;
    HWND active = HWND(SendMessageW(App().mdiClientWindow, WM_MDIGETACTIVE, 0, LPARAM(&maximised)));
    return active && maximised;
}

// The status item of the frame's strips, through the services' hook.
void ShowStatusText(intptr_t textOrId, int repaintNow) {
    ShowStripItemText(1, textOrId, repaintNow);
}

}  // namespace

void SetBusyCursor(HWND window, int statusTextId) {
    // The busy state is the main thread's, which holds it while it waits
    // for a document read beside it.
    if (IsOffMainThread()) return;
    if (window) {
        if (gBusyCount++ > 0) return;
        gCapturedByBusy = false;
        if (!GetCapture()) {
            SetCapture(window);
            gCapturedByBusy = true;
            gCaptureWindow = window;
        }
        gSavedCursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        ShowStatusText(statusTextId, 1);
        return;
    }
    if (--gBusyCount > 0) return;
    if (gCapturedByBusy) {
        if (GetCapture() == gCaptureWindow) ReleaseCapture();
        gCapturedByBusy = false;
        gCaptureWindow = nullptr;
    }
    SetCursor(gSavedCursor);
    ShowStatusText(statusTextId, 1);
    gBusyCount = 0;
}

int BusyNesting() { return gBusyCount; }

void EnterModalState() { ++gModalCount; }
void LeaveModalState() {
    if (gModalCount > 0) --gModalCount;
}
bool IsModalStateActive() { return gModalCount > 0; }

void EnterDrawGuard() { ++gDrawGuard; }
void LeaveDrawGuard() {
    if (gDrawGuard > 0) --gDrawGuard;
}
bool IsDrawGuardSet() { return gDrawGuard != 0; }

void EnterUserAction() { ++gUserActionCount; }
int LeaveUserAction() {
    if (gUserActionCount == 0) return -1;
    return --gUserActionCount;
}
bool IsUserActionActive() { return gUserActionCount != 0; }

void SleepMs(DWORD milliseconds) { Sleep(milliseconds); }

LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return CallNextHookEx(gHook, code, wParam, lParam);
    if (gHookSuspended) return 0;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (!msg) return 0;
    if (gSwallowCharacter && (msg->message == WM_CHAR || msg->message == WM_SYSCHAR)) {
        gSwallowCharacter = false;
        return 1;
    }
    const bool f1 = msg->message == WM_KEYDOWN && msg->wParam == VK_F1;
    if (code == MSGF_DIALOGBOX) {
        if (!f1) return 0;
        PostMessageW(gHookTarget, kMessageDialogHelp, 0, 0);
        return 1;
    }
    if (code == MSGF_MENU) {
        if (f1) PostMessageW(gHookTarget, kMessageMenuHelp, 0, 0);
        CallNextHookEx(gHook, code, wParam, lParam);
        return f1 ? 1 : 0;
    }
    return 0;
}

void InstallMessageHook(HWND target) {
    gHookTarget = target;
    if (!gHook) gHook = SetWindowsHookExW(WH_MSGFILTER, MessageFilterHook, nullptr, GetCurrentThreadId());
}

void RemoveMessageHook() {
    if (gHook) UnhookWindowsHookEx(gHook);
    gHook = nullptr;
    gHookTarget = nullptr;
}

void SuspendMessageHook() { ++gHookSuspended; }
void ResumeMessageHook() {
    if (gHookSuspended > 0) --gHookSuspended;
}
void SwallowNextCharacter() { gSwallowCharacter = true; }

void SetSystemMenuHelp(HWND frame, HWND mdiClient, HMENU systemMenu, HINSTANCE instance, int firstWindowId,
                       int lastWindowId, int windowHelpId) {
    gSystemMenuHelp = {frame, mdiClient, systemMenu, instance, firstWindowId, lastWindowId, windowHelpId};
}

int SetMenuHelpBase(int textId) {
    const int previous = App().menuHelpBase;
    App().menuHelpBase = textId & 0xFFFF;
    return previous;
}

int MenuSelectHelp(UINT_PTR item, HMENU menu, UINT flags) {
    int text;
    if (flags & MF_SYSMENU) {
        const bool ofFrame = gSystemMenuHelp.systemMenu && menu == gSystemMenuHelp.systemMenu;
        if (flags & MF_POPUP)
            text = HMENU(item) == gSystemMenuHelp.systemMenu && gSystemMenuHelp.systemMenu ? 31023 : 31024;
        else
            text = ofFrame ? FrameSystemCommandText(UINT(item)) : DocumentSystemCommandText(UINT(item));
    } else if (flags & MF_POPUP) {
        int position = PositionOfPopup(menu, HMENU(item));
        if (menu && menu == App().currentFrameMenu) {
            if (ActiveDocumentMaximised()) --position;
            text = position < 0 ? 31024 : position + App().menuHelpBase;
        } else {
            text = position < 0 ? 31024 : 2;
        }
    } else {
        const int id = int(item & 0xFFFF);
        if (id & 0x8000)
            text = DocumentSystemCommandText(UINT(id));
        else if (id >= gSystemMenuHelp.firstWindowId && id <= gSystemMenuHelp.lastWindowId)
            text = gSystemMenuHelp.windowHelpId;
        else if (id >= 1020 && id <= 1030)
            text = 1020;
        else
            text = id;
    }
    ShowStatusText(text, 0);
    SetHelpContext(text == 2 ? 0 : text);
    return text;
}
