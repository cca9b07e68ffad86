// The real program formats a selection: started on a short letter, its
// text is selected, made bold, italic and underlined through the view's
// commands, and a picture of the window is kept. Run by hand (it starts
// the program's frame, which the other program tests expect to be alone):
//   test_view.exe --gtest_also_run_disabled_tests --gtest_filter=FormatProgram.*
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

void SavePicture(HWND frame, const wchar_t* name) { EXPECT_TRUE(SaveWindowAsPng(frame, BuildOutputPath(name))); }

}  // namespace

TEST(FormatProgram, DISABLED_BoldItalicUnderlineOnTheSelection) {
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf",
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear reader,\\par "
                           "this short letter has a few words to format.\\par Kind regards.\\par}"));
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    EXPECT_TRUE(SettleAfterInput(frame));
    SetWindowPos(frame, nullptr, 0, 0, 900, 560, SWP_NOZORDER);
    EXPECT_TRUE(SettleAfterInput(frame));
    SendMessageW(inner, WM_COMMAND, 5706, 0);  // select all
    SendMessageW(inner, WM_COMMAND, 5903, 0);  // bold
    // The second line only, selected with the keyboard: italic and underline.
    SetForegroundWindow(frame);
    SetFocus(inner);
    EXPECT_TRUE(SettleAfterInput(frame));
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
    EXPECT_TRUE(SettleAfterInput(frame));
    SendMessageW(inner, WM_COMMAND, 5904, 0);
    SendMessageW(inner, WM_COMMAND, 5905, 0);
    EXPECT_TRUE(SettleAfterInput(frame));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    EXPECT_TRUE(SettleAfterInput(frame));
    SavePicture(frame, L"format_selection_program.png");
    // Closing asks to save the changed letter; the program is ended instead.
}
