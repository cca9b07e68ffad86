// What a user meets going once more through the program's windows: a
// picture floating at the end of an HTML page, the zoom to a dragged
// rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// A 64 x 64 PNG picture of one red.
const char kRedPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAIAAAAlC+aJAAAAT0lEQVR42u3PQQkAAAgEsIty/dMYyQi+hcEKLNO+"
    "FgEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQGBywI6LQEAwyG+sAAAAABJRU5ErkJggg==";
const char kRedPngHex[] =
    "89504e470d0a1a0a0000000d4948445200000040000000400802000000250be6890000004f4944415478daedcf410900000804b08b72"
    "fdd318c908be85c10a2cd3be160101010101010101010101010101010101010101010101010101010101010101010101010101010101"
    "010101010181cb023a2d0100c321beb00000000049454e44ae426082";

bool Red(uint32_t c) { return ((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90; }
bool Dark(uint32_t c) { return ((c >> 16) & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80; }

// The box of the red pixels the view shows (empty when none).
RECT RedBox(const ScreenPixels& p) {
    RECT box{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (Red(p.At(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.right < 0 ? RECT{0, 0, 0, 0} : box;
}

// Dark pixels in a box of the picture (clipped to it).
int DarkIn(const ScreenPixels& p, RECT r) {
    int n = 0;
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, p.height); ++y)
        for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, p.width); ++x) n += Dark(p.At(x, y));
    return n;
}

// Pixels that differ between two pictures of one window (the blinking
// caret makes a few dozen).
int DifferingPixels(const ScreenPixels& a, const ScreenPixels& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
    return n;
}

// The frame's status line: the lowest rows of its client area, left part.
ScreenPixels StatusLinePixels(HWND frame) {
    const ScreenPixels all = CaptureWindowPixels(frame, true);
    ScreenPixels line;
    line.width = std::min(all.width, 300);
    line.height = std::min(all.height, 20);
    for (int y = all.height - line.height; y < all.height; ++y)
        for (int x = 0; x < line.width; ++x) line.pixels.push_back(all.At(x, y));
    return line;
}

void MouseTo(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}

}  // namespace

// A picture floating beside a paragraph shorter than itself, at the end of
// an HTML page, shows whole, and selected it shows its marks at its foot
// too: the page ended below the text's last line and cut both off.
TEST(AcceptanceHtmlFloats, APictureReachingBelowThePagesLastLineShowsWholeWithItsMarks) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"float.html", std::string("<html><body><p><img src=\"data:image/png;base64,") +
                                           kRedPngBase64 +
                                           "\" align=left width=160 height=160>Two short lines of text beside "
                                           "the picture, which reaches well below them.</p></body></html>"));
    ASSERT_TRUE(qlv.Start(L"float.html"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    const RECT red = RedBox(CaptureWindowPixels(qlv.View(), true));
    ASSERT_GT(red.right - red.left, 100) << "the floating picture does not show";
    EXPECT_NEAR(red.bottom - red.top, red.right - red.left, 3) << "the square picture shows cut";
    qlv.Click(qlv.View(), (red.left + red.right) / 2, (red.top + red.bottom) / 2);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels selected = CaptureWindowPixels(qlv.View(), true);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_html_float_at_page_end_selected.png"));
    // The marks stand over the picture's corners, half outside it.
    for (const LONG x : {red.left, red.right}) {
        EXPECT_GT(DarkIn(selected, RECT{x - 8, red.top - 8, x + 8, red.top}), 4) << "no mark at the top, x " << x;
        EXPECT_GT(DarkIn(selected, RECT{x - 8, red.bottom, x + 8, red.bottom + 8}), 4) << "no mark at the foot, x " << x;
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

// View > Zoom to a Rectangle, then a drag around a picture: the view zooms
// until the dragged part fills it, with the part's top left corner at the
// window's.
TEST(AcceptanceZoom, ZoomToARectangleFillsTheWindowWithTheDraggedPart) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"picture.rtf",
                        std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                                    "A line above the picture.\\par\\li2880 {\\pict\\pngblip\\picw64\\pich64"
                                    "\\picwgoal1440\\pichgoal1440 ") +
                            kRedPngHex + "}\\par\\pard A line below it.\\par}"));
    ASSERT_TRUE(qlv.Start(L"picture.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels before = CaptureWindowPixels(qlv.View(), true);
    const RECT red = RedBox(before);
    ASSERT_GT(red.right - red.left, 50) << "the picture does not show";

    qlv.Menu(L"&View", L"Zoom to a Rec&tangle");
    ASSERT_TRUE(qlv.Settle());
    // Pressed a little above and left of the picture, released as far
    // below and right of it.
    MouseTo(qlv.View(), red.left - 10, red.top - 10);
    ASSERT_TRUE(qlv.Settle());
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ASSERT_TRUE(qlv.Settle());
    MouseTo(qlv.View(), (red.left + red.right) / 2, (red.top + red.bottom) / 2);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels halfWay = StatusLinePixels(qlv.Frame());
    MouseTo(qlv.View(), red.right + 10, red.bottom + 10);
    ASSERT_TRUE(qlv.Settle());
    // The status line's "Zoom: N%" follows the drag at once: it was held
    // back for a quarter second as a reader's progress is, so the user saw
    // the percentage of a moment before.
    EXPECT_FALSE(StatusLinePixels(qlv.Frame()) == halfWay) << "the status line still shows the half-way zoom";
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_zoom_rectangle_dragged.png"));
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"ux_zoom_rectangle_zoomed.png"));

    const ScreenPixels after = CaptureWindowPixels(qlv.View(), true);
    const RECT zoomed = RedBox(after);
    const int dragged = red.bottom - red.top + 20;
    // Fitted to the window's height (the rectangle is square, the window
    // wider than tall), the zoom rounded down to a step of 25 %.
    const double expected = double(red.bottom - red.top) * after.height / dragged;
    EXPECT_GT(zoomed.bottom - zoomed.top, expected * 0.8) << "the picture is " << zoomed.bottom - zoomed.top << " high";
    EXPECT_LE(zoomed.bottom - zoomed.top, after.height);
    EXPECT_NEAR(zoomed.left, 10.0 * (zoomed.right - zoomed.left) / (red.right - red.left), 30)
        << "the rectangle's left edge is not at the window's";
    EXPECT_NEAR(zoomed.top, 10.0 * (zoomed.bottom - zoomed.top) / (red.bottom - red.top), 30)
        << "the rectangle's top edge is not at the window's";

    // The mode ends with the zoom: a second drag selects text and leaves
    // the zoom as it is.
    MouseTo(qlv.View(), after.width / 2, after.height / 2);
    ASSERT_TRUE(qlv.Settle());
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ASSERT_TRUE(qlv.Settle());
    MouseTo(qlv.View(), after.width / 2 + 40, after.height / 2 + 40);
    ASSERT_TRUE(qlv.Settle());
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(RedBox(CaptureWindowPixels(qlv.View(), true)).bottom - zoomed.bottom, 0);
    // Previous Zoom goes back to 100 %.
    qlv.Menu(L"&View", L"Pre&vious Zoom");
    ASSERT_TRUE(qlv.Settle());
    const RECT back = RedBox(CaptureWindowPixels(qlv.View(), true));
    EXPECT_NEAR(back.right - back.left, red.right - red.left, 2);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A dialog confirmed with OK as it opened changes nothing: the document
// closes without asking about changes, and its page stands where it stood
// (Page Layout's OK applied the values it showed and marked the document
// changed, so closing asked to save it).
TEST(AcceptanceDialogs, OkOnADialogLeftAsItOpenedChangesNothing) {
    const struct {
        const wchar_t* popup;
        const wchar_t* item;
        const wchar_t* title;
    } dialogs[] = {
        {L"&File", L"Page &Layout...", L"Page Layout"},
        {L"&File", L"Propert&ies...", L"Properties"},
        {L"E&xtras", L"&Options...", L"Options"},
        {L"&View", L"&Zoom...", L"Zoom"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(Narrow(d.title));
        ProgramSession qlv;
        // A4 with margins of 2 cm, as OpenDocument files have them.
        ASSERT_TRUE(qlv.Put(L"page.rtf",
                            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838"
                            "\\margl1134\\margr1134\\margt1134\\margb1134\\f0\\fs24 A page of A4.\\par}"));
        ASSERT_TRUE(qlv.Start(L"page.rtf"));
        ASSERT_TRUE(qlv.WaitForView());
        ASSERT_TRUE(qlv.Settle());
        const ScreenPixels before = CaptureWindowPixels(qlv.View(), true);
        qlv.Menu(d.popup, d.item);
        HWND dialog = qlv.WaitForWindow(d.title);
        ASSERT_NE(dialog, nullptr);
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(dialog));
        ASSERT_TRUE(qlv.Settle());
        EXPECT_LT(DifferingPixels(CaptureWindowPixels(qlv.View(), true), before), 100) << "the page moved";
        HWND view = qlv.View();
        qlv.Menu(L"&File", L"&Close");
        ASSERT_TRUE(qlv.Settle());
        HWND asks = qlv.FindProgramWindow(L"");
        EXPECT_EQ(asks, nullptr) << "closing asks about changes";
        if (asks) qlv.Press(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(view) && IsWindowVisible(view) && !asks) << "the document did not close";
        EXPECT_EQ(qlv.Quit(), 0u);
    }
}

// The about box has no buttons: Enter closes it as Escape does (Enter did
// nothing).
TEST(AcceptanceDialogs, EnterClosesTheAboutBox) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi A letter.\\par}"));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    for (const WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        qlv.Menu(L"&Help", L"&About Quillora Viewer...");
        HWND about = qlv.WaitForWindow(L"About Quillora Viewer");
        ASSERT_NE(about, nullptr);
        qlv.Press(key);
        EXPECT_TRUE(qlv.WaitGone(about, 5000)) << "key " << key;
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The table's rules across: the view's rows that hold one unbroken dark
// run between 150 and 700 pixels long (the page's own edges are longer,
// dotted guides broken).
int TableRules(const ScreenPixels& p) {
    int rules = 0;
    for (int y = 0; y < p.height; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < p.width; ++x) {
            run = Dark(p.At(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        rules += longest >= 150 && longest <= 700;
    }
    return rules;
}

}  // namespace

// The cell menu's Insert Cells and Delete Cells, confirmed as they open
// (whole rows), add and take away a row, and Undo puts the table back;
// Table Properties, which the viewer has no dialog for, is greyed.
TEST(AcceptanceTables, TheCellMenusInsertAndDeleteChangeTheRows) {
    const std::string table =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Above.\\par"
        "\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx3000"
        "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx6000 One\\cell Two\\cell\\row"
        "\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx3000"
        "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx6000 Three\\cell Four\\cell\\row"
        "\\pard Below.\\par}";
    const struct {
        wchar_t key;
        const wchar_t* title;
        int change;
    } commands[] = {{L'I', L"Insert Cells", 1}, {L'D', L"Delete Cells", -1}};
    for (const auto& c : commands) {
        SCOPED_TRACE(Narrow(c.title));
        ProgramSession qlv;
        ASSERT_TRUE(qlv.Put(L"table.rtf", table));
        ASSERT_TRUE(qlv.Start(L"table.rtf"));
        ASSERT_TRUE(qlv.WaitForView());
        qlv.Press(VK_DOWN);  // into the first cell
        ASSERT_TRUE(qlv.Settle());
        const ScreenPixels before = CaptureWindowPixels(qlv.View(), true);
        const int rules = TableRules(before);
        ASSERT_EQ(rules, 3) << "the two rows' borders";
        qlv.Press(VK_APPS);
        HWND menu = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (menu = FindWindowW(L"#32768", nullptr)) != nullptr; }, 10000));
        ASSERT_TRUE(qlv.Settle());
        if (c.key == L'I') {
            RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            SaveScreenRectAsPng(screen, BuildOutputPath(L"ux_cell_menu.png"));
        }
        qlv.Press(WORD(c.key));
        HWND dialog = qlv.WaitForWindow(c.title);
        ASSERT_NE(dialog, nullptr);
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(dialog));
        ASSERT_TRUE(qlv.Settle());
        SaveWindowAsPng(qlv.Frame(), BuildOutputPath((L"ux_cell_menu_" + std::wstring(1, c.key) + L".png").c_str()));
        EXPECT_EQ(TableRules(CaptureWindowPixels(qlv.View(), true)), rules + c.change);
        qlv.Press('Z', kCtrl);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(TableRules(CaptureWindowPixels(qlv.View(), true)), rules) << "undo";
        // The changed document is closed anyway.
        qlv.Menu(L"&File", L"E&xit");
        if (HWND question = qlv.WaitForWindow(L"", 10000)) {
            SetForegroundWindow(question);
            qlv.Press('Y');
        }
        EXPECT_EQ(qlv.WaitForExit(), 0u);
    }
}

// File > Open starts in the folder of the document last opened, so that a
// name typed there opens its neighbour (it started in the personal
// documents folder: "File does not exist").
TEST(AcceptanceOpen, TheOpenDialogStartsInTheFolderOfTheDocumentOpened) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi A letter.\\par}"));
    ASSERT_TRUE(qlv.Put(L"neighbour.rtf", "{\\rtf1\\ansi The neighbour.\\par}"));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    qlv.Menu(L"&File", L"&Open...");
    HWND open = qlv.WaitForWindow(L"Open Document");
    ASSERT_NE(open, nullptr);
    qlv.Type(L"neighbour.rtf");
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(open)) << Narrow(qlv.LastMessage());
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(WaitUntil([&] { return qlv.Title().find(L"neighbour.rtf") != std::wstring::npos; }, 10000))
        << Narrow(qlv.Title());
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Print with "Print to file": the dialog that asks for the file's name
// opens over the frame (it stood at the screen's left edge); Cancel there
// prints nothing.
TEST(AcceptancePrintFile, ThePrintFilesNameIsAskedOverTheFrame) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi A letter.\\par}"));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&File", L"&Print...");
    HWND print = qlv.WaitForWindow(L"Print");
    ASSERT_NE(print, nullptr);
    qlv.Press('F', kAlt);  // Print to file
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(print));
    HWND name = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (name = qlv.FindProgramWindow(L"")) != nullptr; }, 10000)) << "no file name asked";
    ASSERT_TRUE(qlv.Settle());
    RECT frame{}, asked{};
    GetWindowRect(qlv.Frame(), &frame);
    GetWindowRect(name, &asked);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SaveScreenRectAsPng(screen, BuildOutputPath(L"ux_print_file_name.png"));
    EXPECT_NEAR((asked.left + asked.right) / 2, (frame.left + frame.right) / 2, 4);
    EXPECT_NEAR((asked.top + asked.bottom) / 2, (frame.top + frame.bottom) / 2, 4);
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(name));
    EXPECT_EQ(qlv.Quit(), 0u);
}
