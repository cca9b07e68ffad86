// Printing a long document while the program still lays it out in idle
// time (the edit just typed at its start sent the layout back there): the
// job holds every page of the document.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/long_documents.h"
#include "tests/support/scratch_files.h"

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
    EXPECT_EQ(JobPages(port, 120000), pages) << "the job does not hold the document's pages";

    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND question = qlv.WaitForWindow(L"Quillora Viewer");
    ASSERT_NE(question, nullptr);
    qlv.Press('Y');
    EXPECT_EQ(qlv.WaitForExit(), 0u);
}
