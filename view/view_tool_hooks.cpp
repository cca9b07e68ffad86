#include "view/view_tool_hooks.h"

ViewToolHooks& GetViewToolHooks() {
    static ViewToolHooks hooks = {};
    return hooks;
}
