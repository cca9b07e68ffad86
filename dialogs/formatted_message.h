// Message boxes by text id.
#pragma once
#include <windows.h>

#include <cstdint>

// Text and title are language-file text ids, or text pointers when 65536
// or above; the text is a printf format for the arguments. Flags: buttons
// in the low 4 bits, icon in bits 4-7, bit 8 focus on the second button.
// The code of the button pressed; 2 and nothing shown when a text id
// cannot be loaded. A message hook or quiet messages (dialogs/message_least.h)
// answer for text ids without a box (quiet: No or Cancel).
int ShowFormattedMessage(HWND owner, uintptr_t text, uintptr_t title, uint32_t flags, ...);
