// Moving to shell/window_services.h and shell/menus.h.
#pragma once
#include "shell/menus.h"
#include "shell/window_services.h"
