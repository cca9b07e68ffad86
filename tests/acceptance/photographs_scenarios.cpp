// A photograph in a document as a user opens it: it shows on its page
// (its pixels are decoded when the page is painted), and a photograph
// whose data is broken past its header leaves its place empty while the
// program goes on and closes as usual.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/compound_test_support.h"

namespace {

bool Dark(uint32_t c) { return ((c >> 16) & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80; }

// Dark pixels with dark pixels on both sides: areas and lines across, not
// the two-pixel caret (which blinks) or the page's thin edges down.
int DarkPixels(const ScreenPixels& shown) {
    int dark = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 1; x + 1 < shown.width; ++x)
            if (Dark(shown.At(x - 1, y)) && Dark(shown.At(x, y)) && Dark(shown.At(x + 1, y))) ++dark;
    return dark;
}

// The RTF's colour JPEG with a scan that names Huffman tables the file
// never defines: its header reads, its pixels do not.
std::string WithBrokenScan(std::string rtf) {
    const size_t blip = rtf.find("\\jpegblip");
    const size_t scan = blip == std::string::npos ? blip : rtf.find("ffda", blip);
    if (scan == std::string::npos) return {};
    // ffda, the length (4 digits), the count of components (2), then a
    // component id and its table selectors for each.
    const int components = std::stoi(rtf.substr(scan + 8, 2), nullptr, 16);
    for (int c = 0; c < components; ++c) rtf.replace(scan + 12 + 4 * size_t(c), 2, "33");
    return rtf;
}

// The RTF without its picture: the page as it shows with nothing there.
std::string WithoutPicture(std::string rtf) {
    const size_t pict = rtf.find("{\\pict");
    const size_t end = pict == std::string::npos ? pict : rtf.find('}', pict);
    if (end == std::string::npos) return {};
    return rtf.erase(pict, end + 1 - pict);
}

int DarkPixelsShown(const std::string& rtf) {
    ProgramSession qlv;
    if (!qlv.Put(L"photo.rtf", rtf) || !qlv.Start(L"photo.rtf") || !qlv.WaitForView() || !qlv.Settle()) return -1;
    EXPECT_TRUE(qlv.PageShows());
    const int dark = DarkPixels(CaptureWindowPixels(qlv.View()));
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(qlv.WaitForExit(), 0u);
    return dark;
}

}  // namespace

TEST(AcceptancePictures, APhotographShowsOnItsPageAndABrokenOneLeavesItsPlaceEmpty) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    const std::vector<uint8_t> file = ReadWholeFile(CorpusFile(L"rtf\\pandoc_image.rtf"));
    ASSERT_FALSE(file.empty());
    const std::string good(file.begin(), file.end()), broken = WithBrokenScan(good);
    ASSERT_FALSE(broken.empty());
    const std::string none = WithoutPicture(good);
    ASSERT_FALSE(none.empty());
    // The page's edge and shadow are dark too: what the page shows with no
    // picture is the measure.
    const int page = DarkPixelsShown(none), shown = DarkPixelsShown(good), failed = DarkPixelsShown(broken);
    ASSERT_GE(page, 0);
    // The photograph is dark around a light moon: two inches of it.
    EXPECT_GT(shown, page + 5000);
    EXPECT_EQ(failed, page);
}
