// A scanned TIFF of old-style JPEG, as old scanners wrote them, shows on
// the page of a document that links it, in its own colours.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/window_capture.h"

namespace {

bool Reddish(uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 70 && (c & 0xFF) < 70; }
bool Bluish(uint32_t c) { return ((c >> 16) & 0xFF) < 70 && ((c >> 8) & 0xFF) < 70 && (c & 0xFF) > 200; }

// Rows holding a run of at least `run` pixels of the colour side by side.
int RowsWithRun(const ScreenPixels& p, bool (*is)(uint32_t), int run) {
    int rows = 0;
    for (int y = 0; y < p.height; ++y) {
        int longest = 0, now = 0;
        for (int x = 0; x < p.width; ++x) {
            now = is(p.At(x, y)) ? now + 1 : 0;
            if (now > longest) longest = now;
        }
        if (longest >= run) ++rows;
    }
    return rows;
}

}  // namespace

TEST(AcceptancePictures, AnOldStyleJpegTiffShowsInItsColours) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"scan.tif", OldJpegTiffBytes(120, 80)));
    ASSERT_TRUE(qlv.Put(L"scan.html", "<html><body><p>The scan:</p>"
                                      "<p><img src=\"scan.tif\" width=120 height=80></p></body></html>"));
    ASSERT_TRUE(qlv.Start(L"scan.html"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(qlv.PageShows());
    const ScreenPixels shown = CaptureWindowPixels(qlv.View());
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"acceptance_old_jpeg_tiff.png"));
    // Its left half red, its right half blue, each some 60 pixels wide and
    // 80 high at 100 %.
    EXPECT_GT(RowsWithRun(shown, Reddish, 40), 50) << "the red half shows";
    EXPECT_GT(RowsWithRun(shown, Bluish, 40), 50) << "the blue half shows";
    EXPECT_EQ(qlv.Quit(), 0u);
}
