// Process-wide nesting state shared by many windows: the busy state (wait
// cursor, mouse capture, status text), the modal, draw-guard and
// user-action counters, the message-filter hook that turns F1 in menus and
// dialogs into help requests, and the status/help text of menu items.
#pragma once
#include <windows.h>

#include <cstdint>

// With a window: begin (or nest) the busy state; with null: end one level.
// The first begin and the last end show `statusTextId` on status item 1.
void SetBusyCursor(HWND window, int statusTextId);
int BusyNesting();

void EnterModalState();
void LeaveModalState();
bool IsModalStateActive();

// Raised while text goes to the screen; the message pump does nothing then.
void EnterDrawGuard();
void LeaveDrawGuard();
bool IsDrawGuardSet();

void EnterUserAction();
// The count after the decrement: -1 when it was already 0 (it stays 0).
int LeaveUserAction();
bool IsUserActionActive();

void SleepMs(DWORD milliseconds);

// Help messages the hook posts to its target.
constexpr UINT kMessageMenuHelp = 1127;
constexpr UINT kMessageDialogHelp = 1128;

void InstallMessageHook(HWND target);
void RemoveMessageHook();
void SuspendMessageHook();
void ResumeMessageHook();
// The system-information dialog asks for the next character to be dropped.
void SwallowNextCharacter();
// The hook procedure itself (WH_MSGFILTER), reachable for tests.
LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam);

void SetSystemMenuHelp(HWND frame, HWND mdiClient, HMENU systemMenu, HINSTANCE instance, int firstWindowId,
                       int lastWindowId, int windowHelpId);
// The help text id of the first popup of the frame menu; the previous one.
int SetMenuHelpBase(int textId);
// The status and help text of a selected menu item. `item` is the item's
// command id, or for a popup (MF_POPUP in `flags`) the popup's handle;
// `menu` holds it. Shows the text on status item 1, makes it the help
// context and returns the text id.
int MenuSelectHelp(UINT_PTR item, HMENU menu, UINT flags);
