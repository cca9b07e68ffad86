// Dialog fields and buttons taken by the mouse, as a user aims at them: in
// File > Print a click into Copies and Pages puts the caret there (the
// printer box above them took every click in the height of its list), and
// two copies typed there and OK clicked give a job of two copies.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/dialog_layout.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"
#include "test_locations.h"

namespace {

constexpr int kPrintTemplate = 11040;
constexpr int kCopies = 11, kPages = 16, kToFile = 18, kOk = 1;

bool CaretIn(HWND dialog, const RECT& r) {
    GUITHREADINFO info = {sizeof info};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) || info.hwndCaret != dialog) return false;
    return info.rcCaret.left >= r.left - 2 && info.rcCaret.right <= r.right + 2 && info.rcCaret.top >= r.top - 2 &&
           info.rcCaret.bottom <= r.bottom + 2;
}

}  // namespace

TEST(AcceptanceDialogClicks, PrintTakesClicksIntoItsFieldsAndPrintsTheCopiesTyped) {
    const std::wstring port = TestPrinterPort();
    if (port.empty()) GTEST_SKIP() << "the prefix has no test printer printing into a file";
    DeleteFileW(port.c_str());
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"one.rtf", "{\\rtf1\\ansi A page to print twice.\\par}"));
    ASSERT_TRUE(qlv.Start(L"one.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&File", L"&Print...");
    HWND dialog = qlv.WaitForWindow(L"Print");
    ASSERT_NE(dialog, nullptr);
    const auto places = TemplateControlPlaces(dialog, kPrintTemplate);
    ASSERT_FALSE(places.empty()) << "the Print template is not in the language file";

    // Pages first (the caret starts in Copies), then Copies.
    for (int id : {kPages, kCopies}) {
        const TemplateControlPlace field = FindPlace(places, id);
        const POINT at = AimPoint(field);
        qlv.Click(dialog, at.x, at.y);
        EXPECT_TRUE(WaitUntil([&] { return CaretIn(dialog, field.rect); }, 5000))
            << "a click into field " << id << " left the caret elsewhere";
        EXPECT_EQ(qlv.FindProgramWindowOfClass(L"DVCOMBOLB"), nullptr) << "a click into field " << id << " opened a list";
    }
    // Print to file: a click checks it, a second one clears it again.
    const TemplateControlPlace toFile = FindPlace(places, kToFile);
    const ScreenPixels before = CaptureWindowPixels(dialog);
    const POINT box = AimPoint(toFile);
    qlv.Click(dialog, box.x, box.y);
    const ScreenPixels checked = CaptureWindowPixels(dialog);
    EXPECT_FALSE(SamePixelsIn(before, checked, toFile.rect)) << "Print to file took no click";
    qlv.Click(dialog, box.x, box.y);

    const TemplateControlPlace copies = FindPlace(places, kCopies);
    const POINT in = AimPoint(copies);
    qlv.Click(dialog, in.x, in.y);
    qlv.Press(VK_END);
    for (int i = 0; i < 3; ++i) qlv.Press(VK_BACK);
    qlv.Type(L"2");
    SaveWindowAsPng(dialog, BuildOutputPath(L"acceptance_print_two_copies.png"));
    const POINT ok = AimPoint(FindPlace(places, kOk));
    qlv.Click(dialog, ok.x, ok.y);
    ASSERT_TRUE(qlv.WaitGone(dialog)) << "a click on OK left the dialog open";
    ASSERT_TRUE(WaitForPrintJob(port, 90000)) << "no print job came";
    const std::string job = ReadBytes(port);
    int pages = 0;
    for (size_t at = job.find("%%Page: "); at != std::string::npos; at = job.find("%%Page: ", at + 1)) ++pages;
    // Either the pages twice, or once with the copies asked of the printer
    // (the driver writes them into the job's ticket).
    const bool copiesAsked = job.find("copies=2") != std::string::npos || job.find("/NumCopies 2") != std::string::npos;
    EXPECT_TRUE(pages == 2 || (pages == 1 && copiesAsked)) << pages << " pages printed, copies asked: " << copiesAsked;
    DeleteFileW(port.c_str());
    EXPECT_EQ(qlv.Quit(), 0u);
}
