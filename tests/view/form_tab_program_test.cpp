// The real program on a small form: started on a document with three
// check boxes, the next-field command walks them in order and wraps, the
// previous-field command walks back; a picture of the window is kept at
// each stop. Run by hand (it starts the program's frame, which the other
// program tests expect to be alone):
//   test_view.exe --gtest_also_run_disabled_tests --gtest_filter=FormTabProgram.*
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

std::string Box(const char* name) {
    return std::string("{\\field{\\*\\fldinst {FORMCHECKBOX}{\\*\\formfield{\\fftype1\\ffres0{\\*\\ffname ") + name +
           "}}}}{\\fldrslt }}";
}

}  // namespace

TEST(FormTabProgram, DISABLED_NextAndPreviousFieldWalkTheCheckBoxes) {
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"form.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 Tea " + Box("Tea") +
                                                  "\\par Coffee " + Box("Coffee") + "\\par Water " + Box("Water") +
                                                  "\\par}"));
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"form.rtf\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    EXPECT_TRUE(SettleAfterInput(frame));
    SetWindowPos(frame, nullptr, 0, 0, 700, 420, SWP_NOZORDER);
    EXPECT_TRUE(SettleAfterInput(frame));
    const wchar_t* names[] = {L"form_tab_1.png", L"form_tab_2.png", L"form_tab_3.png", L"form_tab_4_wrapped.png"};
    for (const wchar_t* name : names) {
        SendMessageW(inner, WM_COMMAND, 5730, 0);  // next field
        EXPECT_TRUE(SettleAfterInput(frame));
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
        EXPECT_TRUE(SettleAfterInput(frame));
        SavePicture(frame, name);
    }
    SendMessageW(inner, WM_COMMAND, 5731, 0);  // previous field: back to the last
    EXPECT_TRUE(SettleAfterInput(frame));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    EXPECT_TRUE(SettleAfterInput(frame));
    SavePicture(frame, L"form_tab_5_back.png");
}
