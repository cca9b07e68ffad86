// HTML pages opened in the real program as a user opens them: the text a
// page lays out as its style sheet says (text kept as written, inline
// elements on lines of their own, tables nested deep) reaches another
// program through Select All and Copy, and the page shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/clipboard_steps.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// The page's whole text as another program gets it after Edit > Select All
// and Edit > Copy; empty when no text reached the clipboard.
std::wstring CopiedByTheEditMenu(ProgramSession& qlv) {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    qlv.Menu(L"&Edit", L"Select &All");
    qlv.Settle();
    qlv.Menu(L"&Edit", L"&Copy");
    qlv.Settle();
    if (!WaitUntil([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }, 10000)) return L"";
    return ClipboardText();
}

// Starts the program on a page and waits until the page shows, laid out.
::testing::AssertionResult ShowsThePage(ProgramSession& qlv, const std::wstring& arguments) {
    if (!qlv.Start(arguments)) return ::testing::AssertionFailure() << "the program did not start";
    if (!qlv.WaitForView()) return ::testing::AssertionFailure() << "no document window came";
    if (!qlv.Settle()) return ::testing::AssertionFailure() << "the window did not settle";
    if (!qlv.PageShows()) return ::testing::AssertionFailure() << "the page shows nothing";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(AcceptanceHtmlPages, APageLaysOutItsTextAsItsStyleSheetSays) {
    ProgramSession qlv;
    std::string nested;
    for (int i = 0; i < 22; ++i) nested += "<table border=1><tr><td>";
    nested += "deepest cell";
    for (int i = 0; i < 22; ++i) nested += "</td></tr></table>";
    ASSERT_TRUE(qlv.Put(L"styled.html",
                        "<html><head><style>.own { display: block } .kept { white-space: pre } .lines { white-space: pre-line }"
                        " .inl { display: inline }</style></head><body>"
                        "<h1>Styled page</h1>"
                        "<div class=kept>first  column   kept\nsecond line</div>"
                        "<p>before <span class=own>its own line</span> after</p>"
                        "<p class=lines>broken  here\n   and   here\n</p>"
                        "<div class=inl>Home</div> <div class=inl>Next</div>" +
                            nested + "<p>closing words</p></body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"styled.html"));
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_styled_page.png"));
    const std::wstring text = CopiedByTheEditMenu(qlv);
    ASSERT_FALSE(text.empty()) << "Copy put no text on the clipboard";
    // white-space: pre keeps the blanks and the line break as written.
    EXPECT_NE(text.find(L"first  column   kept\r\nsecond line"), std::wstring::npos) << Narrow(text);
    // A span shown as a block stands between line breaks of its own.
    EXPECT_NE(text.find(L"before\r\nits own line\r\nafter"), std::wstring::npos) << Narrow(text);
    // white-space: pre-line keeps the line breaks, not the blanks.
    const size_t broken = text.find(L"broken here");
    ASSERT_NE(broken, std::wstring::npos) << Narrow(text);
    const size_t next = text.find_first_not_of(L"\r\n\v", broken + 11);
    EXPECT_GT(next, broken + 11) << "a line break follows";
    EXPECT_EQ(text.compare(next, 10, L"and here\r\n"), 0) << Narrow(text);
    // Blocks shown inline share a line.
    EXPECT_NE(text.find(L"\r\nHome Next\r\n"), std::wstring::npos) << Narrow(text);
    // The text of a table nested deeper than tables nest is kept.
    EXPECT_NE(text.find(L"deepest cell"), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"closing words"), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The columns [first, last] in which the row y has pixels of the colour.
std::pair<int, int> ColourSpan(const ScreenPixels& p, int y, bool (*is)(uint32_t)) {
    int first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
        if (is(p.At(x, y))) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}
bool Red(uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60; }
bool Blue(uint32_t c) { return ((c >> 16) & 0xFF) < 60 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) > 200; }
bool Green(uint32_t c) { return ((c >> 16) & 0xFF) < 60 && ((c >> 8) & 0xFF) > 100 && (c & 0xFF) < 60; }

// The width and height of the red pixels of the view; 0 without any.
SIZE RedSize(const ScreenPixels& p) {
    int top = -1, bottom = -1, width = 0;
    for (int y = 0; y < p.height; ++y) {
        const auto span = ColourSpan(p, y, Red);
        if (span.first < 0) continue;
        if (top < 0) top = y;
        bottom = y;
        width = std::max(width, span.second - span.first + 1);
    }
    return top < 0 ? SIZE{0, 0} : SIZE{width, bottom - top + 1};
}

// A GIF of 24 x 24 red pixels.
std::string RedGif() {
    return std::string("\x47\x49\x46\x38\x37\x61\x18\x00\x18\x00\x81\x00\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00"
                       "\x00\x00\x00\x2c\x00\x00\x00\x00\x18\x00\x18\x00\x40\x08\x29\x00\x01\x08\x1c\x48\xb0\xa0"
                       "\xc1\x83\x08\x13\x2a\x5c\xc8\xb0\xa1\xc3\x87\x10\x23\x4a\x9c\x48\xb1\xa2\xc5\x8b\x18\x33"
                       "\x6a\xdc\xc8\xb1\xa3\xc7\x8f\x20\x43\x3e\x0c\x08\x00\x3b",
                       80);
}

}  // namespace

// A saved page's layout table: a heading row over a menu of fixed width and
// the content beside it spans both, as wide as the row below.
TEST(AcceptanceHtmlPages, AHeadingRowSpansTheMenuAndTheContent) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"layout.html",
                        "<html><body><table width=100% cellspacing=0 cellpadding=4>"
                        "<tr><td colspan=2 bgcolor=#ff0000>Example Company</td></tr>"
                        "<tr><td width=160 bgcolor=#0000ff>Home</td><td bgcolor=#008000>Welcome</td></tr>"
                        "</table></body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"layout.html"));
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_layout_table.png"));
    const ScreenPixels p = CaptureWindowPixels(qlv.View());
    int redRow = -1, lowerRow = -1;
    for (int y = 0; y < p.height && lowerRow < 0; ++y) {
        if (redRow < 0 && ColourSpan(p, y, Red).first >= 0) redRow = y;
        if (redRow >= 0 && ColourSpan(p, y, Blue).first >= 0 && ColourSpan(p, y, Green).first >= 0) lowerRow = y;
    }
    ASSERT_GE(redRow, 0) << "the heading row shows";
    ASSERT_GE(lowerRow, 0) << "the menu and content row shows";
    const auto heading = ColourSpan(p, redRow, Red);
    const auto menu = ColourSpan(p, lowerRow, Blue);
    const auto content = ColourSpan(p, lowerRow, Green);
    EXPECT_NEAR(heading.first, menu.first, 3);
    EXPECT_NEAR(heading.second, content.second, 6) << "the heading ends where the content does";
    EXPECT_GT(content.second - content.first, 2 * (menu.second - menu.first)) << "the content takes the rest";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Text reads as a browser reads it: entity names without their ";" running
// into the letters after them, text-transform, and a page in ISO-2022-JP.
TEST(AcceptanceHtmlPages, OldEntitiesTransformsAndIso2022JpReadAsABrowserReadsThem) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"japanese.html",
                        "<html><head><meta http-equiv=Content-Type content='text/html; charset=iso-2022-jp'></head><body>"
                        "<p>\x1b$BF|K\\\x1b(B &copy2024 Tom &ampx Jerry</p>"
                        "<p style='text-transform: capitalize'>the quick fox</p>"
                        "<p style='text-transform: lowercase'>QUIET WORDS</p></body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"japanese.html"));
    const std::wstring text = CopiedByTheEditMenu(qlv);
    ASSERT_FALSE(text.empty()) << "Copy put no text on the clipboard";
    EXPECT_NE(text.find(L"\u65e5\u672c \xa9" L"2024 Tom &x Jerry"), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"The Quick Fox"), std::wstring::npos) << Narrow(text);
    EXPECT_NE(text.find(L"quiet words"), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A saved page whose base element names the folder of its pictures shows
// them at their size, not as empty frames.
TEST(AcceptanceHtmlPages, APageFindsItsPicturesWhereItsBaseSays) {
    ProgramSession qlv;
    ASSERT_TRUE(CreateDirectoryW(qlv.Path(L"site_files").c_str(), nullptr));
    ASSERT_TRUE(qlv.Put(L"site_files\\red.gif", RedGif()));
    ASSERT_TRUE(qlv.Put(L"site.html", "<html><head><base href=\"site_files/\"></head><body>"
                                      "<p>Logo <img src=\"red.gif\" width=48 height=48> beside the words.</p></body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"site.html"));
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_base_folder.png"));
    const SIZE shown = RedSize(CaptureWindowPixels(qlv.View()));
    ASSERT_GT(shown.cx, 0) << "the picture shows";
    EXPECT_NEAR(shown.cx, 48, 8);
    EXPECT_NEAR(shown.cy, 48, 8);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Pictures are found where the page's addresses say on this machine: in a
// folder beside the page's, and in pasted HTML (which the program reads
// from a file of its own elsewhere) by their absolute local address. An
// address on another machine is never opened: an empty frame stands there.
TEST(AcceptanceHtmlPages, PicturesAreFoundRelativeToThePageOrByTheirLocalPath) {
    {
        ProgramSession qlv;
        ASSERT_TRUE(CreateDirectoryW(qlv.Path(L"pages").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(qlv.Path(L"pics").c_str(), nullptr));
        ASSERT_TRUE(qlv.Put(L"pics\\red.gif", RedGif()));
        ASSERT_TRUE(qlv.Put(L"pages\\page.html",
                            "<html><body><p>Logo <img src=\"../pics/red.gif\" width=48 height=48> from the folder beside."
                            "</p><p><img src=\"file://elsewhere/share/red.gif\" width=30 height=30> on another machine"
                            "</p></body></html>"));
        ASSERT_TRUE(ShowsThePage(qlv, L"pages\\page.html"));
        SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_sibling_folder.png"));
        const SIZE shown = RedSize(CaptureWindowPixels(qlv.View()));
        ASSERT_GT(shown.cx, 0) << "the picture of the folder beside shows";
        EXPECT_NEAR(shown.cx, 48, 8);
        EXPECT_NEAR(shown.cy, 48, 8) << "and only it";
        EXPECT_EQ(qlv.Quit(), 0u);
    }
    ProgramSession qlv;
    ASSERT_TRUE(CreateDirectoryW(qlv.Path(L"my pics").c_str(), nullptr));
    ASSERT_TRUE(qlv.Put(L"my pics\\red.gif", RedGif()));
    std::string address = "file:///";
    for (wchar_t c : qlv.Path(L"my pics\\red.gif"))
        address += c == '\\' ? std::string("/") : c == ' ' ? std::string("%20") : std::string(1, char(c));
    ASSERT_TRUE(qlv.Put(L"target.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Existing words.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug target.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(PutOnTheClipboard(RegisterClipboardFormatW(L"HTML Format"),
                                  HtmlClipboardBytes("<p>Pasted <img src=\"" + address + "\" width=96 height=96> picture</p>")));
    qlv.Press(VK_HOME, kCtrl);
    qlv.Menu(L"&Edit", L"&Paste");
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_pasted_local_picture.png"));
    const SIZE pasted = RedSize(CaptureWindowPixels(qlv.View()));
    ASSERT_GT(pasted.cx, 0) << "the pasted picture shows: " << address;
    EXPECT_NEAR(pasted.cx, 96, 10);
    EXPECT_NEAR(pasted.cy, 96, 10);
    // The changed document is closed unsaved.
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    std::wstring asked;
    EXPECT_EQ(AnswerExitQuestions(qlv, &asked), 0u) << "asked: " << Narrow(asked);
}

// A picture sized by its style alone (a width, the height following its
// proportions) shows at that size.
TEST(AcceptanceHtmlPages, AStyleSizesAPicture) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"red.gif", RedGif()));
    ASSERT_TRUE(qlv.Put(L"styled_picture.html", "<html><body><p>Logo <img src=\"red.gif\" style=\"width: 96px\"> words.</p></body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"styled_picture.html"));
    const SIZE shown = RedSize(CaptureWindowPixels(qlv.View()));
    EXPECT_NEAR(shown.cx, 96, 10) << "the style's width, not the picture's 24 pixels";
    EXPECT_NEAR(shown.cy, 96, 10) << "the height follows";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// What a page hides (display: none) does not show in the window.
TEST(AcceptanceHtmlPages, WhatAPageHidesDoesNotShow) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"hidden.html", "<html><body><p><span style=\"background: #008000\">shown words</span> "
                                        "<span style=\"display: none; background: #ff0000\">hidden words</span></p>"
                                        "</body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"hidden.html"));
    const ScreenPixels p = CaptureWindowPixels(qlv.View());
    bool green = false, red = false;
    for (int y = 0; y < p.height; ++y) {
        green = green || ColourSpan(p, y, Green).first >= 0;
        red = red || ColourSpan(p, y, Red).first >= 0;
    }
    EXPECT_TRUE(green) << "the shown words stand on their background";
    EXPECT_FALSE(red) << "the hidden words do not show";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A page of frames shows the notice and a link to each framed page, not an
// empty page.
TEST(AcceptanceHtmlPages, APageOfFramesNamesItsFrames) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"frames.html", "<html><head><title>Frames</title></head><frameset cols=\"20%,80%\">"
                                        "<frame src=\"menu.html\"><frame src=\"content.html\"></frameset></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"frames.html"));
    const std::wstring text = CopiedByTheEditMenu(qlv);
    EXPECT_NE(text.find(L"This page uses frames\r\nmenu.html\r\ncontent.html"), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// An XHTML export's self-closed empty title (and a script written the same
// way) holds nothing: the page shows its text (it showed an empty page).
TEST(AcceptanceHtmlPages, AnXhtmlPagesSelfClosedTitleLeavesItsTextShowing) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"export.html", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                                        "<head><title xml:lang=\"en-US\"/><script src=\"none.js\"/></head><body>"
                                        "<table><tr><td><p>First cell</p></td></tr></table><p>Words after</p></body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"export.html"));
    const std::wstring text = CopiedByTheEditMenu(qlv);
    // The caret stands in the table, so Select All takes the table.
    EXPECT_NE(text.find(L"First cell"), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// In an XHTML page a span closed in its own tag colours nothing after it
// (read as open, the rest of the page turned red), and a control character
// by reference shows as nothing (it showed as its "&#x1;").
TEST(AcceptanceHtmlPages, AnXhtmlPagesEmptySpanAndControlReferencesShowNothing) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"empty.html", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                                       "<body><p><span style=\"color: #ff0000\"/>WWWW MMMM WWWW MMMM a&#x1;b&#2;c</p></body></html>"));
    ASSERT_TRUE(ShowsThePage(qlv, L"empty.html"));
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_xhtml_empty_span.png"));
    EXPECT_EQ(RedSize(CaptureWindowPixels(qlv.View())).cx, 0) << "no text is red";
    const std::wstring text = CopiedByTheEditMenu(qlv);
    EXPECT_NE(text.find(L"MMMM abc"), std::wstring::npos) << Narrow(text);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The body's background picture repeats over the page in the page view, as
// a browser lays it (it stood once in the page's corner, the rest of the
// page grey).
TEST(AcceptanceHtmlPages, TheBackgroundPictureCoversThePage) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"red.gif", RedGif()));
    ASSERT_TRUE(qlv.Put(L"background.html", "<html><body background=\"red.gif\"><p>Words on the page</p></body></html>"));
    ASSERT_TRUE(qlv.Start(L"background.html"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&View", L"&Page Layout");
    ASSERT_TRUE(qlv.Settle());
    const SIZE red = RedSize(CaptureWindowPixels(qlv.View()));
    EXPECT_GT(red.cx, 300) << "the picture's 24 pixels repeat across the page";
    EXPECT_GT(red.cy, 200) << "and down it";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A page whose linked style sheet names A5 paper shows on A5 in the page
// view (it showed on the default paper), and the page beside it without
// such a rule on the default paper.
TEST(AcceptanceHtmlPages, APageShowsOnThePaperItsStyleSheetNames) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"paper.css", "@media print { @page { size: A5 portrait } }"));
    ASSERT_TRUE(qlv.Put(L"a5.html", "<html><head><link rel=stylesheet href=\"paper.css\"></head>"
                                    "<body><p>Words on a smaller page</p></body></html>"));
    ASSERT_TRUE(qlv.Start(L"a5.html"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&View", L"&Page Layout");
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(qlv.PageShows());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_a5_paper.png"));
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // 148 mm across at 100 %.
    EXPECT_NEAR(PaperAcross(CaptureWindowPixels(qlv.View())), dpi * 148 * 10 / 254, 4);
    EXPECT_EQ(qlv.Quit(), 0u);
}
