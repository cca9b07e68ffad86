// Menus built from the language file (type 5 resources), their owner-drawn
// popup items (label, shortcut key name, the command's button image), the
// small operations that change items, popup tracking and the interface
// style read at the start of the menu code.
#pragma once
#include <windows.h>

#include <cstdint>

// One per owner-drawn item, kept in the item's data and freed with it.
struct MenuItemRecord {
    wchar_t* label;    // text before the first tab or backspace
    wchar_t* keyText;  // name of the command's shortcut, or null
    int labelWidth;
    int keyWidth;
    HMENU menu;
    uint32_t flags;  // kKeyTextLooked
};
constexpr uint32_t kKeyTextLooked = 8;

void StartMenus();
int ReadInterfaceStyle();
void WriteInterfaceStyle(int style);
int InterfaceStyleToIndex(int style);
int InterfaceStyleFromIndex(int index);

// The menu of resource `menuId`; null when missing or invalid.
HMENU LoadMenuResource(HINSTANCE instance, int menuId);
// Builds a menu from the bytes of a type-5 resource (header included).
HMENU BuildMenuFromBytes(const uint8_t* bytes, uint32_t size);

int AppendMenuEntry(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* text, HMENU popup);
BOOL InsertMenuEntry(HMENU menu, UINT position, UINT flags, UINT id, const wchar_t* text);
BOOL ModifyMenuEntry(HMENU menu, UINT item, UINT flags, UINT newId, const wchar_t* text);
// `text` above 0xFFFF is a text, else a text id (empty when unknown).
BOOL SetMenuCommandText(HMENU menu, UINT command, uintptr_t text);
void SetMenuCommandTextById(HMENU menu, UINT command, int textId);
int GetMenuEntryText(HMENU menu, UINT item, wchar_t* buffer, int capacity, UINT flags);
void FreeMenuItemData(HMENU menu, UINT item, UINT flags);
void FreeMenuData(HMENU menu);
int DestroyOwnMenu(HMENU menu);
void EnableMenuCommand(HMENU menu, UINT command, bool enable);
void CheckMenuCommand(HMENU menu, UINT command, bool check);
int FindMenuItemPosition(HMENU menu, UINT id, HMENU popup);
bool FindMenuItemAnywhere(HMENU menu, UINT id, HMENU* found, int* position);
// Makes the item owner-drawn with `text`; position -1 addresses by command.
void SetOwnerDrawItem(HMENU menu, UINT id, const wchar_t* text, int position, UINT flags);
MenuItemRecord* MenuRecordAt(HMENU menu, int position);
void UpdateMenuItemKeyText(HMENU menu, UINT command, int position);
void ComputeMenuItemKeyText(MenuItemRecord* record, UINT command);
// The widest label and key widths of the owner-drawn items of a menu.
void GetMenuColumnWidth(HMENU menu, int* labelWidth, int* keyWidth);
// "&x" loses its marker, "&&" becomes "&".
void StripMenuAmpersands(const wchar_t* text, wchar_t* out, int capacity);

int MeasureMenuItem(HWND window, MEASUREITEMSTRUCT* request);
int DrawMenuItem(HWND window, const DRAWITEMSTRUCT* request);
void RebuildMenus();

int TrackPopupMenuTimed(HMENU menu, UINT flags, int x, int y, HWND window, const RECT* exclude, int menuId,
                        int keyWait);
int IsPopupMenuActive();
// Test hook: while set, popup menus are not shown; the hook answers with
// the chosen command (0 for none).
using PopupMenuHook = int (*)(HMENU menu, int menuId);
void SetPopupMenuHook(PopupMenuHook hook);
