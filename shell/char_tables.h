// The character tables are the application services'
// (shell/services/char_tables.h); the generated table file includes them by
// this name.
#pragma once
#include "shell/services/char_tables.h"
