// Pictures that float on an HTML page (align=left or right, a style's
// float) stand at the column's edge in the real program, with the text of
// their paragraph running beside them from their top down, as a browser
// shows them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

// A 64 x 64 picture of one red.
const char* const kRedPicture =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAIAAAAlC+aJAAAAT0lEQVR42u3PQQkAAAgEsIty/dMYyQi+hcEKLNO+"
    "FgEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQGBywI6LQEAwyG+sAAAAABJRU5ErkJggg==";

bool Red(uint32_t c) { return ((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90; }
bool Dark(uint32_t c) { return (int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10 < 110; }

// The bounds of the red pixels in the columns [from, to); left -1 without any.
RECT RedBox(const ScreenPixels& p, int from, int to) {
    RECT box = {-1, -1, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = from; x < to && x < p.width; ++x)
            if (Red(p.At(x, y))) {
                if (box.left < 0) box = {x, y, x + 1, y + 1};
                box.left = std::min<LONG>(box.left, x);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = y + 1;
            }
    return box;
}

// Dark pixels (letters) in the rows [top, bottom) and the columns [left, right).
int Ink(const ScreenPixels& p, int left, int right, int top, int bottom) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(p.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(p.width, right); ++x) n += Dark(p.At(x, y)) ? 1 : 0;
    return n;
}

// Opens the page in the program and gives the view's pixels once the
// page shows (a picture of the window goes to the test output); empty
// when it does not open.
ScreenPixels ShowPage(ProgramSession& qlv, const wchar_t* name, const std::string& html) {
    const std::wstring file = std::wstring(name) + L".html";
    if (!qlv.Put(file.c_str(), html) || !qlv.Start(file.c_str()) || !qlv.WaitForView() || !qlv.Settle() ||
        !qlv.PageShows())
        return {};
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath((std::wstring(L"acceptance_html_") + name + L".png").c_str()));
    return CaptureWindowPixels(qlv.View());
}

}  // namespace

TEST(AcceptanceHtmlFloats, TextRunsBesideAPictureThatFloatsLeftOrRight) {
    ProgramSession qlv;
    std::string words;
    for (int i = 0; i < 14; ++i) words += "The text flows beside the picture as the page asks, word after word. ";
    const ScreenPixels p = ShowPage(qlv, L"floats", std::string("<html><body><p><img src=\"") + kRedPicture +
                                                        "\" align=left width=96 height=96 hspace=6>" + words +
                                                        "</p><p><img src=\"" + kRedPicture +
                                                        "\" style=\"float: right\" width=96 height=96>" + words +
                                                        "</p></body></html>");
    ASSERT_GT(p.width, 400);
    const RECT left = RedBox(p, 0, p.width / 2);
    ASSERT_GE(left.left, 0) << "the left picture shows";
    const int side = left.right - left.left;
    EXPECT_GT(side, 40);
    // Letters stand right of the picture in its upper half: an inline
    // picture would have only the end of one line beside its foot.
    const int top = left.top, middle = (left.top + left.bottom) / 2;
    EXPECT_GT(Ink(p, left.right + 4, p.width * 3 / 4, top, middle), 40) << "text beside the left picture's top";
    EXPECT_EQ(Ink(p, 0, left.left - 2, top, left.bottom), 0) << "nothing left of it";
    // The right picture stands at the column's right edge, its text on its left.
    const RECT right = RedBox(p, p.width / 2, p.width);
    if (right.left >= 0) {
        EXPECT_GT(right.left, left.right + p.width / 3);
        EXPECT_GT(Ink(p, left.left, right.left - 4, right.top, (right.top + right.bottom) / 2), 40)
            << "text beside the right picture's top";
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

// The floating objects of other documents keep to the page views: in the
// Normal view an RTF file's floating shape does not show, as before.
TEST(AcceptanceHtmlFloats, OtherDocumentsShowTheirFloatsOnlyInThePageViews) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"shape.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Text beside a shape."
                        "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom1440\\shpfhdr0\\shpbxcolumn"
                        "\\shpbypara\\shpwr2\\shpwrk0\\shpz0{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}}"
                        " More text.\\par}"));
    ASSERT_TRUE(qlv.Start(L"shape.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ScreenPixels p = CaptureWindowPixels(qlv.View());
    ASSERT_GE(RedBox(p, 0, p.width).left, 0) << "the shape shows in the page layout";
    qlv.Menu(L"&View", L"&Normal");
    ASSERT_TRUE(qlv.Settle());
    p = CaptureWindowPixels(qlv.View());
    EXPECT_LT(RedBox(p, 0, p.width).left, 0) << "and not in the Normal view";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A break that clears starts the next text below the picture, at the
// column's left edge; hspace keeps the lines beside it that far off.
TEST(AcceptanceHtmlFloats, ABreakThatClearsStartsTheTextBelowThePicture) {
    ProgramSession qlv;
    std::string words;
    for (int i = 0; i < 10; ++i) words += "The text after the break runs the whole width of the column. ";
    const ScreenPixels p = ShowPage(qlv, L"clear", std::string("<html><body><p><img src=\"") + kRedPicture +
                                                       "\" align=left width=96 height=96 hspace=24>Beside it.</p>"
                                                       "<br clear=all><p>" + words + "</p></body></html>");
    ASSERT_GT(p.width, 400);
    const RECT pic = RedBox(p, 0, p.width / 2);
    ASSERT_GE(pic.left, 0) << "the picture shows";
    const int side = pic.right - pic.left;
    ASSERT_GT(side, 40);
    // The one line beside it keeps the gap.
    const int gap = 24 * side / 96;
    EXPECT_GT(Ink(p, pic.right, p.width * 3 / 4, pic.top, pic.bottom), 20) << "the line beside the picture";
    EXPECT_EQ(Ink(p, pic.right, pic.right + gap * 3 / 4, pic.top, pic.bottom), 0) << "hspace's gap";
    // Under the picture, in its own columns, the text after the break.
    EXPECT_GT(Ink(p, pic.left, pic.right, pic.bottom, pic.bottom + side / 2), 40) << "text below the picture";
    // Beside the picture's lower half stands nothing but the first line.
    EXPECT_EQ(Ink(p, pic.right, p.width * 3 / 4, (pic.top + 3 * pic.bottom) / 4, pic.bottom), 0)
        << "no text beside the picture's foot";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A table with align=right and a width stands at the column's right edge
// with the text after it running down its left side.
TEST(AcceptanceHtmlFloats, ATableThatFloatsRightHasTheTextBesideIt) {
    ProgramSession qlv;
    std::string words;
    for (int i = 0; i < 12; ++i) words += "The text runs down the left side of the table, line after line. ";
    const ScreenPixels p = ShowPage(qlv, L"table", "<html><body><p>Before the table.</p>"
                                                   "<table align=right width=35% border=1><tr><td bgcolor=red>Name"
                                                   "<td bgcolor=red>Value</tr><tr><td bgcolor=red>one<td bgcolor=red>1"
                                                   "</tr><tr><td bgcolor=red>two<td bgcolor=red>2</tr></table><p>" +
                                                       words + "</p></body></html>");
    ASSERT_GT(p.width, 400);
    const RECT table = RedBox(p, p.width / 2, p.width);
    ASSERT_GE(table.left, 0) << "the table shows on the right";
    EXPECT_GT(table.bottom - table.top, 30);
    const RECT anywhere = RedBox(p, 0, p.width / 2);
    EXPECT_LT(anywhere.left, 0) << "nothing of it on the left half";
    EXPECT_GT(Ink(p, 0, table.left - 4, table.top, table.bottom), 60) << "text beside the table";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A table that asks to float but is taller than a page keeps all its rows:
// it stands in the text and goes on over the pages, so its last row (blue)
// shows above the page's last paragraph. (A floating box cannot go on over
// a page: a long word in deep narrow cells, a letter a line, cut it off at
// the first page's foot with the rows after it.)
TEST(AcceptanceHtmlFloats, ATableTooTallToFloatShowsItsLastRow) {
    ProgramSession qlv;
    std::string deep(300, 'w');
    for (int i = 0; i < 7; ++i) deep = "<table><tr><td>a<td>b<td>" + deep + "</table>";
    const ScreenPixels first = ShowPage(qlv, L"tall_table", "<html><body><p>Before the table.</p>"
                                                            "<table align=right width=300 border=1><tr><td>" + deep +
                                                                "<tr><td bgcolor=blue>last row</table>"
                                                                "<p>After the table.</p></body></html>");
    ASSERT_GT(first.width, 400);
    qlv.Press(VK_END, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels end = CaptureWindowPixels(qlv.View());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_html_tall_table_end.png"));
    int blue = 0;
    for (int y = 0; y < end.height; ++y)
        for (int x = 0; x < end.width; ++x) {
            const uint32_t c = end.At(x, y);
            blue += ((c & 0xFF) > 160 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90) ? 1 : 0;
        }
    EXPECT_GT(blue, 200) << "the last row shows at the page's end";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A picture floating in a table's cell stands at the cell's edge with the
// cell's text beside it from its top, as a browser shows it; the cell is as
// tall as the picture even where its text is shorter.
TEST(AcceptanceHtmlFloats, APictureFloatsInsideItsTableCell) {
    ProgramSession qlv;
    std::string words;
    for (int i = 0; i < 8; ++i) words += "The cell's text runs beside the picture. ";
    const ScreenPixels p = ShowPage(qlv, L"cell_float", std::string("<html><body><table border=1 width=90%><tr><td><img src=\"") +
                                                            kRedPicture + "\" align=left width=96 height=96>" + words +
                                                            "</td><td>a second cell</td></tr></table><p>Below the table.</p>"
                                                            "</body></html>");
    ASSERT_GT(p.width, 400);
    const RECT picture = RedBox(p, 0, p.width);
    ASSERT_GE(picture.left, 0) << "the picture shows";
    EXPECT_GT(picture.bottom - picture.top, 40);
    // Letters right of the picture in its upper half: an inline picture
    // would have only the end of one line beside its foot.
    const int middle = (picture.top + picture.bottom) / 2;
    EXPECT_GT(Ink(p, picture.right + 4, p.width / 2, picture.top, middle), 40) << "text beside the picture's top";
    EXPECT_LT(Ink(p, 0, picture.left - 6, picture.top + 4, picture.bottom - 4), 40) << "nothing much left of it but the border";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A sidebar (a div that floats by the page's style, red) stands at the
// column's left with the text beside it from its top, not above it; the
// white its sheet gives the sidebar's own items (a selector of four parts)
// stays in the sidebar, so the items beside it show dark.
TEST(AcceptanceHtmlFloats, ASidebarStandsBesideTheTextAndKeepsItsColoursToItself) {
    ProgramSession qlv;
    std::string items;
    for (int i = 0; i < 6; ++i) items += "<li>A content item that is long enough to show its letters beside the bar</li>";
    const ScreenPixels p = ShowPage(
        qlv, L"sidebar",
        "<html><head><style>div.menu { float: left; width: 180px; background: red }"
        "body div.menu ul li { color: white } div.content { margin-left: 200px }</style></head><body>"
        "<div class=menu><ul><li>Home</li><li>About</li><li>Contact</li><li>Help</li></ul></div>"
        "<div class=content><ul>" + items + "</ul></div></body></html>");
    ASSERT_GT(p.width, 400);
    const RECT bar = RedBox(p, 0, p.width / 2);
    ASSERT_GE(bar.left, 0) << "the sidebar shows";
    EXPECT_GT(bar.bottom - bar.top, 20);
    // The content's items stand right of the bar from its top, in dark letters.
    EXPECT_GT(Ink(p, bar.right + 2, p.width, bar.top, bar.bottom), 60) << "dark text beside the sidebar";
    EXPECT_EQ(qlv.Quit(), 0u);
}
