// The box that shows a print job's progress, as a user sees it while the
// pages go to the printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

// The box that shows printing progress shows its lines whole: a long
// document name, or a printer and port, take two lines, which the box cut
// in half.
TEST(AcceptancePrintingBox, ItShowsItsLinesWhole) {
    const std::wstring port = TestPrinterPort();
    if (port.empty()) GTEST_SKIP() << "the prefix has no test printer printing into a file";
    DeleteFileW(port.c_str());
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (int page = 1; page <= 40; ++page) text += "Page " + std::to_string(page) + " of the long print.\\page ";
    ProgramSession qlv;
    const std::wstring name = L"A document whose long name runs on over two lines of the printing box.rtf";
    ASSERT_TRUE(qlv.Put(name, text + "}"));
    ASSERT_TRUE(qlv.Start(L"\"" + name + L"\""));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&File", L"&Print...");
    HWND dialog = qlv.WaitForWindow(L"Print");
    ASSERT_NE(dialog, nullptr);
    qlv.Press(VK_RETURN);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = qlv.FindProgramWindow(L"Printing")) != nullptr; }, 30000))
        << "no box shows the printing";
    const ScreenPixels shown = CaptureWindowPixels(box);
    SaveWindowAsPng(box, BuildOutputPath(L"acceptance_printing_box.png"));
    // The text lines above the Cancel button: none much lower than the
    // tallest (a line cut in half is).
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < shown.height * 6 / 10; ++y) {
        bool ink = false;
        for (int x = 4; x < shown.width - 4 && !ink; ++x) {
            const uint32_t c = shown.At(x, y);
            ink = (int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF)) / 10 < 110;
        }
        if (!ink) continue;
        if (!bands.empty() && y - bands.back().second <= 2) bands.back().second = y;
        else bands.push_back({y, y});
    }
    ASSERT_GE(bands.size(), 2u) << "the box shows no lines";
    int tallest = 0;
    for (const auto& b : bands) tallest = std::max(tallest, b.second - b.first + 1);
    for (const auto& b : bands) EXPECT_GE((b.second - b.first + 1) * 10, tallest * 6) << "a line cut at " << b.first;
    ASSERT_TRUE(WaitForPrintJob(port, 120000));
    DeleteFileW(port.c_str());
    EXPECT_EQ(qlv.Quit(), 0u);
}
