#include "view/view_tool_hooks.h"
#include "base/hook_registry.h"

ViewToolHooks& GetViewToolHooks() {
    static ViewToolHooks hooks = {};
    return hooks;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("ViewToolHooks", GetViewToolHooks())
