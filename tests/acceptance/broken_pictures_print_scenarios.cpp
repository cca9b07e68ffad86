// A JPEG whose header reads but whose pixels do not is only found broken
// when it is first drawn. Such pictures, one of them twice and one in a
// table cell, beside a sound one: the program paints, zooms, copies and
// prints the document and goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_capture.h"

namespace {

// The scan names Huffman tables that the file never defines.
std::string WithUndefinedScanTables(std::string jpeg) {
    const size_t at = jpeg.find("\xFF\xDA");
    if (at == std::string::npos || at + 6 >= jpeg.size()) return {};
    const int components = uint8_t(jpeg[at + 4]);
    for (int c = 0; c < components && at + 6 + 2 * size_t(c) < jpeg.size(); ++c) jpeg[at + 6 + 2 * size_t(c)] = 0x33;
    return jpeg;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char b[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(b, sizeof b, "%02x", uint8_t(bytes[i]));
        out += b;
        if (i % 64 == 63) out += "\n";
    }
    return out;
}

std::string Picture(const std::string& jpeg) {
    return "{\\pict\\jpegblip\\picw149\\pich227\\picwgoal2235\\pichgoal3405 " + Hex(jpeg) + "}";
}

}  // namespace

TEST(AcceptanceBrokenPictures, PicturesBrokenWhenFirstDrawnArePaintedCopiedAndPrintedAround) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    const std::string sound = ReadBytes(CorpusPath(L"jpeg\\ljt_testorig.jpg"));
    if (sound.empty()) GTEST_SKIP() << "corpus not present";
    const std::string broken = WithUndefinedScanTables(sound);
    ASSERT_FALSE(broken.empty());
    const std::wstring port = TestPrinterPort();
    if (port.empty()) GTEST_SKIP() << "the prefix has no test printer printing into a file";
    DeleteFileW(port.c_str());

    ProgramSession qlv;
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Before "
                            + Picture(broken) + " between " + Picture(sound) + " after.\\par Again " + Picture(broken) +
                            "\\par\\trowd\\cellx3000\\cellx6000\\intbl In a cell " + Picture(broken) +
                            "\\cell\\intbl Beside\\cell\\row\\pard The end.\\par}";
    ASSERT_TRUE(qlv.Put(L"pictures.rtf", rtf));
    ASSERT_TRUE(qlv.Start(L"pictures.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const auto alive = [&] { return qlv.WaitForExit(0) == DWORD(STILL_ACTIVE); };
    EXPECT_TRUE(qlv.PageShows());
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SaveScreenRectAsPng(screen, BuildOutputPath(L"broken_pictures.png"));

    // Drawn again at other sizes and places: the broken ones are not tried
    // again, the sound one shows at each.
    for (const wchar_t* item : {L"Zoom &In", L"Zoom &In", L"W&hole Page", L"Page &Width", L"&Normal", L"&Page Layout"}) {
        qlv.Menu(L"&View", item);
        ASSERT_TRUE(qlv.Settle()) << Narrow(item);
        ASSERT_TRUE(alive()) << "the program ended at " << Narrow(item);
    }
    qlv.Press(VK_END, kCtrl);
    qlv.Press(VK_HOME, kCtrl);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(qlv.PageShows());

    // Copied whole, the broken pictures go with their bytes.
    const DWORD before = GetClipboardSequenceNumber();
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != before; }, 10000)) << "nothing was copied";
    ASSERT_TRUE(alive()) << "the program ended copying";

    // Printed: one page, and the program goes on.
    qlv.Press(VK_HOME, kCtrl);
    qlv.Menu(L"&File", L"Print No&w");
    EXPECT_EQ(JobPages(port, 60000), 1);
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(alive()) << "the program ended printing";
    EXPECT_TRUE(qlv.PageShows());
    EXPECT_EQ(qlv.Quit(), 0u);
}
