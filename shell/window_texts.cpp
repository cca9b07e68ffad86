/*
 * Sets window and control texts from the language file, and loads bitmaps and icons. Both text
 * setters go through LanguageText and leave the old text alone when it finds nothing.
 * CenterWindowOnFrame works in screen coordinates and converts them only at the end.
 */
#include "shell/window_texts.h"

#include <shellapi.h>

#include "controls/dialog_record.h"
#include "services/application_record.h"
#include "services/language_file.h"

namespace {
// 80 characters and the terminator.
constexpr int kWindowTextCapacity = 81;

// Emptied first, so the buffer is a valid string even when the lookup fails. An empty text counts
// as missing.
bool LanguageText(int textId, wchar_t* text) {
    text[0] = 0;
    return GetLanguageString(uint32_t(textId), text, kWindowTextCapacity) > 0 && text[0];
}
}  // namespace

int SetWindowTextById(HWND window, int textId) {
    wchar_t text[kWindowTextCapacity];
    if (!window || !LanguageText(textId, text)) return 0;
    SetWindowTextW(window, text);
    return 1;
}

int SetStripControlText(HWND window, int controlId, int textId) {
    wchar_t text[kWindowTextCapacity];
    if (!window || !LanguageText(textId, text)) return 0;
    SendDialogControlMessage(window, controlId, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // The 1 says that the text was found; the control's answer is not passed on.
    return 1;
}

LRESULT SendNcActivate(HWND window, int active) { return SendMessageW(window, WM_NCACTIVATE, active ? TRUE : FALSE, 0); }

HBITMAP LoadProgramBitmap(HINSTANCE instance, int bitmapId) {
    return LoadBitmapW(instance, MAKEINTRESOURCEW(bitmapId));
}

HICON ExtractFileIcon(HINSTANCE instance, const wchar_t* file, int index) {
    if (!file || !file[0]) return nullptr;
    HICON icon = ExtractIconW(instance, file, UINT(index));
    // 1 means "not an executable or icon file".
    return reinterpret_cast<uintptr_t>(icon) > 1 ? icon : nullptr;
}

void CenterWindowOnFrame(HWND window) {
    HWND client = App().mdiClientWindow;
    if (!window || !client) return;
    RECT own, area, desktop;
    GetWindowRect(window, &own);
    GetWindowRect(client, &area);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // A client area from 100 to 900 and a window 300 wide give 100 + (800 - 300) / 2 = 350.
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.bottom - height;
    if (x + width > desktop.right) x = desktop.right - width;
    if (y + height > desktop.bottom) y = desktop.bottom - height;
    // Left and top are checked last, so a window larger than the work area keeps its upper left
    // corner in view.
    if (x < desktop.left) x = desktop.left;
    if (y < desktop.top) y = desktop.top;
    HWND parent = GetParent(window);
    POINT at = {x, y};
    // SetWindowPos places a child relative to its parent's client area, but other windows on the
    // screen.
    if (parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) ScreenToClient(parent, &at);
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
