// Opening documents as a user does: the program started on a file, then
// each further file handed to it by a second start (as the shell's Open
// does), and the first page painted in the document window each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/window_capture.h"
#include "test_locations.h"

namespace {

// Opens each file in the running program through a second start, looks at
// its first page and closes it again with Ctrl+F4.
void OpenEach(ProgramSession& qlv, const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) {
        SCOPED_TRACE(Narrow(name));
        RunningProgram second;
        ASSERT_TRUE(second.Start(qlv.Folder() + L"qlv.exe", L"\"" + qlv.Path(name) + L"\"", qlv.Folder()));
        // The second start hands the file over and ends.
        EXPECT_NE(second.Wait(30000), DWORD(STILL_ACTIVE));
        ASSERT_TRUE(WaitUntil([&] { return qlv.Title().find(name) != std::wstring::npos; }, 30000))
            << "the title shows " << Narrow(qlv.Title());
        ASSERT_TRUE(qlv.WaitForView());
        EXPECT_TRUE(qlv.PageShows()) << "no page painted";
        // Kept for a person to look at.
        SaveWindowAsPng(qlv.Frame(), BuildOutputPath((L"acceptance_open_" + name + L".png").c_str()));
        qlv.Press(VK_F4, kCtrl);
        EXPECT_TRUE(WaitUntil([&] { return qlv.Title().find(name) == std::wstring::npos; }, 20000));
    }
}

}  // namespace

TEST(AcceptanceOpen, EveryFormatOfOurOwnShowsItsFirstPage) {
    ProgramSession qlv;
    const std::string line = "The first page of a document for the open scenario.";
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs32 " + line +
                                           "\\par Second paragraph.\\par}"));
    ASSERT_TRUE(qlv.Put(L"notes.txt", line + "\r\nA second line of plain text.\r\n"));
    ASSERT_TRUE(qlv.Put(L"page.html", "<html><head><title>Page</title></head><body><h1>Heading</h1><p>" + line +
                                          "</p></body></html>"));
    ASSERT_TRUE(qlv.CopyIn(WindowsPathOf(QLV_BUILD_DIR) + L"\\sample.qld", L"sample.qld"));

    ASSERT_TRUE(qlv.Start(L"letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    EXPECT_NE(qlv.Title().find(L"letter.rtf"), std::wstring::npos) << Narrow(qlv.Title());
    EXPECT_TRUE(qlv.PageShows()) << "the document started with shows no page";
    qlv.Press(VK_F4, kCtrl);
    OpenEach(qlv, {L"notes.txt", L"page.html", L"sample.qld"});
    EXPECT_EQ(qlv.Quit(), 0u);
}

TEST(AcceptanceOpen, CorpusDocumentsOfEveryOtherFormatShowTheirFirstPage) {
    struct Format {
        const wchar_t* corpus;
        const wchar_t* name;
    };
    const Format formats[] = {
        {L"doc/poi_footnote.doc", L"word97.doc"},
        {L"doc95/poi_Word6.doc", L"word6.doc"},
        {L"odt/tika_LibreOfficeWriter_odt_1.3.odt", L"text.odt"},
        {L"sxw/tika_testStarOffice-6.0-writer.sxw", L"text.sxw"},
        {L"pwd/synthetic_pwd2_formatting.pwd", L"pocket.pwd"},
    };
    ProgramSession qlv;
    std::vector<std::wstring> names;
    for (const Format& f : formats) {
        const std::wstring source = CorpusFile(f.corpus);
        if (source.empty()) GTEST_SKIP() << "the corpus is not beside the checkout";
        ASSERT_TRUE(qlv.CopyIn(source, f.name));
        names.push_back(f.name);
    }
    ASSERT_TRUE(qlv.Start(L"/N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    OpenEach(qlv, names);
    EXPECT_EQ(qlv.Quit(), 0u);
}
