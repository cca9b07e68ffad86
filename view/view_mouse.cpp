#include "view/view_mouse.h"

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_hit_test.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_windows.h"

namespace {

struct MouseState {
    int x, y;
    uint32_t keys;
    DWORD moveTick;
    int downX, downY;
    DWORD downTick;
    bool moved;
};
MouseState gMouse = {};
constexpr UINT_PTR kHoverTimer = 1603;
// A press becomes a drag after 3 pixels of movement (6 within the first
// half second, so that a shaky click stays a click).
constexpr int kDragSlop = 3, kEarlyDragSlop = 6;
constexpr DWORD kEarlyTime = 500;

void ExtendTo(View* view, const HitResult& hit) {
    if (hit.kind != kHitText) return;
    TextPosition anchor = view->anchor.pos;
    if (view->cursorKind == kCursorCaret) anchor = view->cursor.pos;
    SetViewCursor(view, hit.story, &hit.position, &anchor, 2);
}

}  // namespace

int ViewMouseMove(View* view, int x, int y, uint32_t keys, int real) {
    if (real) {
        gMouse.x = x;
        gMouse.y = y;
        gMouse.keys = keys;
        gMouse.moveTick = GetTickCount();
        if (view->window) SetTimer(view->window, kHoverTimer, 20, nullptr);
    }
    if (GetViewState(view, 0)) SetCursor(GetViewCursorSlot(1) ? GetViewCursorSlot(1) : LoadCursorW(nullptr, IDC_IBEAM));
    if (!IsViewDragRunning() || !(keys & MK_LBUTTON)) return 1;
    const int dx = x - gMouse.downX, dy = y - gMouse.downY;
    const int slop = GetTickCount() - gMouse.downTick < kEarlyTime ? kEarlyDragSlop : kDragSlop;
    if (!gMouse.moved && dx * dx + dy * dy < slop * slop) return 1;
    gMouse.moved = true;
    AutoScrollWhileDragging(view, x, y);
    ExtendTo(view, HitTestViewPoint(view, x, y));
    return 1;
}

void ViewMouseDown(View* view, int x, int y, uint32_t keys) {
    if (view->window && GetFocus() != view->window) SetFocus(view->window);
    gMouse.downX = x;
    gMouse.downY = y;
    gMouse.downTick = GetTickCount();
    gMouse.moved = false;
    const HitResult hit = HitTestViewPoint(view, x, y);
    if (hit.kind != kHitText) {
        view->tool = 13;  // a press outside any text: nothing is tracked
        return;
    }
    if ((keys & MK_SHIFT) && (view->cursorKind == kCursorCaret || view->cursorKind == kCursorSelection) &&
        view->story == hit.story) {
        ExtendTo(view, hit);
    } else {
        SetViewCursor(view, hit.story, &hit.position, nullptr, 2 | 8);
    }
    SetViewDragRunning(true);
    view->stateFlags |= kViewMouseSelecting;
    if (view->window) SetCapture(view->window);
}

void ViewMouseUp(View* view, int x, int y, uint32_t keys) {
    (void)keys;
    if (view->tool == 13) view->tool = 0;
    if (IsViewDragRunning() && gMouse.moved) ExtendTo(view, HitTestViewPoint(view, x, y));
    SetViewDragRunning(false);
    view->stateFlags &= ~kViewMouseSelecting;
    if (view->window && GetCapture() == view->window) ReleaseCapture();
    ShowViewCaret(view);
}

void ViewDoubleClick(View* view, int x, int y, uint32_t) {
    const HitResult hit = HitTestViewPoint(view, x, y);
    if (hit.kind != kHitText) return;
    TextPosition start = hit.position, end = hit.position;
    MoveToWordStart(hit.story, &start);
    MoveToWordEnd(hit.story, &end);
    SetViewCursor(view, hit.story, &end, &start, 2);
}

void RepeatLastMouseMove(View* view) { ViewMouseMove(view, gMouse.x, gMouse.y, gMouse.keys, 0); }

void HoverTimerTick(View* view) {
    if (GetTickCount() - gMouse.moveTick <= 500) return;
    RepeatLastMouseMove(view);
    KillTimer(view->window, kHoverTimer);
}
