// Handing files to the running program as the shell's Open hands them
// over (a second start with the file's name), answering what it shows, and
// going through an opened one as a user first does: shared by the
// scenarios of hostile and damaged files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"

inline size_t MessageCount(const std::wstring& log) {
    size_t n = 0;
    for (size_t at = log.find(L"Message: "); at != std::wstring::npos; at = log.find(L"Message: ", at + 1)) ++n;
    return n;
}

// What became of one file handed to the program.
struct Outcome {
    bool opened = false;
    std::vector<std::wstring> windows;  // titles of the windows it showed
    size_t messages = 0;                // of them, message boxes the log names
};

// Hands the file over through a second start and answers whatever the
// program shows: a message box with Enter, any other window (a password
// prompt, say) with Escape. The program logs the load it begins; the file
// has opened once its name is in the title, and was refused when a window
// it showed has gone and the program has caught up with nothing more to
// show.
inline Outcome Hand(ProgramSession& qlv, const std::wstring& name) {
    Outcome out;
    const size_t messagesBefore = MessageCount(qlv.Log());
    RunningProgram second;
    EXPECT_TRUE(second.Start(qlv.Folder() + L"qlv.exe", L"\"" + qlv.Path(name) + L"\"", qlv.Folder()));
    const std::wstring loading = L"LoadDocument <" + qlv.Path(name) + L">";
    if (!WaitUntil([&] { return qlv.Log().find(loading) != std::wstring::npos; }, 30000)) {
        ADD_FAILURE() << "the program never began to load it";
        return out;
    }
    auto opened = [&] { return qlv.Title().find(name) != std::wstring::npos; };
    for (int round = 0; round < 10; ++round) {
        HWND shown = nullptr;
        const bool answered = WaitUntil([&] { return opened() || (shown = qlv.FindProgramWindow(L"")) != nullptr; },
                                        out.windows.empty() ? 60000 : 0);
        if (!qlv.Settle(60000)) {
            ADD_FAILURE() << "the program does not answer within a minute of loading it";
            return out;
        }
        if (!shown) shown = qlv.FindProgramWindow(L"");
        if (!shown) {
            if (!answered && out.windows.empty()) ADD_FAILURE() << "nothing came of it within a minute";
            break;
        }
        wchar_t title[256] = L"";
        GetWindowTextW(shown, title, 256);
        out.windows.push_back(title);
        const bool isMessage = MessageCount(qlv.Log()) > messagesBefore + out.messages;
        if (isMessage) ++out.messages;
        SetForegroundWindow(shown);
        qlv.Press(isMessage ? VK_RETURN : VK_ESCAPE);
        if (!qlv.WaitGone(shown)) {
            ADD_FAILURE() << "the window \"" << Narrow(title) << "\" did not go with " << (isMessage ? "Enter" : "Escape");
            return out;
        }
    }
    EXPECT_NE(second.Wait(30000), DWORD(STILL_ACTIVE)) << "the second start did not end";
    out.opened = opened();
    return out;
}

// What a user does first in an opened document: to its end, all of it
// selected and copied, the whole page, back to the start; then it is
// closed. Fails the scenario when the program stops answering or ends.
inline void GoThroughAndClose(ProgramSession& qlv, const std::wstring& name) {
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Press(VK_END, kCtrl);
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    qlv.Menu(L"&View", L"W&hole Page");
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle(60000)) << "the program does not answer after moving through the document";
    ASSERT_EQ(qlv.WaitForExit(0), DWORD(STILL_ACTIVE)) << "the program ended moving through the document";
    qlv.Press(VK_F4, kCtrl);
    EXPECT_TRUE(WaitUntil([&] { return qlv.Title().find(name) == std::wstring::npos; }, 20000))
        << "the document did not close";
}
