// The device contexts that measuring and drawing for a view use outside a
// paint cycle: one cached window context per view record, shared by nested
// users through a count, and one shared off-screen context at the screen's
// width for views without a window and for measuring that needs none.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct View;

struct ScreenMetrics {
    int32_t dpiX, dpiY;
    int32_t sharedHeight, sharedWidth;
};

void PrepareViewDC(DeviceContext* dc, const View* view);
// Re-creates the shared context compatible with the reference one; 0 on
// failure (the shared context is then null).
int CreateSharedViewDC(DeviceContext* reference, int width, int height);
// Takes the resolution from the frame window's context and re-creates the
// shared context when the screen width changed; 0 on failure.
int InitScreenMetrics(HWND frame);
const ScreenMetrics& GetScreenMetrics();
DeviceContext* GetSharedViewDC();
void FreeSharedViewDC();

DeviceContext* AcquireViewDC(View* view);
// A release without an acquisition leaves the count at 0.
void ReleaseViewDC(View* view);
