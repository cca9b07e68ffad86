// A modal message box whose text and caption are text ids.
#pragma once
#include <windows.h>

#include <cstdint>

// flags: the button set in the low 4 bits, the icon in 0xF0 (MB_* values).
// The pressed button; 0 when the text is missing.
int ShowMessageBox(HWND owner, uint32_t textId, uint32_t captionId, uint32_t flags);
// Test hook: while set, every box goes to the hook with its text id and the
// hook's answer is the pressed button.
using MessageBoxHook = int (*)(uint32_t textId, uint32_t captionId, uint32_t flags);
void SetMessageBoxHook(MessageBoxHook hook);
