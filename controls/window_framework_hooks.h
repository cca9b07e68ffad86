// What the window framework (controls and dialogs) asks of the program's
// frame above it: its own menus, its tool strips, its message loop and the
// command lines and splash window of its start-up. The shell fills the
// table at start-up (InstallWindowFrameworkHooks); the calls below answer
// as the plain system would while a slot is empty.
#pragma once
#include <windows.h>

#include <cstdint>

struct WindowFrameworkHooks {
    // TrackPopupMenuTimed: the command chosen, 0 for none.
    int (*trackPopupMenu)(HMENU menu, UINT flags, int x, int y, HWND window, const RECT* exclude, int menuId,
                          int keyWait);
    int (*destroyMenu)(HMENU menu);
    int (*appendMenuEntry)(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* text, HMENU popup);
    // Removes an entry of an own menu with the data it holds.
    void (*freeMenuItemData)(HMENU menu, UINT item, UINT flags);
    int (*setStripContext)(uint16_t maskAll, uint16_t maskAny);
    int (*showStripsFocus)(int deactivate);
    // One message of the program's loop for the target window.
    int (*pumpMessage)(HWND target);
    bool (*isQuitPending)();
    void (*runQueuedCommandLines)();
    int (*destroySplashWindow)();
};
WindowFrameworkHooks& GetWindowFrameworkHooks();

int FrameworkTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND window, const RECT* exclude, int menuId,
                            int keyWait);
int FrameworkDestroyMenu(HMENU menu);
int FrameworkAppendMenuEntry(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* text, HMENU popup);
void FrameworkFreeMenuItemData(HMENU menu, UINT item, UINT flags);
int FrameworkSetStripContext(uint16_t maskAll, uint16_t maskAny);
int FrameworkShowStripsFocus(int deactivate);
int FrameworkPumpMessage(HWND target);
bool FrameworkIsQuitPending();
void FrameworkRunQueuedCommandLines();
int FrameworkDestroySplashWindow();
