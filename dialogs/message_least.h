// Message boxes by text id.
#pragma once
#include <windows.h>

#include <cstdint>

#include "shell/language_file.h"

constexpr uint32_t kTextErrorTitle = TEXT_ID(18015);

// Shows the text with the error title and the stop icon over the owner (the
// focus window when null); nothing while messages are quiet or when the text
// is missing (result 2). The pressed button's code.
int ShowErrorMessage(HWND owner, uint32_t textId);
void SetMessagesQuiet(bool quiet);
// True when a message box for the text is not to be shown: the hook's
// answer, or `quietAnswer` while messages are quiet, goes to `answer`.
bool InterceptMessage(uint32_t textId, int quietAnswer, int* answer);
// Test hook: while set, every message goes to the hook instead of a box.
using MessageHook = int (*)(uint32_t textId);
void SetMessageHook(MessageHook hook);
