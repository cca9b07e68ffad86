// Strip commands and state: everything outside the strips addresses a strip
// control by the command of its item, never by window. The view and the
// frame enable commands, set check states and read or write list and edit
// texts through BroadcastStripCommand; a strip turns its controls'
// notifications into WM_COMMAND for its owner. Also the hot item under the
// mouse, the saved text of a list being edited and the keys inside a strip.
#pragma once
#include <windows.h>

#include <cstdint>

struct DialogRecord;
struct ListDrawItem;

// The strip colour boxes (text colour 7752, highlight 7753): drop lists
// whose items the strip draws.
constexpr int kStripTextColourCommand = 7752, kStripHighlightCommand = 7753;
inline bool IsStripColourCommand(int command) {
    return command == kStripTextColourCommand || command == kStripHighlightCommand;
}
constexpr uint32_t kStripColourComboStyle = 0x1003009Cu;

// What the colour boxes need of the colour lists above the strips, which
// install it at start-up (InstallStripColourHooks): filling a box, drawing
// one of its items and what choosing an item does first. Unset, a box stays
// empty, its items draw nothing and a choice goes on to the owner.
struct StripColourHooks {
    int (*fillCombo)(HWND strip, int command, int withExtra);
    int (*drawItem)(HWND strip, const ListDrawItem* draw);
    int (*takeChoice)(HWND strip, int command, HWND owner);
};
void SetStripColourHooks(const StripColourHooks& hooks);

// 1 while a view of a rich-text control is open (the strips then leave
// the frame's items alone).
int IsAnyListedWindowActive();

// Units a strip text read with message 13 may take, with the terminator.
constexpr int kStripTextUnits = 21;

// Sends the message to the strip items carrying the command: messages 13,
// 1163, 1248, 1252, 1254, 1256, 1262 and 1265 go to the active strip only,
// others to every switched-on strip. The answer is the active strip's, else
// 0. For the text messages the value is the text: 12 sets it (and it is
// kept, so a strip made or switched on later shows it), 13 copies it into
// the buffer of kStripTextUnits that the value points at.
intptr_t BroadcastStripCommand(int command, int message, intptr_t value, intptr_t lParam = 0);
// The same for one strip window; 14 answers -1 when no item carries it.
LRESULT SendStripItemMessage(HWND strip, int command, UINT message, WPARAM wParam, LPARAM lParam);
// Sets an item's check state: a radio group checks button value - 1 (or
// shows all undetermined for a negative value); other buttons get it.
void SetStripItemCheck(DialogRecord* record, int item, int value, bool force);
// Adds the text to the command's list in every switched-on strip whose list
// does not already hold an entry of exactly that text.
void AddStripListItemOnce(int command, const wchar_t* text);
// Gives the keyboard focus to the control that carries the command.
void FocusStripItem(HWND strip, int command);
// Makes the drop-down of the command's list min(wanted, maximum) rows high
// (at least one) in every switched-on strip that carries it.
void SetStripComboDropHeight(int command, int wanted, int maximum);
// The built-in strips' titles in the interface language; 1 when one changed.
int UpdateStripTitles();

// Called by the strip window.
// Fills the colour box of the command (its extra item at the end).
void FillStripColours(HWND strip, int command);
void HandleStripNotification(DialogRecord* record, int item, int number, int code);
void HandleStripKey(DialogRecord* record, uint32_t key);
void TrackStripMouse(DialogRecord* record, HWND window, POINT p);
void NoteStripFocus(DialogRecord* record, bool gained);
LRESULT PassStripOwnerRequest(DialogRecord* record, UINT message, LPARAM lParam);

// Makes the strip's hot control hot (on) or clears it; with no window the
// hot strip last remembered.
void TrackStripHotItem(HWND window, int on);
// The command of the hot control, 0 none (for the tooltip and tests).
int GetHotStripCommand();
