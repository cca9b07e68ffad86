// The real program's tool strips: started with a strip file that docks the
// built-in strips at three sides and floats the review strip, the frame
// shows them there, and a picture of it is kept.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/memory.h"
#include "controls/strip_window.h"
#include "controls/tool_strip_definitions.h"
#include "shell/frame_window.h"
#include "tests/support/drag_posting.h"
#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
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

// The frame's visible strip window with the title, or null.
HWND DockedStrip(HWND frame, const wchar_t* title) {
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = L"", text[64] = L"";
        GetClassNameW(c, name, 32);
        GetWindowTextW(c, text, 64);
        if (wcscmp(name, kStripClassName) == 0 && wcscmp(text, title) == 0 && IsWindowVisible(c)) return c;
    }
    return nullptr;
}

struct FloatingSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindFloatingStrip(HWND w, LPARAM data) {
    auto* search = reinterpret_cast<FloatingSearch*>(data);
    wchar_t name[32] = L"";
    GetClassNameW(w, name, 32);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == search->process && wcscmp(name, kStripClassName) == 0 && IsWindowVisible(w)) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

// A program folder with a letter and a strip file that puts the built-in
// strips, in their creation order, at the top, the bottom, the left, off,
// floating at the given rectangle, and off.
bool PrepareStripArrangement(const std::wstring& dir, RECT floatingRect) {
    if (!PrepareProgramFolder(dir) || !MoveProgramSettingsIntoFolder(dir) ||
        !WriteBytes(dir + L"letter.rtf", "{\\rtf1\\ansi Dear reader,\\par a short letter.\\par}"))
        return false;
    const struct {
        int id;
        const wchar_t* title;
        uint16_t on, side;
    } plan[] = {{2001, L"Standard", 1, kStripDockTop},   {2002, L"Formatting", 1, kStripDockBottom},
                {2005, L"View", 1, kStripDockLeft},      {2007, L"Tables", 0, kStripDockTop},
                {2019, L"Review", 1, kStripDockFloating}, {2003, L"Status", 0, kStripDockBottom}};
    std::vector<ToolStrip*> definitions;
    std::vector<UserStripEntry> entries;
    bool loaded = true;
    for (const auto& p : plan) {
        ToolStrip* strip = LoadBuiltinStrip(p.id);
        if (!strip) {
            loaded = false;
            continue;
        }
        definitions.push_back(strip);
        UserStripEntry e = {};
        e.strip = strip;
        e.title = p.title;
        e.switchedOn = p.on;
        e.dockSide = p.side;
        e.hasFloatingRect = p.side == kStripDockFloating;
        e.floatingRect = floatingRect;
        entries.push_back(e);
    }
    const bool written =
        loaded && WriteUserStrips((ProgramSettingsFolder(dir) + L"qlvtools.dat").c_str(), entries.data(), int(entries.size())) == 1;
    for (ToolStrip* strip : definitions) FreeMem(strip);
    return written;
}

TEST(ProgramStrips, StripsDockWhereTheStripFileSaysAndOneFloats) {
    const std::wstring exe = BuiltProgramPath();
    if (exe.empty()) GTEST_SKIP() << "qlv.exe not built";
    ASSERT_FALSE(FindWindowW(kFrameClassName, nullptr)) << "another frame is running";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());

    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareStripArrangement(dir, RECT{560, 200, 150, 100}));

    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FindWindowW(kFrameClassName, nullptr)) != nullptr; }));
    // The file's six, and the built-in Drawing strip it does not name (off).
    ASSERT_TRUE(WaitUntil([&] { return StripWindowsOf(frame).size() == 7; }));
    ASSERT_TRUE(SettleProgram(frame));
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
    EXPECT_TRUE(SettleProgram(frame));
    RECT window;
    GetWindowRect(frame, &window);
    EXPECT_TRUE(SaveScreenRectAsPng(window, BuildOutputPath(L"program_strips.png")));
    // The strip that is off (slot 3) shows through its toggle command, for its picture.
    SendMessageW(frame, WM_COMMAND, 1273, 0);
    EXPECT_TRUE(SettleProgram(frame));
    EXPECT_TRUE(SaveScreenRectAsPng(window, BuildOutputPath(L"program_strips_tables.png")));
    SendMessageW(frame, WM_COMMAND, 1273, 0);
    EXPECT_TRUE(SettleProgram(frame));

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
        EXPECT_TRUE(SettleProgram(dialog));
        RECT d;
        GetWindowRect(dialog, &d);
        SaveScreenRectAsPng(d, BuildOutputPath(L"program_strip_customise.png"));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 2), 0);  // as a click on Cancel
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 5000));
    }

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(20000), 0u);
}

// It moves the mouse and reads the screen, so it needs the display to
// itself (the test pool gives each test its own). The mouse resting on a
// button shows its tooltip, and the floating strip's caption dragged to
// just under the top strip docks it there.
TEST(ProgramStrips, TheFloatingStripsCaptionDraggedUnderTheTopStripDocksIt) {
    const std::wstring exe = BuiltProgramPath();
    if (exe.empty()) GTEST_SKIP() << "qlv.exe not built";
    ASSERT_FALSE(FindWindowW(kFrameClassName, nullptr)) << "another frame is running";
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareStripArrangement(dir, RECT{500, 260, 150, 100}));

    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FindWindowW(kFrameClassName, nullptr)) != nullptr; }));
    FloatingSearch search = {program.info.dwProcessId, nullptr};
    ASSERT_TRUE(WaitUntil([&] {
        search.found = nullptr;
        EnumWindows(FindFloatingStrip, LPARAM(&search));
        return search.found != nullptr && DockedStrip(frame, L"Standard") != nullptr;
    }));
    EXPECT_TRUE(SettleAfterInput(frame));
    SetWindowPos(frame, nullptr, 0, 0, 900, 620, SWP_NOZORDER);
    EXPECT_TRUE(SettleAfterInput(frame));
    HWND floating = search.found;
    HWND standard = DockedStrip(frame, L"Standard");
    ASSERT_EQ(DockedStrip(frame, L"Review"), nullptr);
    RECT top, client;
    GetWindowRect(standard, &top);
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);

    // The mouse resting on the third button of the top strip: its tooltip
    // shows after the delay, over the frame with strips at three sides and
    // one floating.
    POINT hover = {24 * 2 + 14, (top.bottom - top.top) / 2};
    SetCursorPos(top.left + hover.x, top.top + hover.y);
    PostMessageW(standard, WM_MOUSEMOVE, 0, MAKELPARAM(hover.x, hover.y));
    HWND tip = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            tip = FindWindowW(L"DVTOOLTIP", nullptr);
            return tip && IsWindowVisible(tip);
        },
        5000));
    EXPECT_TRUE(SettleAfterInput(frame));
    RECT window;
    GetWindowRect(frame, &window);
    EXPECT_TRUE(SaveScreenRectAsPng(window, BuildOutputPath(L"program_strips_tooltip.png")));
    if (tip) {
        RECT t;
        GetWindowRect(tip, &t);
        EXPECT_LT(std::abs(t.top - (top.top + hover.y + 22)), 30) << "near the mouse";
    }
    // The floating strip is on the screen, above the frame: its caption row
    // shows a caption colour.
    POINT caption = {10, 2};
    ClientToScreen(floating, &caption);
    HDC screen = GetDC(nullptr);
    const COLORREF seen = GetPixel(screen, caption.x, caption.y);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(seen == GetSysColor(COLOR_ACTIVECAPTION) || seen == GetSysColor(COLOR_INACTIVECAPTION)) << std::hex
                                                                                                      << seen;

    // A click on the frame, away from the strip, leaves it above the frame.
    SetCursorPos(client.left + 40, client.bottom - 40);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_TRUE(SettleAfterInput(frame));
    screen = GetDC(nullptr);
    const COLORREF after = GetPixel(screen, caption.x, caption.y);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(after == GetSysColor(COLOR_ACTIVECAPTION) || after == GetSysColor(COLOR_INACTIVECAPTION))
        << "covered by the frame: " << std::hex << after;
    EXPECT_TRUE(SaveScreenRectAsPng(window, BuildOutputPath(L"program_strips_after_click.png")));

    PostMouseDrag(floating, POINT{5, 3}, POINT{(client.left + client.right) / 2, top.bottom + 5});
    HWND review = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (review = DockedStrip(frame, L"Review")) != nullptr; }, 10000));
    EXPECT_TRUE(SettleAfterInput(frame));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    EXPECT_TRUE(SettleAfterInput(frame));
    GetWindowRect(frame, &window);
    EXPECT_TRUE(SaveScreenRectAsPng(window, BuildOutputPath(L"program_strip_dragged_to_top.png")));
    if (review) {
        RECT r;
        GetWindowRect(review, &r);
        EXPECT_EQ(r.top, top.bottom);
        EXPECT_GT(r.bottom - r.top, 20);
    }
    EXPECT_FALSE(IsWindow(floating) && IsWindowVisible(floating));

    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(20000), 0u);
}

}  // namespace
