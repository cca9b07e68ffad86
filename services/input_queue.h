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
// Lets the frame's other messages through while a long operation runs;
// 0 when the user pressed Escape, else 1.
int PollForEscape();
// Test hook: while set, its answer is the poll's.
using EscapePollHook = int (*)();
void SetEscapePollHook(EscapePollHook hook);
