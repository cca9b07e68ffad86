/*
 * Provides window, icon and work-area helpers and builds menus from the language file.
 * LoadMenuResource finds and checks the resource, and ReadMenu then consumes it strictly in
 * sequence, calling itself for submenus. TrackPopupMenuTimed shows a menu, or asks the installed
 * hook for the command instead. StartMenus reads the interface style into the application record.
 */
#include "shell/window_services_least.h"

#include "base/code_pages.h"
#include "controls/button_images.h"
#include "controls/control_painters.h"
#include "shell/application_record.h"
#include "shell/debug_log.h"
#include "shell/language_file.h"
#include "shell/settings.h"

namespace {

// While set, it answers for every popup menu in TrackPopupMenuTimed, and no menu is shown.
PopupMenuHook gPopupMenuHook = nullptr;

// Reads one NUL-terminated UTF-8 string of a menu resource; 0 at the end of
// the data. At most 255 bytes are kept.
int ReadMenuString(LanguageFileHandle file, wchar_t* buffer, int capacity) {
    char bytes[256];
    int kept = 0;
    for (;;) {
        char c;
        if (!ReadLanguageFile(file, &c, 1)) return 0;
        if (c == 0) break;
        // Bytes past the limit are still read but dropped, so that the file position ends up
        // behind the terminator, at the next field.
        if (kept < 255) bytes[kept++] = c;
    }
    // One place is kept back for the terminator. An empty text, or one that does not fit, converts
    // to 0 characters and leaves an empty string.
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes, kept, buffer, capacity - 1);
    buffer[n > 0 ? n : 0] = 0;
    return 1;
}

// Reads a two-byte item count, then the items: id and flags, two strings unless it is a separator,
// and for a popup the whole submenu inline. Any failure destroys what was built and returns null,
// since a partial read loses the position for everything after it. The top level has depth 0, so
// at most nine levels are accepted.
HMENU ReadMenu(LanguageFileHandle file, bool popup, int depth) {
    uint8_t countBytes[2];
    if (depth > 8 || !ReadLanguageFile(file, countBytes, 2)) return nullptr;
    // The low byte comes first: the bytes 05 01 mean 261 items.
    const int count = countBytes[0] | (countBytes[1] << 8);
    HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    if (!menu) return nullptr;
    for (int i = 0; i < count; ++i) {
        uint8_t head[4];
        if (!ReadLanguageFile(file, head, 4)) {
            DestroyOwnMenu(menu);
            return nullptr;
        }
        const UINT id = head[0] | (head[1] << 8);
        const UINT flags = head[2] | (head[3] << 8);
        wchar_t label[128] = {}, second[128];
        // The second string is not used, but it must be read to reach the next item.
        if (!(flags & MF_SEPARATOR) && (!ReadMenuString(file, label, 128) || !ReadMenuString(file, second, 128))) {
            DestroyOwnMenu(menu);
            return nullptr;
        }
        UINT_PTR item = id;
        if (flags & MF_POPUP) {
            HMENU sub = ReadMenu(file, true, depth + 1);
            if (!sub) {
                DestroyOwnMenu(menu);
                return nullptr;
            }
            item = reinterpret_cast<UINT_PTR>(sub);
        }
        if (!AppendMenuW(menu, flags, item, (flags & MF_SEPARATOR) ? nullptr : label)) {
            // A submenu belongs to its parent only once it has been appended. After a failed
            // append it must be destroyed separately, while DestroyOwnMenu takes the ones already
            // attached.
            if (flags & MF_POPUP) DestroyMenu(reinterpret_cast<HMENU>(item));
            DestroyOwnMenu(menu);
            return nullptr;
        }
    }
    return menu;
}

}  // namespace

HWND CreateWindowLogged(const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                        int height, HWND parent, HMENU id, HINSTANCE instance, void* parameter) {
    HWND window = CreateWindowExW(0, className, title, style, x, y, width, height, parent, id, instance, parameter);
    // Logged after creation so that the line shows the handle, which is null on failure.
    LogPrintf(2, L"CreateWindow <%ls> %p", className ? className : L"", static_cast<void*>(window));
    return window;
}

void DestroyWindowSafe(HWND window) {
    if (!window) return;
    ApplicationRecord& app = App();
    // Cleared first, so that the record does not keep the handle of a destroyed window.
    if (app.lastButtonWindow == window) app.lastButtonWindow = nullptr;
    if (IsWindow(window)) DestroyWindow(window);
}

uintptr_t LoadProgramIcon(HINSTANCE instance, int iconId, int) {
    if (instance) {
        HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
        if (icon) return reinterpret_cast<uintptr_t>(icon);
    }
    // The program's pictures live in the image file.
    return uintptr_t(FindButtonImageNumber(iconId));
}

void DestroyIconByName(uintptr_t icon) {
    // Smaller values are image numbers from LoadProgramIcon and have no handle to free.
    if (icon >= 0x10000) {
        HICON handle = LookUpCachedIcon(icon, true);
        DestroyIcon(handle ? handle : reinterpret_cast<HICON>(icon));
    }
}

int GetWorkAreaSize(int, RECT* rect) {
    // The full screen stands in if the work-area query fails.
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    if (rect) *rect = r;
    return r.bottom - r.top;
}

bool IsOsVersionAtLeast(int major, int minor) {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return false;
#pragma GCC diagnostic pop
    return int(info.dwMajorVersion) > major || (int(info.dwMajorVersion) == major && int(info.dwMinorVersion) >= minor);
}

HMENU LoadMenuResource(HINSTANCE, int menuId) {
    LanguageFileHandle file = OpenLanguageFile();
    if (!file) return nullptr;
    HMENU menu = nullptr;
    uint8_t header[8];
    // The order matters: the seek places the file on the resource, the read consumes its 8-byte
    // header, and ReadMenu continues directly behind it.
    if (SeekLanguageResource(file, uint32_t(menuId), kResMenu) && ReadLanguageFile(file, header, 8) &&
        (header[0] | (header[1] << 8)) == kResMenu)
        menu = ReadMenu(file, false, 0);
    CloseLanguageFile(file);
    return menu;
}

int DestroyOwnMenu(HMENU menu) { return menu ? DestroyMenu(menu) : 0; }

// Returns the chosen command, or 0 when nothing was chosen. Without 0x100 in the flags the command
// is also sent to the window as WM_COMMAND.
int TrackPopupMenuTimed(HMENU menu, UINT flags, int x, int y, HWND window, const RECT*, int menuId, int) {
    if (!menu) return 0;
    int command;
    if (gPopupMenuHook) {
        command = gPopupMenuHook(menu, menuId);
    } else {
        HWND owner = App().frameWindow ? App().frameWindow : window;
        // TPM_RETURNCMD makes the choice the return value, and TPM_NONOTIFY keeps the menu from
        // sending its own messages, so the window does not get the command twice.
        command = int(TrackPopupMenu(menu, TPM_NONOTIFY | TPM_RETURNCMD | (flags & ~0x100u), x, y, 0, owner, nullptr));
    }
    // It goes to the caller's window, even when the frame owned the menu.
    if (command && !(flags & 0x100) && window) SendMessageW(window, WM_COMMAND, WPARAM(command), 0);
    return command;
}

void SetPopupMenuHook(PopupMenuHook hook) { gPopupMenuHook = hook; }

int ReadInterfaceStyle() {
    const int stored = GetSettingInt(SettingId(1012), SettingId(18332), -1);
    // Only the low ten bits are kept: a stored 1025 gives 1. A negative value counts as not set
    // and falls through to the theme.
    if (stored >= 0) return stored & 0x3FF;
    return ReadThemeColorName() < 0 ? 2 : 16;
}

void StartMenus() {
    ApplicationRecord& app = App();
    app.platformId = 2;
    app.uiStyle = ReadInterfaceStyle();
    // A second copy, so that later changes of uiStyle can be compared with the style at start.
    app.uiStyleAtStart = app.uiStyle;
}
