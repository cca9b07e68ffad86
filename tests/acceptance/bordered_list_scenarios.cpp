// A numbered list in a box, opened in the program: the page on the screen
// shows each number inside the box, as the file's writer drew it, not
// hanging left of the box's line.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"

namespace {

// Two numbered paragraphs boxed in blue; the text is black.
const char* const kBoxedList =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}{\\colortbl;\\red0\\green0\\blue255;}"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelfollow0\\levelstartat1"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\pard\\fs28 Before the list\\par"
    "\\pard\\ls1\\fi-360\\li720\\box\\brdrs\\brdrw30\\brdrcf1\\brsp40\\fs28 {\\listtext 1.\\tab}First boxed paragraph\\par"
    "{\\listtext 2.\\tab}Second boxed paragraph\\par"
    "\\pard\\fs28 After the list\\par}";

bool IsBlue(uint32_t c) { return (c & 0xFF) > 180 && ((c >> 8) & 0xFF) < 90 && ((c >> 16) & 0xFF) < 90; }
bool IsInk(uint32_t c) { return (c & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && ((c >> 16) & 0xFF) < 100; }

}  // namespace

TEST(AcceptanceReaders, ANumberedListInABoxShowsItsNumbersInsideTheBox) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"boxed.rtf", kBoxedList));
    ASSERT_TRUE(qlv.Start(L"boxed.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(qlv.PageShows());
    const ScreenPixels p = CaptureWindowPixels(qlv.View());
    ASSERT_GT(p.width, 0);
    // The box's left line: the leftmost column with a long run of blue, and
    // the rows it runs down.
    int boxLeft = -1, top = -1, bottom = -1;
    for (int x = 0; x < p.width && boxLeft < 0; ++x) {
        int run = 0, first = -1;
        for (int y = 0; y < p.height; ++y) {
            if (IsBlue(p.At(x, y))) {
                if (run++ == 0) first = y;
                if (run > 20) boxLeft = x, top = first, bottom = y;
            } else if (boxLeft < 0) {
                run = 0;
            } else {
                break;
            }
        }
    }
    ASSERT_GE(boxLeft, 0) << "no box on the screen";
    // The leftmost ink in the box's rows near it (the first number; a
    // number hanging outside would stand a quarter inch left of the text)
    // stands right of the box's line.
    int inkLeft = p.width;
    for (int y = top; y <= bottom; ++y)
        for (int x = boxLeft > 60 ? boxLeft - 60 : 0; x < inkLeft; ++x)
            if (IsInk(p.At(x, y))) inkLeft = x;
    EXPECT_GT(inkLeft, boxLeft);
    EXPECT_LT(inkLeft, boxLeft + 30);  // the number, not the text behind it
    EXPECT_EQ(qlv.Quit(), 0u);
}
