// Printing a long document while the program still lays it out in idle
// time (the edit just typed at its start sent the layout back there): the
// job holds every page of the document.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/long_documents.h"
#include "tests/support/scratch_files.h"

namespace {

// The pages of a print job, as the printer driver numbers them in the
// PostScript it writes.
int JobPages(const std::wstring& file) {
    if (!WaitForFile(file, 120000)) return -1;
    const std::string job = ReadBytes(file);
    int pages = 0;
    for (size_t at = job.find("%%Page: "); at != std::string::npos; at = job.find("%%Page: ", at + 1)) ++pages;
    DeleteFileW(file.c_str());
    return pages;
}

}  // namespace

TEST(AcceptanceBusyPrint, ALongDocumentPrintsWholeWhileItIsLaidOut) {
    const std::wstring port = TestPrinterPort();
    if (port.empty()) GTEST_SKIP() << "the prefix has no test printer printing into a file";
    DeleteFileW(port.c_str());
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"long.rtf", LongRtf(30)));
    const int pages = DocumentPageCount(qlv.Path(L"long.rtf"));
    ASSERT_GT(pages, 10);
    ASSERT_TRUE(qlv.Start(L"long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());

    // A word typed at the start (it stays on the first page), then Print
    // Now, which prints at once.
    qlv.Press(VK_HOME, kCtrl);
    qlv.Type(L"New ");
    qlv.Menu(L"&File", L"Print No&w");
    EXPECT_EQ(JobPages(port), pages) << "the job does not hold the document's pages";

    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr);
    qlv.Press('Y');
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}
