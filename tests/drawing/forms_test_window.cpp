/*
 * Creates a top-level window whose procedure finds its FormsTestWindow through a window property.
 * The object's pointer travels as the creation parameter, is stored at WM_NCCREATE and removed at
 * WM_NCDESTROY. In between, commands and messages from WM_USER up are appended to the received
 * list, which the count methods search, and WM_PAINT goes to the paint callback if one is set.
 */
#include "tests/drawing/forms_test_window.h"

#include "graphics/device_context.h"

namespace {

// Serves as both the window class name and the property's key.
constexpr wchar_t kClass[] = L"QlvFormsTestWindow";

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A message that arrives before this one finds no property, so owner is null and default
    // handling applies.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetPropW(window, kClass, create->lpCreateParams);
    }
    auto* owner = static_cast<FormsTestWindow*>(GetPropW(window, kClass));
    if (owner && (message == WM_COMMAND || message >= WM_USER)) owner->received.push_back({message, wParam, lParam});
    if (owner && message == WM_PAINT && owner->paint) {
        PAINTSTRUCT ps;
        if (DeviceContext* dc = BeginPaintDC(window, &ps)) {
            owner->paint(dc);
            EndPaintDC(window, &ps);
        }
        return 0;
    }
    if (message == WM_NCDESTROY) RemovePropW(window, kClass);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

FormsTestWindow::FormsTestWindow(int width, int height, bool shown) {
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Procedure;
        wc.cbWndExtra = 2 * int(sizeof(LONG_PTR));
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    RECT r = {0, 0, width, height};
    // Width and height mean the client area; the outer window grows by its borders and caption.
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExW(0, kClass, L"forms test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, r.right - r.left,
                             r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window && shown) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
}

FormsTestWindow::~FormsTestWindow() {
    if (window) DestroyWindow(window);
}

int FormsTestWindow::CountCommands(WPARAM wParam) const {
    int n = 0;
    for (const Received& r : received) n += r.message == WM_COMMAND && r.wParam == wParam;
    return n;
}

int FormsTestWindow::CountMessages(UINT message) const {
    int n = 0;
    for (const Received& r : received) n += r.message == message;
    return n;
}
