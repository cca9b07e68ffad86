/*
 * Runs a two-part up and down button from mouse and timer messages. A press marks the half that
 * was hit, captures the mouse, starts the repeat timer and steps once; each timer message steps
 * again through the second handler until the button is released. The state bits of the record
 * drive both painting and stepping, while the press itself is kept in file-wide variables, so
 * there is one press at a time for all spins. Hovering takes the capture as well, so a press is
 * recognised by gPressed together with the capture, not by the capture alone.
 */
#include "controls/spin_control.h"

#include "base/memory.h"
#include "controls/control_painters.h"
#include "controls/button_popup_hold.h"
#include "services/application_record.h"

namespace {

bool gPressed = false;
RECT gPressedRect = {};

// A height of 0 in the look metrics means none is set, and half of the control's own height is
// used.
int HalfHeight(const SpinRecord* s) {
    const int half = App().lookMetrics.spinHalfHeight;
    return half ? half : (s->bottom - s->top) / 2;
}

void Repaint(DialogRecord* record, SpinRecord* s) { InvalidateControl(record, s, FALSE); }

void Step(DialogRecord* record, SpinRecord* s) {
    // While the pointer is off the pressed spin, bit 8 is clear and timer ticks pass without a
    // step.
    if (!(s->state & 8)) return;
    // The code goes in the high word, as in a control notification: id 5 stepping up sends
    // 0x10005.
    const uint32_t code = (s->state & 0x10) ? 1 : 2;
    CallControlSecondHandler(record, s, WM_COMMAND, WPARAM((s->id & 0xFFFF) | (code << 16)), 0);
}

}  // namespace

bool IsSpinPressed() { return gPressed; }

ControlRecord* CreateSpinControl(DialogRecord* record, const RECT* rect, uint32_t id, uint32_t style, uint32_t flags,
                                 ControlHandler secondHandler) {
    auto* s = static_cast<SpinRecord*>(PoolAlloc(record->pool, sizeof(SpinRecord)));
    if (!s) return nullptr;
    SetControlHeader(s, kControlSpin, id, rect, style, nullptr, SpinHandleMessage, secondHandler);
    s->flags = flags;
    s->state = 1;
    return s;
}

LRESULT SpinHandleMessage(DialogRecord* record, ControlRecord* control, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlHandlerScope scope(record);
    auto* s = static_cast<SpinRecord*>(control);
    const POINT p = {PointX(lParam), PointY(lParam)};
    RECT r = ControlRect(s);
    switch (message) {
        case WM_ENABLE:
            // The whole state is compared, not just the enabled bit. Enabling a hovered spin
            // (state 3) therefore sets it to 1, which drops the hover and repaints.
            if (uint32_t(wParam ? 1 : 0) != s->state) {
                s->state = wParam ? 1 : 0;
                Repaint(record, s);
            }
            return 0;
        case WM_PAINT: {
            auto* dc = reinterpret_cast<DeviceContext*>(wParam);
            if (!dc) dc = GetDialogDC(record);
            if (dc)
                DrawSpinButtons(dc, &r, (s->state & 8) && (s->state & 0x10), (s->state & 8) && !(s->state & 0x10),
                                s->state, !(s->state & 1));
            return 1;
        }
        case WM_MOUSEMOVE:
            if (gPressed && record->captureControl == s) {
                const bool inside = PtInRect(&gPressedRect, p) != 0;
                // Only a crossing of the edge flips the bit and repaints. The timer keeps running
                // outside, so stepping resumes when the pointer returns.
                if (inside != ((s->state & 8) != 0)) {
                    s->state ^= 8;
                    Repaint(record, s);
                }
                return 0;
            }
            if (PtInRect(&r, p)) {
                const uint32_t half = (p.y - r.top) <= HalfHeight(s) ? 2u : 4u;
                if (!(s->state & 6)) {
                    SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
                    // The capture is taken when hovering begins so that the move that leaves the
                    // control still arrives here and can clear the hover bits.
                    SetControlCapture(record, s);
                }
                if ((s->state & 6) != half) {
                    s->state = (s->state & ~6u) | half;
                    Repaint(record, s);
                }
            } else if (s->state & 6) {
                s->state &= ~6u;
                ReleaseControlCapture(record);
                Repaint(record, s);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ResetPressedButton();
            if (!(s->state & 1)) return 0;
            gPressed = true;
            gPressedRect = r;
            s->state |= 8;
            if (p.y < (r.top + r.bottom) / 2)
                s->state |= 0x10;
            else
                s->state &= ~0x10u;
            Repaint(record, s);
            SetControlCapture(record, s);
            SetControlTimer(record, s, s->id, kSpinRepeatMs);
            Step(record, s);
            return 0;
        case WM_TIMER:
            if (wParam == s->id) Step(record, s);
            return 0;
        case WM_LBUTTONUP: {
            const uint32_t old = s->state;
            s->state &= ~6u;
            // A release without a press of this spin only clears the hover; the timer and gPressed
            // are left alone.
            if (gPressed && record->captureControl == s) {
                ReleaseControlCapture(record);
                KillControlTimer(record, s, s->id);
                gPressed = false;
                s->state &= ~0x18u;
            }
            if (old != s->state) Repaint(record, s);
            return 0;
        }
        case kMsgMove: {
            const RECT* to = reinterpret_cast<const RECT*>(lParam);
            if (to) {
                s->left = to->left;
                s->top = to->top;
                s->right = to->right;
                s->bottom = to->bottom;
            }
            return 1;
        }
        case WM_DESTROY:
            if (record->captureControl == s) ReleaseControlCapture(record);
            if (record->timerControl == s) KillControlTimer(record, s, record->timerId);
            // This test comes after the release above because it reads the capture that the
            // release may have changed; a press held by another control keeps its flag.
            if (gPressed && record->captureControl == nullptr) gPressed = false;
            return 0;
        default: return 0;
    }
}
