/*
 * Gives strip tests a real top-level frame and the application state that strips rely on, without
 * the program itself. SetUp must finish before a test makes strips with Strip and docks them with
 * Show. The frame's window procedure docks the strips on each resize or relayout message and
 * records the commands that clicks send, which the tests then read. TearDown takes down the strips
 * before their frame.
 */
#include "strip_frame_fixture.h"

#include <cwchar>

#include "controls/button_popup_hold.h"
#include "controls/strip_window.h"
#include "controls/tool_tip.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"

// Static because the window procedure has no test object to reach; the contents would outlive a
// test, so SetUp clears them.
std::vector<std::pair<int, int>> StripFrameTest::commands;
void (*StripFrameTest::commandHook)(int, int) = nullptr;

namespace {

LRESULT CALLBACK TestFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_COMMAND:
            // Stored before the hook runs, as (command, code): a click on button 5600 gives (5600,
            // 2).
            StripFrameTest::commands.emplace_back(LOWORD(wp), HIWORD(wp));
            if (StripFrameTest::commandHook) StripFrameTest::commandHook(LOWORD(wp), HIWORD(wp));
            return 0;
        case WM_SIZE:
        case kMessageStripRelayout: {
            RECT area;
            GetClientRect(w, &area);
            DockFrameStrips(&area);
            return 0;
        }
        default: return DefWindowProcW(w, m, wp, lp);
    }
}

}  // namespace

void StripFrameTest::SetUp() {
    ControlsTest::SetUp();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TestFrameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"qlvStripTestFrame";
    // The class stays registered between tests, so in later ones this call fails and the existing
    // class serves.
    RegisterClassW(&wc);
    frame = CreateWindowExW(0, L"qlvStripTestFrame", L"Strips", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                            900, 600, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(frame, nullptr);
    App().frameWindow = frame;
    settings = std::make_unique<ScratchFolder>();
    swprintf(App().settingsFolder, 261, L"%ls\\", settings->Path().c_str());
    // Zeroed before ShowWindow, whose WM_SIZE already runs the docking.
    App().stripCount = 0;
    App().hotTracking = 1;
    App().showToolTips = 1;
    RegisterStripClass(wc.hInstance);
    RegisterToolTipClass(wc.hInstance);
    if (!GetToolTipWindow()) CreateToolTipWindow(wc.hInstance, frame);
    ShowWindow(frame, SW_SHOW);
    SetForegroundWindow(frame);
    StripFrameTest::commands.clear();
    StripFrameTest::commandHook = nullptr;
}

void StripFrameTest::TearDown() {
    commandHook = nullptr;
    ResetPressedButton();
    HideToolTip(0, false);
    DestroyToolStrips();
    App().stripFocusWindow = nullptr;
    App().frameWindow = nullptr;
    DestroyWindow(frame);
    App().settingsFolder[0] = 0;
    settings.reset();
    ControlsTest::TearDown();
}

HWND StripFrameTest::Strip(int id, bool on) {
    wchar_t title[kStripTitleUnits] = L"";
    // An id other than these three gets text 16540, so strips 2007 and 2019 share a title.
    GetLanguageString(id == 2001 ? 18038 : id == 2002 ? 16400 : id == 2005 ? 18037 : 16540, title,
                      kStripTitleUnits);
    HWND w = CreateToolStrip(id, 0xFFFF, 1, on ? 1 : 0, title);
    EXPECT_NE(w, nullptr) << id;
    return w;
}

void StripFrameTest::Show() {
    SetStripContext(0, 32);
    SendMessageW(frame, kMessageStripRelayout, 0, 0);
    Pump();
}

void StripFrameTest::Pump() {
    MSG msg;
    // PeekMessageW returns at once when the queue is empty, so this handles posted input, such as
    // a drag, without waiting for more.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
