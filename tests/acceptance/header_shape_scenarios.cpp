// Documents of other programs opened in the program and copied as a user
// copies them: a shape of the first-page header that stands by a later
// header paragraph goes to the other program where the page shows it, and
// a Word paragraph's East Asian spacing comes with it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/copy_steps.h"

namespace {

// The number after the first occurrence of the word, -1 without it.
int NumberAfter(const std::string& rtf, const char* word) {
    const size_t at = rtf.find(word);
    return at == std::string::npos ? -1 : std::atoi(rtf.c_str() + at + std::strlen(word));
}

}  // namespace

TEST(AcceptanceReaders, AFirstPageHeaderShapeStandsByItsParagraph) {
    ProgramSession qlv;
    // A 48-point first header line, then the paragraph that holds the
    // shape, 120 twips below that paragraph's top.
    ASSERT_TRUE(qlv.Put(L"header-shape.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\headery720\\titlepg"
                        "{\\headerf\\pard\\plain\\f0\\fs96 Tall\\par\\pard\\plain\\f0\\fs20 "
                        "{\\shp{\\*\\shpinst\\shpleft0\\shptop120\\shpright1440\\shpbottom720\\shpbxcolumn\\shpbypara"
                        "\\shpwr3\\shpz0{\\sp{\\sn shapeType}{\\sv 1}}}}after the shape\\par}"
                        "\\pard\\plain\\f0\\fs24 Body text.\\par}"));
    ASSERT_TRUE(qlv.Start(L"header-shape.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeDocument(qlv));
    const std::string rtf = ClipboardRtf();
    const size_t shape = rtf.find("\\shpinst");
    ASSERT_NE(shape, std::string::npos) << rtf.substr(0, 3000);
    // On the page: the header's distance, the tall line, the offset; not
    // the header's top (720 + 120).
    const int top = NumberAfter(rtf.substr(shape), "\\shptop");
    EXPECT_GT(top, 720 + 120 + 700) << rtf.substr(shape, 400);
    EXPECT_LT(top, 720 + 120 + 1400) << rtf.substr(shape, 400);
    EXPECT_NE(rtf.substr(shape, 400).find("\\shpbypage"), std::string::npos) << rtf.substr(shape, 400);
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A Japanese Word file that says nothing of the space between East Asian
// text and Latin letters or digits has it, as Word shows it: the copy tells
// the other program so for its paragraphs.
TEST(AcceptanceReaders, AWordFilesEastAsianSpacingComesWithACopy) {
    const std::wstring source = CorpusFile(L"doc95/lo_ooo17498-1.doc");
    if (source.empty()) GTEST_SKIP() << "corpus not present";
    ProgramSession qlv;
    ASSERT_TRUE(qlv.CopyIn(source, L"notice.doc"));
    ASSERT_TRUE(qlv.Start(L"notice.doc"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeDocument(qlv));
    const std::string rtf = ClipboardRtf();
    EXPECT_NE(rtf.find("\\aspalpha"), std::string::npos) << rtf.substr(0, 2000);
    EXPECT_NE(rtf.find("\\aspnum"), std::string::npos);
    EXPECT_EQ(qlv.Quit(), 0u);
}
