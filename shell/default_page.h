// The page new documents start with: the paper of the locale (or of the
// settings), its margins and the default tab-stop distance.
#pragma once
#include <windows.h>

struct DefaultPageRecord;

// Reads the page from the settings, with the locale's paper as default;
// 0 when the frame gives no device context.
int InitDefaultPageRecord(HWND frame);
// The page read at start-up; before that, US Letter with 945-unit margins.
const DefaultPageRecord* GetDefaultPageRecord();
