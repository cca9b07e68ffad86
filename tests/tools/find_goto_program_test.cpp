// The real program finds and goes to: started on a letter of eight pages,
// Ctrl+F's dialog takes the word typed into its find field at once, Find
// Next selects it, F3 finds the next one, Go To page 5 scrolls there and the
// properties sheet counts the letter, and Ctrl+Z takes typing back; what is
// selected is read back by copying it, and a picture is kept of each step.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

constexpr int kFindCommand = 5707, kGoToCommand = 5710, kStatisticsCommand = 5611;
constexpr int kCopyCommand = 5702, kSelectAllCommand = 5706;

// The program's visible top-level window other than the frame.
HWND ProgramDialog(HWND frame) {
    struct Search {
        HWND frame, found;
    } s{frame, nullptr};
    EnumThreadWindows(
        GetWindowThreadProcessId(frame, nullptr),
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (w == s->frame || !IsWindowVisible(w) || GetWindow(w, GW_OWNER) == nullptr) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND ProgramFocus(HWND frame) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &info) ? info.hwndFocus : nullptr;
}

void Key(BYTE vk, bool up) { keybd_event(vk, 0, up ? KEYEVENTF_KEYUP : 0, 0); }
void Press(BYTE vk) {
    Key(vk, false);
    Key(vk, true);
}
void Type(const wchar_t* text) {
    for (; *text; ++text) Press(BYTE(VkKeyScanW(*text) & 0xFF));
}

void Picture(HWND window, const wchar_t* name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SettleProgram(window));
    EXPECT_TRUE(SaveWindowAsPng(window, BuildOutputPath(name)));
}

std::string EightPageLetter() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 ";
    for (int page = 1; page <= 8; ++page) {
        rtf += "Page " + std::to_string(page) + " of the letter.\\par ";
        if (page == 2 || page == 4) rtf += "Here stands the needle in the hay.\\par ";
        rtf += page < 8 ? "\\page " : "";
    }
    return rtf + "}";
}

// What the program's view has selected, copied out of it.
std::wstring Selected(HWND frame, HWND inner) {
    SendMessageW(inner, WM_COMMAND, kCopyCommand, 0);
    EXPECT_TRUE(SettleProgram(frame));
    return ClipboardText();
}

}  // namespace

TEST(FindGoToProgram, FindFindAgainGoToAndProperties) {
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf", EightPageLetter()));
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    SetWindowPos(frame, nullptr, 0, 0, 1000, 740, SWP_NOZORDER);
    SetForegroundWindow(frame);
    ASSERT_TRUE(SettleProgram(frame));

    // Find: the find field has the focus as the dialog opens, so the word
    // typed goes there; Enter is Find Next.
    PostMessageW(inner, WM_COMMAND, kFindCommand, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = ProgramDialog(frame)) != nullptr; }));
    ASSERT_TRUE(SettleProgram(dialog));
    // The page's controls have no windows of their own: the page holds the
    // keyboard focus for them.
    EXPECT_NE(ProgramFocus(frame), nullptr);
    Type(L"needle");
    Press(VK_RETURN);
    ASSERT_TRUE(SettleProgram(frame));
    Picture(frame, L"find_program_dialog.png");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return ProgramDialog(frame) == nullptr; }));
    Picture(frame, L"find_program_first_hit.png");
    EXPECT_EQ(Selected(frame, inner), L"needle");

    // F3: the next one, on page 4.
    SetForegroundWindow(frame);
    SetFocus(inner);
    Press(VK_F3);
    ASSERT_TRUE(SettleProgram(frame));
    EXPECT_EQ(ProgramDialog(frame), nullptr) << "find again searches without a dialog";
    Picture(frame, L"find_program_again.png");
    EXPECT_EQ(Selected(frame, inner), L"needle");

    // Go To page 5.
    PostMessageW(inner, WM_COMMAND, kGoToCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return (dialog = ProgramDialog(frame)) != nullptr; }));
    ASSERT_TRUE(SettleProgram(dialog));
    // The page kind opens with the cursor's page number selected in the
    // entry, which has the focus: typing replaces it, Enter is Go To.
    SetForegroundWindow(dialog);
    Type(L"5");
    Press(VK_RETURN);
    ASSERT_TRUE(SettleProgram(frame));
    Picture(frame, L"goto_program_page5.png");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return ProgramDialog(frame) == nullptr; }));

    // Typing at the page's start, then Ctrl+Z takes it back.
    SetForegroundWindow(frame);
    SetFocus(inner);
    Type(L"xyz");
    ASSERT_TRUE(SettleProgram(frame));
    Picture(frame, L"undo_program_typed.png");
    SendMessageW(inner, WM_COMMAND, kSelectAllCommand, 0);
    EXPECT_NE(Selected(frame, inner).find(L"xyz"), std::wstring::npos) << "the typing reached the text";
    SetFocus(inner);
    Key(VK_CONTROL, false);
    Press('Z');
    Key(VK_CONTROL, true);
    ASSERT_TRUE(SettleProgram(frame));
    Picture(frame, L"undo_program_undone.png");
    SendMessageW(inner, WM_COMMAND, kSelectAllCommand, 0);
    const std::wstring letter = Selected(frame, inner);
    EXPECT_NE(letter.find(L"Page 8 of the letter."), std::wstring::npos);
    EXPECT_EQ(letter.find(L"xyz"), std::wstring::npos) << "the typing is taken back";

    // The properties sheet on its statistics page.
    PostMessageW(inner, WM_COMMAND, kStatisticsCommand, 0);
    ASSERT_TRUE(WaitUntil([&] { return (dialog = ProgramDialog(frame)) != nullptr; }));
    ASSERT_TRUE(SettleProgram(dialog));
    Picture(dialog, L"properties_program_statistics.png");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
}
