// Stepping through comments and to headings as a user does: Extras >
// Comments > Next Comment and Previous Comment open each comment's text in
// turn, and Edit > Go To > Heading lists the headings of the document
// whatever language its built-in heading styles are named in.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"
#include "tests/support/word_fixtures.h"

namespace {

// Select All and Copy where the caret stands (in a comment: its text); the
// copied text without its line ends, or empty when nothing was copied.
std::wstring CopyHere(ProgramSession& qlv) {
    const DWORD before = GetClipboardSequenceNumber();
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    if (!qlv.Settle(60000) || !WaitUntil([&] { return GetClipboardSequenceNumber() != before; }, 10000)) return L"";
    std::wstring text = ClipboardText();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

void CommentCommand(ProgramSession& qlv, wchar_t key) {
    qlv.Menu(L"E&xtras", L"&Comments");
    qlv.Press(WORD(key));
    ASSERT_TRUE(qlv.Settle(60000));
}

}  // namespace

TEST(AcceptanceReview, NextAndPreviousCommentOpenEachComment) {
    struct Case {
        const char* what;
        std::wstring name;
        std::string rtf;         // the file, or empty for a corpus file
        const wchar_t* corpus;   // the corpus file
        std::vector<std::wstring> comments;  // in the order of their ends
    };
    const Case cases[] = {
        {"RTF", L"three.rtf",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 One"
         "{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 1}first note} two"
         "{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 2}second note} three"
         "{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 3}third note} end.\\par}",
         nullptr, {L"first note", L"second note", L"third note"}},
        // Three comments of a Word file: two nested ranges and a point.
        {"Word", L"nested.doc", "", L"doc\\lo_comments-nested.doc", {L"Inner", L"Outer", L"As in non-range."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession qlv;
        if (c.corpus) {
            const std::wstring source = CorpusFile(c.corpus);
            if (source.empty()) continue;  // no corpus here
            ASSERT_TRUE(qlv.CopyIn(source, c.name));
            ASSERT_TRUE(SetFileAttributesW(qlv.Path(c.name).c_str(), FILE_ATTRIBUTE_NORMAL));
        } else {
            ASSERT_TRUE(qlv.Put(c.name, c.rtf));
        }
        ASSERT_TRUE(qlv.Start(L"/debug " + c.name));  // the log names the exit questions
        ASSERT_TRUE(qlv.WaitForView());
        qlv.Press(VK_HOME, kCtrl);
        // Each Next Comment opens the next comment; Previous goes back.
        std::vector<std::wstring> seen;
        for (size_t i = 0; i < c.comments.size(); ++i) {
            CommentCommand(qlv, L'N');
            seen.push_back(CopyHere(qlv));
        }
        EXPECT_EQ(seen, c.comments);
        CommentCommand(qlv, L'P');
        EXPECT_EQ(CopyHere(qlv), c.comments[c.comments.size() - 2]) << "previous comment";
        PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
    }
}

// A comment's box stands in the margin beside the page: in a window
// narrower than page and margin, Next Comment scrolled nothing and the caret
// (and what was typed) stood out of sight at the right.
TEST(AcceptanceReview, NextCommentBringsTheCommentIntoANarrowWindow) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"two.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 One"
                        "{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 1}first note} two"
                        "{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 2}second note} end.\\par}"));
    ASSERT_TRUE(qlv.Start(L"two.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    // A window as narrow as a letter page at 100 %, as a user sizes it.
    ShowWindow(qlv.Frame(), SW_RESTORE);
    MoveWindow(qlv.Frame(), 0, 0, 760, 560, TRUE);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_HOME, kCtrl);
    for (const wchar_t* note : {L"first note", L"second note"}) {
        SCOPED_TRACE(Narrow(note));
        CommentCommand(qlv, L'N');
        RECT client{};
        GetClientRect(qlv.View(), &client);
        const RECT caret = ViewCaret(qlv.View());
        EXPECT_GE(caret.left, client.left);
        // The caret and an inch of the comment's box after it show.
        EXPECT_LE(caret.right + 96, client.right) << "caret at " << caret.left << " in a window " << client.right << " wide";
        EXPECT_EQ(CopyHere(qlv), note);
    }
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}

namespace {

// Where the comment's box ends on the right, in the view's pixels: the
// first paper-white or neutral grey pixel right of the caret on the row just
// above the caret's foot (the box's tinted fill goes on to its border, and
// the comment's words have no descenders there), or -1 when the box runs
// on out of the window.
int CommentBoxEnd(HWND view) {
    const RECT caret = ViewCaret(view);
    const ScreenPixels p = CaptureWindowPixels(view);
    const int y = int(caret.bottom) - 1;
    if (y < 0 || y >= p.height) return -1;
    for (int x = int(caret.right) + 2; x < p.width; ++x) {
        const uint32_t c = p.At(x, y);
        const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        if (r == g && g == b && r != 0) return x;
    }
    return -1;
}

}  // namespace

// Next Comment brought the caret in with more than two inches after it, a
// step beyond the box's own right edge, and the start of the commented line
// left a window in which both would have shown.
TEST(AcceptanceReview, NextCommentScrollsNoFurtherThanTheCommentsBox) {
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw6000\\paperh8000"
        "\\margl720\\margr720\\f0\\fs24 Here is some "
        "{\\*\\atnid A}{\\*\\atnauthor Ann}{\\*\\atrfstart 1}text.{\\*\\atrfend 1}\\chatn"
        "{\\*\\annotation{\\*\\atnref 1}A remark on it}\\par}";
    // The commented line's start and the box's right edge, both from where
    // the comment's text starts, measured where the small page and its
    // comment margin fit the window and nothing scrolls across.
    int lineStart = 0, boxEnd = 0;
    {
        ProgramSession qlv;
        ASSERT_TRUE(qlv.Put(L"note.rtf", rtf));
        ASSERT_TRUE(qlv.Start(L"note.rtf"));
        ASSERT_TRUE(qlv.WaitForView());
        ShowWindow(qlv.Frame(), SW_MAXIMIZE);
        ASSERT_TRUE(qlv.Settle());
        qlv.Press(VK_HOME, kCtrl);
        ASSERT_TRUE(qlv.Settle());
        const int start = ViewCaret(qlv.View()).left;
        CommentCommand(qlv, L'N');
        const int text = ViewCaret(qlv.View()).left;
        const int end = CommentBoxEnd(qlv.View());
        ASSERT_GT(end, text) << "the box shows whole beside the small page";
        ASSERT_EQ(CopyHere(qlv), L"A remark on it");
        lineStart = start - text;
        boxEnd = end - text;
        PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
    }
    ASSERT_LT(lineStart, 0);
    // A window a little wider than the line's start to the box's end, as a
    // user sizes it to see both.
    const int wanted = boxEnd - lineStart + 40;
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"note.rtf", rtf));
    ASSERT_TRUE(qlv.Start(L"note.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ShowWindow(qlv.Frame(), SW_RESTORE);
    MoveWindow(qlv.Frame(), 0, 0, 1000, 520, TRUE);
    ASSERT_TRUE(qlv.Settle());
    RECT client{};
    GetClientRect(qlv.View(), &client);
    MoveWindow(qlv.Frame(), 0, 0, 1000 + wanted - int(client.right), 520, TRUE);
    ASSERT_TRUE(qlv.Settle());
    GetClientRect(qlv.View(), &client);
    ASSERT_EQ(int(client.right), wanted);
    qlv.Press(VK_HOME, kCtrl);
    CommentCommand(qlv, L'N');
    const int text = ViewCaret(qlv.View()).left;
    EXPECT_GE(text + lineStart, 0) << "the commented line's start left the window (at " << text + lineStart << ")";
    const int end = CommentBoxEnd(qlv.View());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_next_comment_window.png"));
    EXPECT_GT(end, text) << "the box's right edge is out of the window";
    EXPECT_LE(end, int(client.right));
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}

TEST(AcceptanceReview, GoToHeadingFindsTheBuiltInHeadingsOfWordFiles) {
    const std::string heading =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 NAME;}}"
        "\\pard\\s1\\f0\\b\\fs32 Title of it\\par\\pard\\s0\\f0\\fs24 Body text.\\par}";
    auto named = [&](const char* name) {
        std::string rtf = heading;
        rtf.replace(rtf.find("NAME"), 4, name);
        return rtf;
    };
    struct Case {
        const char* what;
        std::wstring name;
        std::string rtf;
        bool word;
        const wchar_t* localName;  // a Word style given the identifier of heading 1
    } cases[] = {
        {"RTF", L"heading.rtf", named("heading 1"), false, nullptr},
        {"Word", L"heading.doc", named("heading 1"), true, nullptr},
        {"Word in Dutch", L"kop.doc", named("Kop 1"), true, L"Kop 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession qlv;
        if (c.word) {
            ASSERT_TRUE(WriteWordFromRtf(c.rtf, qlv.Path(c.name)));
            ASSERT_TRUE(!c.localName || SetWordStyleIdentifier(qlv.Path(c.name), c.localName, 1));
        } else {
            ASSERT_TRUE(qlv.Put(c.name, c.rtf));
        }
        ASSERT_TRUE(qlv.Start(L"/debug " + c.name));
        ASSERT_TRUE(qlv.WaitForView());
        qlv.Press(VK_END, kCtrl);
        // Edit > Go To, the kind Heading (the eleventh), the first heading.
        qlv.Menu(L"&Edit", L"&Go To...");
        HWND goTo = qlv.WaitForWindow(L"Go To");
        ASSERT_NE(goTo, nullptr);
        qlv.Press('G', kAlt);
        qlv.Press(VK_HOME);
        for (int i = 0; i < 10; ++i) qlv.Press(VK_DOWN);
        ASSERT_TRUE(qlv.Settle());
        const size_t mark = qlv.Log().size();
        qlv.Press(VK_TAB);
        qlv.Type(L"1");
        qlv.Press('O', kAlt);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(qlv.Log().find(L"Message: ", mark), std::wstring::npos)
            << "no heading to go to: " << Narrow(qlv.LastMessage());
        if (HWND message = qlv.FindProgramWindow(L""); message && message != goTo) {
            SetForegroundWindow(message);
            qlv.Press(VK_RETURN);
            qlv.WaitGone(message);
        }
        SetForegroundWindow(goTo);
        qlv.Press(VK_ESCAPE);
        ASSERT_TRUE(qlv.WaitGone(goTo));
        ASSERT_TRUE(qlv.Settle());
        // The heading paragraph is selected.
        const DWORD before = GetClipboardSequenceNumber();
        qlv.Press('C', kCtrl);
        ASSERT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != before; }, 10000)) << "nothing selected";
        EXPECT_EQ(ClipboardText().substr(0, 11), L"Title of it");
        PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
    }
}
