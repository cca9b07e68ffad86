// Page numbers as a user meets them in every view: the status line's page
// and count, Go To a page, and the contents list's page references are
// those of the printed pages, in Normal and Outline view and wrapped to
// the window as in Page Layout.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

const char* const kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing",
                              "elit", "sed", "do", "eiusmod", "tempor", "incididunt", "labore"};

// A tall header pushes the page's text down (the normal view leaves it
// out), a second section begins halfway, and a contents list refers to the
// pages of its headings and counts the pages.
std::string NumberedRtf(int sections) {
    std::string out =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
        "\\margl1440\\margr1440\\margt720\\margb720\\headery360\\f0\\fs24\n"
        "{\\header\\pard\\plain\\f0\\fs48 Header one\\par Header two\\par Header three\\par Header four\\par}\n"
        "\\pard\\plain\\f0\\fs32\\b Contents\\par\n"
        "\\pard\\plain\\f0\\fs24 Pages: {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par\n";
    for (int s = 1; s <= sections; ++s)
        out += "\\pard\\plain\\f0\\fs24\\tqr\\tldot\\tx9000 Section " + std::to_string(s) +
               "\\tab {\\field{\\*\\fldinst PAGEREF sec" + std::to_string(s) + "}{\\fldrslt 1}}\\par\n";
    for (int s = 1; s <= sections; ++s) {
        const std::string n = std::to_string(s);
        if (s == sections / 2) out += "\\sect\\sectd\\margt720\\margb720\\headery360\n";
        out += "\\pard\\plain\\f0\\fs32\\b\\sb240\\sa120{\\*\\bkmkstart sec" + n + "}Section " + n +
               "{\\*\\bkmkend sec" + n + "}\\par\n";
        for (int p = 0; p < 4; ++p) {
            out += "\\pard\\plain\\f0\\fs24\\sa120 ";
            for (int i = 0; i < 80; ++i) out += std::string(i ? " " : "") + kWords[(s * 5 + p * 3 + i) % 14];
            out += "\\par\n";
        }
    }
    return out + "}";
}

// The last page and count the status line showed ("/debug2" logs them).
std::wstring LastStatus(ProgramSession& qlv) {
    const std::wstring log = qlv.Log();
    const std::wstring key = L"Status 7763: ";
    const size_t at = log.rfind(key);
    if (at == std::wstring::npos) return L"";
    const size_t end = log.find_first_of(L"\r\n", at);
    return log.substr(at + key.size(), end == std::wstring::npos ? std::wstring::npos : end - at - key.size());
}

// The contents list's page numbers and the page count line, from the text
// another program gets.
std::vector<std::wstring> ContentsNumbers(ProgramSession& qlv) {
    std::wstring text;
    std::vector<std::wstring> numbers;
    if (!CopyWholeText(qlv, &text)) return numbers;
    std::wstringstream lines(text);
    std::wstring line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (line.rfind(L"Pages: ", 0) == 0 || (line.rfind(L"Section ", 0) == 0 && line.find(L'\t') != std::wstring::npos))
            numbers.push_back(line);
    }
    return numbers;
}

// Go To page n, then the status line's text once the program settled.
std::wstring GoToPage(ProgramSession& qlv, int page) {
    qlv.Menu(L"&Edit", L"&Go To...");
    HWND goTo = qlv.WaitForWindow(L"");
    if (!goTo) return L"no Go To dialog";
    qlv.Type(std::to_wstring(page));
    qlv.Press(VK_RETURN);
    qlv.Settle();
    if (IsWindow(goTo)) {
        SetForegroundWindow(goTo);
        qlv.Press(VK_ESCAPE);
        qlv.WaitGone(goTo);
    }
    qlv.Settle();
    return LastStatus(qlv);
}

// The text of the caret's line from the caret on, as copied.
std::wstring TextAtCaret(ProgramSession& qlv) {
    qlv.Press(VK_END, kShift);
    qlv.Press('C', kCtrl);
    qlv.Settle();
    const std::wstring text = ClipboardText();
    qlv.Press(VK_LEFT);
    return text;
}

}  // namespace

TEST(AcceptanceViews, PageNumbersAreThePrintedOnesInEveryView) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"numbered.rtf", NumberedRtf(40)));
    ASSERT_TRUE(qlv.Start(L"/debug2 numbered.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(WaitUntil([&] { return qlv.Log().find(L"Layout complete: ") != std::wstring::npos; }, 60000));
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const std::wstring printed = LastStatus(qlv);
    ASSERT_EQ(printed.rfind(L"Page 1 of ", 0), 0u) << Narrow(printed);
    const int pages = _wtoi(printed.c_str() + 10);
    ASSERT_GT(pages, 12);
    const std::vector<std::wstring> contents = ContentsNumbers(qlv);
    ASSERT_EQ(contents.size(), 41u);
    const std::wstring page7 = GoToPage(qlv, 7);
    EXPECT_EQ(page7, L"Page 7 of " + std::to_wstring(pages));
    const std::wstring page7Text = TextAtCaret(qlv);
    ASSERT_FALSE(page7Text.empty());

    // Each view with its own lines and pages numbers as the printed pages.
    const struct {
        const wchar_t* item;
        const char* view;
    } views[] = {{L"Out&line", "outline"}, {L"&Normal", "normal"}, {L"Wr&ap to Window", "normal, wrapped to the window"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        qlv.Menu(L"&View", v.item);
        ASSERT_TRUE(qlv.Settle());
        qlv.Press(VK_HOME, kCtrl);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(LastStatus(qlv), L"Page 1 of " + std::to_wstring(pages));
        EXPECT_EQ(ContentsNumbers(qlv), contents);
        EXPECT_EQ(GoToPage(qlv, 7), L"Page 7 of " + std::to_wstring(pages));
        // The lines break otherwise: the text from the caret on begins alike.
        EXPECT_EQ(TextAtCaret(qlv).substr(0, 20), page7Text.substr(0, 20)) << "Go To page 7 went elsewhere";
    }
    qlv.Menu(L"&View", L"Wr&ap to Window");
    ASSERT_TRUE(qlv.Settle());

    // The text doubled in the normal view: once the user leaves the
    // document alone, the printed pages are counted again, as the page
    // layout counts them.
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    qlv.Press(VK_END, kCtrl);
    qlv.Press('V', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    // The view's own layout of the new text is done first ("Layout
    // complete: N" with its own count); the printed count follows.
    int typed = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::wstring log = qlv.Log(), status = LastStatus(qlv);
            const size_t own = log.rfind(L"Layout complete: "), of = status.find(L" of ");
            typed = of == std::wstring::npos ? 0 : _wtoi(status.c_str() + of + 4);
            return own != std::wstring::npos && typed > pages && typed != _wtoi(log.c_str() + own + 17);
        },
        20000))
        << Narrow(LastStatus(qlv));
    qlv.Menu(L"&View", L"&Page Layout");
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(LastStatus(qlv), L"Page 1 of " + std::to_wstring(typed));
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}

// A footnote longer than a page goes on over the pages after its
// reference: the program lays out as many pages as the page-dump tool
// (which reads every line of the note on them); Ctrl+End reaches the body's
// end, on the page before the last, and Go To shows the last page, of the
// note's last lines (pictured).
TEST(AcceptanceViews, ALongFootnoteGoesOnOverTheNextPages) {
    ProgramSession qlv;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Opening text{\\super\\chftn}"
                      "{\\footnote\\pard{\\super\\chftn} First line of the note.\\par";
    for (int i = 1; i <= 120; ++i) rtf += "\\pard Note line " + std::to_string(i) + " of the long note.\\par";
    rtf += "} goes on.\\par";
    for (int i = 1; i <= 30; ++i) rtf += "\\pard Body line " + std::to_string(i) + " after the note.\\par";
    ASSERT_TRUE(qlv.Put(L"note.rtf", rtf + "}"));
    const int pages = DocumentPageCount(qlv.Path(L"note.rtf"));
    EXPECT_GE(pages, 4) << "the note's rest goes on below the body's text and on a page of its own";
    ASSERT_TRUE(qlv.Start(L"/debug2 note.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_long_note_first_page.png"));
    qlv.Press(VK_END, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(LastStatus(qlv), L"Page " + std::to_wstring(pages - 1) + L" of " + std::to_wstring(pages));
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_long_note_body_end.png"));
    const std::wstring last = GoToPage(qlv, pages);
    EXPECT_NE(last.find(L" of " + std::to_wstring(pages)), std::wstring::npos) << Narrow(last);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_long_note_last_page.png"));
    qlv.Menu(L"&View", L"W&hole Page");
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_long_note_last_page_whole.png"));
    EXPECT_EQ(qlv.Quit(), 0u);
}
