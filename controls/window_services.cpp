/*
 * Wraps window creation, destruction, capture, icons, scroll bars and system queries.
 * CreateWindowLogged puts a procedure of this file in front of the first frame and of each push
 * button; these handle a few messages and pass the rest to the saved class procedures. The tracked
 * capture window is shared state that DestroyWindowSafe clears along with the application record's
 * references. The scroll-bar functions first test for the program's own bar class, then use its
 * messages or the system's calls.
 */
#include "controls/window_services.h"

#include <cwchar>

#include "controls/button_images.h"
#include "controls/scroll_bar.h"
#include "services/application_record.h"
#include "services/debug_log.h"
#include "services/input_queue.h"
#include "services/scroll_info.h"
#include "graphics/bitmaps.h"

namespace {
// Follows only the calls in this file, so it can differ from GetCapture when the system moves the
// capture elsewhere.
HWND gTrackedCapture = nullptr;

// The first frame window runs through FramePaletteProc, every windowed
// push button through ButtonSubclassProc.
bool gSubclassNextFrame = true;
HWND gSubclassedFrame = nullptr;
WNDPROC gFrameClassProc = nullptr;
WNDPROC gButtonClassProc = nullptr;

constexpr UINT kMessageIdle = 1124, kMessageKeyNotTaken = 1125, kMessagePaletteChanged = 1292;

LRESULT CALLBACK FramePaletteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            // Only the window is forgotten: gFrameClassProc must stay, as WM_NCDESTROY still comes
            // through here after this message.
            gSubclassedFrame = nullptr;
            break;
        case WM_ENTERIDLE: {
            // Idle work goes on while a menu or a system dialog is open.
            MSG msg;
            while (HWND target = GetIdleMessageTarget()) {
                // PM_NOREMOVE leaves the waiting message to the menu's or dialog's own loop. Idle
                // messages repeat until one is waiting or there is no target left.
                if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
                SendMessageW(target, kMessageIdle, 0, 0);
            }
            return 0;
        }
        case WM_PALETTECHANGED:
            // This window's own realization caused the message; realizing again in answer could go
            // round without end.
            if (HWND(wParam) == window) return 0;
            [[fallthrough]];
        case WM_QUERYNEWPALETTE:
            if (RealizeProgramPalette(window) > 0) {
                SendMessageW(window, kMessagePaletteChanged, 0, 0);
                return 1;
            }
            return 0;
        default:
            break;
    }
    return CallWindowProcW(gFrameClassProc, window, message, wParam, lParam);
}

LRESULT CALLBACK ButtonSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // VK_TAB (9) and VK_RETURN (13) equal their character codes, so one test serves WM_CHAR. In
    // the other message the key is in the low byte of lParam's high word: 0x00090000 is Tab. Both
    // keys go to the parent instead of the button.
    const bool dialogKey = (message == WM_CHAR && (wParam == VK_TAB || wParam == VK_RETURN)) ||
                           (message == kMessageKeyNotTaken && ((HIWORD(lParam) & 0xFF) == VK_TAB || (HIWORD(lParam) & 0xFF) == VK_RETURN));
    if (dialogKey) return SendMessageW(GetParent(window), message, wParam, lParam);
    return CallWindowProcW(gButtonClassProc, window, message, wParam, lParam);
}

// A class may be given as an atom, which is no readable string, so that is ruled out before
// comparing. Case counts.
bool ClassNameIs(const wchar_t* className, const wchar_t* name) {
    return className && !IS_INTRESOURCE(className) && wcscmp(className, name) == 0;
}

}  // namespace

HWND CreateWindowLogged(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                        int height, HWND parent, HMENU id, HINSTANCE instance, void* parameter) {
    DWORD exStyle = 0;
    // The bit is removed before creation so that the class does not take it for a style of its
    // own: 0x50008001 becomes 0x50000001 plus the modal frame.
    if (style & 0x8000) {
        exStyle |= WS_EX_DLGMODALFRAME;
        style &= ~DWORD(0x8000);
    }
    if ((!parent || parent == GetDesktopWindow()) && !id) {
        exStyle |= WS_EX_TOOLWINDOW;
        if (className && !IS_INTRESOURCE(className) && wcscmp(className, L"DVCOMBOLB") == 0) exStyle |= WS_EX_TOPMOST;
    }
    if (!instance) instance = App().instance;
    LogPrintf(1, L"CreateWindow <%s>", className && !IS_INTRESOURCE(className) ? className : L"");
    HWND window = CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, id, instance, parameter);
    if (!window) return nullptr;
    // Subclassing follows creation, so WM_CREATE has already gone straight to the class procedure.
    // The flag is never set again, so later frames keep their own procedure.
    if (gSubclassNextFrame && ClassNameIs(className, L"qlvMdiFrame")) {
        gSubclassNextFrame = false;
        gSubclassedFrame = window;
        gFrameClassProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FramePaletteProc)));
    }
    if (ClassNameIs(className, L"DVBUTTON")) {
        const WNDPROC previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonSubclassProc)));
        // One saved procedure serves all buttons. Saving ButtonSubclassProc itself would make it
        // call itself endlessly.
        if (previous != ButtonSubclassProc) gButtonClassProc = previous;
    }
    return window;
}

HWND GetSubclassedFrame() { return gSubclassedFrame; }

void InvalidateShownWindow(HWND window, const RECT* rect, BOOL erase) {
    // The null test matters: InvalidateRect on a null window repaints every window. A window under
    // a hidden parent counts as hidden too.
    if (window && IsWindowVisible(window)) InvalidateRect(window, rect, erase);
}

void MoveChildWindow(HWND window, int x, int y, int width, int height, UINT flags) {
    if (!window) return;
    RECT r = {};
    if (GetWindowRect(window, &r)) {
        // The window rectangle is in screen coordinates, x and y in the parent's: with the
        // parent's client origin at (100, 200), a child at (110, 220) stands at (10, 20). On a
        // match, flags have no effect either.
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
        if (r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height) return;
    }
    SetWindowPos(window, nullptr, x, y, width, height, flags);
}

bool HasNoNonClientArea(HWND window) {
    if (!window || !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) return false;
    RECT outer = {}, inner = {};
    if (!GetWindowRect(window, &outer) || !GetClientRect(window, &inner)) return false;
    // A client rectangle starts at 0, 0, so its right and bottom are its size. A 100 x 20 window
    // with a one-pixel border has a 98 x 18 client area and fails.
    return outer.right - outer.left == inner.right && outer.bottom - outer.top == inner.bottom;
}

int DestroyWindowSafe(HWND window) {
    if (!window) return 0;
    ApplicationRecord& app = App();
    // References go first, because DestroyWindow sends messages whose handlers could still read
    // them.
    if (app.lastButtonWindow == window) app.lastButtonWindow = nullptr;
    if (app.stripFocusWindow == window) app.stripFocusWindow = nullptr;
    if (app.lastDestroyedGuard == window) app.lastDestroyedGuard = nullptr;
    if (gTrackedCapture == window) gTrackedCapture = nullptr;
    return IsWindow(window) ? DestroyWindow(window) : 0;
}

LRESULT SendToParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(window);
    return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
}

void SetCaptureTracked(HWND window) {
    // SetCapture notifies the previous holder at once, while gTrackedCapture still has its old
    // value.
    SetCapture(window);
    gTrackedCapture = window;
}

void ReleaseCaptureTracked() {
    ReleaseCapture();
    gTrackedCapture = nullptr;
}

HWND GetTrackedCaptureWindow() { return gTrackedCapture; }

// The result is either an icon handle or an image number; DestroyIconByName tells them apart by
// size. A nonzero indexFlag skips the resource.
uintptr_t LoadProgramIcon(HINSTANCE instance, int iconId, int indexFlag) {
    if (!iconId) return 0;
    if (!indexFlag && instance) {
        HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
        if (icon) return reinterpret_cast<uintptr_t>(icon);
    }
    // The program's pictures live in the image file.
    return uintptr_t(FindButtonImageNumber(iconId));
}

void DestroyIconByName(uintptr_t icon) {
    // Values below 0x10000 are image numbers, so 105 is left alone.
    if (icon >= 0x10000) {
        HICON handle = LookUpCachedIcon(icon, true);
        DestroyIcon(handle ? handle : reinterpret_cast<HICON>(icon));
    }
}

namespace {

// A longer class name is cut to 15 characters and still cannot match.
bool IsOwnScrollBar(HWND window, int bar) {
    wchar_t name[16] = L"";
    return window && bar == SB_CTL && GetClassNameW(window, name, 16) && wcscmp(name, L"DVSCROLLBAR") == 0;
}

}  // namespace

void SetScrollBarRange(HWND window, int bar, int32_t minimum, int32_t maximum, int32_t page, int redraw) {
    if (!window) return;
    if (IsOwnScrollBar(window, bar)) {
        // The first value is the whole extent: minimum 0, maximum 90 and page 10 send 100 and 10.
        SendMessageW(window, kSbSetPage, WPARAM(maximum + page - minimum), LPARAM(page));
        SendMessageW(window, kSbSetRange, WPARAM(minimum), LPARAM(maximum));
        // Like a standard bar, it stays in place, greyed, with nothing to scroll.
        EnableWindow(window, maximum > minimum ? TRUE : FALSE);
        if (redraw) InvalidateShownWindow(window, nullptr, FALSE);
        return;
    }
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = minimum;
    // A maximum of 0 drops the page as well, leaving nothing to scroll; SIF_DISABLENOSCROLL then
    // greys the bar instead of hiding it.
    info.nMax = maximum ? maximum + page : 0;
    info.nPage = UINT(page > 0 ? page : 0);
    SetScrollInfoWrapper(window, bar, &info, redraw ? TRUE : FALSE);
}

void SetScrollBarPos(HWND window, int bar, int32_t position, int redraw) {
    if (!window) return;
    if (IsOwnScrollBar(window, bar)) {
        // Only 16 bits are sent: -5 goes as 0xFFFB, and 70000 would arrive as 4464.
        SendMessageW(window, kSbSetPosition, WPARAM(uint16_t(int16_t(position))), 0);
        if (redraw) InvalidateShownWindow(window, nullptr, FALSE);
        return;
    }
    SetScrollPos(window, bar, position, redraw ? TRUE : FALSE);
}

int32_t GetScrollBarPos(HWND window, int bar) {
    if (!window) return 0;
    if (IsOwnScrollBar(window, bar)) {
        // The bar's window passes on the setting messages only, so its
        // position is read from its control.
        const ControlWindowRecord* record = GetControlWindowRecord(window);
        return record && record->control ? static_cast<const ScrollBarRecord*>(record->control)->position : 0;
    }
    return GetScrollPos(window, bar);
}

void GetScrollBarRange(HWND window, int bar, int32_t* minimum, int32_t* maximum) {
    *minimum = *maximum = 0;
    if (!window) return;
    if (IsOwnScrollBar(window, bar)) {
        // The outputs were zeroed above, so an unanswered message leaves an empty range.
        SendMessageW(window, kSbGetRange, WPARAM(minimum), LPARAM(maximum));
        return;
    }
    int lo = 0, hi = 0;
    GetScrollRange(window, bar, &lo, &hi);
    *minimum = lo;
    *maximum = hi;
}

int ShowScrollBarEx(HWND window, int bar, int show) {
    if (IsOwnScrollBar(window, bar)) {
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
        return 1;
    }
    return ShowScrollBar(window, bar, show ? TRUE : FALSE);
}

int GetWorkAreaSize(int widthFlag, RECT* rect) {
    // The full screen size stands if the work-area query fails.
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    if (rect) *rect = r;
    return widthFlag ? r.right - r.left : r.bottom - r.top;
}

bool IsOsVersionAtLeast(int major, int minor) {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return false;
#pragma GCC diagnostic pop
    // The minor number counts only when the majors are equal: 10.0 passes for 6.1. Windows may
    // report an older version to a program whose manifest does not name the newer one.
    return int(info.dwMajorVersion) > major || (int(info.dwMajorVersion) == major && int(info.dwMinorVersion) >= minor);
}

// The system gives the same number for this string throughout a session, so repeated calls agree.
UINT GetWheelScrollMessage() { return RegisterWindowMessageW(L"MSWHEEL_ROLLMSG"); }

int GetWheelScrollLines() {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
    // The "one page per notch" setting, WHEEL_PAGESCROLL, comes out as -1.
    return int(lines);
}
