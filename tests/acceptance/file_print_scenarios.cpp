// Printing as a user does: File > Print and Ctrl+P with the print dialog,
// print to file through the system's save dialog, and "/p" on the command
// line, which prints and ends the program. The jobs go to the tests'
// default printer, whose port is a file; ghostscript counts its pages
// against the pages the program lays the document out in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"

namespace {

std::string PagedLetter(int pages) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 ";
    for (int page = 1; page <= pages; ++page)
        rtf += "Page " + std::to_string(page) + " of the printed letter.\\par" + (page < pages ? "\\page " : "");
    return rtf + "}";
}

class AcceptancePrint : public ::testing::Test {
protected:
    void SetUp() override {
        port = TestPrinterPort();
        if (port.empty()) GTEST_SKIP() << "the prefix has no test printer printing into a file";
        if (!HaveGhostscript()) GTEST_SKIP() << "ghostscript (/usr/bin/gs) is not installed";
        DeleteFileW(port.c_str());
    }
    // The job's pages: as many as the document's, none of them blank.
    void ExpectPrinted(const std::wstring& file, int pages) {
        ASSERT_TRUE(WaitForPrintJob(file)) << "no print job in " << Narrow(file);
        const std::vector<bool> printed = PostScriptPages(file);
        EXPECT_EQ(int(printed.size()), pages);
        for (size_t i = 0; i < printed.size(); ++i) EXPECT_TRUE(printed[i]) << "page " << i + 1 << " is blank";
        DeleteFileW(file.c_str());
    }
    std::wstring port;
};

}  // namespace

TEST_F(AcceptancePrint, FilePrintCtrlPAndPrintToFile) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", PagedLetter(3)));
    const int pages = DocumentPageCount(qlv.Path(L"letter.rtf"));
    ASSERT_EQ(pages, 3);
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());

    // File > Print: the print dialog, confirmed with Enter (its OK).
    qlv.Menu(L"&File", L"&Print...");
    HWND dialog = qlv.WaitForWindow(L"Print");
    ASSERT_NE(dialog, nullptr) << "File > Print opened no print dialog";
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(dialog));
    ExpectPrinted(port, pages);

    // Ctrl+P opens the same dialog; Escape cancels it and prints nothing.
    qlv.Press('P', kCtrl);
    dialog = qlv.WaitForWindow(L"Print");
    ASSERT_NE(dialog, nullptr) << "Ctrl+P opened no print dialog";
    qlv.Press(VK_ESCAPE);
    EXPECT_TRUE(qlv.WaitGone(dialog));

    // Print to file: the check box, then the file named in the save dialog.
    qlv.Press('P', kCtrl);
    dialog = qlv.WaitForWindow(L"Print");
    ASSERT_NE(dialog, nullptr);
    qlv.Press('F', kAlt);
    qlv.Press(VK_RETURN);
    HWND save = qlv.WaitForWindow(L"Save As");
    ASSERT_NE(save, nullptr) << "print to file asked for no file name";
    const std::wstring target = qlv.Path(L"printed.prn");
    qlv.Type(target);
    qlv.Press(VK_RETURN);
    EXPECT_TRUE(qlv.WaitGone(save));
    ExpectPrinted(target, pages);
    EXPECT_FALSE(PathPresent(port)) << "print to file also went to the printer";

    EXPECT_EQ(qlv.Quit(), 0u);
}

TEST_F(AcceptancePrint, PrintSwitchPrintsAndEnds) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", PagedLetter(2)));
    // The switch and its file stand in one item.
    ASSERT_TRUE(qlv.Start(L"/p\"" + qlv.Path(L"letter.rtf") + L"\""));
    EXPECT_EQ(qlv.WaitForExit(60000), 0u) << "the program did not end after printing";
    ExpectPrinted(port, 2);
}

// A footnote longer than a page: the printed pages carry all its lines,
// its last one too, and the body's text after its reference.
TEST_F(AcceptancePrint, ALongFootnoteGoesOnOverThePrintedPages) {
    ProgramSession qlv;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Opening text{\\super\\chftn}"
                      "{\\footnote\\pard{\\super\\chftn} First line of the note.\\par";
    for (int i = 1; i <= 90; ++i) rtf += "\\pard Note line " + std::to_string(i) + " of ninety.\\par";
    rtf += "} goes on.\\par";
    for (int i = 1; i <= 40; ++i) rtf += "\\pard Body line " + std::to_string(i) + " after the note.\\par";
    ASSERT_TRUE(qlv.Put(L"note.rtf", rtf + "}"));
    const int pages = DocumentPageCount(qlv.Path(L"note.rtf"));
    ASSERT_GT(pages, 0);
    EXPECT_GE(pages, 3) << "the note's rest takes a page of its own";
    ASSERT_TRUE(qlv.Start(L"/p\"" + qlv.Path(L"note.rtf") + L"\""));
    EXPECT_EQ(qlv.WaitForExit(60000), 0u) << "the program did not end after printing";
    ASSERT_TRUE(WaitForPrintJob(port)) << "no print job";
    const std::string text = PostScriptText(port);
    for (const char* line : {"First line of the note.", "Note line 45 of ninety.", "Note line 90 of ninety.",
                             "Body line 40 after the note."})
        EXPECT_NE(text.find(line), std::string::npos) << "the print lacks \"" << line << "\":\n" << text;
    ExpectPrinted(port, pages);
}

TEST_F(AcceptancePrint, CorpusDocumentPrintsAllItsPages) {
    const std::wstring source = CorpusFile(L"doc95/poi_Word6_sections2.doc");
    if (source.empty()) GTEST_SKIP() << "the corpus is not beside the checkout";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.CopyIn(source, L"sections.doc"));
    const int pages = DocumentPageCount(qlv.Path(L"sections.doc"));
    ASSERT_GT(pages, 1);
    ASSERT_TRUE(qlv.Start(L"/p" + qlv.Path(L"sections.doc")));
    EXPECT_EQ(qlv.WaitForExit(60000), 0u);
    ExpectPrinted(port, pages);
    std::printf("printed %d pages of the corpus document, as laid out\n", pages);
}

// A document printed from the normal or outline view prints its pages as
// the page layout lays them out: with their headers and page breaks, not
// the window's pages of the view.
TEST_F(AcceptancePrint, NormalAndOutlineViewPrintThePageLayout) {
    ProgramSession qlv;
    std::string rtf = PagedLetter(3);
    rtf.insert(rtf.find("\\fs28"), "{\\header Letterhead of the firm\\par}");
    ASSERT_TRUE(qlv.Put(L"letter.rtf", rtf));
    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    for (const wchar_t* mode : {L"&Normal", L"Out&line"}) {
        SCOPED_TRACE(Narrow(mode));
        qlv.Menu(L"&View", mode);
        ASSERT_TRUE(qlv.Settle());
        qlv.Press('P', kCtrl);
        HWND dialog = qlv.WaitForWindow(L"Print");
        ASSERT_NE(dialog, nullptr);
        qlv.Press(VK_RETURN);
        EXPECT_TRUE(qlv.WaitGone(dialog));
        ASSERT_TRUE(WaitForPrintJob(port)) << "no print job";
        EXPECT_EQ(PostScriptPages(port).size(), 3u);
        const std::string text = PostScriptText(port);
        size_t headers = 0;
        for (size_t at = text.find("Letterhead"); at != std::string::npos; at = text.find("Letterhead", at + 1)) ++headers;
        EXPECT_EQ(headers, 3u) << "the pages printed without their headers:\n" << text;
        DeleteFileW(port.c_str());
        ASSERT_TRUE(qlv.Settle());
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}
