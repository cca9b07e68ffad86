// What a new user met going through the program's dialogs and commands, as
// scenarios that drive qlv.exe.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"

namespace {

// The program's caret as the system keeps it: the window it stands in and
// its place there (an empty rectangle and no window when there is none).
struct ProgramCaret {
    HWND window = nullptr;
    RECT place = {0, 0, 0, 0};
};

ProgramCaret CaretOf(HWND anyWindowOfTheProgram) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ProgramCaret caret;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(anyWindowOfTheProgram, nullptr), &info)) {
        caret.window = info.hwndCaret;
        caret.place = info.rcCaret;
    }
    return caret;
}

}  // namespace

// A dialog whose first field opens with its text selected (Print's copies,
// Go To's number) showed a blinking caret in its top left corner, outside
// every field: the caret was made when the field took the focus, and the
// dialog's first paint showed it there. Typing into the field puts the caret
// after the typed text, inside the field.
TEST(AcceptanceDialogs, AFieldOpenedWithItsTextSelectedShowsNoCaretInTheDialogsCorner) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 One.\\page Two.\\par}"));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    struct Case {
        const wchar_t* item;
        const wchar_t* title;
    } const cases[] = {{L"&Print...", L"Print"}, {L"&Go To...", L"Go To"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.title));
        qlv.Menu(c.item[1] == L'P' ? L"&File" : L"&Edit", c.item);
        HWND dialog = qlv.WaitForWindow(c.title);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(qlv.Settle());
        const ProgramCaret opened = CaretOf(dialog);
        EXPECT_FALSE(opened.window == dialog && opened.place.left <= 1 && opened.place.top <= 1)
            << "a caret stands in the dialog's corner at " << opened.place.left << "," << opened.place.top;

        qlv.Type(L"2");
        ASSERT_TRUE(qlv.Settle());
        const ProgramCaret typed = CaretOf(dialog);
        EXPECT_EQ(typed.window, dialog) << "no caret after typing into the field";
        EXPECT_GT(typed.place.left, 1) << "the caret after typing stands at the dialog's edge";
        qlv.Press(VK_ESCAPE);
        EXPECT_TRUE(qlv.WaitGone(dialog));
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The status line in a table: the caret in a cell names the cell after the
// section ("B1"); a range of cells keeps the page format and section of the
// table's place and names the range ("A1-B1"). The cell item stayed empty,
// and a range of cells emptied every item but the page.
TEST(AcceptanceStatusLine, ACellOrARangeOfCellsIsNamedBesideTheSection) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"table.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Above.\\par"
                        "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl one\\cell two\\cell three\\cell\\row"
                        "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl four\\cell five\\cell six\\cell\\row"
                        "Below.\\par}"));
    ASSERT_TRUE(qlv.Start(L"table.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND status = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Status");
    ASSERT_NE(status, nullptr);
    auto texts = [&] {
        std::string seen;
        for (const auto& s : InkSpans(status, 12)) seen += std::to_string(s.first) + "-" + std::to_string(s.second) + " ";
        return seen;
    };
    ASSERT_TRUE(qlv.Settle());
    // "Page 1 of 1", "Line 1 Col 1", "Page format 1", "Section 1", and
    // "INS" at the line's end; the cell's item stands before that.
    const size_t inText = InkSpans(status, 12).size();
    ASSERT_GE(inText, 5u) << texts();
    auto beforeLast = [&] { return InkSpans(status, 12).rbegin()[1]; };
    const int sectionEnd = beforeLast().second;

    qlv.Press(VK_DOWN);  // into the first cell
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(InkSpans(status, 12).size(), inText + 1) << "the caret in a cell: " << texts();
    EXPECT_GT(beforeLast().first, sectionEnd) << "no cell named right of the section: " << texts();

    qlv.Press(VK_END, kShift);
    qlv.Press(VK_RIGHT, kShift);  // on into the next cell: a range of cells
    ASSERT_TRUE(qlv.Settle());
    // No line and column; the page, the page format, the section and the range.
    EXPECT_EQ(InkSpans(status, 12).size(), inText) << "a range of cells: " << texts();
    EXPECT_GT(beforeLast().first, sectionEnd) << "no range named right of the section: " << texts();
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The status line of a one-line letter with the caret at the line's end,
// after `typed` is typed there.
ScreenPixels StatusLineAtTheLineEnd(const std::string& letter, const std::wstring& typed = L"") {
    ProgramSession qlv;
    if (!qlv.Put(L"letter.rtf", letter) || !qlv.Start(L"letter.rtf") || !qlv.WaitForView()) return ScreenPixels();
    qlv.Press(VK_END);
    if (!typed.empty()) qlv.Type(typed);
    qlv.Settle();
    HWND status = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Status");
    const ScreenPixels pixels = status ? CaptureWindowPixels(status, true) : ScreenPixels();
    if (!typed.empty()) {
        // The changed letter asks before it goes; Yes closes it unsaved.
        qlv.Press(VK_F4, kAlt);
        if (HWND question = qlv.WaitForWindow(L"")) {
            SetForegroundWindow(question);
            qlv.Press('Y');
        }
    }
    qlv.Quit();
    return pixels;
}

}  // namespace

// The status line's column counts characters: a page number field and a
// bold word stand in the text as several units each, and "Col" counted
// those units (Col 52 where the line's end is Col 9). The same line typed
// plainly shows the same status line.
TEST(AcceptanceStatusLine, TheColumnCountsAFieldAndAFormatChangeAsTheCharactersShown) {
    const ScreenPixels withField = StatusLineAtTheLineEnd(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 "
        "Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} {\\b x}\\par}");
    const ScreenPixels plain = StatusLineAtTheLineEnd(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 Page 1 x\\par}");
    ASSERT_GT(withField.width, 0);
    EXPECT_TRUE(withField == plain) << "the line and column differ from those of the same line typed plainly";
}

// Typing moves the column on with the caret, as the keys that move it do:
// the line typed on to its end shows what the same line opened whole shows
// at its end. (The column stayed where the typing began.)
TEST(AcceptanceStatusLine, TheColumnFollowsTheTyping) {
    const std::string start = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs24 Dear reader";
    const ScreenPixels typed = StatusLineAtTheLineEnd(start + "\\par}", L", hello");
    const ScreenPixels whole = StatusLineAtTheLineEnd(start + ", hello\\par}");
    ASSERT_GT(typed.width, 0);
    EXPECT_TRUE(typed == whole) << "the column did not follow the typed letters";
}

// Extras > Insert Date and Time > Long Date puts the date at the caret and
// shows it at once, the caret after it; Undo takes it away. (The text went
// into the document unseen until something else repainted the line, with
// the caret left before it, and Undo had nothing to undo.)
TEST(AcceptanceDateAndTime, TheInsertedDateShowsAtOnceAndUndoTakesItAway) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear reader.\\par}"));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const ScreenPixels before = CaptureWindowPixels(qlv.View(), true);
    const RECT caretBefore = ViewCaret(qlv.View());
    qlv.Press('X', kAlt);
    qlv.Press('D');
    qlv.Press('L');
    ASSERT_TRUE(qlv.Settle());
    EXPECT_FALSE(CaptureWindowPixels(qlv.View(), true) == before) << "the date does not show";
    EXPECT_GT(ViewCaret(qlv.View()).left, caretBefore.left + 40) << "the caret did not move past the date";

    qlv.Press('Z', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(CaptureWindowPixels(qlv.View(), true) == before) << "Undo left the page other than it was";
    // The letter was changed here: closing asks, and Yes drops the change.
    qlv.Press(VK_F4, kCtrl);
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr);
    qlv.Press('Y');
    EXPECT_TRUE(qlv.WaitGone(question));
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The first comment of a letter that had none: Extras > Comments > Insert
// Comment gives the page its balloon strip and shows the balloon with the
// text typed into it. (The balloon stood at the page's top left corner,
// unseen, the connector running there, until the page was laid out again.)
TEST(AcceptanceComments, TheFirstCommentOfALetterShowsItsBalloonAtOnce) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear reader.\\par}"));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Press('X', kAlt);
    qlv.Press('C');
    qlv.Press(VK_RETURN);  // Insert Comment
    qlv.Type(L"A note to the reader");
    ASSERT_TRUE(qlv.Settle());
    // The balloon's pale red fill, beside the text's own pale red mark.
    const ScreenPixels p = CaptureWindowPixels(qlv.View(), true);
    int pale = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.At(x, y);
            const int r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, b = int(c) & 0xFF;
            if (r > 240 && g > 180 && g < 240 && b > 180 && b < 240) ++pale;
        }
    EXPECT_GT(pale, 3000) << "no balloon shows (" << pale << " pale red pixels)";
    qlv.Press(VK_ESCAPE);  // out of the comment, back into the text
    qlv.Press(VK_F4, kCtrl);
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");  // the letter has a comment now
    ASSERT_NE(question, nullptr);
    qlv.Press('Y');
    EXPECT_TRUE(qlv.WaitGone(question));
    EXPECT_EQ(qlv.Quit(), 0u);
}
