// Message boxes by text id with a caption of their own and the plain
// MessageBox flags, as document structures show refusals and search ends.
#pragma once
#include <windows.h>

#include <cstdint>

// Shows text `textId` with caption `captionId` over the owner (the focus
// window when null); 2 and nothing shown when the text is missing. The
// pressed button's code.
int ShowMessageBox(HWND owner, uint32_t textId, uint32_t captionId, UINT flags);
// Test hook: while set, every box goes to the hook instead (text, caption).
using MessageBoxHook = int (*)(uint32_t textId, uint32_t captionId);
void SetMessageBoxHook(MessageBoxHook hook);
