// The least of the view's Escape poll that the Word import needs until the
// view's own exists: pending messages are dispatched and a queued Escape
// key press is reported. A test may answer in its place.
#pragma once

// 0 when Escape was pressed, else 1.
int PollForEscape();
// Test hook: while set, its answer is the poll's.
using EscapePollHook = int (*)();
void SetEscapePollHook(EscapePollHook hook);
