// The drop-down list of the combo box: opening and closing it, where its
// DVCOMBOLB window goes, the keys and mouse presses of the combo box,
// completion of typed text from the list, and the program-wide tracker
// that closes an open list when the user presses the mouse elsewhere.
#include <cstring>

#include "controls/combo_internal.h"
#include "controls/control_painters.h"
#include "controls/edit_control.h"
#include "controls/list_box.h"
#include "controls/strip_commands.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "services/application_record.h"
#include "controls/window_services.h"

using namespace combo;

namespace {

// Both pointers are set together on opening and cleared together by action 2. Closing a list
// leaves them set, so a non-null pointer does not mean an open list and readers must also test
// open. A record that goes away while tracked needs action 2 first, or later calls would follow a
// dangling pointer.
DialogRecord* gTrackedContainer = nullptr;
ComboRecord* gTrackedCombo = nullptr;

bool HasSelection(ComboRecord* c) { return ToList(c, kLbGetCurrent) >= 0; }

// The drop zone: where a press opens or closes the list.
bool InDropZone(const ComboRecord* c, int32_t x, int32_t y) {
    // The zone starts at the left edge for the forms that open from anywhere on their face,
    // otherwise near the button. With a right edge of 200 and a button width of 17, the icon form
    // starts at 182 and a plain one at 184.
    int32_t left;
    if ((c->style & (kComboDropList | kComboKeepsText)) || ((c->style & kComboIcon) && (c->style & kComboIconZone)))
        left = c->left;
    else if (c->style & kComboIcon)
        left = c->right - DropButtonWidth() - 1;
    else
        left = c->right - DropButtonWidth() + 1;
    int32_t bottom = c->bottom;
    // These forms end the zone by the dialog font's height rather than by the control's bottom:
    // top 10 and a base height of 16 give an exclusive bottom of 34.
    if (c->style & (kComboReportsClicks | kComboKeepsText | kComboIcon))
        bottom = c->top + int32_t(HIWORD(qlv::GetDialogBaseUnits())) + 8;
    return x >= left && x < c->right && y >= c->top && y < bottom;
}

// The whole control is repainted and erased, not just the button, so face and button change
// together.
void InvalidateButton(ComboRecord* c) {
    RECT r = ControlRect(c);
    InvalidateControlRect(c->container, &r, TRUE);
}

}  // namespace

// Action 0 records the open list, 2 forgets it and 1 closes it; other values do nothing.
void TrackOpenDropDown(int action, DialogRecord* container, ComboRecord* combo) {
    switch (action) {
        case 0:
            gTrackedContainer = container;
            gTrackedCombo = combo;
            break;
        case 2:
            // A null combo matches whichever combo of this container is tracked, so a container
            // can withdraw its entry without naming the combo, while another container's entry
            // stays.
            if (gTrackedContainer == container && (!combo || gTrackedCombo == combo)) {
                gTrackedContainer = nullptr;
                gTrackedCombo = nullptr;
            }
            break;
        case 1: {
            ComboRecord* c = gTrackedCombo;
            if (!c) return;
            // Read before the close, because the notifications it sends can run owner code that
            // moves the focus.
            const bool focused = c->hasFocus != 0;
            // Key 13 makes this an accepting close: the current selection stands instead of going
            // back to the one at opening.
            if (c->open && !IsSimple(c)) OpenCloseDropDown(gTrackedContainer, c, 0, 13);
            if (focused) {
                HWND target = nullptr;
                // Focus goes to the active MDI child, or to the frame when there is no MDI client
                // or no active child.
                if (App().mdiClientWindow)
                    target = reinterpret_cast<HWND>(SendMessageW(App().mdiClientWindow, WM_MDIGETACTIVE, 0, 0));
                if (!target) target = App().frameWindow;
                if (target) SetFocus(target);
            }
            break;
        }
        default: break;
    }
}

void CloseComboDropDown() { TrackOpenDropDown(1, nullptr, nullptr); }

int IsComboDropDownOpen() { return gTrackedCombo && gTrackedCombo->open && !IsSimple(gTrackedCombo) ? 1 : 0; }

int ToggleDropDown(DialogRecord* container, ComboRecord* c) {
    if (IsSimple(c)) return 0;
    // Closing by toggle also accepts the selection. The result 1 means the combo has a drop-down,
    // even if the call below changed nothing.
    OpenCloseDropDown(container, c, c->open ? 0 : 1, 13);
    return 1;
}

namespace {

// The width an open list needs to show its entries whole: the widest entry
// and the room around it (a scroll bar's too, where the list may show
// one); 0 for lists drawn by their owner, which measure themselves.
int32_t WidthForEntries(ComboRecord* c) {
    if (c->style & (kComboOwnerDraw | kComboIcon)) return 0;
    HWND window = c->container ? c->container->window : nullptr;
    DeviceContext* dc = window ? GetWindowDeviceContext(window) : nullptr;
    if (!dc) return 0;
    FontObject* previous = c->font ? SetDCFont(dc, c->font) : nullptr;
    int32_t widest = 0;
    const int32_t count = int32_t(ToList(c, kLbGetCount));
    wchar_t text[256];
    // Measuring stops after 500 entries to bound the time an opening takes. Entries of 255
    // characters or more are skipped because they do not fit the buffer with their terminator, so
    // a longer one does not widen the list.
    for (int32_t i = 0; i < count && i < 500; ++i) {
        const LRESULT length = ToList(c, kLbGetTextLength, WPARAM(i));
        if (length <= 0 || length >= 255 || ToList(c, kLbGetText, WPARAM(i), LPARAM(text)) < 0) continue;
        SIZE size = {0, 0};
        if (MeasureTextRun(dc, text, int32_t(wcslen(text)), &size) && size.cx > widest) widest = size.cx;
    }
    if (c->font) SetDCFont(dc, previous);
    ReleaseWindowDeviceContext(window, dc);
    if (!widest) return 0;
    // With a widest entry of 120, a text margin of 3 and a scroll bar 17 wide, this gives 120 + 12
    // + 4 + 17 = 153.
    return widest + 4 * kListTextMargin + 4 + ((c->style & kComboListBar) ? DropButtonWidth() : 0);
}

}  // namespace

// Returns at once when the list is already in the wanted state, which also stops recursion from
// notification handlers. That test compares with exactly 0 or 1, so open must hold no other value.
// The key matters on closing alone: 13 keeps the selection, anything else restores the one at
// opening.
void OpenCloseDropDown(DialogRecord* container, ComboRecord* c, int open, int key) {
    if (IsSimple(c) || (open ? 1 : 0) == c->open || !c->list) return;
    // The window is made on first need and belongs to the container, so all its combo boxes share
    // one.
    if (open && !c->embedded.window) c->embedded.window = GetComboListWindow(c->container);
    HWND window = c->embedded.window;
    if (open) {
        // Freeze and auto height stay on while the list is open and are switched off by the
        // closing branch, so the two branches must stay paired.
        ToList(c, kLbFreeze, 1);
        ToList(c, kLbAutoHeight, 1);
        // The 2 is the window's border, one unit on each side. The width is kept after the first
        // opening, except in look 4, which takes it anew from listRect each time.
        if (c->openWidth == 0 || UiLook() == 4) c->openWidth = uint16_t(c->listRect.right - c->listRect.left + 2);
        // Never narrower than the box, and wide enough for its entries.
        const int32_t entries = WidthForEntries(c);
        const int32_t width = entries > c->openWidth ? entries : c->openWidth;
        // The list fills the window it drops down in: a strip widens or
        // narrows its combo boxes after their lists were made.
        if (c->list->right - c->list->left != width - 2)
            ToList(c, WM_SIZE, 0, MAKELPARAM(width - 2, c->list->bottom - c->list->top));
        RECT listOuter;
        // Asked after the auto height and width messages, since both can change the list's size.
        ToList(c, kLbGetRect, 0, LPARAM(&listOuter));
        const int32_t height = listOuter.bottom + 2;
        POINT at = {c->listRect.left + ListOpenInset(c), c->listRect.top};
        POINT comboRight = {c->right, c->top};
        if (container->window) {
            ClientToScreen(container->window, &at);
            ClientToScreen(container->window, &comboRight);
        }
        c->listShift = 0;
        // A window running past the right screen edge is aligned with the combo's right edge
        // instead. At x 1800, width 200, screen 1920 and combo right 1900, it moves to 1700 and
        // listShift becomes 100, which the window procedure needs to map mouse positions back.
        if (at.x + width > GetSystemMetrics(SM_CXSCREEN)) {
            const int32_t x = comboRight.x - width;
            c->listShift = at.x - x;
            at.x = x;
        }
        RECT work;
        GetWorkAreaSize(0, &work);
        // Without room below, the window goes up by its own height plus the field's. At y 1000,
        // height 150, a work area ending at 1040 and a field 20 tall, it goes to 830 and ends at
        // 980, where the field begins.
        if (at.y + height > work.bottom) {
            at.y -= height + (c->field.bottom - c->field.top);
            c->state |= kComboOpenedAbove;
        }
        if (window) SetWindowPos(window, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE);
        // Set before the notification, so the owner's handler already finds the combo open
        // although its window is still hidden.
        c->open = 1;
        Notify(c, kCnOpened);
        if (window) {
            // The shared window finds its combo through this slot, so it must be filled before the
            // window is shown and can receive paint or mouse messages.
            SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(c));
            ShowWindow(window, SW_SHOWNOACTIVATE);
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        TrackOpenDropDown(0, container, c);
        // Read after kCnOpened, so a selection the owner makes in that handler counts as the
        // starting one, and before completion below, which may change it.
        c->selectionAtOpening = int32_t(ToList(c, kLbGetCurrent));
        if (c->edit && !(c->style & kComboNoCompletion)) AutoCompleteCombo(c, HasSelection(c));
    } else {
        TrackStripHotItem(nullptr, 0);
        ToList(c, kLbAutoHeight, 0);
        // Saved first, because the next call clears the selection and the one after puts the same
        // index back.
        const int32_t current = int32_t(ToList(c, kLbGetCurrent));
        ToList(c, kLbSetCurrent, WPARAM(-1));
        ToList(c, kLbSetCurrent, WPARAM(current));
        if (window) {
            ShowWindow(window, SW_HIDE);
            // With the slot empty, late messages to the hidden window get default handling instead
            // of reaching this combo.
            SetWindowLongPtrW(window, 0, 0);
        }
        c->state &= uint16_t(~(kComboOpenedAbove | kComboOpenedByPress));
        c->open = 0;
        Notify(c, kCnClosed);
        if (key == 13) {
            // Opened on entry 2 and closed on 5 sends kCnClosedChanged; closed on 2 again does
            // not.
            if (current != c->selectionAtOpening) Notify(c, kCnClosedChanged);
        } else {
            ToList(c, kLbSetCurrent, WPARAM(c->selectionAtOpening));
            SetComboTextFromList(c, c->selectionAtOpening);
        }
        // The list may still hold the mouse from a press. Its record is forgotten here, and the
        // system capture is released if this window has it, so another window's capture is left
        // alone.
        c->embedded.captureControl = nullptr;
        if (window && GetCapture() == window) ReleaseCapture();
        ToList(c, kLbFreeze, 0);
    }
    InvalidateButton(c);
}

namespace combo {

// With take false the typed text stays: the selection is dropped and the list scrolls to the
// prefix. With take true the matching entry replaces the text, so "ab" becomes "abc" if that entry
// matches, and entry 0 is used when nothing matches or the field is empty. At most 100 typed
// characters are compared.
void AutoCompleteCombo(ComboRecord* c, bool take) {
    if (!c->edit) return;
    wchar_t text[101] = {};
    ToEdit(c, WM_GETTEXT, 101, LPARAM(text));
    if (!take) {
        if (HasSelection(c)) {
            ToList(c, kLbSetCurrent, WPARAM(-1));
            Notify(c, kCnSelection);
        }
        if (text[0]) ToList(c, kLbScrollPrefixToTop, WPARAM(-1), LPARAM(text));
        return;
    }
    int32_t found = text[0] ? int32_t(ToList(c, kLbSelectPrefix, WPARAM(-1), LPARAM(text))) : -1;
    if (found < 0) {
        ToList(c, kLbSetCurrent, 0);
        found = 0;
    }
    SetComboTextFromList(c, found);
    ToEdit(c, kEmSetSelection, 0, LPARAM(0xFFFF0000));
    Notify(c, kCnSelection);
}

void HandleComboKey(ComboRecord* c, WPARAM wParam, LPARAM lParam) {
    // The high word carries the virtual key in its low byte and the modifiers above it: 0x0428 is
    // VK_DOWN (0x28) with Alt (0x400).
    const uint32_t word = HIWORD(lParam);
    const uint32_t key = word & 0xFF;
    const bool ctrl = (word & 0x200) != 0, alt = (word & 0x400) != 0;
    const bool openDropDown = c->open && !IsSimple(c);
    auto unused = [&] { CallControlSecondHandler(c->container, c, kMsgUnusedKey, wParam, lParam); };
    switch (key) {
        case VK_ESCAPE:
            // The owner hears of Escape while the list is still open. If its handler closes the
            // list, the call below finds nothing to do.
            Notify(c, kCnEscape);
            if (openDropDown) {
                OpenCloseDropDown(c->container, c, 0, VK_ESCAPE);
                return;
            }
            unused();
            return;
        case VK_RETURN:
            if (openDropDown) {
                // Closed before kCnEnter, so the owner sees the accepted selection. With no list
                // open, Enter is passed on as unused unless the owner answers non-zero.
                OpenCloseDropDown(c->container, c, 0, 13);
                Notify(c, kCnEnter);
                return;
            }
            if (Notify(c, kCnEnter)) return;
            unused();
            return;
        case VK_PRIOR:
        case VK_NEXT:
            if (ctrl) {
                unused();
                return;
            }
            [[fallthrough]];
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN:
            // On a closed drop-down the first navigation key just opens the list and does not move
            // the selection.
            if (!IsSimple(c) && !c->open) {
                OpenCloseDropDown(c->container, c, 1, 13);
                return;
            }
            if (openDropDown && alt) {
                OpenCloseDropDown(c->container, c, 0, 13);
                return;
            }
            // With no entry selected there is nothing to move from, so the key first picks the
            // entry that matches the typed text.
            if (!HasSelection(c) && c->edit) {
                AutoCompleteCombo(c, true);
                return;
            }
            ToList(c, kMsgKey, wParam, lParam);
            return;
        default: unused(); return;
    }
}

LRESULT RouteComboMouse(ComboRecord* c, UINT message, WPARAM wParam, LPARAM lParam) {
    const int32_t x = PointX(lParam), y = PointY(lParam);
    const POINT p = {x, y};
    // While the combo is hot or tracking a press it holds the capture, so moves over the edit
    // field must come here to end that state.
    if (c->edit && PtInRect(&c->field, p) && !(c->state & kComboHot) && !c->tracking)
        return ToEdit(c, message, wParam, lParam);
    if (IsSimple(c) && c->list) {
        RECT lr = ControlRect(c->list);
        // A list that holds the capture also gets moves and releases outside its rectangle, so a
        // drag that leaves it can finish.
        if (PtInRect(&lr, p) || c->container->captureControl == c->list) return ToList(c, message, wParam, lParam);
    }
    const RECT whole = ControlRect(c);
    RECT staticPart = whole;
    staticPart.right -= DropButtonWidth();
    switch (message) {
        case WM_MOUSEMOVE: {
            SetCursor(App().arrowCursor ? App().arrowCursor : LoadCursorW(nullptr, IDC_ARROW));
            if (c->tracking) {
                const bool inside = x >= staticPart.left && x < staticPart.right && y >= staticPart.top;
                // Dragging below the box turns the press into an open list. Tracking and capture
                // are given up first, so that the list can take over the mouse.
                if (y >= whole.bottom && !IsSimple(c)) {
                    c->tracking = 0;
                    ReleaseControlCapture(c->container);
                    OpenCloseDropDown(c->container, c, 1, 13);
                    ToList(c, kLbQuietPress, 0, LPARAM(0xFFFF0000));
                } else if (inside != (c->trackingInside != 0)) {
                    c->trackingInside = inside ? 1 : 0;
                    InvalidateControl(c->container, c, FALSE);
                }
                return 0;
            }
            const int look = UiLook();
            if ((look == 2 || look == 8 || look == 16) && App().hotTracking) {
                const bool inside = PtInRect(&whole, p) && !(wParam & (MK_LBUTTON | MK_RBUTTON));
                if (inside && !(c->state & kComboHot)) {
                    c->state |= kComboHot;
                    // Captured so that moves outside the box still arrive; without them the hot
                    // state would not end when the mouse leaves.
                    SetControlCapture(c->container, c);
                    InvalidateControl(c->container, c, FALSE);
                } else if (!inside && (c->state & kComboHot)) {
                    c->state &= uint16_t(~kComboHot);
                    if (c->container->captureControl == c) ReleaseControlCapture(c->container);
                    InvalidateControl(c->container, c, FALSE);
                }
            }
            return 0;
        }
        case WM_LBUTTONUP:
            if (c->state & kComboButtonPressed) {
                c->state &= uint16_t(~kComboButtonPressed);
                InvalidateButton(c);
            }
            if (c->state & kComboHot) {
                c->state &= uint16_t(~kComboHot);
                if (c->container->captureControl == c) ReleaseControlCapture(c->container);
                InvalidateControl(c->container, c, FALSE);
            }
            if (c->tracking) {
                c->tracking = 0;
                ReleaseControlCapture(c->container);
                // A click on the static part counts if the button is also released there; dragging
                // off cancels it.
                if (PtInRect(&staticPart, p)) Notify(c, kCnStaticClicked);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (c->state & kComboHot) {
                c->state &= uint16_t(~kComboHot);
                if (c->container->captureControl == c) ReleaseControlCapture(c->container);
            }
            if (!c->hasFocus) CallControlSecondHandler(c->container, c, kMsgWantFocus, 1, 0);
            if (InDropZone(c, x, y)) {
                c->state |= kComboButtonPressed;
                // Tells an opening press from a closing one. An opening press sets
                // kComboOpenedByPress, which lets the release over the button leave the list open.
                const int was = c->open;
                ToggleDropDown(c->container, c);
                if (!was && c->open) {
                    c->state |= kComboOpenedByPress;
                    ToList(c, kLbQuietPress, 0, LPARAM(0xFFFF0000));
                }
                InvalidateButton(c);
            } else if (c->style & (kComboReportsClicks | kComboIcon)) {
                c->tracking = 1;
                c->trackingInside = 1;
                SetControlCapture(c->container, c);
            }
            return 0;
        default: return 0;
    }
}

// The window is created hidden and without size, and opening places it. The container owns it
// through popupWindow, and DestroyControlPopup destroys it.
HWND GetComboListWindow(DialogRecord* container) {
    if (container->popupWindow) return container->popupWindow;
    HINSTANCE instance =
        container->window ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(container->window, GWLP_HINSTANCE)) : nullptr;
    HWND window = CreateWindowLogged(L"DVCOMBOLB", nullptr, WS_POPUP | WS_BORDER, 0, 0, 0, 0, GetDesktopWindow(),
                                     nullptr, instance ? instance : App().instance, nullptr);
    if (!window) return nullptr;
    ShowWindow(window, SW_HIDE);
    container->popupWindow = window;
    return window;
}

}  // namespace combo

LRESULT CALLBACK ComboListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* c = reinterpret_cast<ComboRecord*>(GetWindowLongPtrW(window, 0));
    if (!c || !c->list) {
        // Refusing activation leaves the dialog active while the user clicks in the list.
        if (message == WM_ACTIVATE || message == WM_MOUSEACTIVATE) return message == WM_MOUSEACTIVATE ? MA_NOACTIVATE : 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    DialogRecord* e = &c->embedded;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            DeviceContext* dc = BeginPaintDC(window, &ps);
            if (dc) {
                CallControlHandler(e, c->list, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
                EndPaintDC(window, &ps);
            }
            return 0;
        }
        case WM_ACTIVATE: return 0;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_TIMER:
            if (e->timerControl && wParam == e->timerId) return CallControlHandler(e, e->timerControl, message, wParam, lParam);
            // A timer that no control claims any more is stopped, or it would go on firing.
            KillTimer(window, wParam);
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP: {
            TrackStripHotItem(nullptr, 0);
            if (message == WM_LBUTTONUP && (c->state & kComboButtonPressed)) {
                c->state &= uint16_t(~kComboButtonPressed);
                InvalidateControl(c->container, c, TRUE);
            }
            // Read before the call, because the list can give up the capture while it handles the
            // release.
            const bool held = e->captureControl == c->list;
            ControlRecord* target = e->captureControl ? e->captureControl : c->list;
            const LRESULT answer = CallControlHandler(e, target, message, wParam, lParam);
            if (message != WM_LBUTTONUP || answer != 0 || !held || !c->open) return 0;
            // A release outside the rows: over the drop button right after
            // the opening press the list stays open.
            int32_t x = PointX(lParam) + c->listRect.left + ListOpenInset(c) - c->listShift;
            int32_t y = PointY(lParam);
            // For a list below a combo with top 10 and bottom 30, a release at y -5 gives -5 + 20
            // + 10 = 25, which is on the combo.
            y += (c->state & kComboOpenedAbove) ? -(c->listRect.bottom - c->listRect.top) : (c->bottom - c->top);
            y += c->top;
            if ((c->state & kComboOpenedByPress) && InDropZone(c, x, y)) {
                // Cleared so that the exception holds for one release; the next one outside the
                // rows closes the list.
                c->state &= uint16_t(~kComboOpenedByPress);
                return 0;
            }
            OpenCloseDropDown(c->container, c, 0, 13);
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}
