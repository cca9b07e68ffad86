// The fonts of dialogs, pages and tool strips (the dialog font from the
// settings, an 8-point standard font and a small font), the dialog base
// units measured from the dialog font, and the dialog window class.
#pragma once
#include <windows.h>

#include <cstdint>

struct FontObject;

int RegisterDialogClass(HINSTANCE instance);
void CreateDialogFonts();
void SetupDialogFont(int ownDC, struct DeviceContext* dc, int resolution);
void FreeDialogFonts();
void ReloadDialogFonts();
// The dialog font; made on first use when the class was never registered.
FontObject* GetDialogFont();
FontObject* GetStandardDialogFont();
FontObject* GetSmallDialogFont();
// The two row heights of the tool strips.
int GetStripRowHeight(int second);
// The base units in pixels: Y in the high word, X in the low word. In a
// namespace of its own: the system has a function of the same name.
namespace qlv {
uint32_t GetDialogBaseUnits();
}
void SetDialogBaseUnits(int x, int y);
