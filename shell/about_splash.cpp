/*
 * Measures, paints and shows the program's title area, once as a start-up window and again inside
 * the About dialog. Both share gSplash: ShowSplashWindow chooses the picture, measures it and
 * creates the window from the result, and the dialog reuses those figures or measures for itself
 * if the width is still 0. PaintSplash draws from the same state, so a measurement has to come
 * before any painting. The remaining functions format the version, user and build details and put
 * together the update-check address.
 */
#include "shell/about_splash.h"

#include <cstring>
#include <cwchar>
#include <cwctype>

#include "base/memory.h"
#include "dialogs/bound_dialog.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"
#include "pictures/linked_pictures.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_handle.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/language_table.h"
#include "services/settings.h"
#include "shell/version_texts.h"
#include "controls/window_services.h"

namespace {

constexpr uint32_t kTextAboutCaption = TEXT_ID(19142);
constexpr uint32_t kTextUserLine = TEXT_ID(19143);
constexpr uint32_t kTextNoUser = TEXT_ID(19144);
constexpr uint32_t kTextLicenceLine = TEXT_ID(19263);
constexpr uint32_t kTextProgramLine = TEXT_ID(19279);
constexpr uint32_t kTextProgramName = TEXT_ID(1011);
constexpr uint32_t kSettingTitlePicture = TEXT_ID(18347);
constexpr uint32_t kSettingUpdateAddress = TEXT_ID(18539);
constexpr int kAboutTemplate = 11800;
constexpr wchar_t kTitleClass[] = L"WPTITLE";
// A reserved name that never resolves: the update service is not known.
constexpr wchar_t kDefaultUpdateAddress[] = L"https://update.quillora.invalid";

// Width 0 marks the area as not yet measured, which the About dialog tests. The line step of 8
// holds until MeasureSplash replaces it.
SplashState gSplash{nullptr, {}, 0, 0, 0, 8};

void LanguageText(uint32_t id, wchar_t* out, int capacity) {
    // Leaves a valid empty string should the lookup write nothing.
    out[0] = 0;
    GetLanguageString(id, out, capacity);
}

int TextWidth(DeviceContext* dc, const wchar_t* text, int* height) {
    SIZE size{0, 0};
    MeasureTextRun(dc, text, int32_t(std::wcslen(text)), &size);
    if (height) *height = size.cy;
    return size.cx;
}

void DrawText(DeviceContext* dc, int x, int y, const wchar_t* text) {
    DrawTextRun(dc, x, y, 0, nullptr, text, int32_t(std::wcslen(text)), nullptr, 0);
}

// The upper lines are placed from the top and the lower ones upwards from the bottom edge. With a
// line step of 10 and an area ending at 160, the version stands at 8, the program line at 28, the
// licence line at 60 and the user line at 130. When a picture is present only the version is drawn
// over it.
void PaintTitleTexts(DeviceContext* dc, const RECT* area) {
    FontObject* old = SetDCFont(dc, App().dialogFonts[0]);
    const COLORREF oldColour = SetDCTextColour(dc, GetSysColor(COLOR_WINDOWTEXT));
    const COLORREF oldBack = SetDCBackColour(dc, kTransparent);
    const int m = gSplash.lineStep;
    wchar_t text[300];
    FormatVersionText(text, 300);
    DrawText(dc, 8, 8, text);
    if (gSplash.pictureMissing) {
        LanguageText(kTextProgramLine, text, 300);
        DrawText(dc, 8, 8 + 2 * m, text);
    }
    const int y = area ? area->bottom - m : 8 + 14 * m;
    if (gSplash.pictureMissing) {
        LanguageText(kTextLicenceLine, text, 300);
        DrawText(dc, 8, y - 9 * m, text);
        FormatUserLine(text, 300);
        DrawText(dc, 8, y - 2 * m, text);
    }
    // The context belongs to the caller, so its colours and font go back to what they were.
    SetDCBackColour(dc, oldBack);
    SetDCTextColour(dc, oldColour);
    SetDCFont(dc, old);
}

// Where a box of that size stands centred on the work area of the monitor
// nearest the window (or, without a window, the primary monitor).
POINT CentredOnWorkArea(HWND window, int width, int height) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in first; on failure the primary screen's
    // full size set below stays in use.
    info.cbSize = sizeof info;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                    : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (GetMonitorInfoW(monitor, &info)) work = info.rcWork;
    // The work area's own origin is added because a second monitor need not start at 0: for one
    // from 1920 to 3200, a box 400 wide starts at 1920 + 440 = 2360.
    return POINT{work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2};
}

void CentreOnWorkArea(HWND window, int width, int height) {
    const POINT at = CentredOnWorkArea(window, width, height);
    SetWindowPos(window, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK TitleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            DeviceContext* dc = BeginPaintDC(window, &ps);
            if (dc) {
                RECT area{0, 0, gSplash.width, gSplash.height};
                // The last argument asks for the grey box and its border when there is no picture,
                // since this window has no other frame.
                PaintSplash(dc, &area, 1);
            }
            EndPaintDC(window, &ps);
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool FileExists(const wchar_t* path) {
    const DWORD a = GetFileAttributesW(path);
    // A folder of that name does not count as a file.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void JoinProgramFolder(const wchar_t* name, wchar_t* out, int capacity) {
    // Nothing is put between the two parts, so the program folder has to end in a separator
    // already.
    std::swprintf(out, size_t(capacity), L"%ls%ls", App().programFolder, name);
}

LRESULT AboutDialogProc(DialogItem*, DialogItem*, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        uintptr_t) {
    switch (message) {
        case WM_INITDIALOG: {
            wchar_t format[81], name[81], caption[200];
            LanguageText(kTextAboutCaption, format, 81);
            LanguageText(kTextProgramName, name, 81);
            // The caption text holds one "%s" for the program's name.
            const wchar_t* mark = std::wcsstr(format, L"%s");
            // The text is cut at the mark instead of being used as a format, so any other percent
            // sign in a translation is copied as it stands. "About %s" and the name "X" give
            // "About X"; mark + 2 steps over the placeholder.
            if (mark) std::swprintf(caption, 200, L"%.*ls%ls%ls", int(mark - format), format, name, mark + 2);
            else std::swprintf(caption, 200, L"%ls", format);
            SetWindowTextW(window, caption);
            // Reached with width 0 if no title window was measured before. The picture path may
            // then be empty as well, in which case MeasureSplash loads nothing and the dialog
            // shows the text version.
            if (!gSplash.width) {
                DeviceContext* dc = GetWindowDeviceContext(window);
                if (dc) {
                    gSplash.pictureMissing = MeasureSplash(dc, gSplash.picturePath) ? 0 : 1;
                    ReleaseWindowDeviceContext(window, dc);
                }
            }
            RECT control{0, 0, gSplash.width, gSplash.height};
            if (!SetDialogControlRect(window, 1, &control)) return 0;
            // The client area is exactly the title area.
            RECT outer{0, 0, gSplash.width, gSplash.height};
            AdjustWindowRectEx(&outer, DWORD(GetWindowLongW(window, GWL_STYLE)), FALSE,
                               DWORD(GetWindowLongW(window, GWL_EXSTYLE)));
            SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            RECT w, c;
            GetWindowRect(window, &w);
            GetClientRect(window, &c);
            // Corrects the computed size by what the client area really came to. If the window is
            // 420 wide with a client area of 404 and 400 is wanted, the new width is 420 + 400 -
            // 404 = 416.
            const int width = (w.right - w.left) + gSplash.width - c.right;
            const int height = (w.bottom - w.top) + gSplash.height - c.bottom;
            CentreOnWorkArea(window, width, height);
            return 0;
        }
        case kMsgDrawItem:
            if (lParam) {
                const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                // The hDC field is read here as the program's own DeviceContext, not as a Windows
                // handle. With 0 as the last argument, a missing picture leaves the background as
                // it is and only the texts are drawn.
                PaintSplash(reinterpret_cast<DeviceContext*>(item->hDC), &item->rcItem, 0);
            }
            return 0;
        case WM_COMMAND: return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL ? 1 : 0;
        default: return 0;
    }
}

}  // namespace

SplashState& Splash() { return gSplash; }

// Reads the leading digits and stops at the first other character, so the version string has to
// begin with the year.
int GetVersionYear() { return int(std::wcstol(kVersionString, nullptr, 10)); }

// Build 1000 gives 131072 + 1000 = 132072. The result equals a sum only while the build number
// itself stays below 131072.
int GetRevisionNumber() { return int(std::wcstol(kBuildNumber, nullptr, 10)) | 0x20000; }

void WriteWin32Info() { WriteSettingString(SettingId(kProgramSectionId), L"Win32Info", kVersionString); }

int HasStoredWin32Info() {
    wchar_t value[64];
    // The default is also the value compared against, so a missing entry and a stored "200" both
    // count as not stored.
    GetSettingString(SettingId(kProgramSectionId), L"Win32Info", L"200", value, 64);
    return std::wcscmp(value, L"200") != 0 ? 1 : 0;
}

int IsLanguageFileOfThisBuild() {
    // Room for ten characters and the terminator; a longer build number could not match.
    wchar_t check[11] = {};
    GetLanguageString(kBuildCheckTextId, check, 11);
    return std::wcscmp(check, kBuildNumber) == 0 ? 1 : 0;
}

void FormatUserLine(wchar_t* out, int capacity) {
    const wchar_t* user = App().userName;
    // The program's default user name, matched without regard to case, stands for no user at all.
    if (_wcsicmp(user, L"qlv") == 0) {
        LanguageText(kTextNoUser, out, capacity);
        return;
    }
    wchar_t label[129];
    LanguageText(kTextUserLine, label, 129);
    std::swprintf(out, size_t(capacity), L"%ls%ls", label, user);
    // Only the name is put in capitals, not the translated label. The loop starts behind the
    // label, so the buffer must be large enough to hold all of it.
    for (wchar_t* p = out + std::wcslen(label); *p; ++p) *p = wchar_t(std::towupper(*p));
}

void ChooseSplashPicture(int screenColours, wchar_t* out, int capacity) {
    wchar_t path[261];
    // A negative count means more than 256 colours: 16 and 256 choose the plain picture, -1 the
    // richer one.
    const bool fewColours = screenColours >= 0 && screenColours <= 256;
    JoinProgramFolder(fewColours ? L"qlv.bmp" : L"qlvhi.bmp", path, 261);
    if (!FileExists(path)) JoinProgramFolder(L"qlv.bmp", path, 261);
    // The path found so far is only the default; a path in the settings replaces it and is not
    // checked for existence here.
    GetSettingString(SettingId(kProgramSectionId), SettingId(kSettingTitlePicture), path, out,
                     capacity < 261 ? capacity : 261);
}

// Sets the shared width, height and line step even when it returns 0, because the text version
// needs them too. The caller has to store the result, inverted, in pictureMissing.
int MeasureSplash(DeviceContext* dc, const wchar_t* picturePath) {
    FontObject* old = SetDCFont(dc, App().dialogFonts[0]);
    wchar_t text[300];
    int height = 0;
    FormatVersionText(text, 300);
    int width = TextWidth(dc, text, &height) + 32;
    // A text height of 16 gives a step of 10, and with it a title area 160 high.
    gSplash.lineStep = height / 2 + 2;
    LanguageText(kTextProgramLine, text, 300);
    int widest = TextWidth(dc, text, nullptr);
    // The licence line is shown too and must not be cut off.
    LanguageText(kTextLicenceLine, text, 300);
    const int licence = TextWidth(dc, text, nullptr);
    if (licence > widest) widest = licence;
    FormatUserLine(text, 300);
    const int user = TextWidth(dc, text, nullptr);
    if (user > widest) widest = user;
    if (widest + 32 > width) width = widest + 32;
    // Put back before the picture is loaded, so that the early return below also leaves the
    // context as it was.
    SetDCFont(dc, old);
    gSplash.width = width;
    gSplash.height = 16 * gSplash.lineStep;
    PictureHandle* picture = picturePath && picturePath[0] ? LoadPictureFromSource(picturePath) : nullptr;
    if (!picture) return 0;
    const int pictureWidth = picture->header.biWidth;
    // A bitmap stored from the top row down has a negative height; only the amount matters here.
    const int pictureHeight = picture->header.biHeight < 0 ? -picture->header.biHeight : picture->header.biHeight;
    // The picture can only enlarge the area, so the text lines still fit over a small one.
    if (pictureWidth > gSplash.width) gSplash.width = pictureWidth;
    if (pictureHeight > gSplash.height) gSplash.height = pictureHeight;
    FreePicture(picture);
    return 1;
}

void PaintSplash(DeviceContext* dc, const RECT* area, int frame) {
    const int x = area ? area->left : 0, y = area ? area->top : 0;
    if (!gSplash.pictureMissing) {
        auto* record = static_cast<LinkedPictureRecord*>(AllocMem(sizeof(LinkedPictureRecord)));
        if (record) {
            // The fields not set below have to be 0, and wcsncpy adds no terminator to a path that
            // fills all 260 characters.
            std::memset(record, 0, sizeof *record);
            std::wcsncpy(record->path, gSplash.picturePath, 260);
            record->flags = 8;
            record->displayWidth = int16_t(gSplash.width);
            record->displayHeight = int16_t(gSplash.height);
            DrawLinkedPicture(dc, record, x, y, gSplash.width, gSplash.height);
            FreeMem(record);
        }
    } else if (frame) {
        RECT box{x, y, x + gSplash.width, y + gSplash.height};
        FillLogicalRect(dc, &box, GetStockBrush(8));
        DrawFrameRect(dc, box.left, box.top, box.right, box.bottom, 1, 1, GetStockBrush(16));
    }
    // Drawn last, since the picture or the fill would cover the texts.
    PaintTitleTexts(dc, area);
}

HWND ShowSplashWindow() {
    HDC screen = GetDC(nullptr);
    const int colours = screen ? GetDeviceCaps(screen, NUMCOLORS) : 0;
    // Without a screen context 24 bits are assumed, which leads to the count of -1 below.
    const int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 24;
    if (screen) ReleaseDC(nullptr, screen);
    // Palette screens answer their colour count; deeper ones -1.
    const int count = bits > 8 ? -1 : colours;
    ChooseSplashPicture(count, gSplash.picturePath, 261);
    DeviceContext* dc = GetWindowDeviceContext(nullptr);
    if (!dc) return nullptr;
    // Has to follow the choice of picture and precede the window, whose place and size come from
    // this measurement.
    gSplash.pictureMissing = MeasureSplash(dc, gSplash.picturePath) ? 0 : 1;
    ReleaseWindowDeviceContext(nullptr, dc);

    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = TitleWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = ArrowCursor();
        wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = kTitleClass;
        // A class that exists already serves as well. After any other failure the flag stays false
        // and the next call tries again.
        registered = RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        if (!registered) return nullptr;
    }
    // Made at its place and size, and shown on top in one step: each change
    // of a window's place is a round trip to the display.
    const POINT at = CentredOnWorkArea(App().frameWindow, gSplash.width, gSplash.height);
    // Made disabled: it takes no input while it stands over the start.
    HWND window = CreateWindowLogged(kTitleClass, L"", WS_POPUP | WS_DISABLED, at.x, at.y, gSplash.width,
                                     gSplash.height, App().frameWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    gSplash.window = window;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Paints at once instead of waiting for the message loop, which may not be running yet during
    // the start.
    UpdateWindow(window);
    return window;
}

int DestroySplashWindow() {
    if (!gSplash.window) return 0;
    HWND window = gSplash.window;
    // Cleared before the window goes, so a second call, even one made during the destruction,
    // finds nothing to do. The measured size and the path stay for the About dialog.
    gSplash.window = nullptr;
    DestroyWindow(window);
    return 1;
}

int RunAboutDialog(HWND parent) {
    int count = 0;
    DialogItem* items = LoadDialogTemplate(App().instance, kAboutTemplate, &count);
    if (!items) return 0;
    RunDialogTemplate(App().instance, kAboutTemplate, parent, AboutDialogProc, items, count, 0);
    // The items are in use for as long as the dialog runs, so they are freed only afterwards.
    FreeMem(items);
    return 1;
}

void BuildUpdateCheckAddress(wchar_t* out, int capacity) {
    wchar_t base[200];
    GetSettingString(SettingId(kProgramSectionId), SettingId(kSettingUpdateAddress), kDefaultUpdateAddress, base, 200);
    // Only web addresses: anything else falls back to the default.
    if (_wcsnicmp(base, L"https://", 8) != 0 && _wcsnicmp(base, L"http://", 7) != 0)
        std::wcscpy(base, kDefaultUpdateAddress);
    const size_t n = std::wcslen(base);
    // The path added below begins with a slash, so one at the end of the host would be doubled.
    if (n && base[n - 1] == L'/') base[n - 1] = 0;
    wchar_t language[4] = {};
    GetInterfaceLanguageCode(language);
    // The year goes in as a number but the build as its plain text, without the extra bit that
    // GetRevisionNumber sets.
    std::swprintf(out, size_t(capacity), L"%ls/cgi-local/update.py?lang=%ls&app=qlv&ver=%d&rev=%ls&serial=Viewer", base,
                  language, GetVersionYear(), kBuildNumber);
}
