// The real program opening imported files: the window shows each in the
// view and at the zoom it was saved with (the Word file: page view, fitted
// to the page's width), pictured. Run by hand (it starts the program's
// frame, which the other program tests expect to be alone):
//   test_shell_frames.exe --gtest_also_run_disabled_tests --gtest_filter=WordProgram.*
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

TEST(WordProgram, DISABLED_OpensImportedFilesInTheirSavedView) {
    const struct {
        const wchar_t *corpusFile, *name, *picture;
    } files[] = {
        {L"doc/poi_header_image.doc", L"header_image.doc", L"word_program_saved_view.png"},  // page width
        {L"rtf/tika_testRTFVarious.rtf", L"various.rtf", L"rtf_program_view.png"},  // tabs, lists, a table
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ScratchFolder folder;
        const std::wstring dir = folder.Path() + L"\\";
        ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
        ASSERT_TRUE(CopyFileW(CorpusPath(f.corpusFile).c_str(), (dir + f.name).c_str(), FALSE));
        RunningProgram program;
        ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + f.name + L"\"", dir));
        HWND frame = nullptr, inner = nullptr;
        ASSERT_TRUE(WaitForProgramView(&frame, &inner));
        EXPECT_TRUE(SettleAfterInput(frame));
        SetWindowPos(frame, HWND_TOPMOST, 0, 0, 1000, 760, 0);
        EXPECT_TRUE(SettleAfterInput(frame));
        RECT r;
        GetWindowRect(frame, &r);
        EXPECT_TRUE(SaveScreenRectAsPng(r, BuildOutputPath(f.picture)));
        // The program is ended, not closed (nothing to save).
    }
}
