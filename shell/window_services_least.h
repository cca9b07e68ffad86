// The least of the application shell's window, icon and menu services that
// the window controls need until the shell builds them: logged window
// creation, safe destruction, program icons, the work area, the system
// version, menus read from the language file and popup menus.
#pragma once
#include <windows.h>

#include <cstdint>

HWND CreateWindowLogged(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                        int height, HWND parent, HMENU id, HINSTANCE instance, void* parameter);
// Clears the application record's references to the window, then destroys it.
void DestroyWindowSafe(HWND window);
// The icon resource of that id of the instance; without an instance, or
// when the instance has none, the image number (100 + index) of the id in
// the image file's table, 0 when the id is not there either.
uintptr_t LoadProgramIcon(HINSTANCE instance, int iconId, int flag);
// Destroys an icon that a control owns; image numbers are left alone.
void DestroyIconByName(uintptr_t icon);
// The height of the desktop work area; its rectangle goes to `rect`.
int GetWorkAreaSize(int reserved, RECT* rect);
bool IsOsVersionAtLeast(int major, int minor);

// A menu built from menu resource `menuId` (type 5) of the language file:
// the top level as a menu bar, popups as popup menus; null when the
// resource is missing or invalid.
HMENU LoadMenuResource(HINSTANCE instance, int menuId);
int DestroyOwnMenu(HMENU menu);
// Shows a popup menu at a screen point; with flag 0x100 the chosen command
// is only returned, otherwise it is also sent to the window as WM_COMMAND.
int TrackPopupMenuTimed(HMENU menu, UINT flags, int x, int y, HWND window, const RECT* exclude, int menuId,
                        int timerFlag);
// Test hook: while set, popup menus are not shown; the hook answers with
// the chosen command (0 for none).
using PopupMenuHook = int (*)(HMENU menu, int menuId);
void SetPopupMenuHook(PopupMenuHook hook);

// The interface style: setting 18332 of section 1012 masked to its low ten
// bits; without a stored value 16 when the desktop names a theme colour,
// else 2. StartMenus stores it in the application record.
int ReadInterfaceStyle();
void StartMenus();
