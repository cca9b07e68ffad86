#include "base/run_command_line.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "base/files_by_name.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring SystemCmd() {
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\cmd.exe";
}

// Waits (at most ten seconds) for every running process started from the
// program file to end, so that the folder can go with the test; true when
// none is left.
bool WaitUntilEnded(const std::wstring& program) {
    const std::wstring name = program.substr(program.find_last_of(L'\\') + 1);
    std::vector<HANDLE> running;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {sizeof entry};
    for (BOOL more = snapshot != INVALID_HANDLE_VALUE && Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, name.c_str()) == 0)
            if (HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID)) running.push_back(h);
    if (snapshot != INVALID_HANDLE_VALUE) CloseHandle(snapshot);
    const bool ended = running.empty() ||
                       WaitForMultipleObjects(DWORD(running.size()), running.data(), TRUE, 10000) != WAIT_TIMEOUT;
    for (HANDLE h : running) CloseHandle(h);
    return ended;
}

bool WaitForFile(const std::wstring& path) {
    for (int i = 0; i < 100; ++i) {
        if (PathPresent(path) && !ReadBytes(path).empty()) return true;
        Sleep(50);
    }
    return false;
}

TEST(RunCommandLine, SplitsProgramPart) {
    struct Case {
        const wchar_t* line;
        const wchar_t* program;
        const wchar_t* arguments;
    } cases[] = {
        {L"\"C:\\a b\\p.exe\" -x y", L"C:\\a b\\p.exe", L"-x y"},
        {L"C:\\tools\\p.exe -x", L"C:\\tools\\p.exe", L"-x"},
        {L"notepad.exe", L"notepad.exe", L""},
        {L"prog", L"prog", L""},
    };
    for (const Case& c : cases) {
        wchar_t program[261];
        const wchar_t* arguments = nullptr;
        SplitCommandLine(c.line, program, 261, &arguments);
        EXPECT_STREQ(program, c.program) << c.line;
        EXPECT_STREQ(arguments, c.arguments) << c.line;
    }
}

// A program in a folder whose name has blanks and dots: the part before a
// blank never runs, even when a program of that name exists.
TEST(RunCommandLine, PathWithBlanksAndDotsRunsTheNamedProgram) {
    ScratchFolder dir;
    std::wstring folder = dir.File(L"my v1.2 tools");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring program = folder + L"\\run me.exe";
    ASSERT_TRUE(CopyFileW(SystemCmd().c_str(), program.c_str(), FALSE));
    // A decoy where a blank-splitting start would look first.
    ASSERT_TRUE(CopyFileW(SystemCmd().c_str(), dir.File(L"my.exe").c_str(), FALSE));
    std::wstring marker = dir.File(L"ran.txt");
    std::wstring line = program + L" /c echo ok> \"" + marker + L"\"";
    EXPECT_EQ(RunCommandLine(line.c_str(), SW_HIDE), 32);
    EXPECT_TRUE(WaitForFile(marker));

    std::wstring quoted = L"\"" + program + L"\" /c echo ok> \"" + marker + L"2\"";
    EXPECT_EQ(RunCommandLine(quoted.c_str(), SW_HIDE), 32);
    EXPECT_TRUE(WaitForFile(marker + L"2"));
    EXPECT_EQ(RunCommandLine((dir.File(L"missing.exe") + L" x").c_str(), SW_HIDE), 0);
    EXPECT_EQ(RunCommandLine(L"", SW_HIDE), 0);
    EXPECT_TRUE(WaitUntilEnded(program));
}

TEST(RunCommandLine, ProgramInItsFolderRestoresTheCallersFolder) {
    ScratchFolder dir;
    std::wstring folder = dir.File(L"tool dir.x");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring program = folder + L"\\tool.exe";
    ASSERT_TRUE(CopyFileW(SystemCmd().c_str(), program.c_str(), FALSE));
    wchar_t before[MAX_PATH + 1];
    GetCurrentDirectoryW(MAX_PATH + 1, before);
    // The relative marker lands in the program's own folder.
    std::wstring line = L"\"" + program + L"\" /c echo here> marker.txt";
    EXPECT_EQ(RunProgramInItsFolder(line.c_str()), 32);
    EXPECT_TRUE(WaitForFile(folder + L"\\marker.txt"));
    wchar_t after[MAX_PATH + 1];
    GetCurrentDirectoryW(MAX_PATH + 1, after);
    EXPECT_STREQ(after, before);
    // A failed start: no message text in the language file, result 0.
    EXPECT_EQ(RunProgramInItsFolder((folder + L"\\absent.exe").c_str()), 0);
    GetCurrentDirectoryW(MAX_PATH + 1, after);
    EXPECT_STREQ(after, before);
    EXPECT_TRUE(WaitUntilEnded(program));
}

}  // namespace
