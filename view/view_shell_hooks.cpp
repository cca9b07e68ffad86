#include "view/view_shell_hooks.h"

#include "base/hook_registry.h"

ViewShellHooks& GetViewShellHooks() {
    static ViewShellHooks hooks = {};
    return hooks;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("ViewShellHooks", GetViewShellHooks())
