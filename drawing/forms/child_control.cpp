/*
 * Implements a custom child window for dialogs and, on top of it, a scrollable grid of selectable
 * cells. Create registers the window class for the first control and stores the object in the
 * window's extra bytes; UniControlWndProc reads it back there and passes messages to
 * HandleMessage, which calls the handlers that GridListControl overrides. Painting runs from
 * PaintFrame through PaintContents to the single cells, with the focus mark last. What depends on
 * the dialog framework goes through the shared ChildWindowServices record, whose entries may be
 * null and are tested before use.
 */
#include "drawing/forms/child_control.h"

#include <cstdio>

#include "drawing/forms/child_window_services.h"
#include "drawing/host/drawing_services.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "services/application_record.h"
#include "services/scroll_info.h"

namespace {

// Controls made since the class was registered; 0 while it is not.
int gControlCount = 0;

// Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK to these windows and DoubleClick would not
// run.
constexpr UINT kClassStyle = CS_DBLCLKS | CS_NOCLOSE;
// Window long 0 holds the control object, the next one is the dialog
// framework's.
constexpr int kControlSlot = 0;
// Two pointer-sized slots; kControlSlot is the byte offset of the first, and the class must
// reserve the space before any window is made.
constexpr int kWindowExtra = 2 * int(sizeof(LONG_PTR));

// Theme flags of the interface look: plain frames.
constexpr int kThemeFlat = 4;
constexpr int kThemeFlatter = 16;

int RegisterControlClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.style = kClassStyle;
    wc.lpfnWndProc = UniControlWndProc;
    wc.cbWndExtra = kWindowExtra;
    wc.hInstance = instance;
    wc.lpszClassName = kUniControlClass;
    if (RegisterClassW(&wc)) return 1;
    // A class that is already registered counts as success, since windows can be created from it
    // just the same.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

void FillBand(DeviceContext* dc, LONG left, LONG top, LONG right, LONG bottom, BrushObject* brush) {
    if (right > left && bottom > top) FillDeviceRect(dc, left, top, right, bottom, brush);
}

// Returns the scroll position; when there is no window or no scroll information, the range and the
// position are all 0, so callers can calculate on without a check.
int ScrollRange(HWND window, int* minimum, int* maximum) {
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS};
    if (!window || !GetScrollInfoWrapper(window, SB_VERT, &info)) {
        *minimum = *maximum = 0;
        return 0;
    }
    *minimum = info.nMin;
    *maximum = info.nMax;
    return info.nPos;
}

void SetScrollPosition(HWND window, int position) {
    SCROLLINFO info = {sizeof info, SIF_POS};
    info.nPos = position;
    SetScrollInfoWrapper(window, SB_VERT, &info, TRUE);
}

}  // namespace

ChildWindowServices& GetChildWindowServices() {
    static ChildWindowServices services;
    return services;
}

int UniControlCount() { return gControlCount; }

// ---- UniControl -------------------------------------------------------------

UniControl::UniControl() = default;

UniControl::~UniControl() {
    if (window && IsWindow(window)) {
        // The slot is cleared first, so messages sent while the window is destroyed go to
        // DefWindowProcW and not into an object that is being destructed. The IsWindow test covers
        // a window that has already gone.
        SetWindowLongPtrW(window, kControlSlot, 0);
        DestroyWindow(window);
    }
    window = nullptr;
}

void UniControl::OnCreated() {}

void UniControl::PaintContents(DeviceContext* dc, const RECT&) {
    ChildWindowServices& services = GetChildWindowServices();
    if (!dc || !window || !services.toggleOffscreenDrawing) return;
    RECT r;
    GetClientRect(window, &r);
    DeviceContext* target = dc;
    // The call with 1 may replace target by an offscreen context and the call with 0 at the end
    // closes the pair, so no return may be added in between. Without the service, or when it
    // refuses, nothing is painted at all.
    if (!services.toggleOffscreenDrawing(1, &target, &r)) return;
    // A background colour of -1 means none of its own: the stock brush is used, and only a brush
    // created here is destroyed.
    BrushObject* own = backgroundColour != -1 ? CreateBrush(kBrushSolid, COLORREF(backgroundColour), 0, 0) : nullptr;
    FillDeviceRect(target, r.left, r.top, r.right, r.bottom, own ? own : GetStockBrush(BackgroundBrushIndex()));
    DestroyBrush(own);
    if (pictureId == kIconGridPicture) {
        auto load = GetDrawingServiceHooks().loadProgramIcon;
        for (int k = 0; load && k < 9; ++k) {
            const uintptr_t icon = load(kIconGridPicture + k);
            // Nine icons in a 3 by 3 grid, 32 pixels apart: k = 5 is column 2, row 1, and lands at
            // 13 + 64 = 77 across and 15 + 32 = 47 down.
            if (icon) DrawIconAt(target, r.left + 13 + 32 * (k % 3), r.top + 15 + 32 * (k / 3), icon, &r, 1);
        }
    } else if (pictureId != 0) {
        HBITMAP bitmap = LoadBitmapW(App().instance, MAKEINTRESOURCEW(pictureId));
        DeviceContext* memory = bitmap ? CreateMemoryDeviceContext(target, r.right - r.left + 1, r.bottom - r.top + 1) : nullptr;
        if (memory) {
            HGDIOBJ old = SelectObject(memory->hdc, bitmap);
            BitBlt(target->hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory->hdc, 0, 0, SRCCOPY);
            // The previous bitmap goes back in before the clean-up, because GDI does not delete a
            // bitmap that is still selected into a device context.
            SelectObject(memory->hdc, old);
            ReleaseMemoryDeviceContext(memory);
        }
        if (bitmap) DeleteObject(bitmap);
    }
    services.toggleOffscreenDrawing(0, &target, &r);
}

void UniControl::MouseDown(int, int, WPARAM) {
    SetFocusToWindow();
    ChildWindowServices& services = GetChildWindowServices();
    if (services.focusDialogControl && parent) services.focusDialogControl(parent, controlId);
}

void UniControl::MouseUp(int, int, WPARAM) {}
void UniControl::MouseMove(int, int, WPARAM) {}
void UniControl::DoubleClick(int, int, WPARAM) {}

// The base control uses no keys itself: this handler and the four after it hand the message on to
// the parent. A derived control handles the keys it wants and calls these for the rest.
void UniControl::KeyDown(WPARAM wParam, LPARAM lParam) {
    if (parent) SendMessageW(parent, WM_KEYDOWN, wParam, lParam);
}

void UniControl::KeyUp(WPARAM wParam, LPARAM lParam) {
    if (parent) SendMessageW(parent, WM_KEYUP, wParam, lParam);
}

void UniControl::PrivateKey(WPARAM wParam, LPARAM lParam) {
    if (parent) SendMessageW(parent, kMsgUntranslatedKey, wParam, lParam);
}

void UniControl::OnDialogMessage(WPARAM wParam, LPARAM lParam) {
    if (parent) SendMessageW(parent, kMsgDialogKeyUp, wParam, lParam);
}

void UniControl::Char(WPARAM wParam, LPARAM lParam) {
    if (parent) SendMessageW(parent, WM_CHAR, wParam, lParam);
}

void UniControl::FocusChanged(int gained) {
    if (gained && parent) SetDialogFocusToControl(parent, controlId);
    // Set before DrawFocus, which runs for gain and loss alike. An inverting focus mark, like the
    // grid's, appears on the first call and disappears on the second.
    focused = gained;
    DrawFocus(nullptr);
}

void UniControl::DrawFocus(DeviceContext* dc) {
    if (!window) return;
    // A context passed in stays the caller's; only one fetched here is released.
    DeviceContext* own = dc ? nullptr : GetWindowDeviceContext(window);
    DeviceContext* target = dc ? dc : own;
    if (!target) return;
    RECT r;
    GetClientRect(window, &r);
    DrawFocusFrame(target, &r);
    if (own) ReleaseWindowDeviceContext(window, own);
}

// Makes the window, replacing an earlier one of the same object. An id of 0 creates a plain child
// window; any other id needs the createDialogControlWindow service and yields null without it. The
// object keeps its id and parent even when creation fails.
HWND UniControl::Create(HWND parentWindow, int id, int x, int y, int width, int height, uint32_t windowStyle,
                        const wchar_t* windowName) {
    ChildWindowServices& services = GetChildWindowServices();
    if (window) {
        HWND old = window;
        // The object and the old window are cut apart before the destruction, so the old window's
        // last messages cannot reach this object.
        window = nullptr;
        SetWindowLongPtrW(old, kControlSlot, 0);
        if (services.destroyWindow)
            services.destroyWindow(old);
        else
            DestroyWindow(old);
    }
    controlId = id;
    parent = parentWindow;
    HINSTANCE instance = parentWindow ? HINSTANCE(GetWindowLongPtrW(parentWindow, GWLP_HINSTANCE)) : nullptr;
    inTabbedDialog = parentWindow && services.isTabbedDialog ? services.isTabbedDialog(parentWindow) : 0;
    // The first control registers the class. The count rises before the window exists and nothing
    // here lowers it, so it numbers attempts: default names run UniControl1, UniControl2 and so
    // on, also past a failed creation.
    if (gControlCount == 0) {
        if (!RegisterControlClass(instance)) return nullptr;
        gControlCount = 1;
    } else {
        ++gControlCount;
    }
    wchar_t numbered[32];
    if (!windowName) {
        std::swprintf(numbered, 32, L"UniControl%d", gControlCount);
        windowName = numbered;
    }
    HWND made = nullptr;
    if (id == 0) {
        if (services.createWindow)
            made = services.createWindow(kUniControlClass, windowName, windowStyle, x, y, width, height, parentWindow,
                                         nullptr, instance);
        else
            made = CreateWindowExW(0, kUniControlClass, windowName, windowStyle, x, y, width, height, parentWindow,
                                   nullptr, instance, nullptr);
    } else if (services.createDialogControlWindow) {
        made = services.createDialogControlWindow(parentWindow, id, kUniControlClass, windowName, windowStyle, x, y,
                                                  width, height, instance);
    }
    window = made;
    if (!window) return nullptr;
    // Messages sent during creation itself arrive before this and get default handling; a derived
    // control does its set-up in OnCreated, when the window is already connected.
    SetWindowLongPtrW(window, kControlSlot, LONG_PTR(this));
    OnCreated();
    // OnCreated may have given the window up (a drop-down that closes).
    if (!window) return nullptr;
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
    if (captureMode == kCaptureWhileShown && visible) SetCapture(window);
    return window;
}

HWND UniControl::CreateFromTemplate(HWND dialog, int id) {
    // Asking again for the control that already exists returns its window unchanged, so repeated
    // calls are cheap and keep its state.
    if (window && controlId == id) return window;
    ChildWindowServices& services = GetChildWindowServices();
    RECT r = {};
    if (!services.getDialogControlRect || !services.getDialogControlRect(dialog, id, &r)) return nullptr;
    // The template's style bits are added to those the object already has, such as the grid's
    // WS_VSCROLL, and do not replace them.
    if (services.getDialogControlStyle) style |= int32_t(services.getDialogControlStyle(dialog, id));
    if (services.getFocusedControlId && services.getFocusedControlId(dialog) == id) focused = 1;
    return Create(dialog, id, r.left, r.top, r.right - r.left, r.bottom - r.top, uint32_t(style), nullptr);
}

// The wish is remembered even without a window; Create then shows or hides the new window
// accordingly. The capture is released before hiding, as a hidden window holding it would keep
// swallowing the mouse.
void UniControl::Show(int shown) {
    if (captureMode == kCaptureWhileShown && GetCapture() == window) ReleaseCapture();
    visible = shown ? 1 : 0;
    if (!window) return;
    ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
    if (captureMode == kCaptureWhileShown && shown) SetCapture(window);
}

void UniControl::NotifyParent(int code) {
    // The usual WM_COMMAND layout: the control id in the low word, the notification code in the
    // high word, the window in lParam.
    if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(controlId, code), LPARAM(window));
}

// Paints at once into the window's own context without waiting for WM_PAINT, so the change is on
// screen when the call returns.
void UniControl::Repaint() {
    if (!window) return;
    DeviceContext* dc = GetWindowDeviceContext(window);
    if (!dc) return;
    PaintFrame(dc);
    ReleaseWindowDeviceContext(window, dc);
}

void UniControl::SetEnabled(int flag) {
    enabled = flag ? 1 : 0;
    ChildWindowServices& services = GetChildWindowServices();
    if (services.enableDialogControl && parent) services.enableDialogControl(parent, controlId, enabled);
}

void UniControl::SetFocusToWindow() {
    if (window) SetFocus(window);
}

void UniControl::MoveTo(int x, int y, int width, int height) {
    // FALSE leaves out the repaint, so a caller that needs the new look at once has to call
    // Repaint.
    if (window) MoveWindow(window, x, y, width, height, FALSE);
}

void UniControl::GetInnerRect(RECT* out) const {
    *out = {0, 0, 0, 0};
    if (window) GetClientRect(window, out);
    // The inner area leaves out the border and one more pixel: a 100 by 60 client area with a
    // border of 2 gives 3, 3, 97, 57. Without a window the result is inverted, for instance 1, 1,
    // -1, -1, and so counts as empty.
    InflateRect(out, -(borderWidth + 1), -(borderWidth + 1));
}

void UniControl::PaintFrame(DeviceContext* dc) {
    if (!dc || !window) return;
    RECT c, inner;
    GetClientRect(window, &c);
    GetInnerRect(&inner);
    BrushObject* background = GetStockBrush(BackgroundBrushIndex());
    RECT framed = c;
    InflateRect(&framed, -borderWidth, -borderWidth);
    // Fills the single pixel that GetInnerRect leaves between the border and the contents, which
    // no other step paints.
    DrawFrameRect(dc, framed.left, framed.top, framed.right, framed.bottom, 1, 1, background);
    const int32_t saved = SaveDCState(dc);
    // The clip keeps the contents off the border. It is undone right after them, because the
    // border and the focus mark lie partly or wholly outside the inner area.
    IntersectClipLogicalRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    PaintContents(dc, inner);
    if (saved) RestoreDCState(dc, saved);
    if (borderWidth > 0) {
        DrawBevelFrame(dc, &c, borderWidth);
        // The flat looks keep only the outermost pixel of the bevel: with a border of 3 the two
        // inner rings are painted over with the background.
        if (borderWidth > 1 && (App().uiStyle & (kThemeFlat | kThemeFlatter))) {
            RECT flat = c;
            InflateRect(&flat, -1, -1);
            DrawFrameRect(dc, flat.left, flat.top, flat.right, flat.bottom, borderWidth - 1, borderWidth - 1,
                          background);
        }
    }
    if (focused) DrawFocus(dc);
}

LRESULT UniControl::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (enabled && dialogCode != kDialogCodeStatic) FocusChanged(message == WM_SETFOCUS ? 1 : 0);
        return 0;
    case WM_PAINT:
        if (visible) {
            // A caller may paint the control into its own context.
            if (wParam) {
                // wParam has to be a DeviceContext pointer of this program, not an HDC.
                PaintFrame(reinterpret_cast<DeviceContext*>(wParam));
            } else {
                PAINTSTRUCT ps;
                if (DeviceContext* dc = BeginPaintDC(hwnd, &ps)) {
                    PaintFrame(dc);
                    EndPaintDC(hwnd, &ps);
                }
            }
        }
        // Also needed for a hidden control: the default handling validates the update region,
        // without which Windows would go on sending WM_PAINT.
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // A disabled control answers like a static one, so the dialog does not treat it as
        // something that takes keys.
        return enabled ? dialogCode : kDialogCodeStatic;
    case WM_KEYDOWN:
        KeyDown(wParam, lParam);
        return 0;
    case WM_KEYUP:
        KeyUp(wParam, lParam);
        return 0;
    case WM_CHAR:
        Char(wParam, lParam);
        return 0;
    case kMsgUntranslatedKey:
        PrivateKey(wParam, lParam);
        return 0;
    case kMsgDialogKeyUp:
        OnDialogMessage(wParam, lParam);
        return 0;
    case WM_VSCROLL: {
        if (!enabled) return 0;
        int minimum, maximum;
        const int p = ScrollRange(hwnd, &minimum, &maximum);
        int to = p;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: to = p - 1; break;
        case SB_LINEDOWN: to = p + 1; break;
        // A page is a tenth of the range plus one, so it is at least 1: a range of 0 to 25 pages
        // by 3. A step from 1 to -2 is brought back to the minimum below.
        case SB_PAGEUP: to = p - ((maximum - minimum) / 10 + 1); break;
        case SB_PAGEDOWN: to = p + 1 + (maximum - minimum) / 10; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: to = int16_t(HIWORD(wParam)); break;
        case SB_TOP: to = minimum; break;
        case SB_BOTTOM: to = maximum; break;
        default: break;
        }
        if (to < minimum) to = minimum;
        if (to > maximum) to = maximum;
        // An unchanged position, such as a line up at the top, causes no repaint and so no
        // flicker.
        if (to != p) {
            SetScrollPosition(hwnd, to);
            Repaint();
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
        if (!enabled) return 0;
        // The casts keep the sign: with the mouse captured, a point left of or above the window is
        // negative, and 0xFFFB has to read as -5, not 65531.
        int x = int16_t(LOWORD(lParam)), y = int16_t(HIWORD(lParam));
        if (captureMode == kCaptureWhileShown) {
            // While the mouse is captured the scroll bar and the border
            // still get their clicks.
            POINT screen = {x, y};
            ClientToScreen(hwnd, &screen);
            RECT frame;
            GetWindowRect(hwnd, &frame);
            if (PtInRect(&frame, screen)) {
                const LPARAM at = MAKELPARAM(screen.x, screen.y);
                const LRESULT hit = DefWindowProcW(hwnd, WM_NCHITTEST, 0, at);
                if (hit != HTCLIENT) {
                    const UINT nc = message == WM_MOUSEMOVE     ? WM_NCMOUSEMOVE
                                    : message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN
                                    : message == WM_LBUTTONUP   ? WM_NCLBUTTONUP
                                                                : WM_NCLBUTTONDBLCLK;
                    // The capture is given up so that the default handling can run its own
                    // tracking, for example of the scroll thumb. It is taken back only if this
                    // object still owns the same window and it is visible, since that handling may
                    // have closed or hidden it.
                    ReleaseCapture();
                    const LRESULT result = DefWindowProcW(hwnd, nc, WPARAM(hit), at);
                    if (window == hwnd && visible && IsWindowVisible(hwnd)) SetCapture(hwnd);
                    return result;
                }
            }
        }
        x -= borderWidth;
        y -= borderWidth;
        switch (message) {
        case WM_MOUSEMOVE: MouseMove(x, y, wParam); break;
        case WM_LBUTTONDOWN:
            if (captureMode == kCaptureWhilePressed) SetCapture(hwnd);
            MouseDown(x, y, wParam);
            break;
        case WM_LBUTTONUP:
            // Released before MouseUp, so the handler may open a window or take the capture anew;
            // the test spares a capture that has passed to another window.
            if (captureMode == kCaptureWhilePressed && GetCapture() == hwnd) ReleaseCapture();
            MouseUp(x, y, wParam);
            break;
        default: DoubleClick(x, y, wParam); break;
        }
        return 0;
    }
    case WM_NCDESTROY:
        // The owner destroyed the window: the object forgets it.
        if (window == hwnd) window = nullptr;
        SetWindowLongPtrW(hwnd, kControlSlot, 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK UniControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<UniControl*>(GetWindowLongPtrW(window, kControlSlot));
    // The slot is empty while the window is being created and after it has been cut off from its
    // object.
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    return control->HandleMessage(window, message, wParam, lParam);
}

int SetDialogFocusToControl(HWND dialog, int id) {
    ChildWindowServices& services = GetChildWindowServices();
    if (services.moveDialogFocus && dialog) services.moveDialogFocus(dialog, id);
    return 0;
}

// ---- GridListControl --------------------------------------------------------------

GridListControl::GridListControl() {
    // The bar has to be in the style before the window is made, as the grid keeps its scroll
    // position only in the window's scroll bar. DLGC_WANTALLKEYS makes the dialog leave the arrow
    // keys to the control.
    style |= WS_VSCROLL;
    dialogCode = DLGC_WANTALLKEYS;
}

int GridListControl::ScrollPosition() const {
    int minimum, maximum;
    return ScrollRange(window, &minimum, &maximum);
}

void GridListControl::OnCreated() {
    tracking = 0;
    if (!window) return;
    const int hidden = int(count) - int(columns) * int(rows);
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS};
    info.nMin = 0;
    // The bar counts rows, not cells, and a part row counts as whole. With 5 columns and 4 rows,
    // 30 cells leave 10 hidden and a maximum of 2, while 31 cells leave 11 and a maximum of 3.
    info.nMax = hidden >= 1 && columns > 0 ? (hidden - 1) / columns + 1 : 0;
    info.nPos = 0;
    SetScrollInfoWrapper(window, SB_VERT, &info, TRUE);
}

// The number of rows to scroll until cell i shows, 0 if it does already; a negative i leads back
// to the top. With 5 columns, 4 rows and position 2, cells 10 to 29 show: cell 7 gives r = -3 and
// (-3 - 5 + 1) / 5 = -1, cell 32 gives r = 22 and (22 - 20 + 5) / 5 = 1.
int16_t GridListControl::ScrollDelta(int i) const {
    if (columns == 0) return 0;
    const int p = ScrollPosition();
    if (i < 0) return int16_t(-p);
    const int r = i - p * columns;
    if (r < 0) return int16_t((r - columns + 1) / columns);
    if (r < columns * rows) return 0;
    return int16_t((r - columns * rows + columns) / columns);
}

int GridListControl::CellRect(int i, RECT* out) const {
    if (columns == 0 || rows == 0) return 0;
    const int r = i - ScrollPosition() * columns;
    // A cell scrolled out of view, or a grid without rows or columns, returns 0 and leaves the
    // output untouched, so the result must be tested before the rectangle is used.
    if (r < 0 || r >= columns * rows) return 0;
    RECT inner;
    GetInnerRect(&inner);
    // Whole pixels only: an inner width of 100 with 3 columns gives cells of 33 and leaves one
    // pixel over at the right. The right and bottom stored below are the cell's last pixels, not
    // one past them.
    const int16_t cw = int16_t((inner.right - inner.left) / columns);
    const int16_t ch = int16_t((inner.bottom - inner.top) / rows);
    out->left = inner.left + (r % columns) * cw;
    out->right = out->left + cw - 1;
    out->top = inner.top + (r / columns) * ch;
    out->bottom = out->top + ch - 1;
    return 1;
}

void GridListControl::SetGrid(int rowCount, int columnCount, int cellCount) {
    rows = uint16_t(rowCount);
    columns = uint16_t(columnCount);
    count = uint16_t(cellCount);
    // The old index may not exist in the new grid, so the selection is dropped before the repaint,
    // without telling the parent. OnCreated then sets the new scroll range and returns to the top.
    selection = -1;
    if (window) {
        OnCreated();
        Repaint();
    }
}

void GridListControl::PaintContents(DeviceContext* dc, const RECT& rect) {
    UniControl::PaintContents(dc, rect);
    for (int i = 0; i < count; ++i) {
        RECT cell;
        if (!CellRect(i, &cell)) continue;
        InflateRect(&cell, -cellInset, -cellInset);
        PaintCell(dc, i, cell);
    }
    // The focus frame is drawn by the frame painting, once: it inverts.
    if (enabled && !selectionHidden) PaintCellFrame(dc, selection);
}

void GridListControl::PaintCell(DeviceContext* dc, int i, const RECT& rect) {
    // A base of 0 means the cells have no icons; otherwise cell i shows the icon numbered iconBase
    // + i.
    if (!iconBase) return;
    auto load = GetDrawingServiceHooks().loadProgramIcon;
    const uintptr_t icon = load ? load(iconBase + i) : 0;
    if (icon) DrawIconAt(dc, rect.left, rect.top, icon, &rect, enabled ? 1 : 0);
}

// Draws the frame of the selected cell, or wipes that of any other by painting it in the
// background colour. This lets Select move the frame with two calls and no full repaint.
void GridListControl::PaintCellFrame(DeviceContext* dc, int i) {
    RECT cell;
    if (!dc || i < 0 || !IsCellVisible(i) || !CellRect(i, &cell)) return;
    BrushObject* own = backgroundColour != -1 ? CreateBrush(kBrushSolid, COLORREF(backgroundColour), 0, 0) : nullptr;
    BrushObject* background = own ? own : GetStockBrush(BackgroundBrushIndex());
    const bool selected = i == selection;
    const int theme = App().uiStyle;
    int width = 1;
    BrushObject *light = background, *dark = background;  // right and bottom; left and top
    // Tested first, so this look wins when both theme bits are set.
    if (theme & kThemeFlatter) {
        width = 2;
        if (selected) light = dark = GetStockBrush(35);
    } else if (theme & kThemeFlat) {
        if (selected) light = dark = GetStockBrush(5);
    } else if (selected) {
        light = GetStockBrush(11);
        dark = GetStockBrush(10);
    }
    // One is added to turn the last pixels into the exclusive edges FillBand expects. The dark
    // bands come last and so own the top right and bottom left corners.
    const LONG l = cell.left, t = cell.top, r = cell.right + 1, b = cell.bottom + 1;
    FillBand(dc, r - width, t, r, b, light);
    FillBand(dc, l, b - width, r, b, light);
    FillBand(dc, l, t, l + width, b, dark);
    FillBand(dc, l, t, r, t + width, dark);
    DestroyBrush(own);
    if (selected && selectedIcon) {
        auto load = GetDrawingServiceHooks().loadProgramIcon;
        const uintptr_t icon = load ? load(selectedIcon) : 0;
        if (icon)
            DrawIconAt(dc, (l + r - 32) / 2, (t + b - 32) / 2, icon, &cell, enabled ? 1 : 0);
    }
}

void GridListControl::DrawFocus(DeviceContext* dc) {
    if (!window) return;
    // With nothing selected the focus shows on cell 0, but only while the grid is scrolled to the
    // top; otherwise there is no focus mark.
    const int shown = selection >= 0 ? selection : (ScrollPosition() == 0 ? 0 : -1);
    RECT cell;
    if (shown < 0 || !CellRect(shown, &cell)) return;
    InflateRect(&cell, -2, -2);
    DeviceContext* own = dc ? nullptr : GetWindowDeviceContext(window);
    DeviceContext* target = dc ? dc : own;
    if (!target) return;
    // The system's focus rectangle: drawn a second time it goes away.
    DrawFocusRect(target->hdc, &cell);
    if (own) ReleaseWindowDeviceContext(window, own);
}

// Moves the selection and scrolls it into view without telling the parent. The index is not
// checked against the count here; -1 clears the selection and scrolls to the top.
void GridListControl::Select(int i) {
    const bool wasVisible = selection < 0 || IsCellVisible(selection);
    // The old focus mark is inverted away while selection and scroll position still have their old
    // values, because a second drawing removes it only at the same place.
    if (focused && wasVisible) DrawFocus(nullptr);
    const int old = selection;
    selection = i;
    selectionHidden = 0;
    const int d = ScrollDelta(i);
    bool whole = false;
    if (d == 0) {
        // A background picture or a selection icon cannot be wiped by repainting the frame bands,
        // so these cases repaint the whole control.
        if (!window || pictureId || selectedIcon) {
            whole = true;
            Repaint();
        } else if (DeviceContext* dc = GetWindowDeviceContext(window)) {
            PaintCellFrame(dc, old);
            PaintCellFrame(dc, selection);
            ReleaseWindowDeviceContext(window, dc);
        }
    } else {
        whole = true;
        SetScrollPosition(window, ScrollPosition() + d);
        Repaint();
    }
    // A whole repaint has drawn the focus frame already.
    if (focused && !whole) DrawFocus(nullptr);
}

int GridListControl::SelectAndNotify(int i) {
    // Callers rely on this check: the key handler passes its sums unchecked, and an index outside
    // the grid changes nothing and sends nothing.
    if (i < 0 || i >= count) return 0;
    // Selected first, so that a parent reacting to the notification already finds the new
    // selection.
    Select(i);
    NotifyParent(3);
    return 1;
}

int GridListControl::CellAt(int x, int y) const {
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (!CellRect(i, &r)) continue;
        // The comparisons are strict, so a point on a cell's outermost pixels hits no cell and
        // gives -1, as does one outside the grid.
        if (x > r.left && x < r.right && y > r.top && y < r.bottom) return i;
    }
    return -1;
}

void GridListControl::MouseDown(int x, int y, WPARAM keys) {
    UniControl::MouseDown(x, y, keys);
    if (!enabled) return;
    // Marks a press that began in this control; MouseMove requires it, so dragging in with the
    // button held from elsewhere selects nothing.
    tracking = 1;
    const int i = CellAt(x, y);
    // A click on the cell already selected sends no second notification, unless its selection was
    // hidden; then it is selected and reported again.
    if (i >= 0 && (i != selection || selectionHidden)) SelectAndNotify(i);
}

void GridListControl::MouseMove(int x, int y, WPARAM keys) {
    if (!enabled || !(keys & MK_LBUTTON) || !tracking) return;
    const int i = CellAt(x, y);
    if (i >= 0 && (i != selection || selectionHidden)) SelectAndNotify(i);
}

void GridListControl::MouseUp(int, int, WPARAM) {
    if (enabled) tracking = 0;
}

void GridListControl::PrivateKey(WPARAM wParam, LPARAM lParam) {
    if (!enabled) return;
    // The key code comes from the low byte of lParam's high word. In a grid of 5 columns, Up from
    // cell 2 asks for -3 and is refused by SelectAndNotify; with nothing selected, Right asks for
    // cell 0. Keys not listed go on to the parent.
    switch (HIWORD(lParam) & 0xFF) {
    case VK_SPACE:
        if (selection < 0) SelectAndNotify(0);
        return;
    case VK_LEFT: SelectAndNotify(selection - 1); return;
    case VK_UP: SelectAndNotify(selection - columns); return;
    case VK_RIGHT: SelectAndNotify(selection + 1); return;
    case VK_DOWN: SelectAndNotify(selection + columns); return;
    default: UniControl::PrivateKey(wParam, lParam); return;
    }
}
