// Fills the window framework's hooks (controls/window_framework_hooks.h)
// with the shell's menus, tool strips, message loop and start-up.
#pragma once

void InstallWindowFrameworkHooks();
