// Scrolling a view over its column of pages: the scroll position and its
// limits, the two DVSCROLLBAR controls (the vertical one in thumb units 0 to
// 1000), scrolling by bar actions, keys and commands, bringing a place of
// the text into view and scrolling while the mouse drags outside.
#pragma once
#include <windows.h>

#include <cstdint>

struct Story;
struct View;

// Screen pixels per inch (96 until start-up has read them).
int32_t ViewDpiX();
int32_t ViewDpiY();
// Client size of the view's window in document units at its zoom.
int32_t ViewClientWidthUnits(const View* view);
int32_t ViewClientHeightUnits(const View* view);

int CreateViewScrollBars(View* view, HWND parent);
void UpdateViewScrollBars(View* view);
void ScrollViewTo(View* view, int32_t x, int32_t y, int updateNow);
// Vertical: 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb
// released, 5 thumb dragged, 6 top, 7 bottom, 9 by amount.
void ScrollViewByCommand(View* view, int command, int32_t amount, int updateNow);
// Horizontal, the same codes (8: re-apply the limits).
void ScrollViewBy(View* view, int command, int32_t amount);
int ShowPositionInView(View* view, Story* story, int area, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t maxHeight, int mode, int updateNow);
void SetVerticalThumb(View* view, int32_t y);
int32_t ThumbToScrollY(View* view, int32_t thumb);
void UpdateRulerOffset(View* view);
int FirstVisiblePage(View* view);
void ScrollToTop(View* view);
void ScrollToBottom(View* view);
// Near a page top: the caller takes it only within 480 units of y.
int32_t SnapToPageTop(View* view, int32_t y);
bool AutoScrollWhileDragging(View* view, int x, int y);
void RedrawTrackingFeedback(View* view);
void ShowPageTip(View* view, int32_t y);
void HidePageTip(View* view);
// Scrolls so that the cursor (which 0), the selection's start (1) or end
// (2) shows; 0x1000 forces the scroll.
int ScrollCursorIntoView(View* view, int which, int updateNow);
// Scrolls so that the cursor shows with `room` units after it (at most half
// the window), as where the caret enters a box in the margin.
int ShowCursorWithRoom(View* view, int32_t room, int updateNow);
// Shows the selection a search found: a forward search with text brings its
// start to the window's top unless it shows within the top two inches;
// other searches show its end at the bottom edge.
int ShowSearchHit(View* view, bool forwardWithText);
int SyncCursorWithLayout(View* view, int which, int updateNow);
