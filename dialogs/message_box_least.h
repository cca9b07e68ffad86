// Modal message boxes whose text and caption are text ids (below 65536) or
// texts, as the document structures ask for them.
#pragma once
#include <windows.h>

#include <cstdint>

// Flags: buttons in the low 4 bits, icon in 0xF0. The button pressed.
int ShowMessageBox(HWND owner, uintptr_t text, uintptr_t caption, uint32_t flags);
// Test hook: while set, every box goes to the hook (with the text id or 0
// for a text) instead of the screen.
using MessageBoxHook = int (*)(uint32_t textId, uint32_t captionId, uint32_t flags);
void SetMessageBoxHook(MessageBoxHook hook);
