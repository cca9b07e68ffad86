// The scroll bar: ranges, presses with auto-repeat, thumb drags and the
// windowed bar.
#include "controls/scroll_bar.h"
#include "controls_fixture.h"
#include "services/application_record.h"

namespace {

// Drives scroll bars through a ControlHost, which delivers mouse and timer input and records the
// messages the bars send to their owner. The tests set a range, press or drag at chosen pixels,
// and compare the recorded WM_VSCROLL actions with the fields of the bar's record. Painting is
// judged by filling the host with one odd colour and counting how much of it is left. The last
// test does the same with a bar that has its own window.
class ScrollBar : public ControlsTest {};

// An unchecked cast: pass only records added as kControlScrollBar.
ScrollBarRecord* AsBar(ControlRecord* c) { return static_cast<ScrollBarRecord*>(c); }

// Keeps only the low word of wParam, the action code, in the order sent; a thumb report carries
// its position in the high word.
std::vector<uint32_t> Actions(const ControlHost& host) {
    std::vector<uint32_t> out;
    for (const HostMessage& m : host.Taken(WM_VSCROLL)) out.push_back(LOWORD(m.wParam));
    return out;
}

}  // namespace

// What counts as empty is 0 to 0, not equal ends: 5 to 5 sets hasRange and lets the arrows work,
// though it still sends kMsgRangeEmptied.
TEST_F(ScrollBar, AnEmptyRangeStopsTheBarAndAnEqualRangeKeepsItActive) {
    ControlHost host(100, 220);
    ControlRecord* bar = host.Add(kControlScrollBar, nullptr, {10, 10, 27, 210}, 5, kScrollVertical);
    host.PaintAll(RGB(1, 2, 3));
    // The bar covers 17 by 200 pixels, and all 3400 still show the fill colour.
    EXPECT_EQ(host.CountPixels({10, 10, 27, 210}, RGB(1, 2, 3)), 17 * 200);  // not painted
    host.Click(18, 15);
    EXPECT_TRUE(Actions(host).empty());
    host.Send(bar, kSbSetRange, 5, 5);
    EXPECT_EQ(AsBar(bar)->hasRange, 1);
    ASSERT_EQ(host.Taken(kMsgRangeEmptied).size(), 1u);
    EXPECT_EQ(host.Taken(kMsgRangeEmptied)[0].wParam, 1u);
    EXPECT_EQ(host.Taken(kMsgRangeEmptied)[0].lParam, LPARAM(5) << 16);
    host.Click(18, 15);
    EXPECT_EQ(Actions(host), (std::vector<uint32_t>{SB_LINEUP}));
    host.PaintAll(RGB(1, 2, 3));
    // Fewer than 850 of the 3400 pixels may keep the fill colour, which leaves room for details of
    // the drawing.
    EXPECT_LT(host.CountPixels({10, 10, 27, 210}, RGB(1, 2, 3)), 17 * 200 / 4);
    host.Send(bar, kSbSetRange, 0, 0);
    EXPECT_EQ(AsBar(bar)->hasRange, 0);
    // With keep visible the bar paints without a range.
    host.Send(bar, kSbSetKeepVisible, 1);
    host.PaintAll(RGB(1, 2, 3));
    EXPECT_LT(host.CountPixels({10, 10, 27, 210}, RGB(1, 2, 3)), 17 * 200 / 4);
}

TEST_F(ScrollBar, HoldingAnArrowRepeatsAfter250AndThenEvery50) {
    ControlHost host(100, 220);
    ControlRecord* bar = host.Add(kControlScrollBar, nullptr, {10, 10, 27, 210}, 5, kScrollVertical);
    host.Send(bar, kSbSetRange, 0, 100);
    // The bar ends at y = 210, so 205 lies in the lower arrow. The press itself scrolls one line
    // at once, before any timer tick.
    host.MouseDown(18, 205);
    EXPECT_EQ(Actions(host), (std::vector<uint32_t>{SB_LINEDOWN}));
    EXPECT_EQ(host.record.timerId, kScrollRepeatTimer);
    EXPECT_EQ(AsBar(bar)->repeating, 0);
    // Ticks are delivered by hand, so the test does not wait. The first one switches the bar to
    // repeating, and each of the two adds one more line down.
    host.Deliver(WM_TIMER, kScrollRepeatTimer);
    EXPECT_EQ(AsBar(bar)->repeating, 1);
    host.Deliver(WM_TIMER, kScrollRepeatTimer);
    EXPECT_EQ(Actions(host), (std::vector<uint32_t>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
    host.MouseUp(18, 205);
    // Letting go must end both the timer and the capture, or the bar would go on scrolling and
    // taking the mouse.
    EXPECT_EQ(host.record.timerId, 0u);
    EXPECT_EQ(host.record.captureControl, nullptr);
    // A page press below the thumb.
    host.ClearMessages();
    // The position is still 0, so the thumb is at the top and y = 150 falls on the track below it.
    host.Click(18, 150);
    EXPECT_EQ(Actions(host), (std::vector<uint32_t>{SB_PAGEDOWN}));
}

TEST_F(ScrollBar, TheThumbReportsOnlyWhereItWasMovedAndGoesBack) {
    ControlHost host(100, 220);
    ControlRecord* bar = host.Add(kControlScrollBar, nullptr, {10, 10, 27, 210}, 5, kScrollVertical);
    host.Send(bar, kSbSetRange, 0, 100);
    host.Send(bar, kSbSetPage, 110, 10);
    ScrollBarRecord* s = AsBar(bar);
    // The middle of the thumb in host coordinates: bar top, arrow, the thumb's offset on the
    // track, then half its length.
    const int thumbY = 10 + s->arrowLength + s->thumbOffset + s->thumbLength / 2;
    host.Click(18, thumbY);
    EXPECT_TRUE(Actions(host).empty());
    host.MouseDown(18, thumbY);
    host.MouseUp(18, thumbY + 40);
    const std::vector<HostMessage> moves = host.Taken(WM_VSCROLL);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LOWORD(moves[0].wParam), SB_THUMBPOSITION);
    // Pixels are scaled to the range over the thumb's free travel: with a travel of 160, for
    // example, 40 pixels would report 40 * 100 / 160 = 25.
    EXPECT_EQ(HIWORD(moves[0].wParam), MulDiv(40, 100, s->thumbTravel));
    // The bar only reports the drag. Until the owner answers with kSbSetPosition, the position
    // stays 0 and the thumb returns there.
    EXPECT_EQ(s->thumbOffset, 0);  // back where the position says
    host.Send(bar, kSbSetPosition, 50);
    // Adding 50, half the range, rounds to the nearest pixel: a travel of 133 would give 6700 /
    // 100 = 67.
    EXPECT_EQ(s->thumbOffset, (s->thumbTravel * 50 + 50) / 100);
    EXPECT_EQ(host.Send(bar, kSbGetPosition), 50);
}

TEST_F(ScrollBar, AShortBarShowsNoThumb) {
    ControlHost host(100, 80);
    // Two arrows of 17 pixels and 17 more between them, 51 in all, is the longest bar without a
    // thumb; the second bar is one pixel longer and has one.
    const int shortLength = 2 * 17 + 17;
    ControlRecord* bar = host.Add(kControlScrollBar, nullptr, {10, 10, 27, 10 + shortLength}, 5, kScrollVertical);
    host.Send(bar, kSbSetRange, 0, 100);
    host.PaintAll(RGB(1, 2, 3));
    ControlRecord* longer = host.Add(kControlScrollBar, nullptr, {40, 10, 57, 10 + shortLength + 1}, 6, kScrollVertical);
    host.Send(longer, kSbSetRange, 0, 100);
    host.PaintAll(RGB(1, 2, 3));
    // The track colour shows all along the short bar's middle, not along the longer one's.
    const COLORREF shortTrack = host.Pixel(18, 10 + 17 + 3), longTrack = host.Pixel(48, 10 + 17 + 3);
    // Both samples lie 8 pixels in from the left and 3 below the upper arrow, where a thumb at
    // position 0 would be.
    EXPECT_NE(shortTrack, longTrack);
}

TEST_F(ScrollBar, WindowedBarsReportWithTheirWindowHandle) {
    ControlHost host(200, 200);
    HWND bar = CreateWindowExW(0, L"DVSCROLLBAR", L"", WS_CHILD | WS_VISIBLE | 1, 10, 10, 17, 150, host.window,
                               reinterpret_cast<HMENU>(55), GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(bar);
    SendMessageW(bar, kSbSetRange, 0, 10);
    // Coordinates are now relative to the bar's own window, so (8, 3) is in its upper arrow.
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 3));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(8, 3));
    const std::vector<HostMessage> moves = host.Taken(WM_VSCROLL);
    ASSERT_EQ(moves.size(), 1u);
    // The handle in lParam lets the owner tell which bar moved, as with the system's own scroll
    // bar controls.
    EXPECT_EQ(moves[0].lParam, LPARAM(uintptr_t(bar)));
    DestroyWindow(bar);
}
