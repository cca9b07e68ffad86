// Small services that the view and the file readers share: an error box
// with one inserted value, the poll that long operations call to keep
// windows painted and notice Escape, the bounded list builder of format
// descriptions, and the characters of the text selection.
#pragma once
#include "services/input_queue.h"
#include <windows.h>

#include <cstdint>

struct View;

// The box's answer; 0 when a text cannot be loaded.
int ShowFormattedError(HWND owner, uint32_t textId, const wchar_t* value);
// The selected characters (text selections only; codes, objects, fields
// and markers left out); across paragraphs a line feed between them.
int GetSelectionText(View* view, wchar_t* out, int capacity, int acrossParagraphs, int store);
int GetSelectionTextShort(View* view, wchar_t* out, int capacity);
