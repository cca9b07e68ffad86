// Which printer a job goes to once the program runs: the one chosen in
// Printer Setup, or the system default changed by another program meanwhile
// (the start asks the system for its printer once and keeps nothing past
// it). The tests' prefix holds "Test Printer" (the default) and "Test Fax",
// both printing into files.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

namespace {

const char kLetter[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 A printed letter.\\par}";

class AcceptancePrinterChoice : public ::testing::Test {
protected:
    void SetUp() override {
        printerPort = PrinterPortFile(L"Test Printer");
        faxPort = PrinterPortFile(L"Test Fax");
        if (printerPort.empty() || faxPort.empty()) GTEST_SKIP() << "the prefix has no test printers printing into files";
        if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (/usr/bin/gs) is not installed";
        DeleteFileW(printerPort.c_str());
        DeleteFileW(faxPort.c_str());
    }
    void TearDown() override {
        SetDefaultPrinterW(const_cast<wchar_t*>(L"Test Printer"));
        if (!faxPort.empty()) DeleteFileW(faxPort.c_str());
        if (!printerPort.empty()) DeleteFileW(printerPort.c_str());
    }
    // File > Print confirmed with Enter: one page on the printer whose port
    // is `expected`, nothing on the other.
    void PrintExpecting(ProgramSession& qlv, const std::wstring& expected, const std::wstring& other) {
        qlv.Menu(L"&File", L"&Print...");
        HWND dialog = qlv.WaitForWindow(L"Print");
        ASSERT_NE(dialog, nullptr) << "File > Print opened no print dialog";
        qlv.Press(VK_RETURN);
        EXPECT_TRUE(qlv.WaitGone(dialog));
        ASSERT_TRUE(WaitForPrintJob(expected)) << "nothing reached " << Narrow(expected);
        EXPECT_EQ(PostScriptPages(expected).size(), 1u);
        EXPECT_FALSE(PathPresent(other)) << "the job also went to " << Narrow(other);
        DeleteFileW(expected.c_str());
    }
    std::wstring printerPort, faxPort;
};

}  // namespace

TEST_F(AcceptancePrinterChoice, ADefaultPrinterChangedWhileRunningIsPrintedOn) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    PrintExpecting(qlv, printerPort, faxPort);
    // Another program makes the fax printer the default.
    ASSERT_TRUE(SetDefaultPrinterW(const_cast<wchar_t*>(L"Test Fax")));
    PrintExpecting(qlv, faxPort, printerPort);
    EXPECT_EQ(qlv.Quit(), 0u);
}

TEST_F(AcceptancePrinterChoice, ThePrinterChosenInPrinterSetupIsPrintedOn) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", kLetter));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&File", L"P&rinter Setup...");
    HWND dialog = qlv.WaitForWindow(L"Choose a printer");
    ASSERT_NE(dialog, nullptr) << "File > Printer Setup opened no dialog";
    ASSERT_TRUE(qlv.Settle());
    // The list holds the two printers in the system's order, the fax first.
    qlv.Press(VK_HOME);
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    PrintExpecting(qlv, faxPort, printerPort);
    EXPECT_EQ(qlv.Quit(), 0u);
}
