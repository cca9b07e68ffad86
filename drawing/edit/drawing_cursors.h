// The mouse cursors of a drawing page and the small text functions of the
// status line: the decimal point of the user's settings and printf-style
// texts by language id.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int kDrawingCursorCount = 39;

// The cursor of an index 0..38, loaded on first use from the program's
// resources; one the program lacks is the nearest system cursor.
HCURSOR GetDrawingCursor(int index);

// Replaces "." by the decimal separator of the settings: every one with
// `all`, else the first; 1 when something was replaced.
int ReplaceDecimalPoint(wchar_t* text, int all);
// The language text (at most 1024 characters) used as a printf format with
// the arguments, its points made the user's decimal separator; the buffer
// holds `size` characters.
int FormatStatusMessage(wchar_t* buffer, int size, uint32_t textId, ...);
