// The message pump: key translation for the MDI client and the idle
// message (1124) to the idle target whenever the queue runs empty.
#pragma once
#include <windows.h>

void SetIdleMessageTarget(HWND window);
HWND GetIdleMessageTarget();
// Runs until WM_QUIT; the exit code it carries.
int RunMessageLoop(HWND frame);
