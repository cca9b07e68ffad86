/*
 * Wraps the window, capture, icon and system-metric calls of Windows with the program's own
 * bookkeeping. Creation derives the extended style and logs the class; destruction first clears
 * the handles that the application record and the tracked capture may still hold. The capture
 * functions share gTrackedCapture, which records what this code set and not what Windows reports.
 */
#include "shell/window_services.h"

#include <cwchar>

#include "controls/button_images.h"
#include "shell/application_record.h"
#include "shell/debug_log.h"

namespace {
HWND gTrackedCapture = nullptr;
}  // namespace

HWND CreateWindowLogged(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                        int height, HWND parent, HMENU id, HINSTANCE instance, void* parameter) {
    DWORD exStyle = 0;
    // The 0x8000 bit is turned into an extended style and cleared, so that CreateWindowExW does
    // not see it as a window style.
    if (style & 0x8000) {
        exStyle |= WS_EX_DLGMODALFRAME;
        style &= ~DWORD(0x8000);
    }
    // A window with neither a real parent nor an id becomes a tool window, which gets no taskbar
    // button.
    if ((!parent || parent == GetDesktopWindow()) && !id) {
        exStyle |= WS_EX_TOOLWINDOW;
        // A class may be given as an atom instead of a string; wcscmp must not read such a value
        // as a pointer.
        if (className && !IS_INTRESOURCE(className) && wcscmp(className, L"DVCOMBOLB") == 0) exStyle |= WS_EX_TOPMOST;
    }
    if (!instance) instance = App().instance;
    LogPrintf(1, L"CreateWindow <%s>", className && !IS_INTRESOURCE(className) ? className : L"");
    return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, id, instance, parameter);
}

int DestroyWindowSafe(HWND window) {
    if (!window) return 0;
    ApplicationRecord& app = App();
    // Both references are dropped before the window goes, so neither is left with a handle that
    // Windows may reuse.
    if (app.lastButtonWindow == window) app.lastButtonWindow = nullptr;
    if (gTrackedCapture == window) gTrackedCapture = nullptr;
    return IsWindow(window) ? DestroyWindow(window) : 0;
}

COLORREF GetSysColorOrNone(int index) {
    const COLORREF c = GetSysColor(index);
    // GetSysColor can give 0 for grey text when there is no such solid colour. The value returned
    // instead has a non-zero top byte, which no RGB colour has.
    return index == COLOR_GRAYTEXT && c == 0 ? 0xFF000000 : c;
}

LRESULT SendToParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(window);
    return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
}

void SetCaptureTracked(HWND window) {
    SetCapture(window);
    gTrackedCapture = window;
}

void ReleaseCaptureTracked() {
    ReleaseCapture();
    gTrackedCapture = nullptr;
}

HWND GetTrackedCaptureWindow() { return gTrackedCapture; }

// The result is either an icon handle or an image number from FindButtonImageNumber. A non-zero
// indexFlag skips the resource lookup.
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
    // Values below 0x10000 are taken as image numbers, which own no handle to destroy.
    if (icon >= 0x10000) {
        HICON handle = LookUpCachedIcon(icon, true);
        DestroyIcon(handle ? handle : reinterpret_cast<HICON>(icon));
    }
}

int GetWorkAreaSize(int widthFlag, RECT* rect) {
    // Starts from the full screen, so a failed work-area query still leaves a usable rectangle.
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
    // The minor number counts only when the major ones are equal: 6.0 satisfies 5.2, but 5.1 does
    // not.
    return int(info.dwMajorVersion) > major || (int(info.dwMajorVersion) == major && int(info.dwMinorVersion) >= minor);
}

UINT GetWheelScrollMessage() { return RegisterWindowMessageW(L"MSWHEEL_ROLLMSG"); }

int GetWheelScrollLines() {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
    // The "scroll a whole page" setting is the largest UINT and comes out here as -1.
    return int(lines);
}
