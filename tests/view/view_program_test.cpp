// The real program under the mouse: started on a short letter, the
// pointer hovers over the text, a drag selects words of a line (read back
// by copying them), and a right click in the selection opens the view's
// menu (pictured while open); pictures of the window are kept.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

// The whole screen: an open popup menu lies outside the frame's rectangle.
void SaveScreen(const wchar_t* name) {
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(SaveScreenRectAsPng(screen, BuildOutputPath(name)));
}

// A mouse event at a point of the view's client area.
void MouseAt(HWND inner, int x, int y, DWORD flags) {
    POINT p = {x, y};
    ClientToScreen(inner, &p);
    SetCursorPos(p.x, p.y);
    EXPECT_TRUE(SettleAfterInput(inner));
    if (flags) mouse_event(flags, 0, 0, 0, 0);
    EXPECT_TRUE(SettleAfterInput(inner));
}

// A visible popup menu of the program's thread.
HWND ProgramMenu(HWND frame) {
    struct Search {
        HWND found;
    } s{nullptr};
    EnumThreadWindows(
        GetWindowThreadProcessId(frame, nullptr),
        [](HWND w, LPARAM p) -> BOOL {
            wchar_t name[16] = L"";
            GetClassNameW(w, name, 16);
            if (!IsWindowVisible(w) || wcscmp(name, L"#32768") != 0) return TRUE;
            reinterpret_cast<Search*>(p)->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace

TEST(ViewProgram, RightClickHoverAndDrag) {
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf",
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear reader,\\par "
                           "this short letter has a few words to click on.\\par Kind regards.\\par}"));
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    EXPECT_TRUE(SettleAfterInput(frame));
    SetWindowPos(frame, nullptr, 0, 0, 900, 560, SWP_NOZORDER);
    SetForegroundWindow(frame);
    EXPECT_TRUE(SettleAfterInput(frame));
    RECT client;
    GetClientRect(inner, &client);
    // A few words into the letter's text.
    const int x = 150, y = 42;

    // Hover over the text, then a drag across the line selects it.
    MouseAt(inner, x, y, 0);
    MouseAt(inner, x + 5, y, 0);
    EXPECT_TRUE(SettleAfterInput(frame));
    SaveScreen(L"view_program_hover.png");
    MouseAt(inner, x, y, MOUSEEVENTF_LEFTDOWN);
    MouseAt(inner, x + 150, y, 0);
    MouseAt(inner, x + 200, y, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(SettleAfterInput(frame));
    SaveScreen(L"view_program_drag.png");
    SendMessageW(inner, WM_COMMAND, 5702, 0);  // copy
    EXPECT_TRUE(SettleProgram(frame));
    const std::wstring dragged = ClipboardText();
    // Words of the one line dragged over (which line the point meets
    // depends on where the page is scrolled to).
    EXPECT_GE(dragged.size(), 5u) << "the drag selects words";
    bool withinALine = false;
    for (const wchar_t* line : {L"Dear reader,", L"this short letter has a few words to click on.", L"Kind regards."})
        withinALine |= std::wstring(line).find(dragged) != std::wstring::npos;
    EXPECT_TRUE(withinALine) << std::string(dragged.begin(), dragged.end());

    // A right click inside the selection: the menu opens at the pointer.
    MouseAt(inner, x + 60, y, MOUSEEVENTF_RIGHTDOWN);
    MouseAt(inner, x + 60, y, MOUSEEVENTF_RIGHTUP);
    EXPECT_TRUE(SettleAfterInput(frame));
    EXPECT_TRUE(WaitUntil([&] { return ProgramMenu(frame) != nullptr; }, 5000)) << "the view's menu opens";
    SaveScreen(L"view_program_context_menu.png");
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    EXPECT_TRUE(SettleAfterInput(frame));
    EXPECT_TRUE(WaitUntil([&] { return ProgramMenu(frame) == nullptr; }, 5000)) << "Escape closes the menu";
    // The program is ended, not closed (nothing to save).
}
