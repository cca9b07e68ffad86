// The yes/no prompt that the document readers show when a file that a
// document refers to needs the user's decision: a stop icon and a message
// with the file's name, and which button closed it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "services/language_file.h"

struct DialogItem;

constexpr int kFilePromptTemplate = 11051;
constexpr uint32_t kTextFilePrompt = TEXT_ID(16172);

// 1 when closed by button 10, 2 by button 11, 0 otherwise (buttons 12 and
// 13, closing the window, or no template).
int ShowYesNoPrompt(HWND owner, const wchar_t* path);
LRESULT YesNoPromptProc(DialogItem* items, DialogItem* item, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        uintptr_t userData);
