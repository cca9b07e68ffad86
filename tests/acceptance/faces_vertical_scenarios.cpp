// A page set vertically in the real program: its lines run down the page,
// the first at the right margin, East Asian characters upright; a click on
// a character puts the caret before it, drawn across the line.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/faces_screen_marks.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/pagedump/rtf_picture_hex.h"
#include "tests/support/program_launch.h"
#include "tests/support/window_capture.h"

namespace {

struct Band {
    int left, right, top, bottom;  // columns [left, right), rows [top, bottom]
};

// The bands of columns with ink on the paper (the caret's place left out),
// right to left.
std::vector<Band> InkColumns(const ScreenPixels& p, const RECT& caret) {
    int paperLeft = -1, paperRight = -1;
    for (int x = 0; x < p.width; ++x)
        if (p.At(x, p.height / 2) == 0xFFFFFF) {
            if (paperLeft < 0) paperLeft = x;
            paperRight = x;
        }
    int paperTop = -1;
    for (int y = 0; y < p.height && paperTop < 0 && paperLeft >= 0; ++y)
        if (p.At((paperLeft + paperRight) / 2, y) == 0xFFFFFF) paperTop = y;
    std::vector<Band> bands;
    bool open = false;
    for (int x = paperRight - 2; paperLeft >= 0 && x > paperLeft + 1; --x) {
        int top = -1, bottom = -1;
        for (int y = paperTop + 2; y < p.height; ++y)
            if (Ink(p.At(x, y)) && !(x >= caret.left - 1 && x <= caret.right + 1 && y >= caret.top - 1 && y <= caret.bottom)) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top < 0) {
            open = false;
            continue;
        }
        if (!open) bands.push_back({x, x + 1, top, bottom});
        Band& b = bands.back();
        b.left = x;
        b.top = std::min(b.top, top);
        b.bottom = std::max(b.bottom, bottom);
        open = true;
    }
    return bands;
}


}  // namespace

// Six characters in a vertical section, then a Latin word: two columns, the
// East Asian one at the right and standing tall; a click in the third
// character's cell, Shift+Right and Ctrl+C copy that character.
TEST(AcceptanceVerticalPages, LinesRunDownFromTheRightAndAClickFindsItsCharacter) {
    const std::string line = "\\u26085?\\u26412?\\u35486?\\u12398?\\u32294?\\u26360?";  // 日本語の縦書
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"vertical.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}{\\f1 MS Mincho;}}"
                                         "\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"
                                         "\\sectd\\stextflow1\\pard\\plain\\f1\\fs72 " + line +
                                         "\\par\\pard\\plain\\fs48 Word\\par}"));
    ASSERT_TRUE(qlv.Start(L"vertical.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND view = qlv.View();
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels shown = CaptureWindowPixels(view);
    SaveWindowAsPng(view, BuildOutputPath(L"vertical_page.png"));
    const std::vector<Band> bands = InkColumns(shown, Caret(view));
    ASSERT_GE(bands.size(), 2u) << "the two lines are one column";
    const Band& first = bands[0];
    const int height = first.bottom - first.top, width = first.right - first.left;
    // 36 points at 96 dots an inch: 48 pixels a character, six of them.
    EXPECT_GT(height, 4 * width) << "the first line runs down the page";
    EXPECT_NEAR(height, 6 * 48, 40);
    EXPECT_GT(bands[1].bottom - bands[1].top, bands[1].right - bands[1].left) << "the Latin word is turned";

    const int cell = 48;
    qlv.Click(view, (first.left + first.right) / 2, first.top + 2 * cell + cell / 4);
    ASSERT_TRUE(qlv.Settle());
    const RECT caret = Caret(view);
    EXPECT_GT(caret.right - caret.left, caret.bottom - caret.top) << "the caret lies across the line";
    EXPECT_GE(caret.right, first.left);
    EXPECT_LE(caret.left, first.right);
    // Letters typed there lengthen the line, drawn at once.
    qlv.Type(L"WW");
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(view, BuildOutputPath(L"vertical_page_typed.png"));
    const std::vector<Band> typed = InkColumns(CaptureWindowPixels(view), Caret(view));
    ASSERT_GE(typed.size(), 1u);
    EXPECT_GT(typed[0].bottom - typed[0].top, height + 30);
    // The arrows point as the text runs: Down takes the next character...
    qlv.Press(VK_DOWN, kShift);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(view, BuildOutputPath(L"vertical_page_selected.png"));
    qlv.Press('C', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(ClipboardText(), L"\x8A9E");  // 語
    // ...Up the one before, Left goes on to the next line (to the left) and
    // Right back to the one before.
    struct Step {
        std::vector<WORD> moves;
        const wchar_t* selected;
    } steps[] = {
        {{VK_DOWN, VK_DOWN, VK_UP}, L"\x672C"},  // 本
        {{VK_LEFT}, L"W"},                       // the start of "Word"
        {{VK_LEFT, VK_RIGHT}, L"\x65E5"},        // 日
    };
    for (const Step& s : steps) {
        qlv.Press(VK_HOME, kCtrl);
        for (WORD key : s.moves) qlv.Press(key);
        qlv.Press(VK_DOWN, kShift);
        ASSERT_TRUE(qlv.Settle());
        qlv.Press('C', kCtrl);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(ClipboardText(), s.selected) << s.moves.size() << " moves";
    }
    // At exit the program asks whether to close the changed document: Yes.
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND question = qlv.WaitForWindow(L"", 10000);
    ASSERT_TRUE(question) << "no question about the change";
    SetForegroundWindow(question);
    qlv.Press('Y');
    EXPECT_EQ(qlv.WaitForExit(), 0u) << Narrow(qlv.LastMessage());
}

// A picture standing upright in a line of a vertical page: Down walks
// along the line up to it, Shift+Down takes it in, lit where it stands,
// and Ctrl+C gives other programs the picture in the RTF.
TEST(AcceptanceVerticalPages, AnUprightPictureIsSelectedAlongItsLineAndCopied) {
    // 40 x 20 pixels shown 1 x 0.5 inches, the four columns at the left black.
    const std::string hex = BlackEdgedDibHex(40, 20, 4);
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"picture.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\paperw12240"
                                        "\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440\\sectd\\stextflow1"
                                        "\\pard\\plain\\fs24 Text {\\pict\\dibitmap0\\picw40\\pich20\\picwgoal1440"
                                        "\\pichgoal720 " + hex + "} after.\\par}"));
    ASSERT_TRUE(qlv.Start(L"picture.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    HWND view = qlv.View();
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    qlv.Press(VK_HOME, kCtrl);
    for (int i = 0; i < 5; ++i) qlv.Press(VK_DOWN);  // past "Text "
    qlv.Press(VK_DOWN, kShift);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(view, BuildOutputPath(L"vertical_page_picture_selected.png"));
    qlv.Press('C', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    const UINT rtf = RegisterClipboardFormatW(L"Rich Text Format");
    ASSERT_TRUE(WaitUntil([&] { return IsClipboardFormatAvailable(rtf) != 0; }, 10000)) << "nothing copied";
    std::string copied;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(rtf))
            if (const char* text = static_cast<const char*>(GlobalLock(data))) {
                copied.assign(text, strnlen(text, GlobalSize(data)));
                GlobalUnlock(data);
            }
        CloseClipboard();
    }
    EXPECT_NE(copied.find("\\pict"), std::string::npos) << copied.substr(0, 400);
    EXPECT_EQ(copied.find("after"), std::string::npos) << "more than the picture";
    EXPECT_EQ(qlv.Quit(), 0u);
}
