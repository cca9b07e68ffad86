// Managing the tool strips at run time: rebuilding a strip from its items
// or its built-in definition, inserting and removing single items, finding
// strips by title, and the customisation dialog in which the user switches
// strips on and off, makes, deletes, renames and resets them, and picks
// their context, dock side and lock. The dialog works on the live strips.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/tool_strip_definitions.h"

constexpr int kStripCustomiseTemplate = 11630;
// The frame command that opens the dialog for the current strip context.
constexpr int kCommandCustomiseStrips = 1269;
// A customisation dialog refuses a new strip beyond this many.
constexpr int kMaxStripsByDialog = 29;

// The context mask a built-in strip id gets back on a rebuild.
uint16_t GetBuiltinStripContext(int stripId);
// Rebuilds strip `slot` from its own items or, with `reload`, from its
// built-in definition (whose state word then replaces the strip's).
void RebuildStrip(int slot, bool reload);
// Every strip rebuilt from its own items; -1.
int RefreshAllStrips();
// Inserts an item at `position` (-1: the end). Mode 0 only changes the
// records; 1 also remakes the controls; 2 lays the strip out as well.
// 0 on lack of memory.
int InsertStripItem(HWND strip, const StripItem& item, int position, int mode);
// Removes item `index`; with `layout` the strip is laid out again.
int RemoveStripItem(HWND strip, int index, bool layout);

// The slots of the strips whose context mask shares a bit with `mask`, in
// slot order, at most `capacity`; their number.
int ListStripSlots(uint16_t mask, int* slots, int capacity);
// The slot of the strip titled exactly so, -1 none.
int FindStripByTitle(const wchar_t* title);
// 1 when no strip has the title (case-folded); else 0 after the message.
int IsStripTitleFree(const wchar_t* title, uintptr_t owner);
// Marks the strips modified; with `apply` lays them out again and shows
// them for the context.
void ApplyStripChanges(bool apply, uint16_t context);

// The button-customising state: a press on a strip button picks it up;
// released over a button of a strip (its own or another) it takes that
// button's place, over a strip's free end it goes to the end, outside
// every strip it leaves its strip. Buttons are moved one after another
// until Escape or a press outside the strips ends the state.
constexpr int kStripCustomiseButtons = 0x1;
constexpr int kStripCustomiseDragging = 0x10;
void BeginButtonCustomising();
int GetButtonCustomisingState();
// The strip window's messages in that state; true when taken.
bool HandleButtonCustomising(HWND window, UINT message, LPARAM lParam);

// The dialog for strips of `context`; its result (1 OK, 2 Cancel). Sets
// *customiseButtons when it was left through the button-customising button.
int RunStripCustomiseDialog(HWND owner, uint16_t context, bool* customiseButtons);
LRESULT StripCustomiseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
