// Small things a user sees in the real windows: the right-button menu's
// shortcut column, the zoom box's list, the box that says a file typed
// into File > Open is missing, where Find shows a hit, and Edit > Character
// Code turning a character into its code and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

bool Ink(uint32_t c) {
    const int r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, b = int(c) & 0xFF;
    return (r * 3 + g * 6 + b) / 10 < 110;
}

// The columns with ink in rows [top, bottom) of the capture, as spans of x
// whose gaps are at most `gap` pixels.
std::vector<std::pair<int, int>> InkColumns(const ScreenPixels& p, int top, int bottom, int gap) {
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < p.width; ++x) {
        bool ink = false;
        for (int y = std::max(0, top); y < std::min(p.height, bottom) && !ink; ++y) ink = Ink(p.At(x, y));
        if (!ink) continue;
        if (!spans.empty() && x - spans.back().second <= gap) spans.back().second = x;
        else spans.push_back({x, x});
    }
    return spans;
}

// The bands of rows with ink, top to bottom (a mnemonic's underline just
// below its letters in the band of its text).
std::vector<std::pair<int, int>> InkRows(const ScreenPixels& p, int left, int right) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < p.height; ++y) {
        bool ink = false;
        for (int x = std::max(0, left); x < std::min(p.width, right) && !ink; ++x) ink = Ink(p.At(x, y));
        if (!ink) continue;
        if (!bands.empty() && y - bands.back().second <= 2) bands.back().second = y;
        else bands.push_back({y, y});
    }
    return bands;
}

}  // namespace

// The right-button menu of the text: each item's shortcut stands in a
// column of its own, apart from the longest label ("Select All" ran into
// its "Ctrl+A"), and whole inside the menu.
TEST(AcceptanceDetails, TheContextMenuKeepsItsShortcutsApartFromTheLabels) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"words.rtf", "{\\rtf1\\ansi Some words to copy.\\par}"));
    ASSERT_TRUE(qlv.Start(L"words.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    POINT at{200, 200};
    ClientToScreen(qlv.View(), &at);
    SetCursorPos(at.x, at.y);
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = qlv.FindProgramWindowOfClass(L"#32768")) != nullptr; }, 10000))
        << "no menu opened";
    qlv.Settle();
    SaveWindowAsPng(menu, BuildOutputPath(L"details_context_menu.png"));
    const ScreenPixels shown = CaptureWindowPixels(menu);
    // The row of the longest label, "Select All" (the other is greyed):
    // between its label and its shortcut the widest gap of the row, a
    // column's, not a word's.
    const std::vector<std::pair<int, int>> rows = InkRows(shown, 28, shown.width - 2);
    ASSERT_FALSE(rows.empty());
    const auto& row = rows.back();
    std::vector<std::pair<int, int>> words = InkColumns(shown, row.first, row.second + 1, 0);
    std::erase_if(words, [](const std::pair<int, int>& w) { return w.first < 28; });  // the button image
    ASSERT_GE(words.size(), 2u);
    int widest = 0;
    for (size_t i = 1; i < words.size(); ++i) widest = std::max(widest, words[i].first - words[i - 1].second);
    EXPECT_GE(widest, 12) << "the shortcut crowds its label";
    EXPECT_LE(words.back().second, shown.width - 6) << "the shortcut runs to the menu's edge";
    qlv.Press(VK_ESCAPE);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The zoom box's list shows its entries whole ("Zoom to a re").
TEST(AcceptanceDetails, TheZoomBoxListShowsItsEntriesWhole) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"words.rtf", "{\\rtf1\\ansi Some words.\\par}"));
    ASSERT_TRUE(qlv.Start(L"words.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND strip = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"View");
    ASSERT_NE(strip, nullptr);
    const POINT box = NarrowListFieldPoint(CaptureWindowPixels(strip));
    ASSERT_GE(box.x, 0) << "the View strip's zoom box";
    // Into the box, and its list opened with the Down key.
    qlv.Click(strip, box.x, box.y);
    qlv.Press(VK_DOWN);
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = qlv.FindProgramWindowOfClass(L"DVCOMBOLB")) != nullptr; }, 10000))
        << "the zoom box opened no list";
    qlv.Settle();
    SaveWindowAsPng(list, BuildOutputPath(L"details_zoom_list.png"));
    const ScreenPixels shown = CaptureWindowPixels(list);
    // No entry's text reaches the list's right edge (or its scroll bar).
    for (const auto& band : InkRows(shown, 2, shown.width / 2)) {
        const std::vector<std::pair<int, int>> words = InkColumns(shown, band.first, band.second + 1, 6);
        ASSERT_FALSE(words.empty());
        EXPECT_LT(words.back().second, shown.width - 4) << "an entry is cut at the row at " << band.first;
    }
    qlv.Press(VK_ESCAPE);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// File > Open with the name of a file that is not there: the box that
// says so has a caption (the system's own had none), and the open dialog
// stays for another name.
TEST(AcceptanceDetails, AMissingFileTypedIntoTheOpenDialogIsToldInABoxWithACaption) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"words.rtf", "{\\rtf1\\ansi Some words.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug words.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&File", L"&Open...");
    HWND dialog = qlv.WaitForWindow(L"");
    ASSERT_NE(dialog, nullptr) << "File > Open opened no dialog";
    wchar_t title[256] = L"";
    GetWindowTextW(dialog, title, 256);
    SetForegroundWindow(dialog);
    qlv.Type(L"nothere.rtf");
    qlv.Press(VK_RETURN);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            box = qlv.FindProgramWindow(L"");
            if (box == dialog) box = nullptr;
            if (!box) {
                // Another window of the program beside the dialog.
                for (HWND w = GetTopWindow(nullptr); w; w = GetNextWindow(w, GW_HWNDNEXT)) {
                    DWORD process = 0;
                    GetWindowThreadProcessId(w, &process);
                    if (process == qlv.ProcessId() && IsWindowVisible(w) && w != dialog && w != qlv.Frame()) {
                        box = w;
                        break;
                    }
                }
            }
            return box != nullptr;
        },
        20000))
        << "nothing said that the file is missing";
    qlv.Settle();
    SaveWindowAsPng(box, BuildOutputPath(L"details_open_missing_file_box.png"));
    wchar_t caption[256] = L"";
    GetWindowTextW(box, caption, 256);
    std::printf("the open dialog \"%s\" said in a box \"%s\": %s\n", Narrow(title).c_str(), Narrow(caption).c_str(),
                Narrow(qlv.LastMessage()).c_str());
    EXPECT_NE(std::wstring(caption), L"") << "the box has an empty caption";
    SetForegroundWindow(box);
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(box));
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the open dialog went with the box";
    SetForegroundWindow(dialog);
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The rows of a band of one colour other than white, at least 20 pixels
// long in each row and 8 rows high: the highlight of a selected word.
std::pair<int, int> HighlightRows(const ScreenPixels& p) {
    int first = -1, last = -1;
    for (int y = 0; y < p.height; ++y) {
        int run = 0, longest = 0;
        for (int x = p.width / 8; x < p.width * 7 / 8; ++x) {
            const uint32_t c = p.At(x, y);
            run = c != 0xFFFFFF && x > 0 && c == p.At(x - 1, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest < 20) continue;
        if (first < 0 || y - last > 1) {
            if (first >= 0 && last - first >= 8) break;  // the first band high enough
            first = y;
        }
        last = y;
    }
    return last - first >= 8 ? std::make_pair(first, last) : std::make_pair(-1, -1);
}

}  // namespace

// Find Next brings a hit below the window up to the window's top part, not
// to its bottom line (where the search dialog may well stand over it).
TEST(AcceptanceDetails, FindShowsAHitBelowTheWindowNearItsTop) {
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs28 ";
    for (int i = 1; i <= 90; ++i) text += i == 60 ? "Line with the needle in it.\\par " : "Line " + std::to_string(i) + " of the long page.\\par ";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"long.rtf", text + "}"));
    ASSERT_TRUE(qlv.Start(L"long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&Edit", L"&Find...");
    HWND dialog = qlv.WaitForWindow(L"Find and Replace");
    ASSERT_NE(dialog, nullptr);
    qlv.Type(L"needle");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.Settle());
    SetForegroundWindow(dialog);
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"details_find_hit.png"));
    const ScreenPixels view = CaptureWindowPixels(qlv.View());
    const std::pair<int, int> hit = HighlightRows(view);
    ASSERT_GE(hit.first, 0) << "no selected word shows";
    EXPECT_LT(hit.second, view.height / 2) << "the hit stands at " << hit.first << "-" << hit.second << " of " << view.height;
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Edit > Character Code reads the hexadecimal digits before the caret as a
// character's code and puts the character in their place; on a character
// that is no code's digit it puts the character's code instead.
TEST(AcceptanceDetails, CharacterCodeTurnsTheDigitsBeforeTheCaretIntoTheirCharacterAndBack) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"codes.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Sign 20ac}"));
    ASSERT_TRUE(qlv.Start(L"/debug codes.rtf"));  // the log names the exit questions
    ASSERT_TRUE(qlv.WaitForView());
    for (const wchar_t* expected : {L"Sign \u20ac", L"Sign 20ac"}) {
        qlv.Press(VK_END, kCtrl);
        qlv.Menu(L"&Edit", L"C&haracter Code");
        ASSERT_TRUE(qlv.Settle());
        std::wstring text;
        ASSERT_TRUE(CopyWholeText(qlv, &text));
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
        EXPECT_EQ(text, expected);
    }
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}
