// The two edit modes of a view (text editing and object selection), the
// mouse modes within them, the strips that follow the mode and the mouse
// cursors of the document windows.
#pragma once
#include <windows.h>

struct View;

constexpr int kCommandTextMode = 5821;
constexpr int kCommandObjectMode = 7117;
constexpr int kCommandStickyObjectMode = 5820;

// 5821 text editing, 7117 object selection; 0 when the switch was refused.
int SetViewEditMode(View* view, int command, bool sticky);
void ToggleEditMode(View* view);
// The edit-mode commands of the menus, keys and strips, which the view's
// own command table does not hold: 5820 cycles the modes, 5821 and 7117
// switch to text editing and object selection. False for other commands.
bool RunEditModeCommand(View* view, int command);
void EnterObjectMode(View* view);
void LeaveObjectMode(View* view, bool cursorToTextStart, bool updateStatus);
void SetViewMouseMode(View* view, int mode, int subMode, int previousMode, int cursorSlot);
// The mouse cursor of a slot of the document windows' cursor table.
HCURSOR DocumentCursor(int slot);
