// Help contexts: the topic number of the current command or dialog. The
// help hook itself shows nothing.
#pragma once
#include <windows.h>

int MapHelpContext(int id);
int SetHelpContext(int id);  // the previous context
int GetHelpContext();
int SetDialogHelpContext(int id);
void GetHtmlHelpFolder(wchar_t* path);  // 261 characters
void ShowContextHelp(HWND window, int helpCommand);
