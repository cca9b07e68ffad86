// The real program formats a selection: started on a short letter, all of
// its text is made bold and the second line, selected with the keyboard,
// italic and underlined through the view's commands; the letter copied
// from the program carries those formats, and a picture of the window is
// kept.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/program_launch.h"
#include "tests/support/program_settings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

void SavePicture(HWND frame, const wchar_t* name) { EXPECT_TRUE(SaveWindowAsPng(frame, BuildOutputPath(name))); }

// Bold, italic and underline as they stand at the end of the first `word`
// of the RTF's text (groups, plain and the off forms of the words followed).
struct Look {
    bool found = false, bold = false, italic = false, underline = false;
};
Look LookOfWord(const std::string& rtf, const std::string& word) {
    std::vector<Look> stack(1);
    std::string text;
    for (size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            ++i;
        } else if (c == '}') {
            if (stack.size() > 1) stack.pop_back();
            ++i;
        } else if (c == '\\' && i + 1 < rtf.size() && isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            size_t j = i + 1;
            while (j < rtf.size() && isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
            const std::string name = rtf.substr(i + 1, j - i - 1);
            size_t k = j;
            if (k < rtf.size() && rtf[k] == '-') ++k;
            while (k < rtf.size() && isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
            const bool off = rtf.compare(j, k - j, "0") == 0;
            if (k < rtf.size() && rtf[k] == ' ') ++k;
            Look& look = stack.back();
            if (name == "plain") look.bold = look.italic = look.underline = false;
            if (name == "b") look.bold = !off;
            if (name == "i") look.italic = !off;
            if (name == "ul") look.underline = !off;
            if (name == "ulnone") look.underline = false;
            if (name == "par") text += ' ';
            i = k;
        } else if (c == '\\') {
            i += 2;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            text += c;
            if (text.size() >= word.size() && text.compare(text.size() - word.size(), word.size(), word) == 0) {
                Look look = stack.back();
                look.found = true;
                return look;
            }
            ++i;
        }
    }
    return Look{};
}

}  // namespace

TEST(FormatProgram, BoldItalicUnderlineOnTheSelection) {
    ScratchFolder folder;
    const std::wstring dir = folder.Path() + L"\\";
    ASSERT_TRUE(PrepareProgramFolder(dir) && MoveProgramSettingsIntoFolder(dir));
    ASSERT_TRUE(WriteBytes(dir + L"letter.rtf",
                           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear reader,\\par "
                           "this short letter has a few words to format.\\par Kind regards.\\par}"));
    RunningProgram program;
    ASSERT_TRUE(program.Start(dir + L"qlv.exe", L"\"" + dir + L"letter.rtf\"", dir));
    HWND frame = nullptr, inner = nullptr;
    ASSERT_TRUE(WaitForProgramView(&frame, &inner));
    EXPECT_TRUE(SettleAfterInput(frame));
    SetWindowPos(frame, nullptr, 0, 0, 900, 560, SWP_NOZORDER);
    EXPECT_TRUE(SettleAfterInput(frame));
    SendMessageW(inner, WM_COMMAND, 5706, 0);  // select all
    SendMessageW(inner, WM_COMMAND, 5903, 0);  // bold
    // The second line only, selected with the keyboard: italic and underline.
    SetForegroundWindow(frame);
    SetFocus(inner);
    EXPECT_TRUE(SettleAfterInput(frame));
    auto key = [](BYTE vk, bool up) { keybd_event(vk, 0, up ? KEYEVENTF_KEYUP : 0, 0); };
    key(VK_CONTROL, false);
    key(VK_HOME, false);
    key(VK_HOME, true);
    key(VK_CONTROL, true);
    key(VK_DOWN, false);
    key(VK_DOWN, true);
    key(VK_SHIFT, false);
    key(VK_END, false);
    key(VK_END, true);
    key(VK_SHIFT, true);
    EXPECT_TRUE(SettleAfterInput(frame));
    SendMessageW(inner, WM_COMMAND, 5904, 0);
    SendMessageW(inner, WM_COMMAND, 5905, 0);
    EXPECT_TRUE(SettleAfterInput(frame));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    EXPECT_TRUE(SettleAfterInput(frame));
    SavePicture(frame, L"format_selection_program.png");

    SendMessageW(inner, WM_COMMAND, 5706, 0);  // select all
    SendMessageW(inner, WM_COMMAND, 5702, 0);  // copy
    EXPECT_TRUE(SettleProgram(frame));
    const std::string rtf = ClipboardRtf();
    ASSERT_FALSE(rtf.empty()) << "the copied letter has rich text";
    const Look first = LookOfWord(rtf, "Dear reader"), second = LookOfWord(rtf, "short letter"),
               third = LookOfWord(rtf, "Kind regards");
    ASSERT_TRUE(first.found && second.found && third.found) << rtf;
    EXPECT_TRUE(first.bold && !first.italic && !first.underline) << rtf;
    EXPECT_TRUE(second.bold && second.italic && second.underline) << rtf;
    EXPECT_TRUE(third.bold && !third.italic && !third.underline) << rtf;
    // Closing asks to save the changed letter; the program is ended instead.
}
