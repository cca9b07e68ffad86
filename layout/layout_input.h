// What a layout run asks of the shell: the key peek that stops a run, and
// the busy state and status message of long runs.
#pragma once
#include "services/busy_state.h"

// Enters (1) or leaves (0) the busy state with the layout status text.
void SetLayoutBusy(int on);
// Shows the layout status text as the tool strips' status message.
void ShowLayoutStatus();
