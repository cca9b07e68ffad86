// What a user meets going once more through the program's windows: the
// selection's highlight after the caret moves on, the keys, the dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// One line holding a blue picture of 4 by 3 inches between two words.
const char kPictureLine[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard before "
    "{\\pict\\pngblip\\picw40\\pich30\\picwgoal5760\\pichgoal4320 "
    "89504e470d0a1a0a0000000d49484452000000280000001e0802000000d1bfcb8a000000284944415478daedcdb10d000008c0a0"
    "feffb49ea103093bd51c118bc562b1582c168bc562f1db7801e767ab8d068959960000000049454e44ae426082}"
    " after the picture\\par}";

// Empties the clipboard, which another program may have left full.
void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// The pixels where two pictures of one window differ, as a box (empty when
// none differ).
RECT DifferingBox(const ScreenPixels& a, const ScreenPixels& b) {
    RECT box{a.width, a.height, -1, -1};
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.right < 0) return RECT{0, 0, 0, 0};
    return box;
}

// The view painted anew from nothing, as when another window uncovers it.
ScreenPixels RepaintedView(ProgramSession& qlv) {
    RedrawWindow(qlv.View(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    qlv.Settle();
    return CaptureWindowPixels(qlv.View(), true);
}

// What the view shows differs from its repainted self at most by the
// blinking caret (a box a few pixels wide).
void ExpectShownAsRepainted(ProgramSession& qlv, const char* what) {
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels shown = CaptureWindowPixels(qlv.View(), true);
    const ScreenPixels repainted = RepaintedView(qlv);
    const RECT box = DifferingBox(shown, repainted);
    EXPECT_LE(box.right - box.left, 3) << what << ": the view differs from its repainted self in " << box.left << ","
                                       << box.top << "-" << box.right << "," << box.bottom;
}

}  // namespace

// Select All lights the whole line with its picture; Ctrl+Home, End and a
// click then put the caret back, and the light goes at once with each
// (it stayed until something repainted the window).
TEST(AcceptanceSelection, TheHighlightGoesWhenTheCaretMovesOn) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"picture.rtf", kPictureLine));
    ASSERT_TRUE(qlv.Start(L"picture.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Press('A', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_select_all_picture_line.png"));
    qlv.Press(VK_HOME, kCtrl);
    ExpectShownAsRepainted(qlv, "Ctrl+A, then Ctrl+Home");
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_select_all_then_ctrl_home.png"));
    qlv.Press('A', kCtrl);
    qlv.Press(VK_END, kCtrl);
    ExpectShownAsRepainted(qlv, "Ctrl+A, then Ctrl+End");
    qlv.Press('A', kCtrl);
    qlv.Press(VK_LEFT);
    ExpectShownAsRepainted(qlv, "Ctrl+A, then Left");
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

const char kLetter[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
    "Dear reader, this letter has a first line.\\par A second line.\\par}";

// The document's whole text as another program gets it after Ctrl+A and
// Ctrl+C; empty when nothing arrived.
std::wstring CopiedText(ProgramSession& qlv) {
    EmptyTheClipboard();
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    qlv.Settle();
    if (!WaitUntil([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }, 10000)) return L"";
    const std::wstring text = ClipboardText();
    qlv.Press(VK_HOME, kCtrl);
    return text;
}

}  // namespace

// The keys the shortcut sets give to commands a viewer does not have (save
// as, spelling, the character dialog and others of the word processor) do
// nothing: no window opens, no message shows, and the text is unchanged
// (Ctrl+D reached the text as a character before).
TEST(AcceptanceKeys, TheWordProcessorsKeysLeaveTheDocumentAsItWas) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const std::wstring before = CopiedText(qlv);
    ASSERT_NE(before.find(L"Dear reader"), std::wstring::npos) << Narrow(before);
    const std::wstring title = qlv.Title();
    const struct {
        WORD key, modifiers;
        const char* name;
    } keys[] = {{VK_F12, 0, "F12"}, {VK_F7, 0, "F7"}, {VK_F8, 0, "F8"}, {VK_F2, 0, "F2"},
                {'D', kCtrl, "Ctrl+D"}, {'S', kCtrl, "Ctrl+S"}};
    for (const auto& k : keys) {
        qlv.Press(VK_RIGHT);
        qlv.Press(k.key, k.modifiers);
        ASSERT_TRUE(qlv.Settle()) << k.name;
        EXPECT_EQ(ProgramSession::Front(), qlv.Frame()) << k.name << " opened a window";
        EXPECT_EQ(qlv.LastMessage(), L"") << k.name;
        EXPECT_EQ(qlv.Title(), title) << k.name;
    }
    EXPECT_EQ(CopiedText(qlv), before);
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The right button pressed and released at a point of the view.
void RightClick(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
}

// The states the program (started with /debug) gave the items of the menu
// it showed last ("Menu: 5702- 5706+"), as a line; empty when none.
std::wstring LastMenuLine(const ProgramSession& qlv, size_t from) {
    const std::wstring log = qlv.Log();
    const size_t at = log.rfind(L"Menu: ");
    if (at == std::wstring::npos || at < from) return L"";
    std::wstring line = log.substr(at + 6, log.find_first_of(L"\r\n", at) - at - 6);
    while (!line.empty() && line.back() == L' ') line.pop_back();
    return line;
}

}  // namespace

// The right button in the text shows Copy and Select All greyed as the Edit
// menu greys them (Copy was offered with nothing selected and then did
// nothing), and each runs from there.
TEST(AcceptanceContextMenu, TheTextMenuGreysCopyUntilSomethingIsSelected) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    size_t mark = qlv.Log().size();
    // On the first line's words (the page's text starts an inch down).
    const int x = 250, y = 115;
    RightClick(qlv.View(), x, y);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(LastMenuLine(qlv, mark), L"5702- 5706+");
    qlv.Press('A');  // Select All, by its letter
    ASSERT_TRUE(qlv.Settle());
    EmptyTheClipboard();
    mark = qlv.Log().size();
    RightClick(qlv.View(), x, y);  // inside the selection, which stays
    ASSERT_TRUE(qlv.Settle());
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SaveScreenRectAsPng(screen, BuildOutputPath(L"ux_context_menu_on_selection.png"));
    EXPECT_EQ(LastMenuLine(qlv, mark), L"5702+ 5706+");
    qlv.Press('C');
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(WaitUntil([] { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }, 10000))
        << "Copy from the menu gave other programs no text";
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

void LeftClick(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

}  // namespace

// A click on the page number of the status line opens Go To on its Page
// kind, one on the section number on its Section kind (the status items
// took no clicks: the press was taken for a drag of the strip).
TEST(AcceptanceStatusLine, AClickOnThePageOrSectionNumberOpensGoTo) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"pages.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                        "First page.\\page Second page.\\page Third page.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug pages.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND status = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Status");
    ASSERT_NE(status, nullptr);
    // From the right: the insert/overwrite item, the section, the paragraph
    // group, the line and column, then the page ("Page 1 of 3", "Line 1
    // Col 1", "Page format 1", "Section 1", "INS"); the status message left
    // of them is empty.
    const std::vector<std::pair<int, int>> spans = InkSpans(status, 12);
    std::string seen;
    for (const auto& s : spans) seen += std::to_string(s.first) + "-" + std::to_string(s.second) + " ";
    ASSERT_GE(spans.size(), 5u) << "the status line shows " << spans.size() << " texts: " << seen;
    const auto& section = spans[spans.size() - 2];
    const auto& page = spans[spans.size() - 5];
    RECT client;
    GetClientRect(status, &client);
    const struct {
        std::pair<int, int> span;
        const wchar_t* typed;
        const char* what;
    } clicks[] = {{page, L"3", "the page number"}, {section, L"1", "the section number"}};
    for (const auto& c : clicks) {
        const size_t mark = qlv.Log().size();
        const ScreenPixels before = CaptureWindowPixels(qlv.View(), true);
        LeftClick(status, (c.span.first + c.span.second) / 2, client.bottom / 2);
        HWND goTo = qlv.WaitForWindow(L"Go To", 10000);
        ASSERT_NE(goTo, nullptr) << "a click on " << c.what << " opened nothing";
        if (c.typed[0] == L'3') {
            RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            SaveScreenRectAsPng(screen, BuildOutputPath(L"ux_status_page_go_to.png"));
        }
        // Typed into the number field of the kind the click chose; a number
        // that kind does not have would be refused with a message.
        qlv.Type(c.typed);
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(qlv.Log().find(L"Message: ", mark), std::wstring::npos) << c.what << ": " << Narrow(qlv.LastMessage());
        if (IsWindow(goTo)) {
            SetForegroundWindow(goTo);
            qlv.Press(VK_ESCAPE);
            EXPECT_TRUE(qlv.WaitGone(goTo));
        }
        ASSERT_TRUE(qlv.Settle());
        EXPECT_FALSE(CaptureWindowPixels(qlv.View(), true) == before) << c.what << ": the view did not move";
    }
    // The insert/overwrite item, the line's last, switches from "INS" to
    // "OVR" when clicked.
    const ScreenPixels inserting = CaptureWindowPixels(status, true);
    LeftClick(status, client.right - 20, client.bottom / 2);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_FALSE(CaptureWindowPixels(status, true) == inserting) << "a click on the insert/overwrite item changed nothing";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A picture that floats on an HTML page is selected by a click on it, as
// one in page layout is, and copied from the Edit menu (the click went to
// the text under it, so there was nothing to copy).
TEST(AcceptanceHtmlFloats, AClickOnAFloatingPictureSelectsIt) {
    ProgramSession qlv;
    // A 64 x 64 picture of one red, floating left of a paragraph.
    const std::string picture =
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAIAAAAlC+aJAAAAT0lEQVR42u3PQQkAAAgEsIty/dMYyQi+hcEKLNO+"
        "FgEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQGBywI6LQEAwyG+sAAAAABJRU5ErkJggg==";
    std::string words;
    for (int i = 0; i < 14; ++i) words += "The text flows beside the picture, word after word. ";
    ASSERT_TRUE(qlv.Put(L"float.html", "<html><body><p><img src=\"" + picture +
                                           "\" align=left width=160 height=160>" + words + "</p></body></html>"));
    ASSERT_TRUE(qlv.Start(L"float.html"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    EmptyTheClipboard();
    // The picture's middle, found by its red.
    const ScreenPixels p = CaptureWindowPixels(qlv.View(), true);
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.At(x, y);
            if (((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90) sx += x, sy += y, ++n;
        }
    ASSERT_GT(n, 1000) << "the floating picture does not show";
    LeftClick(qlv.View(), int(sx / n), int(sy / n));
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_html_float_selected.png"));
    qlv.Menu(L"&Edit", L"&Copy");
    ASSERT_TRUE(qlv.Settle());
    const UINT shapes = RegisterClipboardFormatW(L"Office Drawing Shape Format");
    EXPECT_TRUE(WaitUntil([&] { return IsClipboardFormatAvailable(shapes) != 0; }, 10000))
        << "the clicked picture was not selected as an object";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT) && !IsClipboardFormatAvailable(shapes))
        << "the click selected text";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The menu key with a selection opens the text's menu below the
// selection's end (it opened at the window's corner: a selection shows no
// caret to put it under).
TEST(AcceptanceContextMenu, TheMenuKeyOpensTheMenuBelowTheSelection) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Press(VK_END, kShift);  // the first line selected, its end moving
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_APPS);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = FindWindowW(L"#32768", nullptr)) != nullptr && IsWindowVisible(menu); },
                          10000))
        << "the menu key opened no menu";
    RECT at{}, view{};
    GetWindowRect(menu, &at);
    GetWindowRect(qlv.View(), &view);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SaveScreenRectAsPng(screen, BuildOutputPath(L"ux_menu_key_below_selection.png"));
    qlv.Press(VK_ESCAPE);
    // The first line's end lies well inside the page, an inch and more from
    // the window's left and top.
    EXPECT_GT(at.left - view.left, 150) << "the menu opened at " << at.left - view.left << "," << at.top - view.top;
    EXPECT_GT(at.top - view.top, 60);
    EXPECT_EQ(qlv.Quit(), 0u);
}
