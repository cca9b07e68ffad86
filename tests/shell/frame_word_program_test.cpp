// The real program opening a Word file: the window shows the file in the
// view and at the zoom it was saved with (page view, fitted to the page's
// width), pictured. Run by hand (it starts the program's frame, which the
// other program tests expect to be alone):
//   test_shell_frames.exe --gtest_also_run_disabled_tests --gtest_filter=WordProgram.*
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/program_launch.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

TEST(WordProgram, DISABLED_OpensAWordFileInItsSavedView) {
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir));
    ASSERT_TRUE(CopyFileW(CorpusPath(L"doc/poi_header_image.doc").c_str(), (dir + L"header_image.doc").c_str(), FALSE));
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"header_image.doc\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    Sleep(2000);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 1000, 760, 0);
    Sleep(1500);
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_TRUE(SaveScreenRectAsPng(r, BuildOutputPath(L"word_program_saved_view.png")));
    // The program is ended, not closed (nothing to save).
}
