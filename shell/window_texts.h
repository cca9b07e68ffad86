// Small window functions of the shell: texts by language id, the caption
// activation, bitmaps and file icons, and placing a window over the
// document area.
#pragma once
#include <windows.h>

// The language text (at most 80 characters) as the window's text; 1, or 0
// when the text is missing.
int SetWindowTextById(HWND window, int textId);
// The same for a control of a dialog or a tool strip, by its id.
int SetStripControlText(HWND window, int controlId, int textId);
// WM_NCACTIVATE with the active flag; the window's answer.
LRESULT SendNcActivate(HWND window, int active);
HBITMAP LoadProgramBitmap(HINSTANCE instance, int bitmapId);
// The icon of that index of a program or icon file, null when it has none.
HICON ExtractFileIcon(HINSTANCE instance, const wchar_t* file, int index);
// Keeps the window's size: centred over the MDI client, its bottom edge on
// the client's bottom edge, then pushed inside the desktop.
void CenterWindowOnFrame(HWND window);
