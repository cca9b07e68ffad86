#include "view/view_pending_least.h"

#include "shell/application_record.h"
#include "shell/window_services.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"

namespace {

constexpr wchar_t kHorizontalRulerClass[] = L"DVRULER";
constexpr wchar_t kVerticalRulerClass[] = L"DVVRULER";

int RegisterRuler(HINSTANCE instance, const wchar_t* name) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateRuler(HWND frameChild, const wchar_t* name) {
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(frameChild, GWLP_HINSTANCE));
    return CreateWindowLogged(name, L"", WS_CHILD, 0, 0, 0, 0, frameChild, nullptr, instance, nullptr);
}

}  // namespace

int RegisterViewRulerClasses(HINSTANCE instance) {
    return RegisterRuler(instance, kHorizontalRulerClass) && RegisterRuler(instance, kVerticalRulerClass);
}

HWND CreateHorizontalRuler(HWND frameChild, HWND, View*) { return CreateRuler(frameChild, kHorizontalRulerClass); }
HWND CreateVerticalRuler(HWND frameChild, HWND, View*) { return CreateRuler(frameChild, kVerticalRulerClass); }
void SendRulerZoom(View*, int32_t) {}
void VerticalRulerSetValue(View*, int, int32_t, int32_t) {}
void UpdateRulerPosition(View*) {}
int GetRulerDragType(View*) { return 0; }
HWND CreateVerticalButtonStrip(View*, HWND, int) { return nullptr; }

// The inner window fills the document window but for the vertical scroll
// bar at the right and the horizontal one at the bottom.
void LayoutDocumentWindow(View* view) {
    if (!view->window) return;
    HWND frameChild = GetParent(view->window);
    RECT client = {};
    GetClientRect(frameChild, &client);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const int barH = GetSystemMetrics(SM_CYHSCROLL);
    const int w = client.right - (view->verticalScrollBar ? bar : 0);
    const int h = client.bottom - (view->horizontalScrollBar ? barH : 0);
    MoveWindow(view->window, 0, 0, w > 0 ? w : 0, h > 0 ? h : 0, TRUE);
    if (view->verticalScrollBar) MoveWindow(view->verticalScrollBar, w, 0, bar, h > 0 ? h : 0, TRUE);
    if (view->horizontalScrollBar) MoveWindow(view->horizontalScrollBar, 0, h, w > 0 ? w : 0, barH, TRUE);
    UpdateViewScrollBars(view);
}

void ZoomToWholePage(View*, int) {}
void ZoomToPageWidth(View*, int) {}
void SetViewZoom(View*, int32_t, int) {}
void UpdateCursorFormat(View* view) { view->formatRefreshPending = 0; }
void RefreshFormatControls(View* view) { view->paraRefreshPending = 0; }
void ShowPageTipText(View*, const wchar_t*) {}
int GoToAdjacentFormField(View*, int) { return 0; }
