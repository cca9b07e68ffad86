#include "view/ruler_window.h"

#include "base/memory.h"
#include "shell/window_services.h"
#include "view/view_record.h"

HWND CreateRulerWindow(RulerWindowLinks* s, const wchar_t* className, int (*registerClass)(HINSTANCE), HWND parent,
                       HWND viewWindow, View* view, int width, int height, uint32_t optionBit, HWND* viewSlot) {
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    registerClass(instance);
    HWND window = CreateWindowLogged(className, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, width, height, parent, nullptr,
                                     instance, nullptr);
    if (!window) {
        FreeMem(s);
        return nullptr;
    }
    s->window = window;
    s->viewWindow = viewWindow;
    s->view = view;
    SetWindowLongPtrW(window, 0, LONG_PTR(s));
    if (GetViewOptionWordB() & optionBit) {
        s->visible = 1;
        ShowWindow(window, SW_SHOWNA);
    }
    if (viewSlot) *viewSlot = window;
    return window;
}

void RepaintRulerIfChanged(RulerWindowLinks* s, bool changed) {
    if (!changed) return;
    ++s->repaints;
    InvalidateRect(s->window, nullptr, TRUE);
}
