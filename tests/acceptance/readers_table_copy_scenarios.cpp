// A Word-style table opened in the program and copied: the RTF another
// program gets keeps the row's own left edge (Word's rows stand 108 twips
// left of the text), its right-to-left direction and each cell's top and
// left padding in the words word processors read them by.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/readers_copy_steps.h"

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
