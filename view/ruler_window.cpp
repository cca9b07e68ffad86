/*
 * Holds the window work common to both rulers: creation, the shared messages and the repaint
 * request. A ruler's own window procedure looks up its state and passes it here with a painter, so
 * this code touches only the common head of the record.
 */
#include "view/ruler_window.h"

#include "base/memory.h"
#include "controls/window_services.h"
#include "view/view_record.h"
#include "view/view_state.h"

HWND CreateRulerWindow(RulerWindowLinks* s, const wchar_t* className, int (*registerClass)(HINSTANCE), HWND parent,
                       HWND viewWindow, View* view, int width, int height, uint32_t optionBit, HWND* viewSlot) {
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    // The result is not looked at: without the class the creation below fails, and that path frees
    // the state.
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
    // The state goes in only after creation has succeeded, so a failed creation leaves the record
    // to the FreeMem above and to no one else.
    SetWindowLongPtrW(window, 0, LONG_PTR(s));
    if (GetViewOptionWordB() & optionBit) {
        s->visible = 1;
        // SW_SHOWNA shows the ruler without activating it.
        ShowWindow(window, SW_SHOWNA);
    }
    if (viewSlot) *viewSlot = window;
    return window;
}

LRESULT HandleRulerWindowMessage(RulerWindowLinks* s, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 void (*paint)(RulerWindowLinks*, HDC, int, int)) {
    switch (message) {
        case WM_NCPAINT:
            if (HasNoNonClientArea(window)) return 0;
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT client;
            GetClientRect(window, &client);
            paint(s, dc, client.right, client.bottom);
            EndPaint(window, &ps);
            return 0;
        }
        // The caller supplies the context in wParam, so there is no BeginPaint here.
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(window, &client);
            paint(s, HDC(wParam), client.right, client.bottom);
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // the paint fills every pixel
        case WM_LBUTTONUP:
            if (GetCapture() == window) ReleaseCapture();
            break;
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: SetCapture(window); break;
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (GetCapture() == window) ReleaseCapture();
            if (s->view) ReturnFocusToParent(s->view);
            else if (s->viewWindow) SetFocus(s->viewWindow);
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RepaintRulerIfChanged(RulerWindowLinks* s, bool changed) {
    if (!changed) return;
    ++s->repaints;
    // The erase asked for paints nothing, because WM_ERASEBKGND is answered with 1.
    InvalidateRect(s->window, nullptr, TRUE);
}
