// Entries of font-name lists and combos drawn in their own font (a preview
// sized to the entry's height), with the icon of the font's kind, and the
// font table lookups they use.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct DeviceContext;
struct FontEntry;
struct ListDrawItem;

constexpr int kFontIconTrueType = 6026, kFontIconOther = 6027, kFontIconStyle = 6271;

// Paints one entry of the font list `draw->controlId` of `owner` (a dialog
// window; with a document, a tool strip of its window); 1.
int DrawFontListEntry(HWND owner, const ListDrawItem* draw, Document* doc);
// The font type the system's enumeration reports for the face: 4 when it
// flags the face with bit 1 of the pitch field, else the enumerated type;
// 0 for a face it does not know.
int GetFontTypeOfName(DeviceContext* dc, const wchar_t* name);
// The name, and its character-set bytes when the installed fonts hold a
// face of that name (compared without regard to case); 1 when found.
int CanonicalFontEntry(const wchar_t* name, FontEntry* out);
// The preview size in points of an entry `height` pixels high.
int FontPreviewPoints(int height);
