// Starting the real qlv.exe from a test: a scratch folder holding the
// program with its language and image files beside it, the running process
// (ended by the test if it is still there when the test ends), and a wait
// for a condition that another process makes true.
#pragma once
#include <windows.h>

#include <string>

struct RunningProgram {
    PROCESS_INFORMATION info = {};
    RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();
    // Runs `exe arguments` in `folder`; false when the process did not start.
    bool Start(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder);
    // The exit code, or STILL_ACTIVE when it did not end within `ms`.
    DWORD Wait(DWORD ms);
};

// The build folder's qlv.exe, empty when it was not built.
std::wstring BuiltProgramPath();
// Copies qlv.exe, qlv_us.dwr and qlv.iwr into `folder` (ending in a
// backslash) and makes it portable, with the printer notices taken as
// seen; false when a copy failed.
bool PrepareProgramFolder(const std::wstring& folder);

// Polls `condition` every 50 ms for up to `ms`; its last answer.
template <typename F>
bool WaitUntil(F condition, int ms = 20000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

// Waits up to 20 s for the program's frame and then for its first document
// view's inner window; false when either did not show.
bool WaitForProgramView(HWND* frame, HWND* inner);
