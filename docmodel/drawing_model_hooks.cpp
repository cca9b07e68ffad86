/*
 * Keeps the single hook table, whose pointers start null until filled.
 */
#include "docmodel/drawing_model_hooks.h"

#include "base/hook_registry.h"

DrawingModelHooks& GetDrawingModelHooks() {
    static DrawingModelHooks hooks;
    return hooks;
}
QLV_HOOK_TABLE("DrawingModelHooks", GetDrawingModelHooks())
