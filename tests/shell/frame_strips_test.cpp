// The real program's tool strips: started with a strip file that docks the
// built-in strips at three sides and floats the review strip, the frame
// shows them there, and a picture of it is kept.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/memory.h"
#include "controls/strip_window.h"
#include "controls/tool_strip_definitions.h"
#include "shell/frame_window.h"
#include "tests/support/program_launch.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

std::vector<HWND> StripWindowsOf(HWND frame) {
    std::vector<HWND> found;
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = L"";
        GetClassNameW(c, name, 32);
        if (wcscmp(name, kStripClassName) == 0) found.push_back(c);
    }
    return found;
}

BOOL CALLBACK FindVisibleFloatingStrip(HWND w, LPARAM out) {
    wchar_t name[32] = L"";
    GetClassNameW(w, name, 32);
    if (wcscmp(name, kStripClassName) == 0 && IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

DWORD gProgramProcess = 0;

// A visible dialog window of the started program.
BOOL CALLBACK FindProgramDialog(HWND w, LPARAM out) {
    wchar_t name[32] = L"";
    GetClassNameW(w, name, 32);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == gProgramProcess && wcscmp(name, L"DVDIALOG") == 0 && IsWindowVisible(w)) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}


TEST(ProgramStrips, StripsDockWhereTheStripFileSaysAndOneFloats) {
    const std::wstring exe = BuiltProgramPath();
    if (exe.empty()) GTEST_SKIP() << "qlv.exe not built";
    ASSERT_FALSE(FindWindowW(kFrameClassName, nullptr)) << "another frame is running";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());

    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf", "{\\rtf1\\ansi Dear reader,\\par a short letter.\\par}"));

    // The built-in strips in their creation order: top, bottom, left, off, floating.
    const struct {
        int id;
        const wchar_t* title;
        uint16_t on, side;
    } plan[] = {{2001, L"Standard", 1, kStripDockTop},   {2002, L"Formatting", 1, kStripDockBottom},
                {2005, L"View", 1, kStripDockLeft},      {2007, L"Tables", 0, kStripDockTop},
                {2019, L"Review", 1, kStripDockFloating}};
    std::vector<ToolStrip*> definitions;
    std::vector<UserStripEntry> entries;
    for (const auto& p : plan) {
        definitions.push_back(LoadBuiltinStrip(p.id));
        ASSERT_TRUE(definitions.back());
        UserStripEntry e = {};
        e.strip = definitions.back();
        e.title = p.title;
        e.switchedOn = p.on;
        e.dockSide = p.side;
        e.hasFloatingRect = p.side == kStripDockFloating;
        e.floatingRect = RECT{560, 200, 150, 100};
        entries.push_back(e);
    }
    ASSERT_EQ(WriteUserStrips((dir + L"qlvtools.dat").c_str(), entries.data(), int(entries.size())), 1);
    for (ToolStrip* d : definitions) FreeMem(d);

    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FindWindowW(kFrameClassName, nullptr)) != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return StripWindowsOf(frame).size() == 5; }));
    Sleep(1500);
    SetWindowPos(frame, nullptr, 0, 0, 900, 620, SWP_NOZORDER);

    // The strips dock anew after the resize; a loaded machine takes a while.
    int visible = 0;
    bool top = false, bottom = false, left = false;
    WaitUntil(
        [&] {
            RECT client;
            GetClientRect(frame, &client);
            MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
            visible = 0;
            top = bottom = left = false;
            for (HWND s : StripWindowsOf(frame)) {
                if (!IsWindowVisible(s)) continue;
                ++visible;
                RECT r;
                GetWindowRect(s, &r);
                top |= r.top == client.top && r.right - r.left == client.right - client.left;
                bottom |= r.bottom == client.bottom;
                left |= r.left == client.left && r.bottom - r.top < client.bottom - client.top - 40;
            }
            return visible == 3 && top && bottom && left;
        },
        5000);
    EXPECT_EQ(visible, 3) << "the floating strip's own window stands for it";
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
    EXPECT_TRUE(left);
    HWND floating = nullptr;
    EnumWindows(FindVisibleFloatingStrip, LPARAM(&floating));
    ASSERT_NE(floating, nullptr);
    wchar_t title[64] = L"";
    GetWindowTextW(floating, title, 64);
    EXPECT_STREQ(title, L"Review");

    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    RedrawWindow(floating, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    Sleep(500);
    RECT window;
    GetWindowRect(frame, &window);
    EXPECT_TRUE(SaveScreenRectAsPng(window, BuildOutputPath(L"program_strips.png")));

    // The toolbar command opens the customisation dialog over the frame.
    gProgramProcess = program.info.dwProcessId;
    PostMessageW(frame, WM_COMMAND, 1269, 0);
    HWND dialog = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            EnumWindows(FindProgramDialog, LPARAM(&dialog));
            return dialog != nullptr;
        },
        10000));
    if (dialog) {
        wchar_t caption[64] = L"";
        GetWindowTextW(dialog, caption, 64);
        EXPECT_STREQ(caption, L"Toolbars");
        Sleep(500);
        RECT d;
        GetWindowRect(dialog, &d);
        SaveScreenRectAsPng(d, BuildOutputPath(L"program_strip_customise.png"));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 5000));
    }

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(20000), 0u);
}

}  // namespace
