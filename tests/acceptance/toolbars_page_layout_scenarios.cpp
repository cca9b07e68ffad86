// What the user sets for the document windows and the pages, in the real
// program: the options sheet's view page and the View menu's mark switches,
// the page layout dialog's orientation with its picture, the drawing grid
// of the header and footer dialog shown on the pages, and toolbar buttons
// moved one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {


using Pixels = ScreenPixels;
Pixels Capture(HWND window, bool client) { return CaptureWindowPixels(window, client); }

// Dark pixels in the window (text, marks, lines on the paper).
long Ink(const Pixels& p) {
    long ink = 0;
    for (uint32_t c : p.pixels) {
        c &= 0xFFFFFF;
        if ((int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10 < 110) ++ink;
    }
    return ink;
}

// The document window's ink, the caret's place left out: the caret blinks,
// so two looks at the same page differ by it by chance.
long PageInk(HWND view) {
    GUITHREADINFO info = {sizeof info};
    RECT caret = {0, 0, 0, 0};
    if (GetGUIThreadInfo(GetWindowThreadProcessId(view, nullptr), &info) && info.hwndCaret == view) caret = info.rcCaret;
    InflateRect(&caret, 1, 1);
    const Pixels p = Capture(view, true);
    long ink = Ink(p);
    for (int y = std::max(0L, caret.top); y < std::min(long(p.height), caret.bottom); ++y)
        for (int x = std::max(0L, caret.left); x < std::min(long(p.width), caret.right); ++x) {
            const uint32_t c = p.At(x, y);
            if ((int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10 < 110) --ink;
        }
    return ink;
}

// Pixels of the guide lines' dark cyan.
long GuideInk(const Pixels& p) {
    long n = 0;
    for (uint32_t c : p.pixels)
        if ((c & 0xFFFFFF) == 0x007F7F) ++n;
    return n;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void Picture(const std::wstring& name) {
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SaveScreenRectAsPng(screen, BuildOutputPath((L"ux_" + name + L".png").c_str()));
}

std::string ReadFile(const std::wstring& path) {
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The settings file read as text (it may be UTF-16).
std::string SettingsText(const ProgramSession& qlv) {
    std::string raw = ReadFile(qlv.SettingsFile()), text;
    for (char c : raw)
        if (c) text += c;
    return text;
}

const std::string kMarksLetter =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840\\margl1800\\margr1800"
    "{\\header\\pard\\f0\\fs20 The letter's head.\\par}\\f0\\fs28 First\\tab line of the letter.\\par Second line.\\par\\par Third line.\\par}";

}  // namespace

// Extras > Options... is a sheet of a view page and the program page; the
// view page's "All formatting marks" shows the marks on the pages, the
// View menu's Formatting Marks takes them away and back, Guide Lines hides
// and shows a guide added in the header and footer dialog, and the choice
// is kept in the settings.
TEST(AcceptanceOptions, TheViewPageTheMarksAndTheGuideLines) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kMarksLetter));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const long plain = PageInk(qlv.View());
    ASSERT_GT(plain, 40);

    qlv.Menu(L"E&xtras", L"&Options...");
    HWND options = qlv.WaitForWindow(L"Options");
    ASSERT_NE(options, nullptr) << "Extras > Options... opened nothing";
    Picture(L"options_view_page");
    const Pixels viewPage = Capture(options, false);
    // The second tab is the program page.
    qlv.Press(VK_TAB, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    Picture(L"options_program_page");
    EXPECT_FALSE(Capture(options, false) == viewPage) << "Ctrl+Tab showed no other page";
    qlv.Press(VK_TAB, kCtrl | kShift);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press('K', kAlt);  // All formatting mar&ks
    ASSERT_TRUE(qlv.Settle());
    Picture(L"options_marks_checked");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(options));
    ASSERT_TRUE(qlv.Settle());
    const long marked = PageInk(qlv.View());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_formatting_marks.png"));
    EXPECT_GT(marked, plain + 20) << "no paragraph or tab marks on the page";

    // View > Formatting Marks switches them off and on again.
    qlv.Menu(L"&View", L"Formatting Mar&ks");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(PageInk(qlv.View()), plain);
    qlv.Menu(L"&View", L"Formatting Mar&ks");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(PageInk(qlv.View()), marked);

    // A guide line added in the header and footer dialog (a double click
    // on the ruler opens it) shows across the page; View > Guide Lines
    // hides it and shows it again.
    HWND ruler = nullptr;
    for (HWND c = GetWindow(GetParent(qlv.View()), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = L"";
        GetClassNameW(c, name, 32);
        if (std::wstring(name) == L"DVRULER" && IsWindowVisible(c)) ruler = c;
    }
    ASSERT_NE(ruler, nullptr) << "no ruler";
    RECT r;
    GetClientRect(ruler, &r);
    POINT at{r.right / 2, r.bottom / 2};
    ClientToScreen(ruler, &at);
    SetCursorPos(at.x, at.y);
    for (int k = 0; k < 2; ++k) {
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }
    HWND guides = qlv.WaitForWindow(L"Header and Footer");
    ASSERT_NE(guides, nullptr) << "a double click on the ruler opened no dialog";
    qlv.Press('P', kAlt);
    qlv.Type(L"3 in");
    qlv.Press('A', kAlt);
    ASSERT_TRUE(qlv.Settle());
    Picture(L"header_footer_guides");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(guides));
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_guide_line.png"));
    const long guide = GuideInk(Capture(qlv.View(), true));
    EXPECT_GT(guide, 200) << "no guide line across the page";
    qlv.Menu(L"&View", L"&Guide Lines");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(GuideInk(Capture(qlv.View(), true)), 0);
    qlv.Menu(L"&View", L"&Guide Lines");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(GuideInk(Capture(qlv.View(), true)), guide);

    // The sheet opens again on the page shown last; Cancel keeps it all.
    qlv.Menu(L"E&xtras", L"&Options...");
    options = qlv.WaitForWindow(L"Options");
    ASSERT_NE(options, nullptr);
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.WaitGone(options));
    // The guide changed the document: quitting asks first.
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr);
    qlv.Press('Y');
    EXPECT_EQ(qlv.WaitForExit(), 0u);
    // The marks are kept for the next start.
    EXPECT_NE(SettingsText(qlv).find("ViewOptionGroup16745=2048"), std::string::npos) << SettingsText(qlv);
}

// File > Page Layout...: Landscape turns the picture beside the buttons,
// and OK turns the page.
TEST(AcceptancePageLayout, LandscapeTurnsThePictureAndThePage) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kMarksLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const int dpi = ScreenDpi();
    EXPECT_NEAR(PaperAcross(Capture(qlv.View(), true)), dpi * 17 / 2, 4);

    qlv.Menu(L"&File", L"Page &Layout...");
    HWND dialog = qlv.WaitForWindow(L"Page Layout");
    ASSERT_NE(dialog, nullptr);
    Picture(L"page_layout_portrait");
    const Pixels portrait = Capture(dialog, false);
    qlv.Press('A', kAlt);  // L&andscape
    ASSERT_TRUE(qlv.Settle());
    Picture(L"page_layout_landscape");
    const Pixels landscape = Capture(dialog, false);
    // The picture stands at the dialog's top right: that is where the two
    // looks differ.
    int changed = 0, changedLeft = 0;
    for (int y = 0; y < portrait.height && y < landscape.height; ++y)
        for (int x = 0; x < portrait.width && x < landscape.width; ++x)
            if (portrait.At(x, y) != landscape.At(x, y)) {
                ++changed;
                if (x < portrait.width / 3) ++changedLeft;
            }
    EXPECT_GT(changed - changedLeft, 30) << "the orientation picture did not turn";
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_landscape_page.png"));
    // 11 inches across: wider than the window here.
    EXPECT_GT(PaperAcross(Capture(qlv.View(), true)), dpi * 17 / 2 + 60) << "the page did not turn";
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    // The changed layout is a change of the document: the question comes.
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr);
    qlv.Press('Y');
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}

namespace {

// The header and footer dialog of the page, as a double click on the
// horizontal ruler opens it.
HWND OpenHeaderFooterDialog(ProgramSession& qlv) {
    HWND ruler = nullptr;
    for (HWND c = GetWindow(GetParent(qlv.View()), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t name[32] = L"";
        GetClassNameW(c, name, 32);
        if (std::wstring(name) == L"DVRULER" && IsWindowVisible(c)) ruler = c;
    }
    if (!ruler) return nullptr;
    RECT r;
    GetClientRect(ruler, &r);
    POINT at{r.right / 2, r.bottom / 2};
    ClientToScreen(ruler, &at);
    SetCursorPos(at.x, at.y);
    for (int k = 0; k < 2; ++k) {
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }
    return qlv.WaitForWindow(L"Header and Footer");
}

// The distances between the grid's lines across two rows of the page's
// text area below the text (a dotted line down has its dot on one of
// them): the x of every line pixel, as gaps.
std::vector<int> GridGaps(const Pixels& p, int y) {
    const auto line = [&](int x, int row) {
        const uint32_t c = p.At(x, row);
        return c != 0xFFFFFF && (c & 0xFF) > 0x60 && ((c >> 8) & 0xFF) > 0x60;
    };
    std::vector<int> xs;
    for (int x = 1; x < p.width; ++x) {
        const bool here = line(x, y) || line(x, y + 1);
        const bool before = p.At(x - 1, y) != 0xFFFFFF || p.At(x - 1, y + 1) != 0xFFFFFF;
        if (here && !before) xs.push_back(x);
    }
    std::vector<int> gaps;
    for (size_t i = 1; i < xs.size(); ++i) gaps.push_back(xs[i] - xs[i - 1]);
    return gaps;
}

void Retype(ProgramSession& qlv, WORD mnemonic, const std::wstring& text) {
    qlv.Press(mnemonic, kAlt);
    qlv.Press(VK_HOME);
    qlv.Press(VK_END, kShift);
    qlv.Type(text);
}

}  // namespace

// The drawing grid set on the header and footer dialog's Grid page is the
// one the pages draw (and drawings snap to): shown every half inch, then
// every inch.
TEST(AcceptanceHeaderFooter, TheGridOfTheDialogIsTheGridOfThePages) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kMarksLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const int dpi = ScreenDpi();
    const int row = Capture(qlv.View(), true).height - 20;
    for (const int eighths : {4, 8}) {
        SCOPED_TRACE(eighths);
        HWND dialog = OpenHeaderFooterDialog(qlv);
        ASSERT_NE(dialog, nullptr) << "a double click on the ruler opened no dialog";
        // To the Grid page; the second time the dialog opens on it, the
        // page shown last.
        if (eighths == 4) qlv.Press(VK_TAB, kCtrl);
        ASSERT_TRUE(qlv.Settle());
        const std::wstring spacing = eighths == 4 ? L"0.5 in" : L"1 in";
        Retype(qlv, 'A', spacing);
        Retype(qlv, 'D', spacing);
        if (eighths == 4) qlv.Press('G', kAlt);  // Show the grid on the pages
        ASSERT_TRUE(qlv.Settle());
        Picture(L"header_footer_grid_" + std::to_wstring(eighths));
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(dialog));
        ASSERT_TRUE(qlv.Settle());
        SaveWindowAsPng(qlv.Frame(), BuildOutputPath((L"ux_grid_" + std::to_wstring(eighths) + L".png").c_str()));
        const std::vector<int> gaps = GridGaps(Capture(qlv.View(), true), row);
        ASSERT_GE(gaps.size(), 2u) << "no grid on the page";
        for (int gap : gaps) EXPECT_NEAR(gap, dpi * eighths / 8, 2);
    }
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr);
    qlv.Press('Y');
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}

namespace {

// A drag with the left button from one point of a window to another, in
// steps as a hand moves. The program takes in each step before the next:
// it reads the pointer where a step leaves it, and a busy program would
// otherwise see the button go up where the pointer went on to.
void Drag(ProgramSession& qlv, HWND window, POINT from, POINT to) {
    ClientToScreen(window, &from);
    ClientToScreen(window, &to);
    SetCursorPos(from.x, from.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    qlv.Settle();
    for (int k = 1; k <= 8; ++k) {
        SetCursorPos(from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8);
        mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        qlv.Settle();
    }
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    qlv.Settle();
    // The pointer rests away from the toolbar, so no button shows hot.
    SetCursorPos(to.x, to.y + 300);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}

}  // namespace

// After Toolbars > Buttons... one button after another is dragged to a new
// place on the Standard toolbar; after Esc a click on a button runs its
// command again.
TEST(AcceptanceToolbars, ButtonsAreMovedOneAfterAnotherUntilEsc) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kMarksLetter));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    // The toolbar's window is made anew when its buttons change: found
    // again at each look.
    auto standard = [&] { return FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Standard"); };
    ASSERT_NE(standard(), nullptr) << "no Standard toolbar";
    RECT strip;
    GetClientRect(standard(), &strip);
    const int y = strip.bottom / 2;
    const Pixels start = Capture(standard(), true);
    ASSERT_GT(start.width, 0);

    qlv.Menu(L"&View", L"Tool&bars...");
    HWND toolbars = qlv.WaitForWindow(L"Toolbars");
    ASSERT_NE(toolbars, nullptr);
    qlv.Press('B', kAlt);
    HWND told = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(told, nullptr);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(told));
    // The moving starts once the message has ended, which the log says:
    // a press before that would run the button's command.
    ASSERT_TRUE(WaitUntil([&] { return qlv.Log().find(L"Strips: buttons are moved until Esc") != std::wstring::npos; }));
    ASSERT_TRUE(qlv.Settle());

    // The first button (New) onto the third (Print), then the first (now
    // Open) onto the second: the second press, on the first one's spot,
    // comes as a double click.
    Drag(qlv, standard(), POINT{12, y}, POINT{70, y});
    ASSERT_TRUE(qlv.Settle());
    const Pixels once = Capture(standard(), true);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_buttons_moved_once.png"));
    ASSERT_GT(once.width, 0);
    EXPECT_FALSE(once == start) << "the first drag moved nothing";
    Drag(qlv, standard(), POINT{12, y}, POINT{40, y});
    ASSERT_TRUE(qlv.Settle());
    const Pixels twice = Capture(standard(), true);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_buttons_moved_twice.png"));
    ASSERT_GT(twice.width, 0);
    EXPECT_FALSE(twice == once) << "the second drag moved nothing";

    // Esc ends the moving: a click on a button runs its command again.
    // The first button is Print now (New went onto Print, then Open onto
    // Print's new place).
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.Settle());
    qlv.Click(standard(), 12, y);
    HWND print = qlv.WaitForWindow(L"Print");
    ASSERT_NE(print, nullptr) << "the first button is not Print, or the click was taken as a pick";
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(print));
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The Formatting toolbar's font list drops down with the names, each in
// its own face after the picture of its kind of font (the toolbar's cell
// holds only the field).
TEST(AcceptanceToolbars, TheFontListDropsDownWithTheFonts) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kMarksLetter));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    // The font box is the second white field across the toolbar's middle;
    // its arrow button follows the field.
    HWND formatting = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Formatting");
    ASSERT_NE(formatting, nullptr);
    const Pixels strip = Capture(formatting, true);
    const int y = strip.height / 2;
    std::vector<int> fieldEnds;
    for (int x = 0, run = 0; x < strip.width; ++x) {
        run = strip.At(x, y) == 0xFFFFFF ? run + 1 : 0;
        if (run == 40) fieldEnds.push_back(x);
        if (run >= 40 && !fieldEnds.empty()) fieldEnds.back() = x;
    }
    ASSERT_GE(fieldEnds.size(), 2u) << "no font box";
    qlv.Click(formatting, fieldEnds[1] + 9, y);
    ASSERT_TRUE(qlv.Settle());
    HWND list = qlv.FindProgramWindowOfClass(L"DVCOMBOLB");
    Picture(L"font_list");
    ASSERT_NE(list, nullptr) << "no font list opened";
    // The list paints the chosen font's row highlighted once it has
    // scrolled to it: the picture is the one where that row shows.
    const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlight = (uint32_t(GetRValue(h)) << 16) | (uint32_t(GetGValue(h)) << 8) | GetBValue(h);
    const auto highlightedRows = [&](const Pixels& p, int x) {
        int rows = 0;
        for (int y = 0; y < p.height; ++y) rows += p.At(x, y) == highlight;
        return rows;
    };
    Pixels shown = Capture(list, true);
    WaitUntil([&] {
        shown = Capture(list, true);
        return highlightedRows(shown, 2) > 8;
    }, 5000);
    // The names fill the list: dark text on light rows.
    long dark = 0, light = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width / 2; ++x) {
            const uint32_t c = shown.At(x, y);
            const int sum = int(c >> 16) + int((c >> 8) & 0xFF) + int(c & 0xFF);
            if (sum < 200) ++dark;
            if (sum > 700) ++light;
        }
    EXPECT_GT(dark, 500) << "the font list shows no names";
    EXPECT_GT(light, dark * 2) << "the font list is not drawn as a list";
    // Each name follows the picture of its kind of font (TrueType or
    // printer font): along some line through the rows, the strip at their
    // left holds ink in nearly every row yet shows at most three looks
    // (the two pictures, and one on the highlighted row), which names
    // alone never do.
    const auto band = [&](int y) {
        std::vector<uint32_t> row;
        for (int x = 4; x < 20; ++x) row.push_back(shown.At(x, y));
        return row;
    };
    bool pictured = false;
    for (int period = 18; period <= 40 && !pictured; ++period)
        for (int offset = 0; offset < period && !pictured; ++offset) {
            std::vector<std::vector<uint32_t>> looks;
            int rows = 0, inked = 0;
            for (int y = offset; y < shown.height; y += period, ++rows) {
                const std::vector<uint32_t> look = band(y);
                inked += std::any_of(look.begin(), look.end(), [](uint32_t c) { return c != 0xFFFFFF; });
                if (std::find(looks.begin(), looks.end(), look) == looks.end()) looks.push_back(look);
            }
            pictured = rows >= 6 && inked * 10 >= rows * 8 && looks.size() <= 3;
        }
    EXPECT_TRUE(pictured) << "no picture before the names";
    // The list fills its window: the chosen font's highlighted row reaches
    // across to the scroll bar at the window's right edge.
    const int highlightedAtLeft = highlightedRows(shown, 2);
    const int highlightedAtRight = highlightedRows(shown, shown.width - 30);
    ASSERT_GT(highlightedAtLeft, 8) << "no highlighted row";
    // (The focus frame's dots along the row's edges may fall differently.)
    EXPECT_NEAR(highlightedAtRight, highlightedAtLeft, 2) << "the list's rows end before its window does";
    qlv.Press(VK_ESCAPE);
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The Formatting toolbar's text colour box drops down with its colours.
TEST(AcceptanceToolbars, TheTextColourBoxDropsDownWithItsColours) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kMarksLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND formatting = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Formatting");
    ASSERT_NE(formatting, nullptr);
    // The text colour box shows the text's colour (black) as a swatch.
    const Pixels strip = Capture(formatting, true);
    const int y = strip.height / 2;
    int swatch = -1;
    for (int x = 0, run = 0; x < strip.width && swatch < 0; ++x) {
        run = strip.At(x, y) == 0 ? run + 1 : 0;
        if (run == 8) swatch = x - 4;
    }
    ASSERT_GE(swatch, 0) << "no text colour box";
    qlv.Click(formatting, swatch, y);
    ASSERT_TRUE(qlv.Settle());
    HWND list = qlv.FindProgramWindowOfClass(L"DVCOMBOLB");
    Picture(L"text_colour_list");
    ASSERT_NE(list, nullptr) << "no colour list opened";
    const Pixels shown = Capture(list, true);
    std::vector<uint32_t> colours;
    for (uint32_t c : shown.pixels)
        if (std::find(colours.begin(), colours.end(), c & 0xFFFFFF) == colours.end()) colours.push_back(c & 0xFFFFFF);
    EXPECT_GE(colours.size(), 12u) << "the list shows no colours";
    // Wide enough for the names: the longest ("Other colours...") ends in
    // white space before the list's edge.
    long rightEdgeInk = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = shown.width - 24; x < shown.width - 2; ++x) {
            const uint32_t c = shown.At(x, y);
            if (int(c >> 16) + int((c >> 8) & 0xFF) + int(c & 0xFF) < 200) ++rightEdgeInk;
        }
    EXPECT_LT(rightEdgeInk, 20) << "the colours' names run into the list's edge";
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(qlv.Quit(), 0u);
}
