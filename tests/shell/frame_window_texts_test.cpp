// Placing a window over the document area and window texts by language id,
// on a real frame.
#include <cstdlib>

#include "services/language_file.h"
#include "shell/window_texts.h"
#include "tests/shell/frame_fixture.h"

namespace {

class FrameWindowTexts : public RealFrameTest {};

TEST_F(FrameWindowTexts, AWindowCentresOverTheDocumentAreaAndStaysOnTheDesktop) {
    ASSERT_TRUE(App().mdiClientWindow);
    // The popup is owned by the frame, and its 200 by 80 size must come through the placing
    // unchanged.
    HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 80, frame,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(popup);
    CenterWindowOnFrame(popup);
    RECT r, area;
    GetWindowRect(popup, &r);
    GetWindowRect(App().mdiClientWindow, &area);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 80);
    // Left plus right is twice the middle, so a difference of 1 allows half a pixel of rounding.
    // Only the horizontal middle is matched; vertically the popup sits on the area's bottom edge.
    EXPECT_LE(std::abs((r.left + r.right) - (area.left + area.right)), 1);
    EXPECT_EQ(r.bottom, area.bottom);
    // A frame partly off the desktop: the window is pushed back on.
    SetWindowPos(frame, nullptr, -500, -400, 640, 480, SWP_NOZORDER);
    CenterWindowOnFrame(popup);
    GetWindowRect(popup, &r);
    RECT desktop;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    // The frame now starts left of and above the desktop's origin, so the left and top edges are
    // the ones to check.
    EXPECT_GE(r.left, desktop.left);
    EXPECT_GE(r.top, desktop.top);
    DestroyWindow(popup);
}

TEST_F(FrameWindowTexts, WindowTextsComeFromTheLanguageFile) {
    EXPECT_EQ(SetWindowTextById(frame, 1011), 1);
    wchar_t title[100];
    GetWindowTextW(frame, title, 100);
    wchar_t expected[100];
    GetLanguageString(1011, expected, 81);
    EXPECT_STREQ(title, expected);
    // This has to follow the successful call, whose title is what must survive.
    EXPECT_EQ(SetWindowTextById(frame, 65000), 0) << "a missing text";
    GetWindowTextW(frame, title, 100);
    EXPECT_STREQ(title, expected) << "leaves the text as it was";
}

}  // namespace
