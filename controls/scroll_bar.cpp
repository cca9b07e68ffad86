/*
 * Lays out, paints and operates scroll bars, either as controls inside a dialog or as windows of
 * their own class. Messages reach ScrollBarHandleMessage, which changes the record and has the
 * affected area painted. ComputeScrollBarMetrics sets the thumb's length and travel and has to run
 * before UpdateThumbOffset, which turns the position into pixels. A press stores the part in
 * pressedPart, on which painting, the repeat timer and Release all depend. Notify reports user
 * actions to the owner; the stored position changes when a range or position message arrives, not
 * through the press itself.
 */
#include "controls/scroll_bar.h"

#include "base/int_math.h"
#include "base/memory.h"
#include "controls/control_painters.h"
#include "controls/theme_metrics.h"
#include "controls/ui_bitmaps.h"
#include "graphics/device_context.h"
#include "graphics/primitives.h"
#include "services/application_record.h"

namespace {

bool Vertical(const ScrollBarRecord* s) { return (s->style & kScrollVertical) != 0; }
int32_t Length(const ScrollBarRecord* s) { return Vertical(s) ? s->bottom - s->top : s->right - s->left; }

// Works out arrows, thumb and travel in pixels. A negative theme value asks for a proportional
// thumb with its absolute value as the least length, a positive one for a fixed length. A track of
// 168 with 10 of 40 visible gives a thumb of 42 and a travel of 126.
void ComputeScrollBarMetrics(ScrollBarRecord* s, int32_t total, int32_t visible) {
    const UiThemeMetrics& m = App().lookMetrics;
    s->arrowLength = Vertical(s) ? m.scrollArrowHeight : m.scrollArrowHeight + (UiLook() == 4 ? 1 : 0);
    if (s->arrowLength == 0) s->arrowLength = 16;
    int32_t track = Length(s) - 2 * s->arrowLength;
    // A bar shorter than its two arrows would give a negative track.
    if (track < 0) track = 0;
    const int32_t entry = int8_t(m.scrollBarValue) ? int8_t(m.scrollBarValue) : -8;
    const int32_t least = entry < 0 ? -entry : entry;
    // The test also keeps a total of 0 away from the division, and the 64-bit product keeps large
    // totals from overflowing.
    if (entry < 0 && int64_t(total) * visible != 0) {
        s->thumbLength = int32_t(int64_t(track) * visible / total);
        if (s->thumbLength < least) s->thumbLength = least;
    } else {
        s->thumbLength = least;
    }
    // The least length may exceed a short track, so the thumb is cut back before the travel is
    // taken, which keeps the travel from going negative.
    if (s->thumbLength > track) s->thumbLength = track;
    s->thumbTravel = track - s->thumbLength;
    if (s->thumbOffset > s->thumbTravel) s->thumbOffset = s->thumbTravel;
    if (s->thumbOffset < 0) s->thumbOffset = 0;
}

// Maps the position to pixels: 25 in a range of 0 to 100 with a travel of 120 gives 30. A position
// outside the range is held at an end of the track, and an empty range puts the thumb at the
// start.
void UpdateThumbOffset(ScrollBarRecord* s) {
    if (s->maximum > s->minimum) {
        int32_t offset = MulDivRound(s->position - s->minimum, s->thumbTravel, s->maximum - s->minimum);
        if (offset < 0) offset = 0;
        if (offset > s->thumbTravel) offset = s->thumbTravel;
        s->thumbOffset = offset;
    } else {
        s->thumbOffset = 0;
    }
}

// Rectangles along the bar: from `start` pixels after the bar's start, `length` long.
RECT Along(const ScrollBarRecord* s, int32_t start, int32_t length) {
    if (Vertical(s)) return RECT{s->left, s->top + start, s->right, s->top + start + length};
    return RECT{s->left + start, s->top, s->left + start + length, s->bottom};
}

RECT ThumbRect(const ScrollBarRecord* s) { return Along(s, s->arrowLength + s->thumbOffset, s->thumbLength); }

// Parts are numbered along the bar: 1 first arrow, 2 page before the thumb, 3 thumb, 4 page after
// it, 5 second arrow. Any part other than 2 gives the area after the thumb.
RECT PageRect(const ScrollBarRecord* s, int part) {
    const int32_t thumbStart = s->arrowLength + s->thumbOffset;
    if (part == 2) return Along(s, s->arrowLength, s->thumbOffset);
    const int32_t after = thumbStart + s->thumbLength;
    return Along(s, after, Length(s) - s->arrowLength - after);
}

bool ThumbShown(const ScrollBarRecord* s) {
    const bool enabled = !(s->style & kControlDisabled) && (!s->keepVisible || s->hasRange);
    // Between the arrows at least 18 pixels must remain: with arrows of 16 the bar needs a length
    // of 50 to show a thumb.
    return enabled && Length(s) >= 2 * s->arrowLength + 18;
}

void InvalidateBar(DialogRecord* container, ScrollBarRecord* s, bool taller = false) {
    RECT r = ControlRect(s);
    if (taller) r.bottom += 1;
    InvalidateControlRect(container, &r, TRUE);
}

void InvalidateThumb(DialogRecord* container, ScrollBarRecord* s) {
    if (!s->hasRange) return;
    RECT r = ThumbRect(s);
    if (Vertical(s)) {
        r.left += 1;
        r.right -= 1;
        r.top -= 1;
        r.bottom += 1;
    } else {
        r.top += 1;
        r.bottom -= 1;
        r.left -= 1;
        r.right += 1;
    }
    InvalidateControlRect(container, &r, TRUE);
}

// Inverting the same area twice restores it, so the press calls this once and Release once more.
// invertedPart remembers the area for repaints in between.
void InvertPage(DialogRecord* container, ScrollBarRecord* s, int part) {
    if (UiLook() == 4 || (part != 2 && part != 4)) return;
    DeviceContext* dc = GetDialogDC(container);
    if (!dc) return;
    RECT r = PageRect(s, part);
    if (r.right > r.left && r.bottom > r.top) InvertLogicalRect(dc, &r);
}

// The track between the arrows, an inverted page area and the thumb (when
// shown), moved by (ox, oy); the thumb is drawn pressed only when asked
// and it is the pressed part.
void DrawScrollMiddle(DeviceContext* dc, const ScrollBarRecord* s, int32_t ox, int32_t oy, bool showPressed) {
    auto moved = [&](RECT r) {
        OffsetRect(&r, ox, oy);
        return r;
    };
    const bool vertical = Vertical(s);
    RECT track = moved(Along(s, s->arrowLength, Length(s) - 2 * s->arrowLength));
    if (track.right > track.left && track.bottom > track.top) DrawScrollTrack(dc, &track, vertical, 1);
    // The page is inverted after the track and before the thumb, because inverting works on the
    // pixels already there.
    if (s->invertedPart && UiLook() != 4) {
        RECT page = moved(PageRect(s, s->invertedPart));
        if (page.right > page.left && page.bottom > page.top) InvertLogicalRect(dc, &page);
    }
    if (ThumbShown(s) && s->thumbLength > 0) {
        RECT thumb = moved(ThumbRect(s));
        DrawScrollBarPart(dc, &thumb, vertical ? kPartVThumb : kPartHThumb, !(showPressed && s->pressedPart == 3), 0);
    }
}

// Painted at once only on the screen: a hidden bar is painted whole when it shows.
bool OnScreen(const DialogRecord* container) { return container->window && IsWindowVisible(container->window); }

void PaintScrollBar(DialogRecord* container, ScrollBarRecord* s, DeviceContext* dc) {
    // A device context passed in is used even when the window isn't visible.
    if (!dc && !OnScreen(container)) return;
    if (!dc) dc = GetDialogDC(container);
    if (!dc) return;
    RECT bar = ControlRect(s);
    const LONG dx = bar.left, dy = bar.top;
    // Offscreen drawing can replace both dc and the rectangle, so the parts are shifted by the
    // difference between the new and the old corner. The call with 0 at the end closes what this
    // one opened.
    if (!ToggleOffscreenDrawing(1, 1, 0, &dc, &bar)) return;
    // Everything below is drawn relative to the (possibly moved) bar rectangle.
    const int32_t ox = bar.left - dx, oy = bar.top - dy;
    auto moved = [&](RECT r) {
        OffsetRect(&r, ox, oy);
        return r;
    };
    const bool vertical = Vertical(s);
    const bool enabled = !(s->style & kControlDisabled) && (!s->keepVisible || s->hasRange);
    RECT first = moved(Along(s, 0, s->arrowLength));
    DrawScrollBarPart(dc, &first, vertical ? kPartUp : kPartLeft, s->pressedPart != 1, !enabled);
    DrawScrollMiddle(dc, s, ox, oy, true);
    RECT second = moved(Along(s, Length(s) - s->arrowLength, s->arrowLength));
    DrawScrollBarPart(dc, &second, vertical ? kPartDown : kPartRight, s->pressedPart != 5, !enabled);
    ToggleOffscreenDrawing(0, 1, 0, &dc, &bar);
}

// The thumb alone painted again (with the track under it and an inverted
// page area), pressed when asked and it is the pressed part.
void RepaintScrollThumb(DialogRecord* container, ScrollBarRecord* s, bool showPressed) {
    if (!OnScreen(container)) return;
    // Without a thumb there is no middle part to renew, so the whole bar is painted.
    if (!ThumbShown(s)) {
        PaintScrollBar(container, s, nullptr);
        return;
    }
    DeviceContext* dc = GetDialogDC(container);
    if (!dc) return;
    RECT middle = Along(s, s->arrowLength, Length(s) - 2 * s->arrowLength);
    const LONG dx = middle.left, dy = middle.top;
    if (!ToggleOffscreenDrawing(1, 1, 0, &dc, &middle)) return;
    DrawScrollMiddle(dc, s, middle.left - dx, middle.top - dy, showPressed);
    ToggleOffscreenDrawing(0, 1, 0, &dc, &middle);
}

// The action goes in the low word and the value in the high word, so values are limited to 16
// bits: SB_THUMBTRACK (5) with 300 gives 0x012C0005.
void Notify(DialogRecord* container, ScrollBarRecord* s, int32_t action, int32_t value = 0) {
    CallControlSecondHandler(container, s, Vertical(s) ? WM_VSCROLL : WM_HSCROLL,
                             WPARAM(uint32_t(action & 0xFFFF) | (uint32_t(value & 0xFFFF) << 16)),
                             LPARAM(uintptr_t(s->id)));
}

void SetScrollBarPosition(DialogRecord* container, ScrollBarRecord* s, int32_t value, bool paintNow) {
    s->position = value;
    // The thumb's old place has to be invalidated before the offset changes and its new place
    // afterwards, or the old thumb would stay on the screen.
    if (!paintNow) InvalidateThumb(container, s);
    UpdateThumbOffset(s);
    if (paintNow) {
        if (s->hasRange || s->keepVisible) RepaintScrollThumb(container, s, true);
    } else {
        InvalidateThumb(container, s);
    }
}

int32_t AxisCoordinate(const ScrollBarRecord* s, LPARAM lParam) {
    return Vertical(s) ? PointY(lParam) - s->top : PointX(lParam) - s->left;
}

// One step of a thumb drag; false when the mouse is where it was pressed.
bool DragThumb(DialogRecord* container, ScrollBarRecord* s, LPARAM lParam, int32_t action) {
    const int32_t at = AxisCoordinate(s, lParam);
    if (at == s->pressOffset) return false;
    // The offset is reckoned from the state at the press, not from the last move, so rounding
    // doesn't add up during a drag.
    int32_t offset = s->thumbOffsetAtPress + (at - s->pressOffset);
    if (offset < 0) offset = 0;
    if (offset > s->thumbTravel) offset = s->thumbTravel;
    int32_t value = s->minimum;
    // The reverse of UpdateThumbOffset: an offset of 30 in a travel of 120 over 0 to 100 gives 25.
    // Without any travel the value stays at the minimum.
    if (s->thumbTravel > 0) value = s->minimum + MulDivRound(offset, s->maximum - s->minimum, s->thumbTravel);
    value = int16_t(value);
    // The thumb follows the mouse directly, while position is left for the owner to set.
    s->thumbOffset = offset;
    Notify(container, s, action, value);
    RepaintScrollThumb(container, s, true);
    return true;
}

// Finds the part under the mouse by testing from the start of the bar to its end, each test
// relying on the earlier ones having failed. Arrows and pages notify at once and start the repeat
// timer; the thumb just begins a drag.
void PressScrollBar(DialogRecord* container, ScrollBarRecord* s, LPARAM lParam) {
    const int32_t at = AxisCoordinate(s, lParam);
    const int32_t thumbStart = s->arrowLength + s->thumbOffset;
    const bool thumb = ThumbShown(s) && s->thumbLength > 0;
    int32_t action;
    if (at < s->arrowLength) {
        s->pressedPart = 1;
        InvalidateBar(container, s);
        action = SB_LINEUP;
    } else if (thumb && at < thumbStart) {
        s->pressedPart = 2;
        s->invertedPart = 2;
        InvertPage(container, s, 2);
        action = SB_PAGEUP;
    } else if (thumb && at < thumbStart + s->thumbLength) {
        s->pressedPart = 3;
        s->thumbOffsetAtPress = s->thumbOffset;
        s->pressOffset = at;
        RepaintScrollThumb(container, s, true);
        SetControlCapture(container, s);
        return;
    } else if (at < Length(s) - s->arrowLength) {
        // With no thumb there is nothing to page around, so a click on the track is ignored.
        if (!thumb) return;
        s->pressedPart = 4;
        s->invertedPart = 4;
        InvertPage(container, s, 4);
        action = SB_PAGEDOWN;
    } else {
        s->pressedPart = 5;
        InvalidateBar(container, s);
        action = SB_LINEDOWN;
    }
    Notify(container, s, action);
    SetControlTimer(container, s, kScrollRepeatTimer, 250);
    // Tells WM_TIMER that the next tick is the first one, after which the delay of 250 drops to
    // 50.
    s->repeating = 0;
    SetControlCapture(container, s);
}

int32_t ActionOfPart(int32_t part) {
    switch (part) {
        case 1: return SB_LINEUP;
        case 2: return SB_PAGEUP;
        case 4: return SB_PAGEDOWN;
        case 5: return SB_LINEDOWN;
        // The thumb and an unpressed bar have no repeating action, and the timer then does
        // nothing.
        default: return -1;
    }
}

// Ends a press: sends the final thumb value if it was a drag, stops the timer, removes the
// inversion and gives up the capture. Without a pressed part it returns at once.
void Release(DialogRecord* container, ScrollBarRecord* s, LPARAM lParam) {
    const int32_t part = s->pressedPart;
    if (!part) return;
    if (part == 3) {
        DragThumb(container, s, lParam, SB_THUMBPOSITION);
        s->pressedPart = 0;
        // Puts the thumb where the stored position says. If the owner hasn't set a new position in
        // answer to the drag, the thumb goes back.
        UpdateThumbOffset(s);
        if (UiLook() == 8 || UiLook() == 16) InvalidateThumb(container, s);
        RepaintScrollThumb(container, s, false);
    } else if (part == 1 || part == 5) {
        InvalidateBar(container, s);
    } else if (s->hasRange) {
        InvalidateBar(container, s);
    }
    s->pressedPart = 0;
    KillControlTimer(container, s, kScrollRepeatTimer);
    if (s->invertedPart) {
        InvertPage(container, s, s->invertedPart);
        s->invertedPart = 0;
    }
    ReleaseControlCapture(container);
}

}  // namespace

int ScrollBarHasRange(const ControlRecord* bar) {
    return bar ? static_cast<const ScrollBarRecord*>(bar)->hasRange : 0;
}

ControlRecord* CreateScrollBarRecord(DialogRecord* container, const wchar_t*, const RECT* rect, uint32_t id,
                                     uint32_t style, ControlRecord* owner, ControlHandler notify) {
    auto* s = static_cast<ScrollBarRecord*>(PoolAlloc(container->pool, sizeof(ScrollBarRecord)));
    if (!s) return nullptr;
    SetControlHeader(s, kControlScrollBar, id, rect, style, owner, ScrollBarHandleMessage, notify);
    // Zero for total and visible gives the thumb its least length until kSbSetPage supplies real
    // amounts.
    ComputeScrollBarMetrics(s, 0, 0);
    return s;
}

LRESULT ScrollBarHandleMessage(DialogRecord* container, ControlRecord* control, UINT message, WPARAM wParam,
                               LPARAM lParam) {
    ControlHandlerScope scope(container);
    auto* s = static_cast<ScrollBarRecord*>(control);
    const bool alwaysHandled = message == WM_DESTROY || message == WM_MOVE || message == WM_SIZE ||
                               (message >= kSbSetRange && message <= kSbGetRange) ||
                               (message == WM_PAINT && s->keepVisible);
    // A bar without a range ignores input. Messages that move, size, destroy or configure it still
    // get through, and painting does if the bar is kept visible.
    if (!s->hasRange && !alwaysHandled) return 0;
    switch (message) {
        case WM_DESTROY:
            // The record is freed only when wParam is nonzero, so nothing may use the control
            // after that.
            if (wParam) PoolFree(s);
            return 0;
        case WM_MOVE: {
            const int32_t w = s->right - s->left, h = s->bottom - s->top;
            s->left = PointX(lParam);
            s->top = PointY(lParam);
            s->right = s->left + w;
            s->bottom = s->top + h;
            return 0;
        }
        case WM_SIZE: {
            // Total and visible amounts aren't stored, but thumb and track lengths have the same
            // ratio. Thumb 42 in a track of 168 passes as 42 of 168, and a new track of 84 then
            // gets a thumb of 21. They must be read before the metrics are overwritten.
            const int32_t total = s->thumbLength + s->thumbTravel, visible = s->thumbLength;
            s->right = s->left + LOWORD(lParam);
            s->bottom = s->top + HIWORD(lParam);
            ComputeScrollBarMetrics(s, total, visible);
            UpdateThumbOffset(s);
            return 0;
        }
        case kMsgMove: {
            const int32_t total = s->thumbLength + s->thumbTravel, visible = s->thumbLength;
            SetControlRect(container, s, reinterpret_cast<const RECT*>(lParam));
            ComputeScrollBarMetrics(s, total, visible);
            UpdateThumbOffset(s);
            return 0;
        }
        case WM_PAINT: PaintScrollBar(container, s, reinterpret_cast<DeviceContext*>(wParam)); return 1;
        case WM_CHAR: return CallControlSecondHandler(container, s, WM_CHAR, wParam, lParam);
        case WM_TIMER: {
            if (wParam != kScrollRepeatTimer) return 0;
            const int32_t action = ActionOfPart(s->pressedPart);
            if (action < 0) return 0;
            Notify(container, s, action);
            if (!s->repeating) {
                s->repeating = 1;
                SetControlTimer(container, s, kScrollRepeatTimer, 50);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
            // A kept-visible bar reports moves as SB_THUMBTRACK, so its owner can tell them from
            // the SB_THUMBPOSITION sent on release.
            if (s->pressedPart == 3) DragThumb(container, s, lParam, s->keepVisible ? SB_THUMBTRACK : SB_THUMBPOSITION);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: PressScrollBar(container, s, lParam); return 0;
        case WM_LBUTTONUP: Release(container, s, lParam); return 0;
        case kSbSetRange: {
            const int32_t before = s->hasRange;
            s->minimum = int32_t(wParam);
            s->maximum = int32_t(lParam);
            // A range of 0 to 0 means that there is nothing to scroll.
            s->hasRange = (s->minimum != 0 || s->maximum != 0) ? 1 : 0;
            SetScrollBarPosition(container, s, s->minimum, false);
            // The owner hears of the range appearing or vanishing, not of each change in its
            // limits. wParam holds the new state and the high word of lParam the bar's id.
            if (before != s->hasRange) {
                InvalidateBar(container, s, Vertical(s));
                CallControlSecondHandler(container, s, kMsgRangeEmptied, WPARAM(s->hasRange),
                                         LPARAM(uintptr_t(s->id) << 16));
            }
            return 0;
        }
        // The low word is read as signed, so 0xFFFF means -1, matching the 16-bit values DragThumb
        // reports.
        case kSbSetPosition: SetScrollBarPosition(container, s, int16_t(LOWORD(wParam)), true); return 0;
        case kSbSetPage:
            ComputeScrollBarMetrics(s, int32_t(wParam), int32_t(lParam));
            UpdateThumbOffset(s);
            return 0;
        case kSbSetKeepVisible: s->keepVisible = wParam ? 1 : 0; return 0;
        case kSbGetKeepVisible: return s->keepVisible;
        case kSbGetRange:
            if (wParam) *reinterpret_cast<int32_t*>(wParam) = s->minimum;
            if (lParam) *reinterpret_cast<int32_t*>(lParam) = s->maximum;
            return 0;
        case kSbSetSteps: return 0;
        case kSbGetPosition: return s->position;
        case WM_ENABLE: return SetControlEnabled(container, s, int(wParam));
        default: return 0;
    }
}

namespace {

// Selects the messages that the bar's window hands on to the control: input, text, timer, size and
// the bar's own range of messages.
bool ScrollBarPasses(UINT m) {
    if (IsInputMessage(m)) return true;
    switch (m) {
        case WM_SETTEXT:
        case WM_CHAR:
        case WM_TIMER:
        case WM_SIZE: return true;
        default: return m >= kSbSetRange && m <= kSbGetRange;
    }
}

const ControlClassRoute kScrollBarRoute = {CreateScrollBarRecord, 128, ScrollBarPasses, true};

}  // namespace

LRESULT CALLBACK ScrollBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlWindowRecord* record = GetControlWindowRecord(window);
    if (record && message == WM_SIZE) {
        ControlRecord* c = record->control;
        // A bar in its own window fills the client area from its corner. The rectangle is set
        // before RunControlWindow, so the control sees the new size.
        c->left = c->top = 0;
        c->right = LOWORD(lParam);
        c->bottom = HIWORD(lParam);
    }
    if (record && message == WM_ACTIVATE) {
        CallControlSecondHandler(&record->container, record->control, kMsgWantFocus, 0, 0);
        return 0;
    }
    // The record comes into being while WM_CREATE is handled here, so the id and range flag can be
    // set only afterwards.
    LRESULT result = RunControlWindow(kScrollBarRoute, window, message, wParam, lParam);
    if (message == WM_CREATE) {
        if (ControlWindowRecord* created = GetControlWindowRecord(window)) {
            // Notifications of a bar window carry its window handle.
            auto* s = static_cast<ScrollBarRecord*>(created->control);
            s->id = uint32_t(reinterpret_cast<uintptr_t>(window));
            // Lets input through from the start; otherwise ScrollBarHandleMessage would ignore it
            // until a range is set.
            s->hasRange = 1;
        }
    }
    return result;
}

int RegisterScrollBarClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    // Arrows and thumb depend on the bar's full length, so any change of size repaints the whole
    // window.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ScrollBarWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = ArrowCursor();
    wc.lpszClassName = L"DVSCROLLBAR";
    return RegisterClassW(&wc) ? 1 : 0;
}
