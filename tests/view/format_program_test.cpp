// The real program formats a selection: started on a short letter, its
// text is selected, made bold, italic and underlined through the view's
// commands, and a picture of the window is kept. Run by hand (it starts
// the program's frame, which the other program tests expect to be alone):
//   test_view.exe --gtest_also_run_disabled_tests --gtest_filter=FormatProgram.*
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shell/frame_window.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"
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

void SavePicture(HWND frame, const wchar_t* name) { EXPECT_TRUE(SaveWindowAsPng(frame, BuildOutputPath(name))); }

}  // namespace

TEST(FormatProgram, DISABLED_BoldItalicUnderlineOnTheSelection) {
    const std::wstring buildFolder = WindowsPathOf(QLV_BUILD_DIR) + L"\\";
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    for (const wchar_t* name : {L"qlv.exe", L"qlv_us.dwr", L"qlv.iwr"})
        ASSERT_TRUE(CopyFileW((buildFolder + name).c_str(), (dir + name).c_str(), FALSE)) << name;
    ASSERT_TRUE(WriteBytes(dir + L"portable.txt", ""));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf",
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear reader,\\par "
                           "this short letter has a few words to format.\\par Kind regards.\\par}"));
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
    Sleep(500);
    SendMessageW(inner, WM_COMMAND, 5706, 0);  // select all
    SendMessageW(inner, WM_COMMAND, 5903, 0);  // bold
    // The second line only, selected with the keyboard: italic and underline.
    SetForegroundWindow(frame);
    SetFocus(inner);
    Sleep(300);
    auto key = [](BYTE vk, bool up) { keybd_event(vk, 0, up ? KEYEVENTF_KEYUP : 0, 0); };
    key(VK_CONTROL, false);
    key(VK_HOME, false);
    key(VK_HOME, true);
    key(VK_CONTROL, true);
    key(VK_DOWN, false);
    key(VK_DOWN, true);
    key(VK_SHIFT, false);
    key(VK_END, false);
    key(VK_END, true);
    key(VK_SHIFT, true);
    Sleep(500);
    SendMessageW(inner, WM_COMMAND, 5904, 0);
    SendMessageW(inner, WM_COMMAND, 5905, 0);
    Sleep(800);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    Sleep(800);
    SavePicture(frame, L"format_selection_program.png");
    // Closing asks to save the changed letter; the program is ended instead.
}
