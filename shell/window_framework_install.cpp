/*
 * Points the window framework's hook table at the shell's functions, so that the lower layer
 * reaches them through pointers. Each assignment replaces whatever the slot held before.
 */
#include "shell/window_framework_install.h"

#include "controls/window_framework_hooks.h"
#include "shell/about_splash.h"
#include "controls/frame_strips.h"
#include "shell/frame_window.h"
#include "shell/menus.h"
#include "shell/message_loop.h"

void InstallWindowFrameworkHooks() {
    WindowFrameworkHooks& hooks = GetWindowFrameworkHooks();
    hooks.trackPopupMenu = TrackPopupMenuTimed;
    hooks.destroyMenu = DestroyOwnMenu;
    hooks.appendMenuEntry = AppendMenuEntry;
    hooks.freeMenuItemData = FreeMenuItemData;
    hooks.setStripContext = SetStripContext;
    hooks.showStripsFocus = ShowStripsFocus;
    // The hook carries only a target window, so this wrapper supplies the null second argument.
    hooks.pumpMessage = [](HWND target) { return PumpMessage(target, nullptr); };
    hooks.isQuitPending = IsQuitPending;
    hooks.runQueuedCommandLines = RunQueuedCommandLines;
    hooks.destroySplashWindow = DestroySplashWindow;
}
