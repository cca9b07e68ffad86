// The real program on a Word file with text boxes in its header and its
// text: a click on the header's box puts the caret in its text; in object
// mode a click selects it (handles painted); pictures of the window are
// kept. Run by hand (it starts the program's frame, which the other program
// tests expect to be alone):
//   test_view.exe --gtest_also_run_disabled_tests --gtest_filter=ViewObjectsProgram.*
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

// A point of the header's text box on the screen (the frame stands at the
// screen's corner), with the window scrolled to the page's top.
constexpr int kBoxX = 420, kBoxY = 234;

void SaveWindow(HWND frame, const wchar_t* name) {
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_TRUE(SaveScreenRectAsPng(r, BuildOutputPath(name)));
}

void ClickAt(int x, int y) {
    SetCursorPos(x, y);
    HWND window = WindowFromPoint(POINT{x, y});
    EXPECT_TRUE(SettleAfterInput(window));
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    EXPECT_TRUE(SettleAfterInput(window));
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_TRUE(SettleAfterInput(window));
}

}  // namespace

TEST(ViewObjectsProgram, DISABLED_HeaderTextBoxClickedAndSelected) {
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    const std::wstring file = CorpusPath(L"doc\\poi_test-fields.doc");
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "corpus file absent";
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + file + L"\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    EXPECT_TRUE(SettleAfterInput(frame));
    SetWindowPos(frame, nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
    SetForegroundWindow(frame);
    EXPECT_TRUE(SettleAfterInput(frame));
    // The top of the first page: the header's text box.
    SendMessageW(inner, WM_VSCROLL, SB_TOP, 0);
    EXPECT_TRUE(SettleAfterInput(frame));
    SaveWindow(frame, L"view_objects_program_opened.png");
    ClickAt(kBoxX, kBoxY);
    SaveWindow(frame, L"view_objects_program_caret_in_box.png");
    // Object mode (the edit-mode command), then the same click selects it.
    PostMessageW(frame, WM_COMMAND, 7117, 0);
    EXPECT_TRUE(SettleAfterInput(frame));
    ClickAt(kBoxX, kBoxY);
    SaveWindow(frame, L"view_objects_program_box_selected.png");
}
