/*
 * Starts programs for tests, waits until they are idle, and reads what they show through their
 * windows, the screen and the clipboard. The waits rest on WaitUntil, which polls from outside
 * because the program runs in another process. SettleAfterInput waits on the process first and
 * then hands over to SettleProgram. WaitForProgramView needs the frame before the inner window,
 * which is searched for among the frame's children.
 */
#include "tests/support/program_launch.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "shell/frame_window.h"

#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "view/view_windows.h"
#include "test_locations.h"

namespace {

BOOL CALLBACK FindViewInner(HWND w, LPARAM out) {
    wchar_t name[32] = L"";
    GetClassNameW(w, name, 32);
    if (wcscmp(name, kViewInnerClass) != 0) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

BOOL CALLBACK FindPendingPaint(HWND w, LPARAM out) {
    if (IsWindowVisible(w) && GetUpdateRect(w, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(out) = true;
        return FALSE;
    }
    return TRUE;
}

// Checks the top-level window itself first, as EnumChildWindows leaves out the window it is given.
// Answering FALSE ends the walk over the thread's windows at the first pending paint.
BOOL CALLBACK FindPendingPaintInTree(HWND w, LPARAM out) {
    FindPendingPaint(w, out);
    if (!*reinterpret_cast<bool*>(out)) EnumChildWindows(w, FindPendingPaint, out);
    return *reinterpret_cast<bool*>(out) ? FALSE : TRUE;
}

}  // namespace

bool SettleProgram(HWND window, int ms) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    int quiet = 0;
    return WaitUntil(
        [&] {
            // A window that is gone (its program ended) has nothing left to do.
            if (!IsWindow(window)) return true;
            DWORD_PTR answer = 0;
            // A thread that does not answer within 5 seconds counts as busy, and its windows are
            // not looked at in that round.
            bool pending = !SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
            if (!pending) EnumThreadWindows(thread, FindPendingPaintInTree, reinterpret_cast<LPARAM>(&pending));
            // One busy check starts the count again: quiet, quiet, busy, quiet gives 1, 2, 0, 1,
            // and two more quiet checks are needed.
            quiet = pending ? 0 : quiet + 1;
            return quiet >= 3;
        },
        ms);
}

bool SettleAfterInput(HWND window, int ms) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, process);
    if (handle) {
        // This wait and the one in SettleProgram each get the full ms, so 20000 may last about 40
        // seconds in all.
        WaitForInputIdle(handle, DWORD(ms));
        CloseHandle(handle);
    }
    return SettleProgram(window, ms);
}

RunningProgram::~RunningProgram() {
    // Without a successful Start there are no handles to close. Call Start successfully only once
    // per object, as a second process would overwrite the first one's handles.
    if (!info.hProcess) return;
    if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
}

bool StartProcess(const wchar_t* exe, std::wstring& commandLine, const wchar_t* folder, PROCESS_INFORMATION* info) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        STARTUPINFOW si = {sizeof si};
        // CreateProcessW may write into the command line, so it gets the string's own buffer and
        // not a constant.
        if (CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &si, info)) return true;
        std::fprintf(stderr, "a program could not be started (error %lu)\n", GetLastError());
    }
    return false;
}

bool RunningProgram::Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    return StartProcess(exe.c_str(), line, folder.c_str(), &info);
}

DWORD RunningProgram::Wait(DWORD ms) {
    if (WaitForSingleObject(info.hProcess, ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
}

std::wstring BuiltProgramPath() {
    const std::wstring exe = WindowsPathOf(QLV_BUILD_DIR) + L"\\qlv.exe";
    return PathPresent(exe) ? exe : std::wstring();
}

bool PrepareProgramFolder(const std::wstring& folder) {
    const std::wstring buildFolder = WindowsPathOf(QLV_BUILD_DIR) + L"\\";
    for (const wchar_t* name : {L"qlv.exe", L"qlv_us.dwr", L"qlv.iwr"})
        if (!CopyFileW((buildFolder + name).c_str(), (folder + name).c_str(), FALSE)) return false;
    // The printer notices are taken as seen: a modal notice would hold
    // every start on a machine without a printer.
    return WriteBytes(folder + L"portable.txt", "") &&
           WriteBytes(folder + L"qlvconfig.ini",
                      "\xEF\xBB\xBF[PrinterNotices]\r\nNoPrinterShown=1\r\nTextOnlyPrinterShown=1\r\n");
}

bool WaitForProgramView(HWND* frame, HWND* inner) {
    *frame = *inner = nullptr;
    if (!WaitUntil([&] { return (*frame = FindWindowW(kFrameClassName, nullptr)) != nullptr; })) return false;
    return WaitUntil([&] { return (*inner = FindProgramView(*frame)) != nullptr; });
}

HWND FindProgramView(HWND frame) {
    HWND inner = nullptr;
    if (frame) EnumChildWindows(frame, FindViewInner, LPARAM(&inner));
    return inner;
}

bool WindowShowsPage(HWND window) {
    if (!window) return false;
    RECT r;
    GetClientRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int w = r.right, h = r.bottom;
    if (w < 50 || h < 50) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    // The negative height makes row 0 the top one. At 32 bits a pixel the rows have no padding, so
    // one index can run through all w * h pixels.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may still hold the BitBlt in its batch; the flush finishes it before the pixels are read
    // directly.
    GdiFlush();
    long white = 0, ink = 0;
    const auto* p = static_cast<const uint32_t*>(bits);
    for (long i = 0; bits && i < long(w) * h; ++i) {
        const uint32_t c = p[i] & 0xFFFFFF;
        // Weighted brightness from 0 to 255: pure red gives 765 / 10 = 76 and counts as ink, pure
        // green gives 153 and does not.
        const int lum = (int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10;
        if (c == 0xFFFFFF) ++white;
        else if (lum < 110) ++ink;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    // A window of 100 x 100 needs more than 1000 pure white pixels and at least 41 dark ones.
    return white > long(w) * h / 10 && ink > 40;
}

std::string ClipboardRtf() {
    const UINT format = RegisterClipboardFormatW(L"Rich Text Format");
    std::string rtf;
    if (!WaitUntil([] { return OpenClipboard(nullptr) != 0; }, 5000)) return rtf;
    if (HANDLE h = GetClipboardData(format)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            // The block may be larger than its text; GlobalSize also bounds the search when no
            // terminator is there.
            rtf.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return rtf;
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!WaitUntil([] { return OpenClipboard(nullptr) != 0; }, 5000)) return text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text.assign(p, wcsnlen(p, GlobalSize(h) / sizeof(wchar_t)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}
