// The menus, zoom and views as a user meets them: every popup of the menu
// bar pictured, the zoom commands and the zoom dialog with the zoom box's
// figure, the view modes, and the review commands on a document with
// tracked changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

const std::string kTwoPages =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840\\margl1800\\margr1800"
    "\\f0\\fs28 The first page of the view scenario.\\par\\page The second page.\\par}";

// What the document window shows, read from the screen: the extent of the
// paper (white) across and down the window, and the ink on it.
struct ViewPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool White(int x, int y) const { return (pixels[size_t(y) * width + x] & 0xFFFFFF) == 0xFFFFFF; }
    // From the first to the last white pixel of the row or column, the
    // largest over rows (columns) every 8 pixels; 0 without paper.
    int PaperAcross() const {
        int best = 0;
        for (int y = 0; y < height; y += 8) {
            int first = -1, last = -1;
            for (int x = 0; x < width; ++x)
                if (White(x, y)) (first < 0 ? first : last) = x, last = x;
            if (first >= 0 && last - first + 1 > best) best = last - first + 1;
        }
        return best;
    }
    int PaperDown() const {
        int best = 0;
        for (int x = 0; x < width; x += 8) {
            int first = -1, last = -1;
            for (int y = 0; y < height; ++y)
                if (White(x, y)) (first < 0 ? first : last) = y, last = y;
            if (first >= 0 && last - first + 1 > best) best = last - first + 1;
        }
        return best;
    }
    // Dark pixels inside the paper's edges (its frame line left out).
    long InkOnPaper() const {
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (White(x, y)) {
                    if (x < left) left = x;
                    if (x > right) right = x;
                    if (y < top) top = y;
                    if (y > bottom) bottom = y;
                }
        long ink = 0;
        for (int y = top + 2; y < bottom - 1; ++y)
            for (int x = left + 2; x < right - 1; ++x) {
                const uint32_t c = pixels[size_t(y) * width + x] & 0xFFFFFF;
                if ((int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10 < 110) ++ink;
            }
        return ink;
    }
};
ViewPicture LookAtView(HWND view) {
    ScreenPixels shown = CaptureWindowPixels(view);
    ViewPicture p;
    p.width = shown.width;
    p.height = shown.height;
    p.pixels = std::move(shown.pixels);
    return p;
}

// A letter page (8.5 inches) at the screen's pixels per inch and a zoom.
int PaperPixels(int percent) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(dpi * 17 / 2, percent, 100);
}

// The screen as it is now, for a person to look at.
void Picture(const std::wstring& name) {
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SaveScreenRectAsPng(screen, BuildOutputPath((L"menu_" + name + L".png").c_str()));
}

}  // namespace

TEST(AcceptanceZoom, WholePagePageWidthAndTheZoomDialog) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"pages.rtf", kTwoPages));
    ASSERT_TRUE(qlv.Start(L"pages.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const ViewPicture start = LookAtView(qlv.View());
    EXPECT_NEAR(start.PaperAcross(), PaperPixels(100), 4) << "a document opens at 100 %";

    // Whole page: the whole sheet fits the window, top to bottom; page
    // width: the text's width fills the window, so the sheet is wider still.
    qlv.Menu(L"&View", L"W&hole Page");
    ASSERT_TRUE(qlv.Settle());
    const ViewPicture whole = LookAtView(qlv.View());
    EXPECT_LT(whole.PaperDown(), whole.height) << "the page's top and foot show";
    EXPECT_LT(whole.PaperAcross(), start.PaperAcross());
    EXPECT_GT(whole.PaperAcross(), PaperPixels(10));
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_zoom_whole_page.png"));
    qlv.Menu(L"&View", L"Page &Width");
    ASSERT_TRUE(qlv.Settle());
    const ViewPicture width = LookAtView(qlv.View());
    EXPECT_GT(width.PaperAcross(), start.PaperAcross()) << "page width is wider than 100 % here";
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_zoom_page_width.png"));

    // The zoom dialog opens over the document with its zoom box ready for
    // typing; Cancel leaves the zoom, OK takes the typed one.
    const int before = LookAtView(qlv.View()).PaperAcross();
    qlv.Menu(L"&View", L"&Zoom...");
    HWND dialog = qlv.WaitForWindow(L"Zoom");
    ASSERT_NE(dialog, nullptr) << "View > Zoom... opens no dialog";
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(LookAtView(qlv.View()).PaperAcross(), before);
    qlv.Menu(L"&View", L"&Zoom...");
    dialog = qlv.WaitForWindow(L"Zoom");
    ASSERT_NE(dialog, nullptr);
    qlv.Press(VK_HOME);
    qlv.Press(VK_END, kShift);
    qlv.Type(L"50");
    ASSERT_TRUE(qlv.Settle());
    Picture(L"zoom_dialog");
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_NEAR(LookAtView(qlv.View()).PaperAcross(), PaperPixels(50), 4);
    // 100 % again from the menu.
    qlv.Menu(L"&View", L"&100%");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_NEAR(LookAtView(qlv.View()).PaperAcross(), PaperPixels(100), 4);
    EXPECT_EQ(qlv.Quit(), 0u);
}

TEST(AcceptanceMenus, EveryPopupOfTheMenuBarIsPictured) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"pages.rtf", kTwoPages));
    ASSERT_TRUE(qlv.Start(L"pages.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    // Each popup, and the popups inside them, opened from the keyboard.
    const struct {
        const wchar_t* popup;
        const wchar_t* inner;  // a popup inside it, or none
        const wchar_t* name;
    } shown[] = {
        {L"&File", nullptr, L"file"},
        {L"&Edit", nullptr, L"edit"},
        {L"&View", nullptr, L"view"},
        {L"&View", L"Outline &Commands", L"view_outline"},
        {L"E&xtras", nullptr, L"extras"},
        {L"E&xtras", L"&Comments", L"extras_comments"},
        {L"E&xtras", L"&Tracked Changes", L"extras_changes"},
        {L"E&xtras", L"&Header and Footer", L"extras_header_footer"},
        {L"E&xtras", L"Insert &Date and Time", L"extras_date_time"},
        {L"E&xtras", L"&Programs", L"extras_programs"},
        {L"&Window", nullptr, L"window"},
        {L"&Help", nullptr, L"help"},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(Narrow(s.name));
        SetForegroundWindow(qlv.Frame());
        qlv.Press(WORD(towupper(wcschr(s.popup, L'&')[1])), kAlt);
        if (s.inner) qlv.Press(WORD(towupper(wcschr(s.inner, L'&')[1])));
        ASSERT_TRUE(qlv.Settle());
        // A popup menu is a window of the system's menu class.
        EXPECT_TRUE(FindWindowW(L"#32768", nullptr) != nullptr) << "no popup opened";
        Picture(s.name);
        qlv.Press(VK_ESCAPE);
        if (s.inner) qlv.Press(VK_ESCAPE);
        qlv.Press(VK_ESCAPE);
        ASSERT_TRUE(qlv.Settle());
    }
    // The menu bar without a document window: File and Help.
    qlv.Press('W', kCtrl);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(qlv.View()); }, 20000)) << "Ctrl+W closed no window";
    ASSERT_TRUE(qlv.Settle());
    for (const auto& [letter, name] : {std::pair{L'F', L"no_document_file"}, std::pair{L'H', L"no_document_help"}}) {
        SetForegroundWindow(qlv.Frame());
        qlv.Press(WORD(letter), kAlt);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_TRUE(FindWindowW(L"#32768", nullptr) != nullptr) << "no popup opened";
        Picture(name);
        qlv.Press(VK_ESCAPE);
        qlv.Press(VK_ESCAPE);
        ASSERT_TRUE(qlv.Settle());
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

TEST(AcceptanceViews, TheHeaderAndFooterLayerShowsNoBodyText) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"pages.rtf", kTwoPages));
    ASSERT_TRUE(qlv.Start(L"pages.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    EXPECT_GT(LookAtView(qlv.View()).InkOnPaper(), 40);
    // The View toolbar's mode buttons show the mode the menu chose.
    HWND viewStrip = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"View");
    ASSERT_NE(viewStrip, nullptr);
    const ScreenPixels pageLayoutPressed = CaptureWindowPixels(viewStrip);
    // The page view's second mode works on the layer of headers and
    // footers: the sheet without the body's text (this one has no header).
    qlv.Menu(L"&View", L"Header and Footer La&yer");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_FALSE(CaptureWindowPixels(viewStrip) == pageLayoutPressed) << "the toolbar still shows the page layout view";
    const ViewPicture layer = LookAtView(qlv.View());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_header_footer_layer.png"));
    EXPECT_GT(layer.PaperAcross(), PaperPixels(90));
    EXPECT_LT(layer.InkOnPaper(), 40) << "body text shows on the header and footer layer";
    qlv.Menu(L"&View", L"&Normal");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(qlv.PageShows());
    qlv.Menu(L"&View", L"&Page Layout");
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(qlv.PageShows());
    EXPECT_EQ(qlv.Quit(), 0u);
}

TEST(AcceptanceReview, AcceptingADeletionKeepsTheFrameAndItsDocument) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"changes.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\revtbl{Unknown;}{Ann;}}"
                        "\\f0\\fs28 Kept {\\deleted\\revauthdel1 gone }text {\\revised\\revauth1 added }here.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug changes.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND child = GetParent(qlv.View());
    const bool maximised = IsZoomed(child) != 0;
    // To the first change, then accept it from the menu.
    qlv.Menu(L"E&xtras", L"&Tracked Changes");
    qlv.Press('N');
    ASSERT_TRUE(qlv.Settle());
    qlv.Menu(L"E&xtras", L"&Tracked Changes");
    qlv.Press('A');
    ASSERT_TRUE(qlv.Settle());
    Picture(L"after_accept");
    EXPECT_NE(qlv.Title().find(L"changes.rtf"), std::wstring::npos) << Narrow(qlv.Title());
    EXPECT_TRUE(IsWindow(child));
    EXPECT_EQ(IsZoomed(child) != 0, maximised);
    EXPECT_TRUE(qlv.PageShows());

    // Closing the changed document asks first: No keeps it open, Yes
    // closes it; the question comes once.
    qlv.Press(VK_F4, kCtrl);
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr) << "closed without a word";
    EXPECT_NE(qlv.LastMessage().find(L"changes.rtf was changed"), std::wstring::npos) << Narrow(qlv.LastMessage());
    Picture(L"close_question");
    qlv.Press('N');
    ASSERT_TRUE(qlv.WaitGone(question));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(IsWindow(child));
    // Quitting asks as well.
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr) << "quit without a word";
    qlv.Press('Y');
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}

namespace {

// The window stands over the frame, across its middle (not at the screen's
// corner).
bool CentredOver(HWND window, HWND frame) {
    RECT w, f;
    if (!GetWindowRect(window, &w) || !GetWindowRect(frame, &f)) return false;
    return std::abs((w.left + w.right) - (f.left + f.right)) / 2 < 24 && w.top > f.top && w.bottom <= f.bottom;
}

}  // namespace

TEST(AcceptanceDialogs, DialogsStandOverTheFrameAndTakeTheKeyboard) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"pages.rtf", kTwoPages));
    ASSERT_TRUE(qlv.Start(L"pages.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    // Dialogs opened over the document stand in the middle of the frame.
    const struct {
        const wchar_t* popup;
        const wchar_t* item;
        const wchar_t* title;
    } dialogs[] = {
        {L"&View", L"Tool&bars...", L"Toolbars"},
        {L"&File", L"P&rinter Setup...", L"Choose a printer"},
        {L"&View", L"&Zoom...", L"Zoom"},
        {L"&Edit", L"&Find...", L"Find and Replace"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(Narrow(d.title));
        qlv.Menu(d.popup, d.item);
        HWND dialog = qlv.WaitForWindow(d.title);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(CentredOver(dialog, qlv.Frame()));
        Picture(std::wstring(L"dialog_") + d.title);
        qlv.Press(VK_ESCAPE);
        EXPECT_TRUE(qlv.WaitGone(dialog));
        ASSERT_TRUE(qlv.Settle());
    }
    // The Open dialog takes typing and Escape at once: a name typed and
    // Enter with a file that is not there keeps it open; Escape ends it.
    qlv.Press('O', kCtrl);
    HWND open = qlv.WaitForWindow(L"Open Document");
    ASSERT_NE(open, nullptr);
    qlv.Type(L"pages.rtf");
    ASSERT_TRUE(qlv.Settle());
    Picture(L"dialog_open");
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(open)) << "Escape did not reach the Open dialog";
    ASSERT_TRUE(qlv.Settle());
    // Buttons... in the Toolbars dialog closes it and says how buttons move.
    qlv.Menu(L"&View", L"Tool&bars...");
    HWND toolbars = qlv.WaitForWindow(L"Toolbars");
    ASSERT_NE(toolbars, nullptr);
    qlv.Press('B', kAlt);
    EXPECT_TRUE(qlv.WaitGone(toolbars));
    HWND told = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(told, nullptr) << "Buttons... opened nothing";
    Picture(L"dialog_buttons");
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(told));
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The first row, down the middle of the window, that shows paper.
int FirstPaperRow(const ViewPicture& p) {
    for (int y = 0; y < p.height; ++y)
        if (p.White(p.width / 2, y)) return y;
    return -1;
}

std::string LongDocumentWithATable() {
    std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw12240\\paperh15840\\f0\\fs24 "
        "Before the table.\\par"
        "\\trowd\\cellx3000\\cellx6000\\intbl First cell\\cell\\intbl Second cell\\cell\\row"
        "\\trowd\\cellx3000\\cellx6000\\intbl Third cell\\cell\\intbl Fourth cell\\cell\\row\\pard ";
    for (int k = 1; k <= 120; ++k) rtf += "Line " + std::to_string(k) + " of the long document.\\par ";
    return rtf + "The end.\\par}";
}

}  // namespace

TEST(AcceptanceNavigation, DocumentEndsWindowEdgesAndTheTopOfThePage) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"long.rtf", LongDocumentWithATable()));
    ASSERT_TRUE(qlv.Start(L"long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND view = qlv.View();
    RECT client;
    GetClientRect(view, &client);

    qlv.Press(VK_END, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const RECT end = ViewCaret(view);
    ASSERT_GT(end.bottom, end.top) << "no caret at the document's end";

    // Ctrl+Home: the first line, with the paper's top edge in sight.
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const int top = FirstPaperRow(LookAtView(view));
    EXPECT_GT(top, 0) << "the page's top edge is not in sight";

    // From a table cell one Ctrl+End reaches the document's end.
    qlv.Press(VK_DOWN);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_END, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const RECT fromCell = ViewCaret(view);
    EXPECT_EQ(fromCell.top, end.top);
    EXPECT_EQ(fromCell.left, end.left);

    // Ctrl+PgDn puts the caret at the window's bottom, Ctrl+PgUp at its top.
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const RECT first = ViewCaret(view);
    qlv.Press(VK_NEXT, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const RECT bottom = ViewCaret(view);
    EXPECT_GT(bottom.top, client.bottom * 3 / 4) << "Ctrl+PgDn left the caret at " << bottom.top;
    // Pressed again, Ctrl+PgDn goes on a window's height; Ctrl+PgUp back.
    const std::vector<uint32_t> window = LookAtView(view).pixels;
    qlv.Press(VK_NEXT, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_NE(LookAtView(view).pixels, window) << "Ctrl+PgDn pressed again did nothing";
    EXPECT_GT(ViewCaret(view).top, client.bottom * 3 / 4);
    qlv.Press(VK_PRIOR, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_PRIOR, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_PRIOR, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(ViewCaret(view).top, first.top);
    // So does it when the window's bottom edge lies below the paper.
    qlv.Menu(L"&View", L"W&hole Page");
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const RECT whole = ViewCaret(view);
    qlv.Press(VK_NEXT, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_GT(ViewCaret(view).top, whole.top + client.bottom / 2) << "Ctrl+PgDn did nothing on the whole page";
    qlv.Press(VK_PRIOR, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(ViewCaret(view).top, whole.top);

    // Go To a page: the page's top edge shows, below the gap between pages.
    qlv.Menu(L"&Edit", L"&Go To...");
    HWND goTo = qlv.WaitForWindow(L"");
    ASSERT_NE(goTo, nullptr);
    qlv.Type(L"2");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.Settle());
    Picture(L"go_to_page_2");
    if (IsWindow(goTo)) qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.Settle());
    const ViewPicture page2 = LookAtView(view);
    EXPECT_GT(FirstPaperRow(page2), 0) << "the top edge of page 2 is not in sight";
    EXPECT_LT(FirstPaperRow(page2), page2.height / 4);
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The document windows inside the frame's document area, each with its
// place in the area's client coordinates and whether it is maximised.
struct DocumentWindow {
    RECT place;
    bool maximised;
};
HWND DocumentArea(HWND frame) { return FindWindowExW(frame, nullptr, L"MDIClient", nullptr); }
DocumentWindow ActiveDocumentWindow(HWND frame) {
    HWND area = DocumentArea(frame);
    BOOL maximised = FALSE;
    HWND active = HWND(SendMessageW(area, WM_MDIGETACTIVE, 0, LPARAM(&maximised)));
    DocumentWindow w{{0, 0, 0, 0}, maximised != FALSE};
    if (active) {
        GetWindowRect(active, &w.place);
        MapWindowPoints(nullptr, area, reinterpret_cast<POINT*>(&w.place), 2);
    }
    return w;
}

}  // namespace

TEST(AcceptanceWindows, DocumentsOpenedFromOutsideFitTheDocumentArea) {
    ProgramSession qlv;
    for (const wchar_t* name : {L"one.rtf", L"two.rtf", L"three.rtf", L"four.rtf"})
        ASSERT_TRUE(qlv.Put(name, kTwoPages));
    ASSERT_TRUE(qlv.Start(L"one.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    RECT area;
    GetClientRect(DocumentArea(qlv.Frame()), &area);
    for (int restored = 0; restored < 2; ++restored) {
        if (restored) {
            qlv.Menu(L"&Window", L"&Cascade");
            ASSERT_TRUE(qlv.Settle());
        }
        for (const wchar_t* name : restored ? std::vector<const wchar_t*>{L"three.rtf", L"four.rtf"}
                                            : std::vector<const wchar_t*>{L"two.rtf"}) {
            SCOPED_TRACE(Narrow(name));
            RunningProgram second;
            ASSERT_TRUE(second.Start(qlv.Folder() + L"qlv.exe", L"\"" + qlv.Path(name) + L"\"", qlv.Folder()));
            EXPECT_NE(second.Wait(30000), DWORD(STILL_ACTIVE));
            // The frame's caption names a maximised window's document, the
            // window's own caption a restored one's.
            ASSERT_TRUE(WaitUntil(
                [&] {
                    HWND active = HWND(SendMessageW(DocumentArea(qlv.Frame()), WM_MDIGETACTIVE, 0, 0));
                    wchar_t caption[300] = L"";
                    if (active) GetWindowTextW(active, caption, 300);
                    return std::wstring(caption).find(name) != std::wstring::npos;
                },
                30000));
            ASSERT_TRUE(qlv.Settle());
            const DocumentWindow w = ActiveDocumentWindow(qlv.Frame());
            Picture(std::wstring(L"opened_") + name);
            EXPECT_EQ(w.maximised, !restored);
            if (w.maximised) continue;
            EXPECT_GE(w.place.left, 0);
            EXPECT_GE(w.place.top, 0);
            EXPECT_LE(w.place.right, area.right) << "the window reaches out of the document area";
            EXPECT_LE(w.place.bottom, area.bottom) << "the window reaches out of the document area";
        }
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A Word table stands out into the margin by its cells' padding: Down from
// the start of the line above enters its first cell, straight after the
// start and after the caret went up out of the table and came back.
TEST(AcceptanceNavigation, DownFromTheLineAboveATableEntersTheFirstCell) {
    const std::wstring file = CorpusFile(L"doc/poi_simple-table.doc");
    if (file.empty()) GTEST_SKIP() << "no corpus";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.CopyIn(file, L"table.doc"));
    ASSERT_TRUE(qlv.Start(L"table.doc"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND view = qlv.View();
    // Straight after the start (no column remembered yet): the paragraph's
    // second line, just above the table.
    qlv.Press(VK_DOWN);
    ASSERT_TRUE(qlv.Settle());
    const RECT above = ViewCaret(view);
    ASSERT_GT(above.bottom, above.top);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        qlv.Press(VK_DOWN);
        ASSERT_TRUE(qlv.Settle());
        const RECT inCell = ViewCaret(view);
        EXPECT_GT(inCell.top, above.top);
        EXPECT_NEAR(inCell.left, above.left, 12) << "Down went into another cell than the first";
        // Up out of the table and back to the start of the line above it.
        qlv.Press(VK_UP);
        qlv.Press(VK_UP);
        qlv.Press(VK_DOWN);
        qlv.Press(VK_HOME);
        ASSERT_TRUE(qlv.Settle());
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A zoom typed into the View strip's zoom box and confirmed with Enter is
// taken as typed: the box offers its list's entries as the user types, but
// never changes the digits typed (300 became 30 %, 50 became 500 %).
TEST(AcceptanceZoom, ANumberTypedIntoTheZoomBoxIsTakenAsTyped) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"pages.rtf", kTwoPages));
    ASSERT_TRUE(qlv.Start(L"pages.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND strip = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"View");
    ASSERT_NE(strip, nullptr);
    const POINT box = NarrowListFieldPoint(CaptureWindowPixels(strip));
    ASSERT_GE(box.x, 0) << "the View strip's zoom box";
    const struct {
        const wchar_t* typed;
        int percent;  // 0: more than the window shows, wider than at 100 %
    } tries[] = {{L"50", 50}, {L"300", 0}, {L"75", 75}, {L"30", 30}, {L"150", 0}, {L"100", 100}};
    for (const auto& t : tries) {
        SCOPED_TRACE(Narrow(t.typed));
        qlv.Click(strip, box.x, box.y);
        qlv.Press(VK_END);
        for (int i = 0; i < 6; ++i) qlv.Press(VK_BACK);
        qlv.Type(t.typed);
        SaveWindowAsPng(strip, BuildOutputPath((L"acceptance_zoom_box_typed_" + std::wstring(t.typed) + L".png").c_str()));
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.Settle());
        const ViewPicture shown = LookAtView(qlv.View());
        if (t.percent)
            EXPECT_NEAR(shown.PaperAcross(), PaperPixels(t.percent), 4);
        else
            EXPECT_GT(shown.PaperAcross(), PaperPixels(100) + 40) << "the page is not wider than at 100 %";
    }
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_zoom_box_typed.png"));
    EXPECT_EQ(qlv.Quit(), 0u);
}
