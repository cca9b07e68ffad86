/*
 * Places the parts of a document window and runs the strip of browse buttons under its vertical
 * scroll bar. LayoutDocumentWindow works from the option word and the view mode, asks the shown
 * rulers for their thickness and gives the view what the bars and rulers leave. A strip keeps its
 * state in a block that hangs on its window's extra bytes; the window procedure turns clicks and
 * timer ticks into BrowseButtonAction, which opens the target menu or steps through the tool
 * hooks. The window class has to be registered before a strip is created.
 */
#include "view/view_window_layout.h"

#include "base/memory.h"
#include "controls/button_popup_hold.h"
#include "docmodel/document.h"
#include "view/view_device_contexts.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "controls/window_services.h"
#include "view/ruler_horizontal.h"
#include "view/ruler_vertical.h"
#include "view/view_commands.h"
#include "view/view_tool_hooks.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_windows.h"
#include "services/service_hooks.h"
#include "view/view_shell_hooks.h"

namespace {

// Bits of the word that GetViewOptionWordB returns; a part needs its bit set before it is shown.
constexpr uint32_t kOptionHorizontalBar = 0x01;
constexpr uint32_t kOptionVerticalBar = 0x02;
constexpr uint32_t kOptionHorizontalRuler = 0x10;
constexpr uint32_t kOptionVerticalRuler = 0x20;
constexpr int kBrowseMenu = 3680;
constexpr int kGoToCommand = 5710;
// Moves draw nothing themselves: Place and LayoutDocumentWindow invalidate the window after its
// move.
constexpr UINT kMoveQuietly = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;

// The alternative look of bevels and colours (bit 4 of the look).
bool AlternativeLook() { return (App().flatLook & 0x10) != 0; }

int BarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
int BarHeight() { return GetSystemMetrics(SM_CYHSCROLL); }

// Negative sizes become 0. In a window 40 high with bars 17 wide, the browse strip takes 52, and
// the scroll bar above it would otherwise get a height of -12.
void Move(HWND window, int x, int y, int w, int h) {
    MoveChildWindow(window, x, y, w > 0 ? w : 0, h > 0 ? h : 0, kMoveQuietly);
}

// A part is moved before it is shown, so it does not flash up at its old place. A hidden part
// keeps its old position, which does no harm because the next showing moves it first.
void Place(HWND window, bool shown, int x, int y, int w, int h) {
    if (!window) return;
    // Its own flag: a part of a hidden document window is still shown or
    // hidden with it.
    const bool flagged = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown) {
        Move(window, x, y, w, h);
        if (!flagged) ShowWindow(window, SW_SHOWNA);
        InvalidateShownWindow(window, nullptr, FALSE);
    } else if (flagged) {
        ShowWindow(window, SW_HIDE);
    }
}

// The step of the up or down button to the chosen target's item.
void StepToTarget(VerticalButtonState* s, int forward) {
    const ViewToolHooks& tools = GetViewToolHooks();
    if (tools.stepToBrowseTarget) tools.stepToBrowseTarget(s->view, s->target, forward);
}

// The popup is the first submenu of a loaded menu bar. Destroying the bar at the end destroys the
// submenu with it, so the early way out of a missing submenu still passes through there.
void ShowBrowseMenu(VerticalButtonState* s) {
    HMENU bar = GetServiceHooks().loadMenu(kBrowseMenu);
    if (!bar) return;
    HMENU menu = GetSubMenu(bar, 0);
    if (menu) {
        CheckMenuItem(menu, UINT(s->target), MF_BYCOMMAND | MF_CHECKED);
        POINT p;
        GetCursorPos(&p);
        // TPM_RETURNCMD makes the choice the result instead of a posted command, which is why
        // go-to has to be sent to the frame by hand below.
        const int command = CallViewShell(&ViewShellHooks::trackPopupMenu, menu, TPM_RETURNCMD, p.x, p.y, s->window, nullptr, kBrowseMenu, 1);
        if (command == kGoToCommand) {
            if (App().frameWindow) SendMessageW(App().frameWindow, WM_COMMAND, kGoToCommand, 0);
        } else if (command >= 9570 && command <= 9578) {
            // The choice just changes the target and repaints nothing; the step itself waits for
            // the next press of the up or down button.
            s->target = command;
        }
    }
    DestroyMenu(bar);
}

void DrawArrow(HDC dc, const RECT& r, int button, int shift) {
    const int cx = (r.left + r.right) / 2 + shift, cy = (r.top + r.bottom) / 2 + shift;
    HBRUSH brush = GetSysColorBrush(COLOR_BTNTEXT);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    if (button == 1) {
        // The menu: a dot between the arrows.
        Ellipse(dc, cx - 2, cy - 2, cx + 3, cy + 3);
    } else {
        // Double arrows, up or down, as the target's previous and next.
        const int d = button == 0 ? -1 : 1;
        for (int k = 0; k < 2; ++k) {
            // For the down button the two tips are computed from cy - 1 and cy + 3, with their
            // bases three pixels higher at cy - 4 and cy. For the up button d is -1, which mirrors
            // this: tips at cy + 1 and cy - 3, bases at cy + 4 and cy.
            const int tip = cy + d * (k == 0 ? -1 : 3);
            POINT pts[3] = {{cx - 3, tip - d * 3}, {cx + 4, tip - d * 3}, {cx, tip + (d > 0 ? 1 : 0)}};
            Polygon(dc, pts, 3);
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void DrawBrowseButton(HDC dc, const VerticalButtonState* s, int button) {
    // The buttons are squares as wide as the strip, stacked from the top: at width 17, button 1
    // covers rows 17 to 33. InvalidateButton and HitTestBrowseButton count on the same geometry.
    RECT r = {0, button * s->width, s->width, (button + 1) * s->width};
    const bool pressed = s->pressed && s->button == button;
    FillRect(dc, &r, GetSysColorBrush(pressed && AlternativeLook() ? COLOR_3DLIGHT : COLOR_BTNFACE));
    if (AlternativeLook()) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    } else {
        // Pressing swaps the two pens, so the raised edge turns into a sunken one. The first pen
        // draws the left and top edges, and the second goes on from the top right corner along the
        // right and bottom.
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.right - 1, r.top);
        SelectObject(dc, dark);
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, r.left, r.bottom - 1);
        // The old pen goes back before the deletes, because a pen still selected into a device
        // context must not be deleted.
        SelectObject(dc, old);
        DeleteObject(light);
        DeleteObject(dark);
    }
    // The one-pixel shift shows the press in the classic look; in the alternative look the arrow
    // has it at rest too, and the fill colour shows the press.
    DrawArrow(dc, r, button, pressed || AlternativeLook() ? 1 : 0);
}

void PaintVerticalButtons(VerticalButtonState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s->window, &ps);
    RECT all = {0, 0, s->width, s->height};
    if (s->enabled) {
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        for (int b = 0; b < 3; ++b) DrawBrowseButton(dc, s, b);
        // LayoutDocumentWindow makes the strip one row higher than its three squares, and this
        // line fills that row: at width 17 the height is 52 and the line is row 51.
        RECT line = {0, s->height - 1, s->width, s->height};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(s->window, &ps);
}

void InvalidateButton(const VerticalButtonState* s, int button) {
    if (button < 0) return;
    RECT r = {0, button * s->width, s->width, (button + 1) * s->width};
    InvalidateRect(s->window, &r, FALSE);
}

// ReleaseCapture sends WM_CAPTURECHANGED while tracking is still set, so this function runs again
// inside that call. The inner run finds the capture gone, invalidates the button and sets it to
// -1; the outer run then has no button left to invalidate. A second call after the end is harmless
// for the same reason.
void EndTracking(VerticalButtonState* s) {
    KillTimer(s->window, kBrowseRepeatTimer);
    if (GetCapture() == s->window) ReleaseCapture();
    InvalidateButton(s, s->button);
    s->tracking = 0;
    s->pressed = 0;
    s->button = -1;
}

// The corner filler is disabled and so takes no clicks. For the strip, the state of the go-to
// command stands for stepping as well.
bool MayRun(const VerticalButtonState* s) { return s->enabled && CanRunCommand(s->view, kGoToCommand); }

// While a press is tracked, the button stays the one first hit and just its pressed look follows
// the mouse: sliding off raises it, and sliding back presses it again.
void TrackMove(VerticalButtonState* s, int x, int y) {
    if (s->tracking) {
        const int pressed = HitTestBrowseButton(s, x, y) == s->button ? 1 : 0;
        if (pressed != s->pressed) {
            s->pressed = pressed;
            InvalidateButton(s, s->button);
        }
    } else {
        SetCursor(GetViewCursorSlot(6));
        SetItemTextOnStrips(1, intptr_t(L""), 0);
    }
}

LRESULT CALLBACK VerticalButtonsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT && HasNoNonClientArea(window)) return 0;
    auto* s = GetVerticalButtonState(window);
    // Messages sent while the window is being created arrive before CreateVerticalButtonStrip has
    // stored the state, and get the default handling.
    if (!s) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        // The slot is cleared before the block is freed, so that messages after WM_DESTROY, such
        // as WM_NCDESTROY, find no state.
        SetWindowLongPtrW(window, 0, 0);
        FreeMem(s);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) ResetPressedButton();
    const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
    if (mouse && s->view && s->view->windowless) return DefWindowProcW(window, message, wParam, lParam);
    // The casts keep the sign: with the mouse captured, a point left of or above the strip has
    // negative coordinates, and 65535 has to read as -1.
    const int x = int16_t(LOWORD(lParam)), y = int16_t(HIWORD(lParam));
    switch (message) {
        case WM_SIZE:
            // Sizes stay at 1 or more, because the hit test divides by the width.
            s->width = LOWORD(lParam) > 0 ? LOWORD(lParam) : 1;
            s->height = HIWORD(lParam) > 0 ? HIWORD(lParam) : 1;
            break;
        case WM_PAINT: PaintVerticalButtons(s); return 0;
        case WM_LBUTTONDOWN:
            if (!MayRun(s)) break;
            SetCapture(window);
            s->tracking = 1;
            // For these two targets a held button repeats its step; for the others it steps once,
            // on release.
            if (s->target == kBrowsePages || s->target == kBrowseHeadings)
                SetTimer(window, kBrowseRepeatTimer, UINT(s->firstDelay), nullptr);
            s->button = HitTestBrowseButton(s, x, y);
            s->pressed = s->button >= 0;
            InvalidateButton(s, s->button);
            break;
        case WM_TIMER:
            if (wParam != kBrowseRepeatTimer || s->repeatBlocked) break;
            if (s->tracking && s->pressed && s->button >= 0 && s->button != 1) {
                // Setting a timer with the same id replaces the running one, so the first wait of
                // 400 ms gives way to repeats 200 ms apart.
                SetTimer(window, kBrowseRepeatTimer, UINT(s->repeatDelay), nullptr);
                BrowseButtonAction(s, s->button);
            }
            {
                // A tick carries no mouse position, so it is asked for here and the pressed look
                // is brought up to date without waiting for a mouse move.
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(window, &p);
                TrackMove(s, p.x, p.y);
            }
            break;
        case WM_MOUSEMOVE: TrackMove(s, x, y); break;
        case WM_LBUTTONUP:
            if (!MayRun(s) || !s->tracking) break;
            if (s->button >= 0 && HitTestBrowseButton(s, x, y) == s->button) {
                // EndTracking sets the button to -1, so its number is kept first. For the menu,
                // tracking ends before the action: the popup needs the mouse, which the strip
                // would otherwise still hold captured.
                const int button = s->button;
                if (button == 1) EndTracking(s);
                BrowseButtonAction(s, button);
            }
            InvalidateRect(window, nullptr, FALSE);
            EndTracking(s);
            break;
        case WM_CAPTURECHANGED:
            // Another window took the capture, so no button-up will come here and the press is
            // dropped without a step.
            if (s->tracking && HWND(lParam) != window) EndTracking(s);
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int RegisterVerticalButtonClass(HINSTANCE instance) {
    WNDCLASSW c = {};
    c.lpfnWndProc = VerticalButtonsWndProc;
    c.cbWndExtra = int(sizeof(LONG_PTR));
    c.hInstance = instance;
    c.hCursor = ArrowCursor();
    c.lpszClassName = kVerticalButtonsClass;
    // A class left from an earlier registration counts as success, so a repeated call does no
    // harm.
    return RegisterClassW(&c) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

// The class name is checked before the slot is read, because the extra bytes of another class hold
// something else or do not exist.
VerticalButtonState* GetVerticalButtonState(HWND window) {
    if (!window) return nullptr;
    wchar_t name[32] = L"";
    if (!GetClassNameW(window, name, 32) || lstrcmpiW(name, kVerticalButtonsClass) != 0) return nullptr;
    return reinterpret_cast<VerticalButtonState*>(GetWindowLongPtrW(window, 0));
}

HWND CreateVerticalButtonStrip(HWND parent, View* view, int enabled) {
    // The block belongs to the window once it is stored there, and WM_DESTROY frees it; if the
    // window cannot be made, it is freed here.
    auto* s = static_cast<VerticalButtonState*>(AllocMem(sizeof(VerticalButtonState)));
    if (!s) return nullptr;
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND window = CreateWindowLogged(kVerticalButtonsClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                     parent, nullptr, instance, nullptr);
    if (!window) {
        FreeMem(s);
        return nullptr;
    }
    s->window = window;
    s->view = view;
    s->enabled = enabled ? 1 : 0;
    s->button = -1;
    // A placeholder until the first layout sends WM_SIZE with the real size.
    s->width = s->height = 1;
    s->firstDelay = 400;
    s->repeatDelay = 200;
    s->target = kBrowsePages;
    SetWindowLongPtrW(window, 0, LONG_PTR(s));
    return window;
}

// At width 17, y = 40 gives button 2, while y = 51, the closing line, divides to 3 and gives -1.
int HitTestBrowseButton(const VerticalButtonState* s, int x, int y) {
    if (!s || x < 0 || x >= s->width || y < 0 || s->width <= 0) return -1;
    const int button = y / s->width;
    return button <= 2 ? button : -1;
}

void BrowseButtonAction(VerticalButtonState* s, int button) {
    if (!s || !s->view || !s->view->document) return;
    // The view's device context is held for the length of the menu or step, and each acquire that
    // succeeds is paired with the release at the end.
    if (!AcquireViewDC(s->view)) return;
    if (button == 1) ShowBrowseMenu(s);
    else if (button == 0 || button == 2) StepToTarget(s, button == 2);
    ReleaseViewDC(s->view);
}

// Without a view or document the mode counts as 0, so the option bits alone decide.
int IsRulerShown(const View* view, int horizontal) {
    const int mode = view && view->document ? view->document->viewMode : 0;
    const uint32_t b = GetViewOptionWordB();
    if (horizontal) return (b & kOptionHorizontalRuler) && mode != 3 ? 1 : 0;
    return (b & kOptionVerticalRuler) && (mode == 0 || mode == 1) ? 1 : 0;
}

void LayoutDocumentWindow(View* view) {
    if (!view || !view->window) return;
    HWND parent = GetParent(view->window);
    if (!parent) return;
    RECT client = {};
    GetClientRect(parent, &client);
    const uint32_t options = GetViewOptionWordB();
    const bool hBar = view->horizontalScrollBar && (options & kOptionHorizontalBar);
    const bool vBar = view->verticalScrollBar && (options & kOptionVerticalBar);
    const bool hRuler = view->horizontalRuler && IsRulerShown(view, 1);
    const bool vRuler = view->verticalRuler && IsRulerShown(view, 0);
    int rulerHeight = 0, rulerWidth = 0;
    SetRulerValue(view->horizontalRuler, kRulerVisible, hRuler ? 1 : 0, 0);
    // A hidden ruler keeps thickness 0, and its room goes to the view.
    if (hRuler) rulerHeight = SetRulerValue(view->horizontalRuler, kRulerAskHeight, 0, 0);
    VerticalRulerSetValue(view->verticalRuler, kRulerVisible, vRuler ? 1 : 0, 0);
    if (vRuler) {
        // The vertical ruler is told the horizontal one's height before its own width is asked, so
        // the horizontal ruler has to be settled first.
        VerticalRulerSetValue(view->verticalRuler, 13, rulerHeight, 0);
        rulerWidth = VerticalRulerSetValue(view->verticalRuler, kRulerAskHeight, 0, 0);
    }
    const int bw = BarWidth(), bh = BarHeight();
    const int right = client.right, bottom = client.bottom;
    // The scroll-bar column, with the browse strip at its foot.
    const int columnHeight = bottom - (hBar ? bh : 0);
    // Three square buttons and the closing line. With a client height of 600 and bars of 17, the
    // column is 583 high, the strip takes 52 and the scroll bar the 531 above it.
    const int strip = view->upperButtonStrip && vBar ? 3 * bw + 1 : 0;
    Place(view->verticalScrollBar, vBar, right - bw, 0, bw, columnHeight - strip);
    Place(view->upperButtonStrip, vBar, right - bw, columnHeight - strip, bw, strip);
    // The scroll-bar row.
    int hx = 0, hy = bottom - bh, hw = right - (vBar ? bw : 0), hh = bh;
    // In this look the bar starts one pixel further left and reaches one pixel below the client
    // area, where the parent clips it. With something to scroll it grows by another pixel both
    // ways: for a client 800 wide and bars of 17, x is -1 and the width 784 or 785.
    if (AlternativeLook()) {
        int32_t lo = 0, hi = 0;
        GetScrollBarRange(view->horizontalScrollBar, SB_CTL, &lo, &hi);
        const int more = hi > lo ? 1 : 0;
        hx -= 1;
        hw += 1 + more;
        hh += 1 + more;
    }
    Place(view->horizontalScrollBar, hBar, hx, hy, hw, hh);
    Place(view->lowerButtonStrip, hBar && vBar, right - bw, bottom - bh, bw, bh);
    // What is left: the rulers and the view.
    int w = right - (vBar ? bw : 0), h = bottom - (hBar ? bh : 0);
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    // The rulers are cut to the room that is left, so the view's width and height below cannot go
    // negative in a very small window.
    const int rh = rulerHeight < h ? rulerHeight : h, rw = rulerWidth < w ? rulerWidth : w;
    // The horizontal ruler starts right of the vertical one, which runs from the very top and so
    // covers the corner between them.
    Place(view->horizontalRuler, hRuler, rw, 0, w - rw, rh);
    Place(view->verticalRuler, vRuler, 0, 0, rw, h);
    Move(view->window, rw, rh, w - rw, h - rh);
    // The scroll bars are updated last, when the view already has its new size.
    UpdateViewScrollBars(view);
    InvalidateShownWindow(view->window, nullptr, FALSE);
}
