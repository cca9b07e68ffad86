// Copying to other programs as a user does: Select All and Copy from the
// Edit menu of the real program, then this test, another process on the
// same display, reads the clipboard as any other program would (the
// program makes each format when asked for it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "htmlodf/html_vocabulary.h"
#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/clipboard_steps.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// The clipboard's data of a format (up to its first 0 byte or unit); empty
// when absent. The owner renders it while this waits.
std::string ReadFormat(UINT format, bool wide) {
    std::string out;
    bool opened = false;
    WaitUntil([&] { return opened = OpenClipboard(nullptr) != 0; }, 5000);
    if (!opened) return out;
    if (HANDLE h = GetClipboardData(format)) {
        if (const auto* p = static_cast<const char*>(GlobalLock(h))) {
            const size_t n = GlobalSize(h);
            size_t end = 0;
            if (wide) {
                while (end + 1 < n && (p[end] || p[end + 1])) end += 2;
            } else {
                while (end < n && p[end]) ++end;
            }
            out.assign(p, end);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

std::wstring ReadText() {
    const std::string bytes = ReadFormat(CF_UNICODETEXT, true);
    std::wstring text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    return text;
}

// The positions of the words in the text, in order; npos for the first
// word missing (and all after it).
bool InOrder(const std::wstring& text, const std::vector<std::wstring>& words, std::wstring* missing) {
    size_t at = 0;
    for (const std::wstring& w : words) {
        const size_t found = text.find(w, at);
        if (found == std::wstring::npos) {
            *missing = w;
            return false;
        }
        at = found + w.size();
    }
    return true;
}

bool InOrder(const std::string& text, const std::vector<std::wstring>& words, std::wstring* missing) {
    return InOrder(std::wstring(text.begin(), text.end()), words, missing);
}

// Starts the program with the arguments and, once its window shows, empties
// the clipboard, which another program may have left full.
bool StartWithEmptyClipboard(ProgramSession& qlv, const std::wstring& arguments) {
    if (!qlv.Start(arguments) || !qlv.WaitForView()) return false;
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    return true;
}

// Edit > Copy; true once the format is offered to other programs.
bool CopyFromTheEditMenu(ProgramSession& qlv, UINT format = CF_UNICODETEXT) {
    qlv.Menu(L"&Edit", L"&Copy");
    return qlv.Settle() && WaitUntil([&] { return IsClipboardFormatAvailable(format) != 0; }, 10000);
}

}  // namespace

// A document with a list, a field, two tables (the last one ends the
// document) and a note: after Select All and Copy every word of it reaches
// another program in the text, the RTF and the HTML, in order.
TEST(AcceptanceCopy, SelectAllAndCopyGiveAnotherProgramTheWholeDocument) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(
        L"whole.rtf",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}"
        "{\\levelnumbers;}\\f1\\fi-360\\li720}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "\\pard Opening words{\\super\\chftn{\\footnote\\pard\\super\\chftn\\nosupersub  Note words}}.\\par"
        "\\pard\\ls1\\ilvl0 Bullet alpha\\par\\pard\\ls1\\ilvl0 Bullet beta\\par"
        "\\pard Author {\\field{\\*\\fldinst AUTHOR}{\\fldrslt Fieldname}} here.\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl first-a\\cell first-b\\cell\\row"
        "\\pard Between tables\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl second-a\\cell second-b\\cell\\row"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl second-c\\cell second-d\\cell\\row}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"whole.rtf"));
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(qlv.Settle());
    // Kept for a person to look at: both tables highlighted.
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_copy_select_all.png"));
    ASSERT_TRUE(CopyFromTheEditMenu(qlv))
        << "nothing offered to other programs";

    const std::vector<std::wstring> words = {L"Opening words", L"Bullet alpha", L"Bullet beta", L"here",
                                             L"first-a",       L"first-b",      L"Between tables",
                                             L"second-a",      L"second-b",     L"second-c",
                                             L"second-d"};
    std::wstring missing;
    const std::wstring text = ReadText();
    EXPECT_TRUE(InOrder(text, words, &missing)) << "text lacks " << Narrow(missing) << ": " << Narrow(text);
    const UINT rtfFormat = RegisterClipboardFormatW(L"Rich Text Format");
    const UINT htmlFormat = RegisterClipboardFormatW(L"HTML Format");
    // The writer breaks its lines where it likes: readers drop the breaks.
    std::string rtf = ReadFormat(rtfFormat, false);
    std::erase(rtf, '\r');
    std::erase(rtf, '\n');
    EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
    EXPECT_TRUE(InOrder(rtf, words, &missing)) << "RTF lacks " << Narrow(missing);
    EXPECT_NE(rtf.find("Note words"), std::string::npos) << "the note goes with the RTF";
    const std::string html = ReadFormat(htmlFormat, false);
    // Kept for reading by hand in other programs.
    WriteBytes(BuildOutputPath(L"acceptance_copy_whole.html.txt"), html);
    EXPECT_TRUE(InOrder(html, words, &missing)) << "HTML lacks " << Narrow(missing);
    // The HTML's fragment holds the tables, and the bullets as bullets.
    const size_t start = html.find("StartFragment:"), end = html.find("EndFragment:");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const size_t from = size_t(std::atoi(html.c_str() + start + 14)), to = size_t(std::atoi(html.c_str() + end + 12));
    ASSERT_LE(from, to);
    ASSERT_LE(to, html.size());
    const std::string fragment = html.substr(from, to - from);
    size_t tables = 0;
    for (size_t at = fragment.find("<table"); at != std::string::npos; at = fragment.find("<table", at + 1)) ++tables;
    EXPECT_EQ(tables, 2u) << fragment;
    EXPECT_NE(fragment.find("\xe2\x80\xa2"), std::string::npos) << "no bullet character: " << fragment;
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A form of four pages and nine tables, copied whole as soon as it shows
// (while the later pages are still being laid out): the last table and
// the last page's words are in every copy.
TEST(AcceptanceCopy, ALongDocumentCopiedWholeBeforeItsLayoutEnds) {
    const std::wstring source =
        CorpusFile(L"doc/poi_au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-Request-Form.doc");
    if (source.empty()) GTEST_SKIP() << "corpus not present";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.CopyIn(source, L"form.doc"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"form.doc"));
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(CopyFromTheEditMenu(qlv));
    const std::vector<std::wstring> words = {L"Basis for travel class other than economy class",
                                             L"Please return authorised form to Budget Centre"};
    std::wstring missing;
    const std::wstring text = ReadText();
    EXPECT_TRUE(InOrder(text, words, &missing)) << "text lacks " << Narrow(missing);
    std::string rtf = ReadFormat(RegisterClipboardFormatW(L"Rich Text Format"), false);
    std::erase(rtf, '\r');
    std::erase(rtf, '\n');
    EXPECT_TRUE(InOrder(rtf, words, &missing)) << "RTF lacks " << Narrow(missing);
    const std::string html = ReadFormat(RegisterClipboardFormatW(L"HTML Format"), false);
    EXPECT_TRUE(InOrder(html, words, &missing)) << "HTML lacks " << Narrow(missing);
    size_t tables = 0;
    for (size_t at = html.find("<table"); at != std::string::npos; at = html.find("<table", at + 1)) ++tables;
    EXPECT_EQ(tables, 9u);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Cells selected with Shift and an arrow key and copied from the Edit menu
// reach another program as text (cells apart by a tab), RTF and HTML, each
// holding the two cells and nothing else.
TEST(AcceptanceCopy, CopiedCellsReachAnotherProgram) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"cells.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                        "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a1\\cell b1\\cell c1\\cell\\row"
                        "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a2\\cell b2\\cell c2\\cell\\row"
                        "\\pard After the table\\par}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"cells.rtf"));
    // The caret starts in the first cell: to its end; Shift+Right there
    // starts a range of that cell, and once more takes the next cell in.
    qlv.Press(VK_END);
    qlv.Press(VK_RIGHT, kShift);
    qlv.Press(VK_RIGHT, kShift);
    ASSERT_TRUE(CopyFromTheEditMenu(qlv))
        << "the cells are not offered to other programs";
    const std::wstring text = ReadText();
    EXPECT_EQ(text.substr(0, 5), L"a1\tb1") << Narrow(text);
    for (const wchar_t* other : {L"c1", L"a2", L"After"})
        EXPECT_EQ(text.find(other), std::wstring::npos) << Narrow(other) << " in " << Narrow(text);
    EXPECT_EQ(text.find(L"After"), std::wstring::npos) << Narrow(text);
    const std::string rtf = ReadFormat(RegisterClipboardFormatW(L"Rich Text Format"), false);
    const std::string html = ReadFormat(RegisterClipboardFormatW(L"HTML Format"), false);
    std::wstring missing;
    for (const std::string* copy : {&rtf, &html}) {
        EXPECT_TRUE(InOrder(*copy, {L"a1", L"b1"}, &missing)) << "lacks " << Narrow(missing);
        for (const char* other : {"c1", "a2", "After the table"}) EXPECT_EQ(copy->find(other), std::string::npos) << other;
    }
    EXPECT_NE(rtf.find("\\cell"), std::string::npos) << "the RTF holds a table";
    EXPECT_NE(html.find("<table"), std::string::npos) << "the HTML holds a table";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Signs and letters of a symbol face, a tab, an optional hyphen, a
// non-breaking hyphen and space: another program's text gets what the page
// shows (the Greek letters and the bullet, not the face's Latin codes).
TEST(AcceptanceCopy, SpecialCharactersReachAnotherProgramsTextAsThePageShowsThem) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"signs.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}"
                        "{\\f2\\fcharset2 Wingdings;}}"
                        "\\pard Angle {\\f1 ab\\'b7\\'b3} done {\\f2 \\'fc}\\par"
                        "\\pard Tab\\tab soft\\-ly non\\_breaking nb\\~space\\par}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"signs.rtf"));
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyFromTheEditMenu(qlv));
    const std::wstring text = ReadText();
    EXPECT_EQ(text, L"Angle \x03B1\x03B2\x2022\x2265 done \x2713\r\nTab\tsoftly non-breaking nb space") << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Two whole lines of a list selected with Shift and the arrow keys (their
// marks in) and copied: another program that pastes the RTF gets the two
// lines, each closed by its mark, and no empty line after them.
TEST(AcceptanceCopy, WholeLinesCopiedGiveAnotherProgramNoEmptyLineAfterThem) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(
        L"lines.rtf",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "\\pard Intro\\par\\pard\\ls1 Item one\\par\\pard\\ls1 Item two\\par\\pard\\ls1 Item three\\par\\pard Outro\\par}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"lines.rtf"));
    qlv.Press(VK_DOWN);
    qlv.Press(VK_DOWN);
    qlv.Press(VK_DOWN, kShift);
    qlv.Press(VK_DOWN, kShift);
    ASSERT_TRUE(CopyFromTheEditMenu(qlv));
    EXPECT_EQ(ReadText(), L"Item two\r\nItem three\r\n");
    std::string rtf = ReadFormat(RegisterClipboardFormatW(L"Rich Text Format"), false);
    std::erase(rtf, '\r');
    std::erase(rtf, '\n');
    const size_t last = rtf.rfind("Item three");
    ASSERT_NE(last, std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Item two"), std::string::npos);
    EXPECT_EQ(rtf.find("Outro"), std::string::npos);
    // The paragraph words after the last line: its own mark only.
    int marks = 0;
    for (size_t at = rtf.find("\\par", last); at != std::string::npos; at = rtf.find("\\par", at + 1))
        if (!std::isalpha(uint8_t(rtf[at + 4]))) ++marks;
    EXPECT_EQ(marks, 1) << rtf.substr(last);
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

std::string Utf16Bytes(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += {char(c & 0xFF), char(c >> 8)};
    return out;
}

}  // namespace

// What another program put on the clipboard, pasted at the start of a
// document from the Edit menu, becomes part of it: copied whole again, the
// pasted words come first, with the line ends and letters the other program
// gave, and then the document's; text that ends without a line end runs on
// into the document's first line, a last paragraph mark keeps its line.
TEST(AcceptanceCopy, WhatAnotherProgramCopiedIsPastedIntoTheDocument) {
    const std::string html = HtmlClipboardBytes("<b>Pasted html</b> words<br>second html line");
    struct Case {
        const char* what;
        UINT format;
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"Unicode text", CF_UNICODETEXT, Utf16Bytes(L"Pasted \x03B1\x03B2 line\r\nSecond\tline"),
         L"Pasted \x03B1\x03B2 line\r\nSecond\tlineExisting words."},
        {"8-bit text", CF_TEXT, "Caf\xe9 pasted\r\nnext", L"Caf\xe9 pasted\r\nnextExisting words."},
        {"RTF", RegisterClipboardFormatW(L"Rich Text Format"),
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Pasted {\\b rtf} words\\par\\pard Second rtf line\\par}",
         L"Pasted rtf words\r\nSecond rtf line\r\nExisting words."},
        {"HTML", RegisterClipboardFormatW(L"HTML Format"), html, L"Pasted html words\nsecond html line\r\nExisting words."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession qlv;
        ASSERT_TRUE(qlv.Put(L"target.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Existing words.\\par}"));
        ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"/debug target.rtf"));
        ASSERT_TRUE(PutOnTheClipboard(c.format, c.bytes));
        qlv.Press(VK_HOME, kCtrl);
        qlv.Menu(L"&Edit", L"&Paste");
        ASSERT_TRUE(qlv.Settle());
        qlv.Menu(L"&Edit", L"Select &All");
        ASSERT_TRUE(qlv.Settle());
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        ASSERT_TRUE(CopyFromTheEditMenu(qlv));
        const std::wstring text = ReadText();
        EXPECT_EQ(text.substr(0, c.text.size()), c.text) << Narrow(text);
        // The changed document is closed unsaved at exit.
        PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
        std::wstring asked;
        EXPECT_EQ(AnswerExitQuestions(qlv, &asked), 0u) << "asked: " << Narrow(asked);
    }
}

// By hand, for the copies' evidence (scripts/check_copies.py reads what it
// writes): each document named in QLV_COPY_DOCS (comma-separated, corpus
// names or Unix paths) is opened in the program, selected whole and copied
// from the Edit menu, and the text, RTF and HTML this process reads are
// written as NAME.txt (UTF-16), NAME.rtf and NAME.html into the folder
// QLV_COPY_OUT (a Unix path).
TEST(AcceptanceCopy, DISABLED_WritesTheCopiesOfNamedDocuments) {
    const char* names = std::getenv("QLV_COPY_DOCS");
    const char* out = std::getenv("QLV_COPY_OUT");
    if (!names || !out) GTEST_SKIP() << "QLV_COPY_DOCS and QLV_COPY_OUT name the documents and the folder";
    const std::wstring folder = WindowsPathOf(out);
    const std::string list = names;
    for (size_t from = 0; from < list.size();) {
        size_t to = list.find(',', from);
        if (to == std::string::npos) to = list.size();
        const std::string name = list.substr(from, to - from);
        from = to + 1;
        const std::wstring wide(name.begin(), name.end());
        const std::wstring source = name[0] == '/' ? WindowsPathOf(name.c_str()) : CorpusFile(wide.c_str());
        const std::string base = name.substr(name.rfind('/') + 1);
        const std::wstring local(base.begin(), base.end());
        ProgramSession qlv;
        ASSERT_TRUE(qlv.CopyIn(source, local)) << name;
        ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"\"" + local + L"\"")) << name;
        qlv.Menu(L"&Edit", L"Select &All");
        EXPECT_TRUE(CopyFromTheEditMenu(qlv)) << name;
        const std::string text = ReadFormat(CF_UNICODETEXT, true);
        const std::string rtf = ReadFormat(RegisterClipboardFormatW(L"Rich Text Format"), false);
        const std::string html = ReadFormat(RegisterClipboardFormatW(L"HTML Format"), false);
        const std::wstring stem = folder + L"\\" + local;
        WriteBytes(stem + L".txt", text);
        WriteBytes(stem + L".rtf", rtf);
        WriteBytes(stem + L".html", html);
        std::printf("%s: text %zu bytes, rtf %zu bytes, html %zu bytes\n", name.c_str(), text.size(), rtf.size(),
                    html.size());
        EXPECT_EQ(qlv.Quit(), 0u) << name;
    }
}

namespace {

// A text box with words in it and a filled rectangle, both floating and
// anchored in the document's second paragraph, between two of text.
const char* const kFloatingDrawings =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard Words before\\par"
    "\\pard Anchoring words"
    "{\\shp{\\*\\shpinst\\shpleft200\\shptop100\\shpright3000\\shpbottom1500\\shpbxcolumn\\shpbypara"
    "\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard Boxed words\\par}}}"
    "{\\shp{\\*\\shpinst\\shpleft4000\\shptop100\\shpright6000\\shpbottom1500\\shpbxcolumn\\shpbypara"
    "\\shpwr3\\shpz1{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}"
    "\\par\\pard Words after\\par}";

size_t Count(const std::string& in, const char* what) {
    size_t n = 0;
    for (size_t at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
    return n;
}

// The files an HTML copy's pictures point at ("file:///" addresses): how
// many of them this process can read.
size_t ReadablePictures(const std::string& html) {
    size_t readable = 0;
    for (size_t at = html.find("src=\"file:///"); at != std::string::npos; at = html.find("src=\"file:///", at + 1)) {
        const size_t from = at + 13, to = html.find('"', from);
        if (to == std::string::npos) break;
        const std::string path = html.substr(from, to - from);
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) ++readable;
    }
    return readable;
}

// A click at a point of the window's client area, the press and the
// release each reaching the program before the next.
void ClickAndSettle(ProgramSession& qlv, HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    qlv.Settle();
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    qlv.Settle();
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    qlv.Settle();
}

}  // namespace

// The floating drawings anchored in the copied text reach another program
// with it: the RTF holds them as shapes (the text box with its words), the
// HTML the text box with its words and the rectangle as a picture the other
// program can open; the text copy holds the body's words.
TEST(AcceptanceCopy, FloatingDrawingsGoWithTheCopiedText) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"drawings.rtf", kFloatingDrawings));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"drawings.rtf"));
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(CopyFromTheEditMenu(qlv));
    std::wstring missing;
    const std::wstring text = ReadText();
    EXPECT_TRUE(InOrder(text, {L"Words before", L"Anchoring words", L"Words after"}, &missing)) << Narrow(missing);
    std::string rtf = ReadFormat(RegisterClipboardFormatW(L"Rich Text Format"), false);
    std::erase(rtf, '\r');
    std::erase(rtf, '\n');
    EXPECT_EQ(Count(rtf, "\\shpinst"), 2u) << rtf;
    EXPECT_TRUE(InOrder(rtf, {L"Words before", L"Boxed words", L"Words after"}, &missing)) << Narrow(missing);
    const std::string html = ReadFormat(RegisterClipboardFormatW(L"HTML Format"), false);
    // The rectangle as a picture, the text box with its words.
    EXPECT_EQ(Count(html, "<img"), 1u) << html;
    EXPECT_EQ(ReadablePictures(html), 1u) << html;
    EXPECT_TRUE(InOrder(html, {L"Words before", L"Boxed words", L"Words after"}, &missing)) << Narrow(missing);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A drawing clicked in the page and copied from the Edit menu reaches
// another program as the drawing module's shapes and as a picture of it.
TEST(AcceptanceCopy, AClickedDrawingCopiedReachesAnotherProgram) {
    ProgramSession qlv;
    // A red rectangle over most of the first page, so that the middle of
    // the window shows it.
    ASSERT_TRUE(qlv.Put(L"shape.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Under the shape"
                        "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright8600\\shpbottom12000\\shpbxmargin\\shpbymargin"
                        "\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}\\par}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"shape.rtf"));
    // A click on the drawing selects it (object mode).
    RECT client;
    GetClientRect(qlv.View(), &client);
    ClickAndSettle(qlv, qlv.View(), client.right / 2, client.bottom / 2);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_copy_drawing_selected.png"));
    const UINT shapes = RegisterClipboardFormatW(L"Office Drawing Shape Format");
    ASSERT_TRUE(CopyFromTheEditMenu(qlv, shapes)) << "the drawing is not offered to other programs";
    bool opened = false;
    WaitUntil([&] { return opened = OpenClipboard(nullptr) != 0; }, 5000);
    ASSERT_TRUE(opened);
    const HANDLE shapeData = GetClipboardData(shapes);
    EXPECT_NE(shapeData, nullptr);
    EXPECT_GT(shapeData ? GlobalSize(shapeData) : 0u, 8u);
    LONG width = 0, height = 0;
    if (HANDLE dib = GetClipboardData(CF_DIB)) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib))) {
            width = header->biWidth;
            height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
            GlobalUnlock(dib);
        }
    }
    CloseClipboard();
    // About 6 by 8.3 inches at the screen's resolution.
    EXPECT_GT(width, 300);
    EXPECT_GT(height, 400);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Edit > Select Objects lets a click select a text box as a whole (in the
// text a click puts the caret into its words), and the Standard toolbar's
// Copy button, grey while nothing is selected, gives it to another program.
TEST(AcceptanceCopy, ATextBoxSelectedAsAnObjectIsCopiedByTheToolbarButton) {
    ProgramSession qlv;
    // A text box left of a red rectangle of the same height; the box's
    // middle lies 2400 twips left of the rectangle's left edge.
    ASSERT_TRUE(qlv.Put(L"box.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Text before the shapes."
                        "{\\shp{\\*\\shpinst\\shpleft200\\shptop600\\shpright3000\\shpbottom2500\\shpbxcolumn\\shpbypara"
                        "\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard Boxed words\\par}}}"
                        "{\\shp{\\*\\shpinst\\shpleft4000\\shptop600\\shpright6000\\shpbottom2500\\shpbxcolumn\\shpbypara"
                        "\\shpwr3\\shpz1{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}\\par}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"box.rtf"));
    const ScreenPixels page = CaptureWindowPixels(qlv.View());
    int redLeft = page.width, redTop = page.height, redBottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.At(x, y) == 0xFF0000) {
                redLeft = std::min(redLeft, x);
                redTop = std::min(redTop, y);
                redBottom = std::max(redBottom, y);
            }
    ASSERT_GT(redBottom, redTop) << "no rectangle on the page";
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    HWND standard = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Standard");
    ASSERT_NE(standard, nullptr);
    RECT strip;
    GetClientRect(standard, &strip);
    // New, Open, Print, Cut, then Copy.
    const POINT copyButton{121, strip.bottom / 2};
    const ScreenPixels grey = CaptureWindowPixels(standard);

    qlv.Menu(L"&Edit", L"Select O&bjects");
    ASSERT_TRUE(qlv.Settle());
    ClickAndSettle(qlv, qlv.View(), redLeft - dpi * 2400 / 1440, (redTop + redBottom) / 2);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_copy_text_box_selected.png"));
    EXPECT_FALSE(CaptureWindowPixels(standard) == grey) << "the toolbar did not change when the text box was selected";
    ClickAndSettle(qlv, standard, copyButton.x, copyButton.y);
    const UINT shapes = RegisterClipboardFormatW(L"Office Drawing Shape Format");
    EXPECT_TRUE(WaitUntil([&] { return IsClipboardFormatAvailable(shapes) != 0; }, 10000))
        << "the toolbar's Copy button gave other programs no drawing";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A picture in the text, selected with Shift and an arrow key and copied
// from the Edit menu, reaches another program as a picture in the RTF and
// as a picture file the HTML points at.
TEST(AcceptanceCopy, APictureSelectedInTheTextReachesAnotherProgram) {
    ProgramSession qlv;
    // A blue PNG of 40 by 30 pixels shown 4 by 3 inches.
    ASSERT_TRUE(qlv.Put(
        L"picture.rtf",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard "
        "{\\pict\\pngblip\\picw40\\pich30\\picwgoal5760\\pichgoal4320 "
        "89504e470d0a1a0a0000000d49484452000000280000001e0802000000d1bfcb8a000000284944415478daedcdb10d000008c0a0"
        "feffb49ea103093bd51c118bc562b1582c168bc562f1db7801e767ab8d068959960000000049454e44ae426082}"
        " after the picture\\par}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"picture.rtf"));
    // The caret starts before the picture: Shift+Right takes it in.
    qlv.Press(VK_HOME, kCtrl);
    qlv.Press(VK_RIGHT, kShift);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_copy_picture_selected.png"));
    ASSERT_TRUE(CopyFromTheEditMenu(qlv))
        << "the picture is not offered to other programs";
    std::string rtf = ReadFormat(RegisterClipboardFormatW(L"Rich Text Format"), false);
    // The picture, and beside it its older form for readers without pictures.
    EXPECT_EQ(Count(rtf, "\\shppict"), 1u) << rtf;
    EXPECT_EQ(rtf.find("after the picture"), std::string::npos);
    const std::string html = ReadFormat(RegisterClipboardFormatW(L"HTML Format"), false);
    EXPECT_EQ(Count(html, "<img"), 1u) << html;
    EXPECT_EQ(ReadablePictures(html), 1u) << html;
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The text a reader of "HTML Format" gets from the copy: the part the
// header's StartHTML and EndHTML name, tags left out, entities and UTF-8
// (the encoding the page declares) decoded, blanks of every kind one space.
std::wstring HtmlCopyText(const std::string& html) {
    const size_t start = size_t(std::atoi(html.c_str() + html.find("StartHTML:") + 10));
    const size_t end = size_t(std::atoi(html.c_str() + html.find("EndHTML:") + 8));
    std::string page = start < end && end <= html.size() ? html.substr(start, end - start) : "";
    const size_t body = page.find("<body");
    page = body == std::string::npos ? "" : page.substr(body);
    // The style sheet that opens the fragment is no text.
    for (size_t at = page.find("<style"); at != std::string::npos; at = page.find("<style")) {
        const size_t close = page.find("</style>", at);
        page.erase(at, close == std::string::npos ? std::string::npos : close + 8 - at);
    }
    std::wstring text;
    const int n = MultiByteToWideChar(CP_UTF8, 0, page.data(), int(page.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, page.data(), int(page.size()), wide.data(), n);
    for (size_t i = 0; i < wide.size(); ++i) {
        wchar_t c = wide[i];
        if (c == L'<') {
            const size_t close = wide.find(L'>', i);
            const std::wstring tag = wide.substr(i, close - i);
            if (tag.rfind(L"</p", 0) == 0 || tag.rfind(L"</li", 0) == 0 || tag.rfind(L"<br", 0) == 0) text += L'\n';
            i = close == std::wstring::npos ? wide.size() : close;
            continue;
        }
        if (c == L'&') {
            const size_t semi = wide.find(L';', i);
            c = wchar_t(DecodeHtmlEntity(wide.substr(i, semi - i + 1).c_str()));
            i = semi;
        }
        if (c == L'\r' || c == L'\n') continue;  // the writer's own line breaks
        if (c == 0xA0 || c == L'\t') c = L' ';
        if (c == L' ' && !text.empty() && text.back() == L' ') continue;
        text += c;
    }
    return text;
}

}  // namespace

// The "HTML Format" copy of signs and bullets in the symbol faces: the
// header's offsets name the page, which declares its encoding, and a
// reader gets every character as the page shows it. (A bullet of a symbol
// face followed by the blanks of its tab was written in that face, and a
// reader mapped the blanks through the face's codes: "•€€€€€€€€€".)
TEST(AcceptanceCopy, TheHtmlCopyCarriesSymbolAndWingdingsCharactersAsThePageShowsThem) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"signs.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}"
                        "{\\f2\\fcharset2 Wingdings;}}"
                        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1"
                        "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}\\listid1}}"
                        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
                        "\\pard Angle {\\f1 ab\\'b7\\'b3} done {\\f2 \\'fc}\\par"
                        "\\pard\\ls1\\fi-360\\li720{\\listtext\\f1 \\'b7\\tab}Listed one\\par"
                        "\\pard {\\f1 \\'b7\\tab}Hand bullet\\par}"));
    ASSERT_TRUE(StartWithEmptyClipboard(qlv, L"signs.rtf"));
    qlv.Menu(L"&Edit", L"Select &All");
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyFromTheEditMenu(qlv));
    const std::string html = ReadFormat(RegisterClipboardFormatW(L"HTML Format"), false);
    WriteBytes(BuildOutputPath(L"acceptance_copy_symbols.html.txt"), html);

    // The header: its five lines, offsets inside the copy, the page from
    // "<html" to its end, the fragment inside the page.
    ASSERT_EQ(html.rfind("Version:", 0), 0u) << html.substr(0, 120);
    auto offset = [&](const char* key) {
        const size_t at = html.find(key);
        return at == std::string::npos ? size_t(-1) : size_t(std::atoi(html.c_str() + at + std::strlen(key)));
    };
    const size_t startHtml = offset("StartHTML:"), endHtml = offset("EndHTML:"), startFragment = offset("StartFragment:"),
                 endFragment = offset("EndFragment:");
    ASSERT_LE(endHtml, html.size());
    EXPECT_EQ(html.compare(startHtml, 5, "<html"), 0) << "StartHTML names no page";
    EXPECT_EQ(html.compare(endHtml - 7, 7, "</html>"), 0) << "EndHTML is not the page's end";
    EXPECT_LT(startHtml, startFragment);
    EXPECT_LE(startFragment, endFragment);
    EXPECT_LE(endFragment, endHtml);
    const size_t charset = html.find("charset=utf-8");
    EXPECT_LT(charset, startFragment) << "the page declares no encoding before its text";

    // No text stands in a symbol face, whose codes a reader would map.
    for (const char* face : {"Symbol", "Wingdings"})
        for (size_t at = html.find(face); at != std::string::npos; at = html.find(face, at + 1)) {
            const size_t open = html.find('>', at);
            EXPECT_TRUE(open != std::string::npos && html.compare(open, 2, "><") == 0)
                << "text in " << face << ": " << html.substr(at, 60);
        }
    const std::wstring text = HtmlCopyText(html);
    std::printf("the HTML copy reads: %s\n", Narrow(text).c_str());
    for (const std::wstring& shown : {std::wstring(L"Angle \x03B1\x03B2\x2022\x2265 done \x2713"),
                                      std::wstring(L"\x2022 Listed one"), std::wstring(L"\x2022 Hand bullet")})
        EXPECT_NE(text.find(shown), std::wstring::npos) << Narrow(shown) << " not in: " << Narrow(text);
    EXPECT_EQ(text.find(L'\x20AC'), std::wstring::npos) << "a euro sign in: " << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}
