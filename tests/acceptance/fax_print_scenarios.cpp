// File > Fax as a user meets it with no fax printer chosen yet: the tests'
// prefix holds "Test Fax" beside the default "Test Printer", both printing
// into files.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/window_capture.h"

// The fax dialog offers the fax printer, and the fax goes there, not to
// the default printer (it printed on paper until a fax printer had been
// chosen in Printer Setup).
TEST(AcceptanceFax, AFaxGoesToTheFaxPrinterWithoutOneChosenFirst) {
    const std::wstring faxPort = PrinterPortFile(L"Test Fax"), printerPort = TestPrinterPort();
    if (faxPort.empty() || printerPort.empty()) GTEST_SKIP() << "the prefix has no test printers printing into files";
    if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (/usr/bin/gs) is not installed";
    DeleteFileW(faxPort.c_str());
    DeleteFileW(printerPort.c_str());
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 A faxed letter.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());

    qlv.Menu(L"&File", L"&Fax...");
    HWND dialog = qlv.WaitForWindow(L"Fax");
    ASSERT_NE(dialog, nullptr) << "File > Fax opened no fax dialog";
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(dialog, BuildOutputPath(L"ux_fax_dialog.png"));
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(WaitForPrintJob(faxPort)) << "nothing reached the fax printer";
    EXPECT_EQ(PostScriptPages(faxPort).size(), 1u);
    EXPECT_FALSE(PathPresent(printerPort)) << "the fax was also printed on the default printer";
    DeleteFileW(faxPort.c_str());

    // The fax printer is kept for the next fax; printing still goes to
    // the printer.
    qlv.Menu(L"&File", L"&Print...");
    dialog = qlv.WaitForWindow(L"Print");
    ASSERT_NE(dialog, nullptr);
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    EXPECT_TRUE(WaitForPrintJob(printerPort)) << "File > Print did not reach the default printer";
    EXPECT_FALSE(PathPresent(faxPort)) << "the print went to the fax printer";
    DeleteFileW(printerPort.c_str());
    EXPECT_EQ(qlv.Quit(), 0u);
}
