// What a user meets going once more through the program's windows: a
// write-protected document, the fax, comments beside a wrapped text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/menu_states.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

const char kLetter[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 A short letter with a "
    "{\\b bold} word.\\par Its second line.\\par}";

bool PutTextOnClipboard(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool done = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), text, bytes);
        GlobalUnlock(memory);
        done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!done) GlobalFree(memory);
    }
    CloseClipboard();
    return done;
}

// The tool strips docked under the menu bar: the top rows of the frame's
// client area.
ScreenPixels StripPixels(HWND frame) {
    const ScreenPixels all = CaptureWindowPixels(frame, true);
    ScreenPixels top;
    top.width = all.width;
    top.height = std::min(all.height, 56);
    top.pixels.assign(all.pixels.begin(), all.pixels.begin() + size_t(top.width) * top.height);
    return top;
}

}  // namespace

// A write-protected file: the commands that would change it are greyed on
// the menus and the strips, its keys change nothing, and closing asks
// nothing. (They stayed enabled and did nothing when chosen.) The same
// letter from a writable file offers them.
TEST(AcceptanceReadOnly, AWriteProtectedDocumentGreysTheCommandsThatWouldChangeIt) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Put(L"locked.rtf", kLetter));
    const std::wstring locked = qlv.Path(L"locked.rtf");
    ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    struct Unlock {
        std::wstring path;
        ~Unlock() { SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); }
    } unlock{locked};
    ASSERT_TRUE(PutTextOnClipboard(L"pasted"));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf locked.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"locked.rtf") != std::wstring::npos; }))
        << Narrow(qlv.Title());

    const UINT kChanging[] = {5701, 5703, 5704, 5708, 5931, 6235, 9584};
    const UINT kReading[] = {5702, 5706, 5707, 5710, 5613};
    auto expectStates = [&](const char* which, bool changing) {
        qlv.Press('A', kCtrl);
        ASSERT_TRUE(qlv.Settle());
        const MenuState state = ReadMenuBar(qlv);
        ASSERT_GT(state.popups, 0) << "no menu states logged";
        for (const UINT id : kChanging) {
            const auto found = state.enabled.find(id);
            ASSERT_NE(found, state.enabled.end()) << id << " is not on the menus";
            EXPECT_EQ(found->second, changing) << which << ": command " << id;
        }
        for (const UINT id : kReading) {
            const auto found = state.enabled.find(id);
            ASSERT_NE(found, state.enabled.end()) << id << " is not on the menus";
            EXPECT_TRUE(found->second) << which << ": command " << id << " reads the document and stays";
        }
    };
    expectStates("write-protected", false);
    const ScreenPixels lockedStrips = StripPixels(qlv.Frame());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_read_only_document.png"));
    // Its keys change nothing: the selection stays as it was painted.
    const ScreenPixels page = CaptureWindowPixels(qlv.View(), true);
    qlv.Press('X', kCtrl);
    qlv.Press('B', kCtrl);
    qlv.Press('V', kCtrl);
    qlv.Type(L"x");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(CaptureWindowPixels(qlv.View(), true) == page) << "a key changed the write-protected letter";

    qlv.Press(VK_F6, kCtrl);
    ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(L"letter.rtf") != std::wstring::npos; }))
        << Narrow(qlv.Title());
    expectStates("writable", true);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_read_only_beside_writable.png"));
    // The Standard strip's Cut and Paste and the Formatting strip's
    // switches grey and come back with the document in front.
    EXPECT_FALSE(StripPixels(qlv.Frame()) == lockedStrips) << "the strips look alike for both documents";
    // Nothing was changed: closing asks no question.
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// A letter whose lines run the window's width, with a comment on a word of
// its first paragraph.
std::string CommentedLetter() {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 The letter's first words "
                      "{\\*\\atrfstart 1}commented{\\*\\atrfend 1}{\\*\\atnid AB}{\\*\\atnauthor Ann}\\chatn"
                      "{\\*\\annotation{\\*\\atnref 1}\\pard A remark on them.\\par}";
    for (int i = 0; i < 12; ++i) rtf += " and many more words that run on to the window's right edge";
    return rtf + ".\\par}";
}

bool Pink(uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r > 230 && g > 170 && g < 230 && b > 170 && b < 230;
}
bool Ink(uint32_t c) { return ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100; }

// The rightmost column of the view with dark ink in the rows given.
int RightmostInk(const ScreenPixels& p, int top, int bottom) {
    for (int x = p.width - 1; x >= 0; --x)
        for (int y = std::max(top, 0); y < std::min(bottom, p.height); ++y)
            if (Ink(p.At(x, y))) return x;
    return -1;
}

}  // namespace

// Normal view wrapped to the window with comments shown: the text wraps
// left of the comment boxes, which stand beside it (they stood over the
// text's right part).
TEST(AcceptanceComments, WrappedToTheWindowTheTextStaysLeftOfTheCommentBoxes) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"commented.rtf", CommentedLetter()));
    ASSERT_TRUE(qlv.Start(L"commented.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&View", L"&Normal");
    ASSERT_TRUE(qlv.Settle());
    qlv.Menu(L"&View", L"Wr&ap to Window");
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_wrap_to_window_comments.png"));
    // The balloon: the pink box in the window's right half.
    const ScreenPixels p = CaptureWindowPixels(qlv.View(), true);
    RECT balloon{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = p.width / 2; x < p.width; ++x)
            if (Pink(p.At(x, y))) {
                balloon.left = std::min<LONG>(balloon.left, x);
                balloon.top = std::min<LONG>(balloon.top, y);
                balloon.right = std::max<LONG>(balloon.right, x + 1);
                balloon.bottom = std::max<LONG>(balloon.bottom, y + 1);
            }
    ASSERT_GT(balloon.right - balloon.left, 50) << "no comment balloon shows";
    // The text's lines below the balloon end left of it as those beside it do.
    const int textRight = RightmostInk(p, balloon.bottom + 2, p.height);
    EXPECT_GT(textRight, p.width / 3) << "the text does not show";
    EXPECT_LT(textRight, balloon.left) << "the text runs on under the comment balloon";
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The top edges of the status line's panes at a second start, after a
// first start that hid the Formatting strip (or changed nothing) and ended.
ScreenPixels StatusLineOfASecondStart(bool hideFormatting) {
    ProgramSession qlv;
    EXPECT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    EXPECT_TRUE(qlv.Start(L"letter.rtf"));
    EXPECT_TRUE(qlv.WaitForView());
    if (hideFormatting) {
        qlv.Menu(L"&View", L"Tool&bars...");
        HWND dialog = qlv.WaitForWindow(L"Toolbars");
        EXPECT_NE(dialog, nullptr);
        qlv.Press(VK_DOWN);   // Formatting
        qlv.Press(VK_SPACE);  // switched off
        qlv.Press(VK_RETURN);
        EXPECT_TRUE(qlv.WaitGone(dialog));
    }
    EXPECT_EQ(qlv.Quit(), 0u);
    EXPECT_TRUE(qlv.Start(L"letter.rtf"));
    EXPECT_TRUE(qlv.WaitForView());
    EXPECT_TRUE(qlv.Settle());
    // The status strip is the frame's child window numbered 2003.
    HWND strip = GetDlgItem(qlv.Frame(), 2003);
    EXPECT_NE(strip, nullptr);
    if (strip && hideFormatting) SaveWindowAsPng(strip, BuildOutputPath(L"ux_status_line_after_strip_change.png"));
    // The panes' top edges: where each pane stands, whatever text it
    // shows at the moment (a text held back paints a little later).
    ScreenPixels edges;
    if (strip) {
        const ScreenPixels all = CaptureWindowPixels(strip, true);
        edges.width = all.width;
        edges.height = std::min(all.height, 4);
        edges.pixels.assign(all.pixels.begin(), all.pixels.begin() + size_t(edges.width) * edges.height);
        for (uint32_t& c : edges.pixels) c &= 0xFFFFFF;
    }
    EXPECT_EQ(qlv.Quit(), 0u);
    return edges;
}

}  // namespace

// A strip change is kept in the strip file at exit; the next start showed
// a status line without its message, line and column texts and the
// Formatting strip without its colour boxes, which the file had left out.
TEST(AcceptanceStrips, AStripChangeKeptForTheNextStartLeavesTheStatusLineWhole) {
    const ScreenPixels unchanged = StatusLineOfASecondStart(false);
    const ScreenPixels afterChange = StatusLineOfASecondStart(true);
    ASSERT_GT(unchanged.width, 0);
    EXPECT_TRUE(afterChange == unchanged) << "the status line's panes stand otherwise than before the strip change";
}

// A menu opened and closed, or a command chosen from it, leaves the status
// line empty: the help text of the item last under the highlight stood
// there until the mouse crossed the frame again.
TEST(AcceptanceStatusLine, AClosedMenuTakesItsHelpTextAlong) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"/debug2 letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    // What the program (with /debug2) last wrote into the status line's
    // message item.
    auto lastStatus = [&] {
        const std::wstring log = qlv.Log();
        const size_t at = log.rfind(L"Status 1:");
        if (at == std::wstring::npos) return std::wstring(L"(none)");
        std::wstring text = log.substr(at + 9, log.find_first_of(L"\r\n", at) - at - 9);
        while (!text.empty() && text.front() == L' ') text.erase(text.begin());
        return text;
    };
    SetForegroundWindow(qlv.Frame());
    qlv.Press('V', kAlt);
    qlv.Press(VK_DOWN);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_NE(lastStatus(), L"") << "no help text for the highlighted item";
    qlv.Press(VK_ESCAPE);
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(lastStatus(), L"") << "the closed menu left its help text: " << Narrow(lastStatus());
    // A dialog command: its help text goes when the menu closes, before
    // the dialog shows.
    qlv.Menu(L"&View", L"&Zoom...");
    HWND dialog = qlv.WaitForWindow(L"Zoom");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(lastStatus(), L"") << Narrow(lastStatus());
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    EXPECT_EQ(qlv.Quit(), 0u);
}
