// The program file of a registered open command, as the word processor
// hand-over starts it.
#include <gtest/gtest.h>

#include "ole/program_command_path_least.h"

TEST(ProgramCommandPath, TheCommandIsCutAfterItsProgramFile) {
    const struct {
        const wchar_t* command;
        const wchar_t* program;
    } cases[] = {
        {L"\"C:\\Program Files\\Quill\\quill.exe\" \"%1\"", L"\"C:\\Program Files\\Quill\\quill.exe\""},
        {L"C:\\Quill\\QUILL.EXE /dde", L"C:\\Quill\\QUILL.EXE"},
        {L"C:\\a.exe\\b.exe %1", L"C:\\a.exe"},
        {L"quill %1", L"quill %1"},
    };
    // The cut falls after the first ".exe", whatever its letter case, so "C:\a.exe\b.exe %1" gives
    // "C:\a.exe". A quoted program keeps its quotes, and a command without ".exe" comes back
    // whole.
    for (const auto& c : cases) {
        wchar_t out[262] = L"";
        ASSERT_EQ(1, CutCommandAfterProgram(c.command, out, 262)) << c.command;
        EXPECT_STREQ(c.program, out);
    }
    wchar_t small[8];
    // The path has 18 characters, which eight units cannot hold, so the answer is 0.
    EXPECT_EQ(0, CutCommandAfterProgram(L"C:\\Quill\\quill.exe", small, 8));
    EXPECT_EQ(0, GetProgramCommandPath(L"qlvtest.NoSuchProgram", small, 8));
}
