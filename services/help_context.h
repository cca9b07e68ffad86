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
// The one hook that context-help requests reach, with the current help
// context; none is installed in the program (help has no visible effect),
// tests install one to see the requests. Null removes it.
using ContextHelpHook = void (*)(HWND window, int helpCommand, int context);
void SetContextHelpHook(ContextHelpHook hook);
