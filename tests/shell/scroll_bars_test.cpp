// The shell's scroll-bar calls: the program's own DVSCROLLBAR windows and
// the system's scroll bars answer the same four calls.
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/control_framework.h"
#include "controls/scroll_bar.h"
#include "controls/window_services.h"

namespace {

class ScrollBarCalls : public ::testing::Test {
protected:
    void SetUp() override {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        // The class stays registered from the first test on.
        ASSERT_TRUE(RegisterScrollBarClass(instance) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
        host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 300, 300, nullptr, nullptr, instance,
                               nullptr);
        ASSERT_TRUE(host);
        // Without "keep visible": the call must not take it for a system bar.
        own = CreateWindowExW(0, L"DVSCROLLBAR", L"", WS_CHILD | WS_VISIBLE | kScrollVertical, 10, 10, 17, 200, host,
                              nullptr, instance, nullptr);
        system = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, 40, 10, 17, 200, host, nullptr,
                                 instance, nullptr);
        ASSERT_TRUE(own && system);
    }
    void TearDown() override {
        if (host) DestroyWindow(host);
    }
    HWND host = nullptr, own = nullptr, system = nullptr;
};

SCROLLINFO InfoOf(HWND window, int bar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return info;
}

}  // namespace

TEST_F(ScrollBarCalls, TheOwnBarTakesRangePageAndPositionByItsMessages) {
    SetScrollBarRange(own, SB_CTL, 10, 200, 50, 0);
    int32_t lo = -1, hi = -1;
    GetScrollBarRange(own, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 200);
    EXPECT_TRUE(IsWindowEnabled(own));
    SetScrollBarPos(own, SB_CTL, 77, 1);
    EXPECT_EQ(GetScrollBarPos(own), 77);
    // The page sets the thumb's share of the track: half the range, half the track.
    const auto* record = static_cast<const ScrollBarRecord*>(GetControlWindowRecord(own)->control);
    const int32_t track = 200 - 2 * record->arrowLength;
    SetScrollBarRange(own, SB_CTL, 0, 100, 100, 0);
    EXPECT_NEAR(record->thumbLength, track / 2, 1);
    // Nothing to scroll: shown, but greyed; a range again enables it.
    SetScrollBarRange(own, SB_CTL, 0, 0, 0, 1);
    EXPECT_FALSE(IsWindowEnabled(own));
    EXPECT_TRUE(IsWindowVisible(own));
    SetScrollBarRange(own, SB_CTL, 0, 5, 1, 0);
    EXPECT_TRUE(IsWindowEnabled(own));
    EXPECT_EQ(ShowScrollBarEx(own, SB_CTL, 0), 1);
    EXPECT_FALSE(IsWindowVisible(own));
}

TEST_F(ScrollBarCalls, SystemBarsTakeTheRangeWithThePageAdded) {
    struct Case {
        HWND window;
        int bar;
    };
    for (const Case& c : {Case{system, SB_CTL}, Case{host, SB_VERT}}) {
        SetScrollBarRange(c.window, c.bar, 0, 100, 20, 1);
        SCROLLINFO info = InfoOf(c.window, c.bar);
        EXPECT_EQ(info.nMin, 0) << c.bar;
        EXPECT_EQ(info.nMax, 120) << c.bar;
        EXPECT_EQ(info.nPage, 20u) << c.bar;
        SetScrollBarPos(c.window, c.bar, 40, 1);
        EXPECT_EQ(GetScrollBarPos(c.window, c.bar), 40) << c.bar;
        int32_t lo = -1, hi = -1;
        GetScrollBarRange(c.window, c.bar, &lo, &hi);
        EXPECT_EQ(lo, 0) << c.bar;
        EXPECT_EQ(hi, 120) << c.bar;
        // A maximum of 0 leaves nothing to scroll, whatever the page.
        SetScrollBarRange(c.window, c.bar, 0, 0, 20, 1);
        EXPECT_EQ(InfoOf(c.window, c.bar).nMax, 0) << c.bar;
    }
}
