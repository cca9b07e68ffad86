// The device chooser: picks the printer (or fax printer) that documents of
// that kind are formatted for and printed on.
#pragma once
#include <windows.h>

struct View;

// True when the user chose a printer (it became the configured printer of
// the kind's section and the formatting device of its documents).
bool ChooseOutputDevice(HWND parent, int kind);
LRESULT ChooseOutputDeviceDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The chooser for the view's window and its document's kind.
bool ChooseOutputDeviceForView(View* view);
