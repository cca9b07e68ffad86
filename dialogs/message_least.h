// Message boxes by text id.
#pragma once
#include <windows.h>

#include <cstdint>

#include "shell/language_file.h"

constexpr uint32_t kTextErrorTitle = TEXT_ID(18015);

// Shows the text with the caption (both text ids, shown as they stand) and
// the MessageBox flags over the owner (the focus window when null); nothing
// while messages are quiet (result 0) or when the text is missing (result
// 2). The pressed button's code.
int ShowTextMessage(HWND owner, uint32_t textId, uint32_t captionId, UINT flags);
// The text with the error title and the stop icon.
int ShowErrorMessage(HWND owner, uint32_t textId);
// "File %s not found or invalid\n" with the file's name (without its
// folder), captioned with the program's name, over the focus window.
void ShowFileNotFoundMessage(const wchar_t* path);
void SetMessagesQuiet(bool quiet);
// True when a message box for the text is not to be shown: the hook's
// answer, or `quietAnswer` while messages are quiet, goes to `answer`.
bool InterceptMessage(uint32_t textId, int quietAnswer, int* answer);
// Test hook: while set, every message goes to the hook instead of a box.
using MessageHook = int (*)(uint32_t textId);
void SetMessageHook(MessageHook hook);
