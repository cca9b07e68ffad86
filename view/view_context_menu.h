// The document view's context menu: the text menu of the language file,
// with the table items when the caret stands in a cell, shown at a right
// click or by the context-menu key; the chosen command runs in the view.
#pragma once
#include <windows.h>

struct View;

constexpr int kViewTextContextMenu = 30070;

// The menu (its first popup holds the items); null when it cannot be made.
HMENU BuildViewContextMenu(View* view);
// Runs a command chosen from the menu; 0 for none.
int RunViewContextCommand(View* view, int command);
// Shows the menu at the point of the view's client area; the command chosen.
int ShowViewContextMenu(View* view, int x, int y);
// A right click at a point of the client area: a click in the text outside
// the selection first moves the caret there; then the menu.
int ViewRightClick(View* view, int x, int y);
// WM_CONTEXTMENU: at the screen point, or below the caret when the key
// asked for it (the point -1, -1).
int ViewContextMenuMessage(View* view, LPARAM lParam);
