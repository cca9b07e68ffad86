// The wiring check, run once the program has started: every hook table
// that a lower layer declares for a higher one (base/hook_registry.h) must
// be filled by now, and every command row the view runs must have its
// handler. With the debug log on (/debug) it writes each gap and a closing
// line with the figures, which the acceptance suite reads; without the log
// it costs nothing.
#pragma once

// The number of gaps (0: all filled).
int LogWiringCheck();
