// View device contexts on a real window (Wine on the virtual display) and
// the shared off-screen context of windowless views.
#include <gtest/gtest.h>

#include <windows.h>

#include "docmodel/document.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "view/view_device_contexts.h"
#include "view/document_life.h"
#include "view/view_cursor.h"

namespace {

struct ViewWindow {
    ViewWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"qlvLayoutTestView";
        wc.cbWndExtra = sizeof(LONG_PTR);
        RegisterClassW(&wc);
        window = CreateWindowW(L"qlvLayoutTestView", L"view", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                               wc.hInstance, nullptr);
    }
    ~ViewWindow() { DestroyWindow(window); }
    HWND window;
};

struct Docs {
    Docs() : doc(NewDocument(nullptr, 0)) {}
    ~Docs() {
        while (FirstView()) FreeView(FirstView());
        FreeDocument(doc);
    }
    Document* doc;
};

}  // namespace

TEST(ViewDeviceContexts, NestedUseOfAWindowContext) {
    ViewWindow w;
    ASSERT_NE(w.window, nullptr);
    Docs d;
    View* view = NewView(d.doc);
    view->window = w.window;
    view->scale = 1800;
    SetWindowLongPtrW(w.window, 0, reinterpret_cast<LONG_PTR>(view));

    DeviceContext* first = AcquireViewDC(view);
    ASSERT_NE(first, nullptr);
    DCPair scale{};
    GetLogicalScale(first, &scale);
    EXPECT_EQ(scale.x, 1800);
    EXPECT_EQ(AcquireViewDC(view), first);
    EXPECT_EQ(view->dcUseCount, 2);
    ReleaseViewDC(view);
    EXPECT_EQ(view->dc, first);
    EXPECT_EQ(view->dcUseCount, 1);
    ReleaseViewDC(view);
    EXPECT_EQ(view->dc, nullptr);
    EXPECT_EQ(view->dcUseCount, 0);
    ReleaseViewDC(view);  // without an acquisition
    EXPECT_EQ(view->dcUseCount, 0);

    EXPECT_EQ(GetViewOfWindow(w.window), view);
    EXPECT_EQ(view->dcUseCount, 1);
    ReleaseViewDC(view);
}

TEST(ViewDeviceContexts, WindowlessViewsShareTheOffscreenContext) {
    Docs d;
    ASSERT_EQ(CreateSharedViewDC(nullptr, 640, 250), 1);
    DeviceContext* shared = GetSharedViewDC();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GetOffscreenViewContext(), shared);
    View* view = NewView(d.doc);
    view->scale = 2400;
    EXPECT_EQ(AcquireViewDC(view), shared);
    DCPair scale{};
    GetLogicalScale(shared, &scale);
    EXPECT_EQ(scale.x, 1200);  // whatever the view's zoom
    ReleaseViewDC(view);
    EXPECT_EQ(view->dc, nullptr);
    EXPECT_EQ(GetSharedViewDC(), shared);  // the release keeps the shared context

    // A settings change: the same width keeps the context, another width
    // makes it anew at the stored height.
    ViewWindow frame;
    const ScreenMetrics before = GetScreenMetrics();
    ASSERT_EQ(CreateSharedViewDC(nullptr, GetSystemMetrics(SM_CXSCREEN), 250), 1);
    DeviceContext* kept = GetSharedViewDC();
    EXPECT_EQ(InitScreenMetrics(frame.window), 1);
    EXPECT_EQ(GetSharedViewDC(), kept);
    EXPECT_GT(GetScreenMetrics().dpiX, 0);
    ASSERT_EQ(CreateSharedViewDC(nullptr, 320, 77), 1);
    EXPECT_EQ(InitScreenMetrics(frame.window), 1);
    EXPECT_EQ(GetScreenMetrics().sharedHeight, 77);
    EXPECT_NE(GetScreenMetrics().sharedWidth, 320);
    (void)before;
    FreeSharedViewDC();
    EXPECT_EQ(GetOffscreenViewContext(), nullptr);
}

TEST(ViewDeviceContexts, TheFirstViewBecomesActive) {
    Docs d;
    ASSERT_EQ(CreateSharedViewDC(nullptr, 64, 64), 1);
    View* a = NewView(d.doc);
    View* b = NewView(d.doc);
    View* active = GetActiveView();
    EXPECT_EQ(active, FirstView());
    EXPECT_TRUE(active == a || active == b);
    EXPECT_EQ(active->active, 1);
    EXPECT_EQ(active->dcUseCount, 1);
    ReleaseViewDC(active);
    FreeSharedViewDC();
}
