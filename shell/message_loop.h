// The one message pump of the program and every nested loop: the idle
// message (1124) when the queue runs empty, key-downs turned into commands
// through the active key table (two-key shortcuts included), button
// releases paired with their presses, and keys that no table took sent on
// to the focus window as message 1125 (key code in the high word of lParam).
#pragma once
#include <windows.h>

#include <cstdint>

#include "services/input_queue.h"

struct KeyTable;

constexpr UINT kMessageKeyNotTaken = 1125;
constexpr uint16_t kShiftBit = 0x100, kCtrlBit = 0x200, kAltBit = 0x400;

// 1 when a message was handled (or taken by the key table); 0 when the
// queue was empty, a release was dropped, a key went out as 1125 or WM_QUIT
// arrived.
int PumpMessage(HWND target, KeyTable* table);
// Pumps until WM_QUIT (nested loops too), then clears the quit flag.
void MessageLoop(HWND target, KeyTable* table);
// Whether WM_QUIT has arrived and no MessageLoop has ended on it yet: a
// modal loop that sees it stops, leaving the flag to the loop outside.
bool IsQuitPending();
// The main loop: the frame and the active key table.
void RunMessageLoop();
HWND SetLoopTargetWindow(HWND window);
KeyTable* SetLoopKeyTable(KeyTable* table);
// The table, or the current shortcut set's table when null.
void SetActiveKeyTable(KeyTable* table);
// The command of a key code; a two-key shortcut's first key only arms the
// prefix (0), the next key then asks the shortcut set.
int LookupShortcutKey(const KeyTable* table, uint16_t keyCode);
int IsEditKeyForFocusedControl(HWND target, uint16_t keyCode);
// Whether the key goes on to the focus window as 1125 after its dispatch.
bool IsKeySentOnToFocus(uint16_t keyCode, bool functionKeysToWindows);
