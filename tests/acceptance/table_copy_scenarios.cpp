// A Word-style table opened in the program and copied: the RTF another
// program gets keeps the row's own left edge (Word's rows stand 108 twips
// left of the text), its right-to-left direction and each cell's top and
// left padding in the words word processors read them by. An OpenDocument
// table aligned to the margins fills the page's text width.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/copy_steps.h"
#include "tests/support/zip_package.h"

TEST(AcceptanceReaders, CopiedTableKeepsItsRowEdgeDirectionAndPadding) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"table.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard Before\\par"
                        "\\trowd\\trgaph108\\trleft-108\\rtlrow\\clpadl50\\clpadfl3\\clpadt150\\clpadft3"
                        "\\cellx2880\\cellx5760\\pard\\intbl first\\cell second\\cell\\row\\pard After\\par}"));
    ASSERT_TRUE(qlv.Start(L"table.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeDocument(qlv));
    const std::string rtf = ClipboardRtf();
    EXPECT_NE(rtf.find("\\trleft-108"), std::string::npos) << rtf.substr(0, 3000);
    EXPECT_NE(rtf.find("\\rtlrow"), std::string::npos) << "the row still runs from the right";
    // clpadl carries the top padding (50 twips), clpadt the left (150).
    EXPECT_NE(rtf.find("\\clpadl50"), std::string::npos) << rtf.substr(0, 3000);
    EXPECT_NE(rtf.find("\\clpadt150"), std::string::npos) << rtf.substr(0, 3000);
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// A table of 2, 3 and 3 inches aligned to the margins: measured for a page
// wider than the letter page it opens on.
const char* const kMarginsTable =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\">"
    "<office:automatic-styles><style:style style:name=\"T\" style:family=\"table\"><style:table-properties "
    "style:width=\"8in\" table:align=\"margins\"/></style:style><style:style style:name=\"A\" "
    "style:family=\"table-column\"><style:table-column-properties style:column-width=\"2in\"/></style:style>"
    "<style:style style:name=\"B\" style:family=\"table-column\"><style:table-column-properties "
    "style:column-width=\"3in\"/></style:style></office:automatic-styles><office:body><office:text>"
    "<text:p>Before the table</text:p><table:table table:style-name=\"T\"><table:table-column table:style-name=\"A\"/>"
    "<table:table-column table:style-name=\"B\" table:number-columns-repeated=\"2\"/><table:table-row>"
    "<table:table-cell><text:p>Last Change</text:p></table:table-cell><table:table-cell><text:p>Status</text:p>"
    "</table:table-cell><table:table-cell><text:p>Owner</text:p></table:table-cell></table:table-row>"
    "</table:table><text:p>After the table</text:p></office:text></office:body></office:document-content>";

// The numbers after each \cellx of the copied RTF.
std::vector<int> CellRights(const std::string& rtf) {
    std::vector<int> rights;
    for (size_t at = rtf.find("\\cellx"); at != std::string::npos; at = rtf.find("\\cellx", at + 1))
        rights.push_back(std::atoi(rtf.c_str() + at + 6));
    return rights;
}

}  // namespace

TEST(AcceptanceReaders, AnOpenDocumentTableAlignedToTheMarginsFillsTheTextWidth) {
    ProgramSession qlv;
    ASSERT_TRUE(WriteZipPackage(qlv.Path(L"margins.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                                           {"content.xml", kMarginsTable}}));
    ASSERT_TRUE(qlv.Start(L"margins.odt"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(CopyWholeDocument(qlv));
    const std::string rtf = ClipboardRtf();
    const std::vector<int> rights = CellRights(rtf);
    ASSERT_GE(rights.size(), 3u) << rtf.substr(rtf.size() > 3000 ? rtf.size() - 3000 : 0);  // (the row says it twice)
    // The letter page's text is 8.5 inches less two margins of 2 cm: 9972
    // twips; the columns keep their shares of it (2 : 3 : 3).
    EXPECT_NEAR(rights[2], 9972, 40) << rtf.substr(0, 3000);
    EXPECT_NEAR(rights[0], 9972 / 4, 40);
    EXPECT_EQ(qlv.Quit(), 0u);
}
