// The debug log is the application services' (shell/services/debug_log.h);
// this name stays for the files that still include it by it.
#pragma once
#include "shell/services/debug_log.h"
