// The real program under the mouse: started on a short letter, a right
// click in the text opens the view's menu (pictured while open), the
// pointer hovers over the text, and a drag selects a line; pictures of the
// window are kept. Run by hand (it starts the program's frame, which the
// other program tests expect to be alone):
//   test_view.exe --gtest_also_run_disabled_tests --gtest_filter=ViewProgram.*
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shell/frame_window.h"
#include "tests/support/control_host.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "view/view_windows.h"

namespace {

struct Program {
    PROCESS_INFORMATION info = {};
    ~Program() {
        if (!info.hProcess) return;
        if (WaitForSingleObject(info.hProcess, 3000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 99);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
};

template <typename F>
bool WaitFor(F condition, int ms = 20000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

BOOL CALLBACK FindInner(HWND w, LPARAM out) {
    wchar_t name[32] = L"";
    GetClassNameW(w, name, 32);
    if (wcscmp(name, kViewInnerClass) == 0) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

// The whole screen: an open popup menu lies outside the frame's rectangle.
void SaveScreen(const wchar_t* name) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    EXPECT_TRUE(SaveDCAsPng(memory, w, h, BuildOutputPath(name)));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A mouse event at a point of the view's client area.
void MouseAt(HWND inner, int x, int y, DWORD flags) {
    POINT p = {x, y};
    ClientToScreen(inner, &p);
    SetCursorPos(p.x, p.y);
    Sleep(60);
    if (flags) mouse_event(flags, 0, 0, 0, 0);
    Sleep(120);
}

}  // namespace

TEST(ViewProgram, DISABLED_RightClickHoverAndDrag) {
    const std::wstring buildFolder = WindowsPathOf(QLV_BUILD_DIR) + L"\\";
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    for (const wchar_t* name : {L"qlv.exe", L"qlv_us.dwr", L"qlv.iwr"})
        ASSERT_TRUE(CopyFileW((buildFolder + name).c_str(), (dir + name).c_str(), FALSE)) << name;
    ASSERT_TRUE(WriteBytes(dir + L"portable.txt", ""));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf",
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear reader,\\par "
                           "this short letter has a few words to click on.\\par Kind regards.\\par}"));
    Program program;
    const std::wstring exe = dir + L"qlv.exe";
    std::wstring line = L"\"" + exe + L"\" \"" + dir + L"letter.rtf\"";
    STARTUPINFOW si = {sizeof si};
    ASSERT_TRUE(CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si,
                               &program.info));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (frame = FindWindowW(kFrameClassName, nullptr)) != nullptr; }));
    HWND inner = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        EnumChildWindows(frame, FindInner, LPARAM(&inner));
        return inner != nullptr;
    }));
    Sleep(1500);
    SetWindowPos(frame, nullptr, 0, 0, 900, 560, SWP_NOZORDER);
    SetForegroundWindow(frame);
    Sleep(500);
    RECT client;
    GetClientRect(inner, &client);
    // The letter's second line, a few words in (the window shows the page
    // from just above its text).
    const int x = 150, y = 42;

    // Hover over the text, then a drag across the line selects it.
    MouseAt(inner, x, y, 0);
    MouseAt(inner, x + 5, y, 0);
    Sleep(700);
    SaveScreen(L"view_program_hover.png");
    MouseAt(inner, x, y, MOUSEEVENTF_LEFTDOWN);
    MouseAt(inner, x + 150, y, 0);
    MouseAt(inner, x + 200, y, MOUSEEVENTF_LEFTUP);
    Sleep(400);
    SaveScreen(L"view_program_drag.png");

    // A right click inside the selection: the menu opens at the pointer.
    MouseAt(inner, x + 60, y, MOUSEEVENTF_RIGHTDOWN);
    MouseAt(inner, x + 60, y, MOUSEEVENTF_RIGHTUP);
    Sleep(800);
    SaveScreen(L"view_program_context_menu.png");
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    Sleep(400);
    // The program is ended, not closed (nothing to save).
}
