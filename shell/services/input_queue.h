// The window that gets the idle message when the queue runs empty, and
// questions about the input waiting in the thread's queue: what a long
// layout or search asks to know whether to stop and let the user in.
#pragma once
#include <windows.h>

void SetIdleMessageTarget(HWND window);
HWND GetIdleMessageTarget();
bool IsMessagePending();
bool IsMouseMovePending();
bool IsKeyInputPending();
void FlushKeyMessages();
