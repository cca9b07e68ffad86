// The least of the document view's context menu that a right click in the
// text needs: the text menu of the language file, with the table items
// when the caret stands in a cell, shown at the click; the chosen command
// runs in the view.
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
