// The acceptance driver: starts the real qlv.exe as a user starts it and
// acts on it only through what a user has (keys, the menu bar, clicks, text
// typed into dialogs found by their titles), then looks at what a user gets
// (windows and their texts, the painted page, printed files, the settings
// file after exit).
//
// Writing a scenario
// ------------------
// A scenario is a GoogleTest case in a file of tests/acceptance/. One
// program start serves a whole group of checks: start once, check many
// things in order, end the program at the end of the case.
//
//     TEST(AcceptanceSomething, WhatTheUserDoes) {
//         ProgramSession qlv;                               // a fresh program folder
//         ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1 Hello\\par}"));
//         ASSERT_TRUE(qlv.Start(L"letter.rtf"));           // arguments as typed
//         ASSERT_TRUE(qlv.WaitForView());                  // the document window shows
//         qlv.Menu(L"&File", L"&Print...");                // Alt+F, P, as on the keyboard
//         HWND dialog = qlv.WaitForWindow(L"Print");       // found by its title
//         ASSERT_NE(dialog, nullptr);
//         qlv.Press(VK_RETURN);                            // the default button
//         EXPECT_TRUE(qlv.WaitGone(dialog));
//         EXPECT_EQ(qlv.Quit(), 0u);                       // closed as a user closes it
//     }
//
// Rules: never sleep for a fixed time; wait for a window, a file or a state
// with a bound (WaitUntil, WaitForWindow, WaitForFile, Settle), and fail
// when the bound passes. Act through the driver's input (Press, Type,
// Menu, Click); read only what a user can see or gets. Files of the scenario
// go into the session's folder (Put, Path), removed when the session goes.
// Scenarios that print take the tests' printers and so belong in a program
// whose tests hold the printers' lock (see CMakeLists.txt here).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/program_launch.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

constexpr WORD kShift = 1, kCtrl = 2, kAlt = 4;

class ProgramSession {
public:
    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // The program's folder (portable, settings inside it), ending in "\".
    const std::wstring& Folder() const { return folder; }
    std::wstring Path(const std::wstring& name) const { return folder + name; }
    bool Put(const std::wstring& name, const std::string& bytes);
    bool CopyIn(const std::wstring& source, const std::wstring& name);
    // The settings file the program reads and writes.
    std::wstring SettingsFile() const;

    // Starts qlv.exe with the arguments in its folder; true when it runs.
    bool Start(const std::wstring& arguments);
    // The frame shows and is brought to the front; then the first document
    // view shows and the program has settled.
    bool WaitForFrame(int ms = 30000);
    bool WaitForView(int ms = 30000);
    HWND Frame() const { return frame; }
    HWND View() const { return view; }
    DWORD ProcessId() const { return program.info.dwProcessId; }
    // The program has caught up with everything sent to it.
    bool Settle(int ms = 20000);
    // The frame's caption.
    std::wstring Title() const;

    // Keys to the window in front: one key with modifiers, text typed key
    // by key, and a menu command of the frame's menu bar chosen by the
    // mnemonic letters of the popup and the item (as written in the menus:
    // "&File", "&Print...").
    void Press(WORD vk, WORD modifiers = 0);
    void Type(const std::wstring& text);
    void Menu(const std::wstring& popup, const std::wstring& item);
    // A left click at a point of the window's client area.
    void Click(HWND window, int x, int y);

    // A visible top-level window of the program with exactly this title
    // (none: any window other than the frame), or null after `ms`.
    HWND WaitForWindow(const std::wstring& title, int ms = 20000) const;
    HWND FindProgramWindow(const std::wstring& title) const;
    // The topmost visible top-level window of the program of this window
    // class (an open drop-down list is "DVCOMBOLB"), or null.
    HWND FindProgramWindowOfClass(const wchar_t* className) const;
    bool WaitGone(HWND window, int ms = 20000) const;
    // The texts of the window's child controls, one a line.
    static std::wstring Texts(HWND window);
    // The window in front (the system's foreground window).
    static HWND Front();

    // The debug log of a program started with "/debug" (qllog.txt beside
    // it): every message box's text is there as "Message: <text>".
    std::wstring Log() const;
    // The text of the last message the program showed, empty when none.
    std::wstring LastMessage() const;

    // The view shows a page: a sheet of paper (white) with ink on it.
    bool PageShows() const;

    // Closes the frame as its close box does and waits for the process to
    // end; its exit code, or STILL_ACTIVE when it did not end.
    DWORD Quit(int ms = 30000);
    // Waits for the process to end by itself.
    DWORD WaitForExit(int ms = 30000);

private:
    ScratchFolder scratch;
    std::wstring folder;
    RunningProgram program;
    HWND frame = nullptr, view = nullptr;
};

// Answers the questions the program asks while it closes (the close box
// or Alt+F4 already sent): a changed document's (Yes: the changes are
// dropped) and whether to leave much text on the clipboard (No), at most
// `questions` of them; then waits for the process to end and gives its
// exit code. `asked`, when given, gets each question's text on a line.
DWORD AnswerExitQuestions(ProgramSession& qlv, std::wstring* asked = nullptr, int questions = 3);

// The document's whole text as another program gets it: Select All twice
// (from a table cell the second widens it to the body) and Copy by their
// keys, then back to the start. False when no new text reached the
// clipboard.
bool CopyWholeText(ProgramSession& qlv, std::wstring* text);

// The text with each unit cut to 8 bits, for failure messages (the
// scenarios' texts are ASCII).
std::string Narrow(const std::wstring& text);

// Waits until the file exists and its size has not changed over three
// looks 100 ms apart; false after `ms`.
bool WaitForFile(const std::wstring& path, int ms = 30000);
// Waits until the PostScript job in `path` is whole: the printer driver
// ends a job with its "%%EOF" line, and a slow machine can pause between
// pages for longer than WaitForFile's looks. False after `ms`.
bool WaitForPrintJob(const std::wstring& path, int ms = 30000);

// Pages of a PostScript file as ghostscript counts them; each entry says
// whether the page has any ink. Empty when ghostscript is missing or fails.
std::vector<bool> PostScriptPages(const std::wstring& psFile);
bool HaveGhostscript();
// The text ghostscript reads on the pages of a PostScript file, empty when
// it is missing or fails.
std::string PostScriptText(const std::wstring& psFile);

// The number of pages the program lays the document out in, from the
// page-dump tool (which measures as the program does); -1 on failure.
int DocumentPageCount(const std::wstring& path);

// The default printer's port file (where its jobs land), empty without the
// tests' printer.
std::wstring TestPrinterPort();
// The port file of a printer of the prefix by its name, empty when it has
// none or its port is not a file.
std::wstring PrinterPortFile(const wchar_t* printer);
// The pages of a print job, as the printer driver numbers them in the
// PostScript it writes (its "%%Page: " lines); the job's file is deleted
// after. -1 when no whole job appears within `ms`.
int JobPages(const std::wstring& file, int ms);

// The view's caret as the system shows it, in the view's client area
// (empty when the view has none).
RECT ViewCaret(HWND view);

// The corpus file, or empty (the scenario then skips) where it is absent.
std::wstring CorpusFile(const wchar_t* name);
