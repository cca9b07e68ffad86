// Moving to shell/window_services.h and shell/busy_state.h.
#pragma once
#include "shell/busy_state.h"
#include "shell/window_services.h"
