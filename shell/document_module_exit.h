// The document side's start and end: the brushes, pens and pattern bitmaps
// that page painting shares; at shutdown, settings older versions left
// behind go, the view options and the build string are written, and the
// key tables are freed.
#pragma once
#include <windows.h>

// The six brushes, three pens and the pattern bitmaps; always 1 (what
// cannot be made stays null and draws nothing).
int CreateDocumentBrushes(HINSTANCE instance);
// Those again, with the border pens and the layout-context pool.
void FreeDocumentModuleBrushes();
// Keys of the program's section and whole sections no version reads any
// more.
void DeleteObsoleteSettings();
void ExitDocumentModule();
