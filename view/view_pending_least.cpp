#include "view/view_pending_least.h"

#include "shell/application_record.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"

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
void ShowPageTipText(View*, const wchar_t*) {}
int GoToAdjacentFormField(View*, int) { return 0; }
