/*
 * Gives strip tests a real top-level frame to dock in. SetUp loads the built-in colours, creates
 * the frame, records it in App() and registers the strip class; TearDown removes the strips before
 * the frame. In between, the window procedure docks the strips again on each size or relayout
 * message.
 */
#include "colour_strip_frame.h"

#include <gtest/gtest.h>

#include "controls/strip_window.h"
#include "dialogs/graphics/colour_list.h"
#include "graphics/colours.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"

// Static because the window procedure has no pointer to the test; null means nobody listens.
void (*ColourStripFrameTest::messageSpy)(UINT, WPARAM) = nullptr;

namespace {

LRESULT CALLBACK ColourStripFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (ColourStripFrameTest::messageSpy) ColourStripFrameTest::messageSpy(m, wp);
    if (m == kMessageStripRelayout || m == WM_SIZE) {
        RECT area;
        GetClientRect(w, &area);
        DockFrameStrips(&area);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

}  // namespace

void ColourStripFrameTest::SetUp() {
    DialogTest::SetUp();
    InstallStripColourHooks();  // as the program does at start-up
    ASSERT_EQ(LoadBuiltInColours(), 1);
    SelectBuiltInColoursOnly();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ColourStripFrameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"qlvColourStripFrame";
    // The result is not checked: a later test in the same process finds the class already
    // registered.
    RegisterClassW(&wc);
    frame = CreateWindowExW(0, wc.lpszClassName, L"Strip", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 600, 300,
                            nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(frame, nullptr);
    App().frameWindow = frame;
    App().stripCount = 0;
    RegisterStripClass(wc.hInstance);
}

void ColourStripFrameTest::TearDown() {
    messageSpy = nullptr;
    SelectBuiltInColoursOnly();
    DestroyToolStrips();
    App().frameWindow = nullptr;
    if (frame) DestroyWindow(frame);
    frame = nullptr;
    DialogTest::TearDown();
}
