/*
 * Sends each call through a function pointer in one shared table, or answers it here while that
 * slot is null. Menu and message calls then fall back on Win32 functions; the strip, quit,
 * command-line and splash calls give 0, false or nothing. Slots are read on every call, so a
 * pointer filled in later takes effect at the next one.
 */
#include "controls/window_framework_hooks.h"

#include "base/hook_registry.h"

// Static storage starts zeroed, so every slot is null until it is filled.
WindowFrameworkHooks& GetWindowFrameworkHooks() {
    static WindowFrameworkHooks hooks;
    return hooks;
}

int FrameworkTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND window, const RECT* exclude, int menuId,
                            int keyWait) {
    if (auto hook = GetWindowFrameworkHooks().trackPopupMenu) return hook(menu, flags, x, y, window, exclude, menuId, keyWait);
    // TPM_RETURNCMD makes the result the chosen command instead of a success flag; exclude, menuId
    // and keyWait reach only the hook.
    return int(TrackPopupMenu(menu, flags | TPM_RETURNCMD, x, y, 0, window, nullptr));
}

int FrameworkDestroyMenu(HMENU menu) {
    if (auto hook = GetWindowFrameworkHooks().destroyMenu) return hook(menu);
    return menu && DestroyMenu(menu) ? 1 : 0;
}

int FrameworkAppendMenuEntry(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* text, HMENU popup) {
    if (auto hook = GetWindowFrameworkHooks().appendMenuEntry) return hook(menu, flags, id, text, popup);
    // AppendMenuW takes a submenu's handle in place of the id, so id is dropped when popup is set.
    return AppendMenuW(menu, flags | (popup ? MF_POPUP : 0), popup ? UINT_PTR(popup) : id, text) ? 1 : 0;
}

void FrameworkFreeMenuItemData(HMENU menu, UINT item, UINT flags) {
    if (auto hook = GetWindowFrameworkHooks().freeMenuItemData) hook(menu, item, flags);
    else DeleteMenu(menu, item, flags);
}

int FrameworkSetStripContext(uint16_t maskAll, uint16_t maskAny) {
    auto hook = GetWindowFrameworkHooks().setStripContext;
    return hook ? hook(maskAll, maskAny) : 0;
}

int FrameworkShowStripsFocus(int deactivate) {
    auto hook = GetWindowFrameworkHooks().showStripsFocus;
    return hook ? hook(deactivate) : 0;
}

int FrameworkPumpMessage(HWND target) {
    if (auto hook = GetWindowFrameworkHooks().pumpMessage) return hook(target);
    MSG msg;
    // 0 means WM_QUIT and -1 an error; both are answered with 0.
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) return 0;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return 1;
}

bool FrameworkIsQuitPending() {
    auto hook = GetWindowFrameworkHooks().isQuitPending;
    return hook ? hook() : false;
}

void FrameworkRunQueuedCommandLines() {
    if (auto hook = GetWindowFrameworkHooks().runQueuedCommandLines) hook();
}

int FrameworkDestroySplashWindow() {
    auto hook = GetWindowFrameworkHooks().destroySplashWindow;
    return hook ? hook() : 0;
}

QLV_HOOK_TABLE("WindowFrameworkHooks", GetWindowFrameworkHooks());
