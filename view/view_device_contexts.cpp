#include "view/view_device_contexts.h"

#include "view/view_cursor.h"

View* GetViewOfWindow(HWND window) {
    auto* view = reinterpret_cast<View*>(GetWindowLongPtrW(window, 0));
    if (!view || !AcquireViewDC(view)) return nullptr;
    return view;
}

View* GetActiveView() {
    for (View* v = FirstView(); v; v = v->nextView) {
        if (!AcquireViewDC(v)) return nullptr;
        if (v->active) return v;
        ReleaseViewDC(v);
    }
    View* first = FirstView();
    if (!first) return nullptr;
    first->active = 1;
    return AcquireViewDC(first) ? first : nullptr;
}
