// Starting the real qlv.exe from a test: a scratch folder holding the
// program with its language and image files beside it, the running process
// (ended by the test if it is still there when the test ends), and a wait
// for a condition that another process makes true.
#pragma once
#include <windows.h>

#include <string>

// CreateProcessW, tried again when the system refuses the start (under a
// loaded Wine a start is now and then refused with nothing wrong with the
// program); each refusal is said on stderr with its error. `folder` may be
// null (the caller's folder).
bool StartProcess(const wchar_t* exe, std::wstring& commandLine, const wchar_t* folder, PROCESS_INFORMATION* info);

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

// Dispatches this thread's messages as they come (timers included) until
// `condition` holds, for up to `ms`; its last answer.
template <typename F>
bool PumpMessagesUntil(F condition, DWORD ms = 20000) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (condition()) return true;
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent < 50 ? ms - spent : 50, QS_ALLINPUT);
    }
}

// Waits up to `ms` until the program that owns `window` has caught up: its
// thread answers a sent message and none of its windows waits to be
// painted, three checks in a row (longer than the program's own short
// timers). False when it did not settle in time.
bool SettleProgram(HWND window, int ms = 20000);
// After input sent through the system (keys, the mouse): waits up to `ms`
// until the program that owns `window` waits for input with none pending,
// then until it has settled (SettleProgram). False when it did not.
bool SettleAfterInput(HWND window, int ms = 20000);

// The clipboard's "Rich Text Format" (another program renders it when
// asked), or empty.
std::string ClipboardRtf();
// The clipboard's Unicode text, or empty.
std::wstring ClipboardText();

// Waits up to 20 s for the program's frame and then for its first document
// view's inner window; false when either did not show.
bool WaitForProgramView(HWND* frame, HWND* inner);
// The inner window of the frame's first document view as it stands now, or
// null.
HWND FindProgramView(HWND frame);
// The window shows a page as a user sees it: a good part of it is paper
// (white) and there is ink on the paper.
bool WindowShowsPage(HWND window);
