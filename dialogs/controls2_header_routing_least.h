// The least of the dialog framework's routing that the list header needs
// until the framework's window procedure does it: WM_SETCURSOR,
// WM_NCHITTEST, WM_NCLBUTTONDOWN and the non-client double clicks go to
// the control holding the capture or, when none does, to an enabled list
// header under the point (lParam: the screen point); its answer becomes
// the dialog's.
#pragma once
#include <windows.h>

struct DialogRecord;

// True when a control took the message; its answer goes to `answer`.
bool RouteDialogHeaderMessage(DialogRecord* record, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer);
